// The small answers the GDTF Share sheet reads off the engine's Share
// records: sign-in, uploader, name match, held state, target names and
// downloads.
#include <gtest/gtest.h>

#include "veltrix/client/knowledge/name_match.hpp"
#include "veltrix/client/knowledge/share_account.hpp"
#include "veltrix/client/knowledge/share_fetch.hpp"
#include "veltrix/client/knowledge/share_held.hpp"
#include "veltrix/client/knowledge/share_target.hpp"
#include "veltrix/client/knowledge/share_uploader.hpp"

namespace veltrix::client {
namespace share_records_test {

namespace share = knowledge::share;

// Presence of the user decides, not its text, so an empty name still counts as signed in.
TEST(ShareRecords, SignedInWhenAUserIsKept) {
  share::ShareAccount account;
  EXPECT_FALSE(signed_in(account));
  account.user = "";
  EXPECT_TRUE(signed_in(account));
  account.user = "ann";
  EXPECT_TRUE(signed_in(account));
}

TEST(ShareRecords, UploaderRawAndLabel) {
  struct Case {
    std::string_view service;  // the service's word, as the engine sorts it
    std::string raw, label;
  };
  // Three spellings of the manufacturer share one raw form, "Manuf.", so the raw text need not be
  // what the service sent. An empty word keeps an empty raw text but gets a label of its own.
  const Case cases[] = {
      {"Manuf", "Manuf.", "uploaded by the manufacturer"},
      {"Manuf.", "Manuf.", "uploaded by the manufacturer"},
      {"Manufacturer", "Manuf.", "uploaded by the manufacturer"},
      {"User", "User", "uploaded by another Share user"},
      {"user", "user", "user"},  // case kept: any other text stands as it is
      {"Lighting Co.", "Lighting Co.", "Lighting Co."},
      {"", "", "uploader not stated"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.service);
    const auto uploader = share::Uploader::from_text(c.service);
    EXPECT_EQ(raw(uploader), c.raw);
    EXPECT_EQ(label(uploader), c.label);
  }
}

TEST(ShareRecords, MatchedAndHeld) {
  // A partial match is enough; code that needs an exact one must compare the value itself.
  EXPECT_FALSE(matched(share::NameMatch::None));
  EXPECT_TRUE(matched(share::NameMatch::Partial));
  EXPECT_TRUE(matched(share::NameMatch::Exact));

  struct Case {
    share::Held held;
    bool any;
    std::optional<std::string> file;
  };
  // Holding another revision counts as held, and its file is returned just as for this revision.
  // The last row has an empty file name that is still present, so callers must tell "not held" by
  // the missing value and not by an empty string.
  const Case cases[] = {
      {share::NotHeld{}, false, std::nullopt},
      {share::ThisRevision{"acme@beam@v2.gdtf"}, true, "acme@beam@v2.gdtf"},
      {share::OtherRevision{"acme@beam@v1.gdtf", "v1"}, true, "acme@beam@v1.gdtf"},
      {share::OtherRevision{"", ""}, true, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(held_any(c.held), c.any);
    EXPECT_EQ(held_file(c.held), c.file);
  }
}

TEST(ShareRecords, TargetBrandAndModelName) {
  struct Case {
    share::Target target;
    std::string brand, model;
  };
  // The first of several brand names is used. The id takes over when there are no names at all,
  // and likewise for a missing model: 161 becomes "0x00A1" and 10 becomes "model 0x000A", padded
  // to four upper-case digits.
  const Case cases[] = {
      {{0x00A1, 0x000A, {"Acme", "ACME Lighting"}, "Beam 7", 16}, "Acme", "Beam 7"},
      {{161, 10, {}, std::nullopt, 16}, "0x00A1", "model 0x000A"},
      {{0, 0, {}, std::nullopt, 0}, "0x0000", "model 0x0000"},
      {{0xFFFF, 0xBEEF, {""}, "", 0}, "", ""},  // present but empty stays empty
  };
  for (const auto& c : cases) {
    EXPECT_EQ(brand(c.target), c.brand);
    EXPECT_EQ(model_name(c.target), c.model);
  }
}

TEST(ShareRecords, DescribesTheUnitAndKept) {
  struct Case {
    share::Confirmation confirmation;
    bool describes;
  };
  // Confirmed is the one state that vouches for the unit. Not having checked counts the same as a
  // mismatch here.
  const Case cases[] = {{share::Confirmed{}, true},
                        {share::Mismatch{0x00A1, 0x0002}, false},
                        {share::NoRdmBlock{}, false},
                        {share::PlaceholderModel{}, false},
                        {share::NotChecked{}, false}};
  for (const auto& c : cases) {
    // On failure the index shows which alternative was being tested.
    EXPECT_EQ(describes_the_unit(c.confirmation), c.describes) << c.confirmation.index();
  }

  share::Fetched fetched;
  // Set to a mismatch on purpose: whether a file was kept follows from the path being present,
  // even if empty, so it must be asked separately from whether the file describes the unit.
  fetched.confirmation = share::Mismatch{1, 2};
  EXPECT_FALSE(kept(fetched));
  fetched.path = "";
  EXPECT_TRUE(kept(fetched));
  fetched.path = "/gdtf/acme@beam.gdtf";
  EXPECT_TRUE(kept(fetched));  // whatever the confirmation says
}

}  // namespace share_records_test
}  // namespace veltrix::client
