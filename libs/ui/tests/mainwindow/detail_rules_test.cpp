// The detail column's choice, the placeholder and the unit pane's body.

#include <gtest/gtest.h>

#include "veltrix/ui/mainwindow/detail_rules.hpp"

namespace veltrix::ui {
namespace detail_rules_test {

using appmodel::Connection;
using appmodel::DetailMode;

// The rows pin a precedence: the universe flag wins even with every other flag set, then a line
// without a rig gets its report, and otherwise listed picks the unit pane or the placeholder.
TEST(DetailRules, ColumnContent) {
  struct Row {
    // Rows fill these by position in the argument order of detail_content, so swapping two bools
    // still compiles but tests another case.
    bool universe, shows_line, rig, listed;
    DetailContent expected;
  };
  const Row rows[] = {
      {true, true, true, true, DetailContent::UniverseReport},
      {false, true, false, true, DetailContent::LineReport},
      {false, true, true, true, DetailContent::UnitPane},  // the overview is a single line's
      {false, true, true, false, DetailContent::Placeholder},
      {false, false, false, true, DetailContent::UnitPane},
      {false, false, false, false, DetailContent::Placeholder},
  };
  // EXPECT_EQ does not stop the test, so later rows still run after a mismatch.
  for (const Row& row : rows) EXPECT_EQ(detail_content(row.universe, row.shows_line, row.rig, row.listed), row.expected);
  EXPECT_EQ(detail_placeholder(Connection::connected("Simulator")), (Placeholder{QStringLiteral("Select a fixture"), {}}));
  const Placeholder away{QStringLiteral("Not connected"),
                         QStringLiteral("Connect to an Enttec DMX USB Pro or an Art-Net node, or use the simulator.")};
  // The "X" given to waiting must not show up in the text: all three states share one placeholder.
  for (const Connection& c : {Connection::waiting("X"), Connection::disconnected(), Connection::connecting()})
    EXPECT_EQ(detail_placeholder(c), away);
}

TEST(DetailRules, UnitBody) {
  struct Row {
    DetailMode mode;
    bool left_alone, snapshot, not_read;
    UnitBody expected;
  };
  // Monitor mode ignores the flags. In Report mode a snapshot outranks both left_alone and
  // not_read; without one, not_read separates NoReport from Reading.
  const Row rows[] = {
      {DetailMode::Monitor, true, false, false, UnitBody::Monitor},
      {DetailMode::Monitor, false, true, true, UnitBody::Monitor},
      {DetailMode::Report, true, false, true, UnitBody::LeftAloneUnread},
      {DetailMode::Report, true, true, false, UnitBody::Report},
      {DetailMode::Report, false, true, true, UnitBody::Report},
      {DetailMode::Report, false, false, true, UnitBody::NoReport},
      {DetailMode::Report, false, false, false, UnitBody::Reading},
  };
  for (const Row& row : rows) EXPECT_EQ(unit_body(row.mode, row.left_alone, row.snapshot, row.not_read), row.expected);
  // The expected text ends in the single ellipsis character, so three dots would fail.
  EXPECT_EQ(reading_text("7FF1:00000042"), QStringLiteral("Reading 7FF1:00000042…"));
}

}  // namespace detail_rules_test
}  // namespace veltrix::ui
