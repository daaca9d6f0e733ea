// The GDTF Share sheet's texts and sizes as tables: the catalogue's age and
// grouped counts, the target's brand and model when the unit names none,
// the rows of a shortlist and of a search, the folder cell (discarded just
// now wins over "this revision"), the fetch title, the modes and source
// texts, the entries table's height and columns at a text scale, and the
// Share's address when the one given does not read.

#include "veltrix/ui/library/share_texts.hpp"

#include <gtest/gtest.h>

#include "english_locale.hpp"

namespace veltrix::ui {
namespace share_texts_test {

using namespace knowledge::share;
using findings::assess::Finding;
using findings::assess::Severity;

// Leaves the modes empty, which the dash for widths relies on. Rows differ only in their rid, the
// number a later fetch is matched by.
ShareEntry entry(std::uint64_t rid) {
  ShareEntry e;
  e.rid = rid;
  e.fixture = "Spot";
  e.manufacturer = "Acme";
  e.revision = "r1";
  return e;
}

// A path is set only when the file was kept. A fetch without one is what the folder cell reports
// as discarded.
Fetched fetched(std::uint64_t rid, bool kept, std::vector<Finding> findings = {}) {
  Fetched f;
  f.rid = rid;
  f.file = "Acme@Spot@r1.gdtf";
  if (kept) f.path = "/g/Acme@Spot@r1.gdtf";
  f.findings = std::move(findings);
  return f;
}

TEST(ShareCatalogueLine, AgesAndGroupedCounts) {
  EnglishLocale english;
  // Today and yesterday have words of their own. From there the days are counted, and 7 stays "7
  // days", not a week.
  const std::vector<std::pair<std::uint64_t, QString>> ages = {
      {0, "fetched today"}, {1, "fetched yesterday"}, {5, "fetched 5 days ago"}, {7, "fetched 7 days ago"}};
  for (const auto& [days, text] : ages) EXPECT_EQ(share_age(days), text);
  // The commas come from the English locale held by the local above, which must outlive these
  // checks.
  EXPECT_EQ(share_catalogue_counts(12345, 6789), "12,345 revisions of 6,789 fixtures");
}

TEST(ShareTarget, BrandAndModelFallBackToTheirIds) {
  Target target;
  target.manufacturer_id = 0x2B;
  target.model_id = 0x110;
  target.footprint = 16;
  // Ids are padded to four hex digits, so 0x2B reads 0x002B and 0x110 reads 0x0110.
  EXPECT_EQ(share_brand(target), "0x002B");
  EXPECT_EQ(share_model_name(target), "model 0x0110");
  // The headline takes the unit's own name first, then the model's name, then the model id.
  EXPECT_EQ(share_headline(std::nullopt, target), "For model 0x0110");
  EXPECT_EQ(share_headline(std::string("Spot 1"), target), "For Spot 1");
  EXPECT_EQ(share_target_line(target), "0x002B · 16 ch");
  target.brands = {"Acme", "Acme Lighting"};
  target.model = "Spot 250";
  // With several brands the first one stands for the target.
  EXPECT_EQ(share_brand(target), "Acme");
  EXPECT_EQ(share_headline(std::nullopt, target), "For Spot 250");
}

TEST(ShareRows, ShortlistKeepsItsMarksSearchHasNone) {
  Shortlist shortlist;
  Candidate candidate;
  candidate.entry = entry(5);
  candidate.recommended = true;
  candidate.footprint_agrees = true;
  candidate.held = ThisRevision{"Spot.gdtf"};
  shortlist.candidates = {candidate};
  const auto listed = shortlist_rows(shortlist);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_TRUE(listed[0].recommended);
  EXPECT_EQ(listed[0].footprint_agrees, true);
  const auto found = search_rows({session::ShareSearchHit{entry(6), NotHeld{}}});
  ASSERT_EQ(found.size(), 1u);
  EXPECT_FALSE(found[0].recommended);
  // The field is an optional, so this asks that it is empty. A row holding an explicit false would
  // fail here too.
  EXPECT_FALSE(found[0].footprint_agrees) << "a search row never gets the pass colour";
}

TEST(ShareFolderCell, DiscardedJustNowWinsOverWhatTheFolderHolds) {
  const ShareRow held{entry(5), ThisRevision{"Spot.gdtf"}, false, std::nullopt};
  const ShareRow other{entry(5), OtherRevision{"Spot.gdtf", "r0"}, false, std::nullopt};
  const ShareRow none{entry(5), NotHeld{}, false, std::nullopt};
  const Finding mismatch(Severity::Warning, "share-mismatch", {}, "The file names another model.");
  struct Case {
    ShareRow row;
    std::optional<Fetched> last;
    QString word;
    QString help;
  };
  // The last fetch counts for a row only when its rid is the row's and it has no path. So rid 5
  // without a path gives "discarded", with the finding's message as help or a general sentence
  // when there are no findings. Rid 6, or a kept rid 5, leaves the row telling what the folder
  // holds.
  const std::vector<Case> cases = {
      {held, fetched(5, false, {mismatch}), "discarded", "The file names another model."},
      {held, fetched(5, false), "discarded", "Downloaded, and it does not describe this unit."},
      {held, fetched(6, false), "this revision", "Already here as Spot.gdtf."},
      {held, fetched(5, true), "this revision", "Already here as Spot.gdtf."},
      {other, std::nullopt, "another",
       "This bench has Spot.gdtf, at revision r0. Fetching leaves both in the folder."},
      {none, std::nullopt, "—", ""},
  };
  for (const auto& c : cases) {
    const FolderCell cell = share_folder_cell(c.row, c.last);
    EXPECT_EQ(cell.word, c.word);
    EXPECT_EQ(cell.help, c.help);
  }
  // The cell shows only a dash, so its meaning is carried by the spoken text.
  EXPECT_EQ(share_folder_cell(none, std::nullopt).spoken, "Not in the folder");
  EXPECT_EQ(share_folder_cell(held, fetched(5, false)).colour, SeverityColour::CautionMark);
}

TEST(ShareCells, FetchTitleModesAndSource) {
  EXPECT_EQ(share_fetch_title(NotHeld{}), "Fetch");
  EXPECT_EQ(share_fetch_title(ThisRevision{"a.gdtf"}), "Re-fetch");
  // Holding any revision makes it a re-fetch, not only the one in the row.
  EXPECT_EQ(share_fetch_title(OtherRevision{"a.gdtf", "r0"}), "Re-fetch");

  ShareEntry e = entry(1);
  EXPECT_EQ(share_widths(e), "—");
  e.modes = {{"Basic", 8}, {"None", std::nullopt}, {"Ext", 16}, {"Again", 8}};
  // The mode without a width is left out. The others keep their order and their repeats, so 8,
  // none, 16, 8 gives 8/16/8.
  EXPECT_EQ(share_widths(e), "8/16/8");

  using Kind = Uploader::Kind;
  // The name matters only for the Other kind, where an empty one falls back to "uploader not
  // stated".
  const std::vector<std::pair<Uploader, QString>> sources = {
      {{Kind::Manufacturer, ""}, "uploaded by the manufacturer"},
      {{Kind::User, ""}, "uploaded by another Share user"},
      {{Kind::Other, "Robe"}, "Robe"},
      {{Kind::Other, ""}, "uploader not stated"},
  };
  for (const auto& [uploader, text] : sources) EXPECT_EQ(share_uploader(uploader), text);
}

TEST(ShareSizes, EntriesHeightAndColumnsAtATextScale) {
  // Each row adds 28 to a base of 31: one row gives 59 and six give 199. Seven would need 227, so
  // the height stops at 220.
  const std::vector<std::pair<int, int>> heights = {{1, 59}, {6, 199}, {7, 220}, {50, 220}};
  for (const auto& [rows, height] : heights) EXPECT_EQ(share_entries_height(rows), height) << rows;
  const auto plain = share_columns(1.25, false);
  ASSERT_EQ(plain.size(), 7u);
  // 106.25 is 85 at a scale of 1.25, kept unrounded.
  EXPECT_EQ(plain[2], ColumnWidth::fixed_at(106.25)) << "Changed";
  const auto searched = share_columns(1.0, true);
  // A search has one column more than a shortlist, so column indexes differ between the two.
  ASSERT_EQ(searched.size(), 8u);
  EXPECT_EQ(searched[1], ColumnWidth::fixed_at(110)) << "Manufacturer";
  EXPECT_EQ(searched[7], ColumnWidth::fixed_at(100)) << "Fetch";
}

TEST(ShareSite, AnAddressThatDoesNotReadFallsBack) {
  EXPECT_EQ(share_site_url("https://share.example.org/x"), QUrl("https://share.example.org/x"));
  // Text that is no address and an empty one both fall back to the Share's own https address.
  EXPECT_EQ(share_site_url("not an address").host(), "gdtf-share.com");
  EXPECT_EQ(share_site_url("").scheme(), "https");
  EXPECT_EQ(share_account_link(QUrl("https://gdtf-share.com/")), "Make a free one at gdtf-share.com");
}

}  // namespace share_texts_test
}  // namespace veltrix::ui
