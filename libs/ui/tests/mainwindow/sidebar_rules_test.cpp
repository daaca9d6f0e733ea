// The sidebar's sections, empty state, status dot, progress text and stop help.

#include <gtest/gtest.h>

#include "veltrix/ui/mainwindow/sidebar_rules.hpp"

namespace veltrix::ui {
namespace sidebar_rules_test {

using appmodel::Connection;

// The third flag needs two units: with one it is off, even when the roster or the line has
// findings. Those two counts share the second flag, and unresolved units set the first.
TEST(SidebarRules, SectionsAndTheLineRow) {
  struct Row {
    std::size_t unresolved, roster, line, units;
    SidebarSections expected;
  };
  const Row rows[] = {
      {0, 0, 0, 0, {false, false, false}}, {0, 0, 0, 1, {false, false, false}}, {0, 0, 0, 2, {false, false, true}},
      {2, 0, 0, 5, {true, false, true}},   {0, 1, 0, 1, {false, true, false}},  {0, 0, 3, 1, {false, true, false}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.unresolved << "/" << row.roster << "/" << row.line << "/" << row.units);
    EXPECT_EQ(sidebar_sections(row.unresolved, row.roster, row.line, row.units), row.expected);
  }
}

// The list grows with the text, up to two fifths of the columns; a narrow
// window keeps the ideal 260 rather than squeezing it further.
TEST(SidebarRules, WidthFollowsTheTextScaleWithinTwoFifths) {
  // The width is 260 times the scale, held to two fifths of the window, though that limit does not
  // go below 260. At 2.0 the text asks for 520: 1100 columns allow 440, 1600 allow all of it, and
  // 500 would allow just 200, so 260 stands. A scale under 1 does go below 260, as 0.85 gives 221.
  struct Row {
    double scale;
    int total, expected;
  };
  const Row rows[] = {{1.0, 1100, 260}, {0.85, 1100, 221}, {1.5, 1100, 390}, {2.0, 1100, 440},
                      {2.0, 1600, 520}, {2.0, 500, 260},   {1.0, 500, 260}};
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.scale << " in " << row.total);
    EXPECT_EQ(sidebar_width(row.scale, row.total), row.expected);
  }
}

// Starts from the one combination that shows the empty state, then spoils one argument at a time,
// so each is seen to hide it by itself. The loop does the same for the other connection states.
TEST(SidebarRules, EmptyStateOnlyOnAnIdleConnectedEmptyLine) {
  EXPECT_TRUE(shows_empty_state(Connection::connected("Simulator"), 0, 0, 0, false));
  EXPECT_FALSE(shows_empty_state(Connection::connected("Simulator"), 0, 0, 0, true));
  EXPECT_FALSE(shows_empty_state(Connection::connected("Simulator"), 1, 0, 0, false));
  EXPECT_FALSE(shows_empty_state(Connection::connected("Simulator"), 0, 1, 0, false));
  EXPECT_FALSE(shows_empty_state(Connection::connected("Simulator"), 0, 0, 1, false));
  for (const Connection& other : {Connection::connecting(), Connection::waiting("X"), Connection::disconnected()})
    EXPECT_FALSE(shows_empty_state(other, 0, 0, 0, false));
}

// Connecting and disconnected share the secondary dot; waiting has the caution colour to itself.
// For the spinner, the second flag overrules the first.
TEST(SidebarRules, StatusDotAndSpinner) {
  EXPECT_EQ(status_dot(Connection::connected("S")), StatusDot::Pass);
  EXPECT_EQ(status_dot(Connection::waiting("S")), StatusDot::Caution);
  EXPECT_EQ(status_dot(Connection::connecting()), StatusDot::Secondary);
  EXPECT_EQ(status_dot(Connection::disconnected()), StatusDot::Secondary);
  EXPECT_TRUE(shows_spinner(true, false));
  EXPECT_FALSE(shows_spinner(true, true));
  EXPECT_FALSE(shows_spinner(false, false));
}

TEST(SidebarRules, ProgressTextKeepsTheLongestThatFits) {
  // The 12.9 seconds show as 12, so the time is cut down to whole seconds, not rounded; 0.4 gives
  // 0 below. The 40 does not appear in the text.
  appmodel::DiscoverProgress progress{{"7FF1:00000001", "7FF1:00000002", "7FF1:00000003"}, 12.9, 40};
  const auto wide = [](const QString&) { return true; };
  // The limit falls between the two wordings: the long one has 34 characters, the short one 14.
  const auto narrow = [](const QString& text) { return text.size() <= 20; };
  const auto none = [](const QString&) { return false; };
  EXPECT_EQ(discovery_progress_text(progress, wide), QStringLiteral("Searching the line… 3 found · 12 s"));
  EXPECT_EQ(discovery_progress_text(progress, narrow), QStringLiteral("3 found · 12 s"));
  // When nothing fits, the shortest wording is still given rather than an empty text.
  EXPECT_EQ(discovery_progress_text(progress, none), QStringLiteral("3 found · 12 s"));
  EXPECT_EQ(discovery_progress_text({{}, 0.4, 0}, wide), QStringLiteral("Searching the line… 0 found · 0 s"));
}

// Reading for the rig sheet outranks a scan, so the second flag makes no difference once the first
// is set.
TEST(SidebarRules, StopHelpPrecedenceAndBars) {
  const QString sheet = read_stop_help(true, true);
  EXPECT_TRUE(sheet.startsWith(QStringLiteral("Stop reading for the rig sheet:")));
  EXPECT_EQ(read_stop_help(true, false), sheet);
  EXPECT_EQ(read_stop_help(false, true),
            QStringLiteral("Stop Scan All Fixtures: the unit being read ends now, and the reports already taken stay"));
  EXPECT_EQ(read_stop_help(false, false),
            QStringLiteral("Stop taking the report: the unit being read ends now, and the report it had stays"));
  // Either reason is enough for the Stop: the flag with nothing being read, or one unit being read
  // without the flag.
  EXPECT_TRUE(shows_read_stop(true, 0));
  EXPECT_TRUE(shows_read_stop(false, 1));
  EXPECT_FALSE(shows_read_stop(false, 0));
  EXPECT_EQ(sheet_read_text(3, 12), QStringLiteral("3 of 12 read for the rig sheet"));
  // Before the walk has started its numbers are ignored, although a count and a time are passed
  // in.
  EXPECT_EQ(walk_bar_detail(false, 0, 12, 2.5), QStringLiteral("Starting…"));
  EXPECT_EQ(walk_bar_detail(true, 3, 12, 2.5), QStringLiteral("3 of 12 · 2 s each"));
  // 0.9 seconds reads as 0, so the time per step is cut down, not rounded.
  EXPECT_EQ(walk_bar_detail(true, 1, 1, 0.9), QStringLiteral("1 of 1 · 0 s each"));
  // Counts the UIDs found in both lists: B and C match, while A and D each stand in one alone.
  EXPECT_EQ(unlabelled_identifying({"A", "B", "C"}, {"B", "C", "D"}), 2u);
  EXPECT_EQ(unlabelled_bar_text(1), QStringLiteral("1 fixture with no label is identifying"));
  EXPECT_EQ(unlabelled_bar_text(2), QStringLiteral("2 fixtures with no label are identifying"));
}

}  // namespace sidebar_rules_test
}  // namespace veltrix::ui
