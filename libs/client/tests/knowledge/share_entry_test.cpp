/*
 * Checks the texts and list identities taken from a Share entry: its mode widths, the day it was
 * last modified, and the ids of entries, hits, candidates and modes. A builder makes entries that
 * differ in their footprints alone. The dates are checked twice, against the table and then
 * against the system's date command, so a wrong date in the table would not pass unnoticed.
 */
#include "veltrix/client/knowledge/share_entry.hpp"

#include <gtest/gtest.h>

#include "veltrix/testing/command_output.hpp"

namespace veltrix::client {
namespace share_entry_test {

namespace share = knowledge::share;

share::ShareEntry with_modes(std::vector<std::optional<std::uint16_t>> footprints) {
  share::ShareEntry entry;
  entry.rid = 4711;
  for (const auto& f : footprints) entry.modes.push_back({"mode", f});
  return entry;
}

TEST(ShareEntry, WidthsInModeOrder) {
  struct Case {
    std::vector<std::optional<std::uint16_t>> footprints;
    std::string widths;
  };
  // A mode without a footprint is left out together with its slash. Equal widths are not merged
  // and nothing is sorted, so the text follows the modes. Zero is a stated width and is shown; the
  // dash appears when no mode states one.
  const Case cases[] = {
      {{12, 16, 24}, "12/16/24"},
      {{12, std::nullopt, 16}, "12/16"},
      {{16, 16}, "16/16"},
      {{24, 12}, "24/12"},
      {{}, "\u2014"},
      {{std::nullopt}, "\u2014"},
      {{0, 512}, "0/512"},
  };
  for (const auto& c : cases) EXPECT_EQ(widths(with_modes(c.footprints)), c.widths);
}

TEST(ShareEntry, LastModifiedDateIsTheUtcDay) {
  struct Case {
    std::optional<std::int64_t> seconds;
    std::string date;
  };
  // Zero and negative times count as no date, so the first real day begins at 1. 86399 is the last
  // second of that day and 86400 the first of the next. The others reach a leap day in a century
  // year and the last second of 9999.
  const Case cases[] = {{std::nullopt, "\u2014"},
                        {0, "\u2014"},
                        {-1, "\u2014"},
                        {-86400, "\u2014"},
                        {1, "1970-01-01"},
                        {86399, "1970-01-01"},
                        {86400, "1970-01-02"},
                        {1700000000, "2023-11-14"},
                        {951782400, "2000-02-29"},
                        {4102444799, "2099-12-31"},
                        {253402300799, "9999-12-31"}};
  std::string dates_script;
  for (const auto& c : cases) {
    share::ShareEntry entry;
    entry.last_modified = c.seconds;
    // The -999 marks an absent time in the failure message and takes no part in the check.
    EXPECT_EQ(last_modified_date(entry), c.date) << c.seconds.value_or(-999);
    if (c.seconds && *c.seconds > 0) {
      // One command for each positive time, each printing a line, so the output can be compared
      // with the table's dates joined in the same order. The "@seconds" form is that of GNU date.
      dates_script += "date -u -d @" + std::to_string(*c.seconds) + " +%F;";
    }
  }
  // The same days as the system's own calendar gives them.
  const auto out = testing::command_output(dates_script);
  ASSERT_TRUE(out);
  std::string expected;
  for (const auto& c : cases) {
    if (c.seconds && *c.seconds > 0) expected += c.date + "\n";
  }
  EXPECT_EQ(*out, expected);
}

TEST(ShareEntry, ListIdentities) {
  const auto entry = with_modes({12});
  EXPECT_EQ(id(entry), 4711u);
  // A hit takes its identity from the entry it wraps, not from whether the file is held.
  EXPECT_EQ(id(session::ShareSearchHit{entry, share::NotHeld{}}), 4711u);
  share::Candidate candidate;
  candidate.entry = entry;
  EXPECT_EQ(id(candidate), 4711u);
  EXPECT_EQ(id(entry.modes[0]), "mode");
}

}  // namespace share_entry_test
}  // namespace veltrix::client
