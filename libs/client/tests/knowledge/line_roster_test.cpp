/*
 * Checks how unresolved UIDs are labelled and identified, and when a roster counts as unchanged.
 * The label table covers a single UID and a range. The roster test starts from one unchanged
 * roster and alters a copy for each list that matters.
 */
#include "veltrix/client/knowledge/line_roster.hpp"

#include <gtest/gtest.h>

namespace veltrix::client {
namespace line_roster_test {

namespace assess = findings::assess;
namespace roster = tasks::roster;

rdm::Uid uid(std::string_view text) {
  // Dereferences the parse result unchecked, so callers must pass a well-formed UID.
  return *rdm::Uid::parse(text);
}

TEST(LineRoster, UnresolvedLabelNamesTheUidOrTheRange) {
  struct Case {
    assess::UnresolvedUid unresolved;
    std::string label;
  };
  // Without an end UID the label is the start alone. With one, both are written around an en dash,
  // in upper-case hex, even when start and end are equal. The reason does not show in the label.
  const Case cases[] = {
      {{uid("0001:00000010"), rdm::UnresolvedReason::Collision, std::nullopt, {}}, "0001:00000010"},
      {{uid("0001:00000010"), rdm::UnresolvedReason::TimeLimit, uid("0001:000000ff"), {}},
       "0001:00000010 \u2013 0001:000000FF"},
      {{uid("7ff0:0000abcd"), rdm::UnresolvedReason::Stopped, uid("7ff0:0000abcd"), {}},
       "7FF0:0000ABCD \u2013 7FF0:0000ABCD"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(label(c.unresolved), c.label);
    // Identity is the start UID; the end of a range takes no part in it.
    EXPECT_EQ(id(c.unresolved), c.unresolved.uid);
  }
}

TEST(LineRoster, UnchangedLooksOnlyAtMissingAndArrived) {
  roster::Roster same;
  same.expected = 4;
  same.found = 2;  // counts and findings are not looked at
  same.findings.emplace_back();
  EXPECT_TRUE(unchanged(same));

  roster::Roster gone = same;
  gone.missing.push_back({uid("0001:00000001"), "Spot 3", std::nullopt, std::nullopt});
  EXPECT_FALSE(unchanged(gone));
  EXPECT_EQ(id(gone.missing[0]), uid("0001:00000001"));

  // Copied from the unchanged roster, not from the one with a missing unit, so that the arrival
  // alone causes the difference.
  roster::Roster arrived = same;
  arrived.arrived.push_back(uid("0001:00000002"));
  EXPECT_FALSE(unchanged(arrived));
}

}  // namespace line_roster_test
}  // namespace veltrix::client
