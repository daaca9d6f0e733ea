// The toolbar by connection and busy, the identify toggle, the status text.

#include <gtest/gtest.h>

#include <chrono>

#include "veltrix/ui/mainwindow/toolbar_rules.hpp"

namespace veltrix::ui {
namespace toolbar_rules_test {

using appmodel::Connection;

std::vector<std::pair<ToolbarCommand, bool>> enabling(const std::vector<ToolbarItem>& items) {
  std::vector<std::pair<ToolbarCommand, bool>> out;
  for (const ToolbarItem& item : items) out.emplace_back(item.command, item.enabled);
  return out;
}

TEST(ToolbarRules, ItemsByConnectionSelectionAndBusy) {
  using C = ToolbarCommand;
  struct Row {
    const char* name;
    ToolbarFacts facts;
    std::vector<std::pair<C, bool>> expected;
  };
  const Row rows[] = {
      {"disconnected", {Connection::disconnected()}, {{C::Connect, true}}},
      {"connecting, busy", {Connection::connecting(), true}, {{C::Connect, false}}},
      {"waiting", {Connection::waiting("DMX USB PRO")}, {{C::Connect, true}}},
      {"connected, nothing selected",
       {Connection::connected("Simulator")},
       {{C::Rediscover, true}, {C::Snapshot, false}, {C::Identify, false}, {C::Disconnect, true}}},
      {"connected, a unit selected",
       {Connection::connected("Simulator"), false, true},
       {{C::Rediscover, true}, {C::Snapshot, true}, {C::Identify, true}, {C::Disconnect, true}}},
      {"connected, busy",
       {Connection::connected("Simulator"), true, true},
       {{C::Rediscover, false}, {C::Snapshot, false}, {C::Identify, false}, {C::Disconnect, true}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(enabling(toolbar_items(row.facts)), row.expected);
  }
  const auto idle = toolbar_items({Connection::disconnected()});
  EXPECT_EQ(idle[0].title, QStringLiteral("Connect…"));
  EXPECT_EQ(idle[0].symbol, QStringLiteral("cable.connector"));
}

TEST(ToolbarRules, IdentifyToggleFollowsTheSelectedUnit) {
  const auto lit = toolbar_items({Connection::connected("Simulator"), false, true, true})[2];
  EXPECT_EQ(lit.title, QStringLiteral("Stop Identify"));
  EXPECT_EQ(lit.symbol, QStringLiteral("light.beacon.max.fill"));
  EXPECT_TRUE(lit.orange);
  EXPECT_EQ(lit.tooltip, QStringLiteral("Stop the fixture identifying itself"));
  const auto dark = toolbar_items({Connection::connected("Simulator"), false, true, false})[2];
  EXPECT_EQ(dark.title, QStringLiteral("Identify"));
  EXPECT_EQ(dark.symbol, QStringLiteral("light.beacon.max"));
  EXPECT_FALSE(dark.orange);
  EXPECT_EQ(dark.tooltip, QStringLiteral("Make the fixture identify itself (strobe / wiggle)"));
}

TEST(ToolbarRules, StatusText) {
  using namespace std::chrono;
  // 09:05 and 14:30 UTC on a day in 2026; the tests run at UTC in en_US.
  const system_clock::time_point morning = sys_days{year{2026} / 3 / 2} + hours(9) + minutes(5);
  const system_clock::time_point afternoon = sys_days{year{2026} / 3 / 2} + hours(14) + minutes(30);
  struct Row {
    const char* name;
    Connection connection;
    appmodel::OptionalTime reconnected, searched;
    QString expected;
  };
  const Row rows[] = {
      {"no dates", Connection::connected("Simulator"), {}, {}, QStringLiteral("Simulator")},
      {"searched only", Connection::connected("Simulator"), {}, afternoon,
       QStringLiteral("Simulator · last searched 2:30 PM")},
      {"both", Connection::connected("DMX USB PRO"), morning, afternoon,
       QStringLiteral("DMX USB PRO · reconnected at 9:05 AM · last searched 2:30 PM")},
      {"waiting", Connection::waiting("DMX USB PRO"), morning, afternoon,
       QStringLiteral("DMX USB PRO unplugged — reconnects when plugged back in")},
      {"connecting", Connection::connecting(), {}, afternoon, QStringLiteral("Connecting…")},
      {"disconnected", Connection::disconnected(), {}, {}, QStringLiteral("Not connected")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(status_text(row.connection, row.reconnected, row.searched), row.expected);
  }
  EXPECT_EQ(backup_line(true), QStringLiteral("Backing up…"));
  EXPECT_EQ(backup_line(false), std::nullopt);
}

}  // namespace toolbar_rules_test
}  // namespace veltrix::ui
