// Ranking the catalogue for one unit: name matching, scoring and order, the
// narrowing and broadening of the list, the recommendation and the findings.
#include "veltrix/knowledge/share/shortlist.hpp"

#include <gtest/gtest.h>

#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/json/json.hpp"

namespace veltrix::knowledge::share {
namespace shortlist_test {

// A default-constructed locale, passed to each shortlist() call; the expected sentences below are
// English, so they hold only while the default stays English.
const text::Locale kEn;

// Builds one catalogue row. The revision is derived from the rid (rid 2 gives "r2"), which
// TellsWhatTheFolderHolds relies on to pair a row with a file in the library. A row left at its
// defaults has no modes, a User uploader and no date.
ShareEntry entry(std::uint64_t rid, const char* manufacturer, const char* fixture,
                 std::vector<std::uint16_t> widths = {}, bool by_maker = false,
                 std::optional<std::int64_t> modified = std::nullopt, const char* uuid = "") {
  ShareEntry e;
  e.rid = rid;
  e.manufacturer = manufacturer;
  e.fixture = fixture;
  e.revision = "r" + std::to_string(rid);
  // One mode per width, all with the same name, so rows differ in their modes only by footprint.
  for (std::uint16_t w : widths) e.modes.push_back({"m", w});
  e.uploader.kind = by_maker ? Uploader::Kind::Manufacturer : Uploader::Kind::User;
  e.last_modified = modified;
  e.uuid = uuid;
  return e;
}

// The IDs are fixed because the texts checked in WeakListsSaySo print them as 0x1234 and 0x0042
// when the unit has no brand or model name.
Target unit(std::vector<std::string> brands, std::optional<std::string> model, std::uint16_t footprint) {
  Target t;
  t.manufacturer_id = 0x1234;
  t.model_id = 0x0042;
  t.brands = std::move(brands);
  t.model = std::move(model);
  t.footprint = footprint;
  return t;
}

// Reduces a list to its rids in order, so that one comparison checks both which rows were kept and
// how they were sorted.
std::vector<std::uint64_t> rids(const Shortlist& s) {
  std::vector<std::uint64_t> out;
  for (const Candidate& c : s.candidates) out.push_back(c.entry.rid);
  return out;
}

TEST(ShareShortlist, NameMatch) {
  struct Case {
    const char* a;
    const char* b;
    NameMatch want;
  };
  // The rows fit a comparison by whole words, ignoring case and punctuation: Partial needs each
  // word of the shorter name to occur in the other. "Spot" is therefore no match for "Spots", and
  // text without words matches nothing, not even itself. In "300 300" against "300 spot" both
  // words of the first are found, while "ab cd" finds only "cd" in "cd ef" and gets None.
  for (const Case& c : std::vector<Case>{
           {"Spot 300 Pro", "spot-300", NameMatch::Partial},
           {"spot-300", "Spot 300 Pro", NameMatch::Partial},
           {"Spot", "Spot-XB", NameMatch::Partial},
           {"Spot", "Spots", NameMatch::None},
           {"ACME  lighting", "acme lighting", NameMatch::Exact},
           {"", "x", NameMatch::None},
           {"--", "--", NameMatch::None},
           {"300 300", "300 spot", NameMatch::Partial},
           {"ab cd", "cd ef", NameMatch::None},  // equal lengths: the first is the shorter
       }) {
    EXPECT_EQ(name_match(c.a, c.b), c.want) << c.a << " / " << c.b;
  }
}

TEST(ShareShortlist, RanksAndRecommends) {
  Catalogue cat;
  cat.entries = {
      entry(1, "Acme Lighting", "Beam 600", {12}, true, 100, "U-1"),  // brand exact, width, maker: 10
      entry(2, "Acme", "Spot 300 Pro", {16}),                          // brand partial, model exact: 7
      entry(3, "Acme Lighting", "Wash", {16}),                         // no model, no width: dropped
      entry(4, "Other", "Spot 300 Pro", {12}),                         // not the brand
      entry(5, "ACME LIGHTING", "Beam 600", {12}, true, 200, " u-1 "), // 10, newer
      entry(6, "Acme Lighting", "Beam 600", {12}, true, std::nullopt, "u-1"),  // 10, undated
      entry(7, "Acme Lighting", "A", {12}, true, 100, "x"),            // 10, same date as 1, name A < Beam
  };
  const Shortlist s =
      shortlist(cat, unit({"Acme Lighting"}, "Spot 300 Pro", 12), gdtf::GdtfLibrary{}, 10, kEn);
  // Four rows tie at 10 and are told apart by date, then name: 5 (200) leads, 7 and 1 share 100
  // and "A" sorts before "Beam 600", and the undated 6 comes after the dated ones. Row 2 is last
  // on its score of 7.
  EXPECT_EQ(rids(s), (std::vector<std::uint64_t>{5, 7, 1, 6, 2}));
  // Counted before the list is narrowed: row 3 is included though it was dropped, and only row 4,
  // of another brand, is left out.
  EXPECT_EQ(s.of_brand, 6u);
  EXPECT_FALSE(s.broadened);
  EXPECT_EQ(s.candidates[0].score, 10u);
  EXPECT_EQ(s.candidates[4].score, 7u);
  EXPECT_EQ(s.candidates[4].brand, NameMatch::Partial);
  EXPECT_EQ(s.candidates[4].model, NameMatch::Exact);
  EXPECT_TRUE(s.candidates[0].recommended);
  EXPECT_FALSE(s.candidates[4].recommended);
  // Stops the test here when there is no recommendation, since the next lines dereference it.
  ASSERT_TRUE(s.recommendation);
  EXPECT_EQ(s.recommendation->id(), "share-shortlist-recommended");
  // Rows 1, 5 and 6 count as one file although their uuids are written "U-1", " u-1 " and "u-1",
  // so the comparison ignores case and surrounding blanks. With 5 recommended, 1 and 6 are the two
  // others; row 7 has its own uuid.
  EXPECT_NE(s.recommendation->text().find("The list holds 2 other revisions of the same file"), std::string::npos)
      << s.recommendation->text();
  EXPECT_TRUE(s.findings.empty());

  // The limit cuts after the sort.
  EXPECT_EQ(rids(shortlist(cat, unit({"Acme Lighting"}, "Spot 300 Pro", 12), {}, 2, kEn)),
            (std::vector<std::uint64_t>{5, 7}));
}

TEST(ShareShortlist, WeakListsSaySo) {
  Catalogue cat;
  cat.entries = {entry(1, "Acme", "Wash", {12}), entry(2, "Acme", "Beam", {16}, false, 5),
                 entry(3, "Other", "Spot", {12})};
  struct Case {
    const char* label;
    Target target;
    std::vector<std::uint64_t> rids;
    bool broadened;
    std::vector<std::string> findings;
  };
  // In the first case row 1 stays on its width alone, so the finding says that no name matched. In
  // the next two neither name nor width agrees, so the list falls back to all rows of the brand,
  // the dated 2 before the undated 1. Without brands nothing can match, and the list is empty
  // rather than broadened.
  const std::vector<Case> cases = {
      {"only widths", unit({"Acme"}, "Spot", 12), {1}, false, {"share-shortlist-name-unmatched"}},
      {"nothing named or as wide", unit({"Acme"}, "Spot", 24), {2, 1}, true, {"share-shortlist-broadened"}},
      {"footprint 0 never agrees", unit({"Acme"}, std::nullopt, 0), {2, 1}, true, {"share-shortlist-broadened"}},
      {"no brands", unit({}, "Spot", 12), {}, false, {"share-shortlist-empty"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The limit is 10 when several rows are expected and 1 otherwise, which still leaves room for
    // the single row of the first case.
    const Shortlist s = shortlist(cat, c.target, {}, 1 + 9 * (c.rids.size() > 1), kEn);
    EXPECT_EQ(rids(s), c.rids);
    EXPECT_EQ(s.broadened, c.broadened);
    // Holds for all four cases: a list resting on width or brand alone, or an empty one,
    // recommends nothing.
    EXPECT_FALSE(s.recommendation);
    std::vector<std::string> ids;
    for (const auto& f : s.findings) ids.push_back(f.id);
    EXPECT_EQ(ids, c.findings);
  }
  // With neither brand nor model name to print, the sentence falls back to the two IDs in hex.
  const Shortlist empty = shortlist(cat, unit({}, std::nullopt, 12), {}, 10, kEn);
  EXPECT_TRUE(empty.findings[0].text.starts_with(
      "Nothing in the Share's 3 revisions is published under a name matching 0x1234, so"));
  EXPECT_NE(empty.findings[0].text.find("for this model 0x0042."), std::string::npos);
  // The limit of 1 cuts the list to one row, yet the text must still say 2, because it counts the
  // revisions of the brand and not the rows shown.
  const Shortlist broad = shortlist(cat, unit({"Acme"}, "Spot", 24), {}, 1, kEn);
  EXPECT_NE(broad.findings[0].text.find("so this is all 2 revisions the brand has"), std::string::npos)
      << broad.findings[0].text;
  // An absent recommendation is left out of the JSON altogether, not written as null.
  EXPECT_EQ(json::write(broad).find("\"recommendation\""), std::string::npos);
}

TEST(ShareShortlist, TellsWhatTheFolderHolds) {
  Catalogue cat;
  cat.entries = {entry(1, "Acme", "Spot", {12}, true, 10, "U"), entry(2, "Acme", "Spot", {12}, false, 5, "U")};
  gdtf::GdtfLibrary library;
  gdtf::GdtfProfile p;
  p.file = "/g/Acme@Spot@r2.gdtf";
  // Lower case on purpose: the rows carry "U", and the profile must still be recognised as the
  // same fixture file.
  p.fixture_type_id = "u";
  p.revision = "r2";
  library.profiles = {p};
  const Shortlist s = shortlist(cat, unit({"Acme"}, "Spot", 12), library, 10, kEn);
  ASSERT_EQ(s.findings.size(), 1u);
  // The folder holds r2 while the row ranked first is r1, by the manufacturer and newer, so the
  // finding tells of another revision being held.
  EXPECT_EQ(s.findings[0].id, "share-shortlist-held-other");
  // The second row is rid 2, whose revision "r2" is exactly the one held. Only the file name is
  // written, without the folder "/g/".
  EXPECT_EQ(json::write(s.candidates[1].held), R"({"this_revision":{"file":"Acme@Spot@r2.gdtf"}})");
  EXPECT_NE(s.recommendation->text().find("The list holds 1 other revision of the same file"), std::string::npos);
}

TEST(ShareShortlist, TargetFromSnapshot) {
  findings::snapshot::DiagnosticSnapshot s;
  s.uid = rdm::Uid{0x4D50, 1};  // an ESTA code with a name in the table
  s.identity.uid = s.uid;
  s.identity.info.model_id = 0x10;
  const auto esta = s.uid.manufacturer_name();
  // The cases below dereference the name, so the test ends here if the table has none for this ID.
  ASSERT_TRUE(esta);
  struct Case {
    std::optional<std::string> label;
    std::vector<std::string> brands;
  };
  std::string lower(*esta);
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  // The label comes first and the registered name second. A missing or blank label adds nothing,
  // and a label equal to the registered name is not listed twice. That comparison is exact: the
  // lower-case spelling stays as a brand of its own, and " Acme " keeps its blanks.
  for (const Case& c : std::vector<Case>{
           {std::nullopt, {std::string(*esta)}},
           {"  ", {std::string(*esta)}},
           {std::string(*esta), {std::string(*esta)}},
           {lower, {lower, std::string(*esta)}},
           {" Acme ", {" Acme ", std::string(*esta)}},
       }) {
    // The snapshot is shared by all rows, so the label is cleared first; otherwise a row without
    // one would see the label of the row before it.
    s.identity.manufacturer_label.reset();
    if (c.label) s.identity.manufacturer_label = rdm::pid::text::Text{*c.label, std::nullopt};
    EXPECT_EQ(Target::from_snapshot(s).brands, c.brands) << c.label.value_or("(none)");
  }
  // A blank description counts as no model, so that ranking does not try to match an empty name.
  s.identity.model_description = rdm::pid::text::Text{" ", std::nullopt};
  EXPECT_EQ(Target::from_snapshot(s).model, std::nullopt);
  s.identity.model_description = rdm::pid::text::Text{"Spot 300", std::nullopt};
  const Target t = Target::from_snapshot(s);
  EXPECT_EQ(t.model, "Spot 300");
  EXPECT_EQ(t.manufacturer_id, 0x4D50);
  EXPECT_EQ(t.model_id, 0x10);
}

}  // namespace shortlist_test
}  // namespace veltrix::knowledge::share
