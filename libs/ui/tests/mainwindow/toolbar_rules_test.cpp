// The toolbar by connection and busy, the identify toggle, the status text.

#include <gtest/gtest.h>

#include <chrono>

#include "veltrix/ui/backup/backup_schedule_texts.hpp"
#include "veltrix/ui/mainwindow/toolbar_rules.hpp"

namespace veltrix::ui {
namespace toolbar_rules_test {

using appmodel::Connection;

// Keeps the items' order and drops their titles, symbols and tooltips, so one vector comparison
// checks which commands are offered, in what order and which are enabled.
std::vector<std::pair<ToolbarCommand, bool>> enabling(const std::vector<ToolbarItem>& items) {
  std::vector<std::pair<ToolbarCommand, bool>> out;
  for (const ToolbarItem& item : items) out.emplace_back(item.command, item.enabled);
  return out;
}

TEST(ToolbarRules, ItemsByConnectionSelectionAndBusy) {
  using C = ToolbarCommand;
  // The facts are filled by position: the connection, then busy, then whether a unit is selected.
  // A row that stops early leaves the rest at their defaults, which the expected items treat as
  // idle with nothing selected.
  struct Row {
    const char* name;
    ToolbarFacts facts;
    std::vector<std::pair<C, bool>> expected;
  };
  // Connect is the sole item until a line is connected, and then gives way to four others. Busy
  // overrides a selection: with both flags true, Snapshot and Identify are disabled, while
  // Disconnect stays enabled so the line can still be let go.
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
    // A mismatch does not stop the loop, so the row's name is what tells one failure from another.
    SCOPED_TRACE(row.name);
    EXPECT_EQ(enabling(toolbar_items(row.facts)), row.expected);
  }
  const auto idle = toolbar_items({Connection::disconnected()});
  EXPECT_EQ(idle[0].title, QStringLiteral("Connect…"));
  EXPECT_EQ(idle[0].symbol, QStringLiteral("cable.connector"));
}

TEST(ToolbarRules, IdentifyToggleFollowsTheSelectedUnit) {
  // Index 2 is Identify in the connected order Rediscover, Snapshot, Identify, Disconnect; a
  // change of that order breaks this test too. The fourth fact is the identify state, the one
  // input that differs between the two calls. Plain auto copies the item, so it outlives the
  // temporary list.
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
  // With the morning time this covers both halves of the 12-hour clock: 14:30 becomes 2:30 PM, and
  // 9:05 AM shows an unpadded hour with padded minutes.
  const system_clock::time_point afternoon = sys_days{year{2026} / 3 / 2} + hours(14) + minutes(30);
  struct Row {
    const char* name;
    Connection connection;
    // Either time may be empty, and its part of the text is then left out along with the
    // separator.
    appmodel::OptionalTime reconnected, searched;
    QString expected;
  };
  // The waiting row passes both times and the connecting row a search time, yet neither text shows
  // them: times are added to a connected line's name alone, the reconnection before the search.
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
}

TEST(ToolbarRules, BackupLineTheFirstCaseThatApplies) {
  using Result = appmodel::ScheduledBackupResult;
  using Press = BackupLine::Press;
  // The time is the same epoch value for each result, so the outcome alone tells the cases apart.
  const auto result = [](Result::Outcome outcome) { return Result{std::chrono::system_clock::time_point{}, outcome}; };
  const Result written = result(Result::Written{"/home/tech/Backups/bench-2026-12-19.zip", 0, std::nullopt});
  const Result missing = result(Result::Unreachable{"/media/usb"});
  const Result failed = result(Result::Failed{"the disk is full"});
  const Result no_folder = result(Result::NoFolder{});
  const QString home = QStringLiteral("/home/tech");
  struct Row {
    const char* name;
    bool running;
    // The result of a backup started from the menu comes first, then the schedule's; either may be
    // absent.
    std::optional<Result> from_menu, notice;
    // Empty means that no line is expected at all, and the row's press is then not compared.
    std::optional<QString> text;
    Press press;
  };
  // Running is decided first, then the menu's result, then the schedule's. The menu wins by its
  // source and not by how bad the outcome is: failed from the menu with missing from the schedule
  // gives "Backup failed", not "Backup folder not found". An unset folder also reads as a failure;
  // the folder text is for one that is set but unreachable.
  const Row rows[] = {
      {"nothing to say", false, std::nullopt, std::nullopt, std::nullopt, Press::Nothing},
      {"running hides every result", true, written, failed, QStringLiteral("Backing up…"), Press::Nothing},
      {"written from the menu", false, written, std::nullopt, QStringLiteral("Backed up"), Press::Reveal},
      {"written beats a failed schedule", false, written, failed, QStringLiteral("Backed up"), Press::Reveal},
      {"menu's folder missing", false, missing, std::nullopt, QStringLiteral("Backup folder not found"),
       Press::OpenBackups},
      {"menu without a folder", false, no_folder, std::nullopt, QStringLiteral("Backup failed"), Press::OpenBackups},
      {"menu's result before the schedule's", false, failed, missing, QStringLiteral("Backup failed"),
       Press::OpenBackups},
      {"scheduled failure", false, std::nullopt, failed, QStringLiteral("Backup failed"), Press::OpenBackups},
      {"scheduled folder missing", false, std::nullopt, missing, QStringLiteral("Backup folder not found"),
       Press::OpenBackups},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto line = backup_line(row.running, row.from_menu, row.notice, home);
    // This has to be an ASSERT: if one side were empty and the other not, the lines below could
    // dereference an empty optional. Once it passes, both are empty or both are set, so checking
    // the line alone is enough.
    ASSERT_EQ(line.has_value(), row.text.has_value());
    if (!line) continue;
    EXPECT_EQ(line->text, *row.text);
    EXPECT_EQ(line->press, row.press);
  }
  // The home folder is shortened to ~ in the tooltip only; the path keeps its full form.
  const auto shown = backup_line(false, written, std::nullopt, home);
  EXPECT_EQ(shown->tooltip, QStringLiteral("~/Backups/bench-2026-12-19.zip"));
  EXPECT_EQ(shown->path, QStringLiteral("/home/tech/Backups/bench-2026-12-19.zip"));
  EXPECT_EQ(shown->symbol, QStringLiteral("checkmark.circle"));
  const auto trouble = backup_line(false, failed, std::nullopt, home);
  EXPECT_EQ(trouble->symbol, QStringLiteral("externaldrive.badge.exclamationmark"));
  // The expected text is taken from describe instead of being spelled out, so a change of its
  // wording carries over here, and a result it has no text for would call for an empty tooltip.
  EXPECT_EQ(trouble->tooltip, describe(failed).value_or(QString())) << "what the Backups tab says of it";
  // Without a folder there is still a line to show, but its tooltip is empty.
  EXPECT_TRUE(backup_line(false, no_folder, std::nullopt, home)->tooltip.isEmpty());
}

}  // namespace toolbar_rules_test
}  // namespace veltrix::ui
