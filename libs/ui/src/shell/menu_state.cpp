// The menu bar's rules: titles, shortcuts, presence and enabling.

#include "veltrix/ui/shell/menu_state.hpp"

#include <QtCore/QCoreApplication>

#include "veltrix/appmodel/agent/agent_model.hpp"
#include "veltrix/appmodel/backup/backup_model.hpp"
#include "veltrix/appmodel/change/change_model.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/appmodel/output/dmx_address.hpp"
#include "veltrix/appmodel/output/output_facts.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/plan/plan_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/recovery/recovery_model.hpp"
#include "veltrix/appmodel/wirelog/wire_log_model.hpp"

namespace veltrix::ui {
namespace {

// Titles are looked up under the "Menus" context, so translations have to be filed under that
// name; a text without one comes back as it is.
QString menu_state_tr(const char* text) {
  return QCoreApplication::translate("Menus", text);
}

QKeySequence ctrl(Qt::Key key) { return QKeySequence(Qt::CTRL | key); }
QKeySequence ctrl_shift(Qt::Key key) { return QKeySequence(Qt::CTRL | Qt::SHIFT | key); }

}  // namespace

// The order of the enumerators decides the group: each test names the last command of its group,
// and whatever follows WatchWholeLine is Help. A command added at the end of a group must come
// before that last name, or the test here must change with it.
MenuGroup menu_group(MenuCommand command) {
  if (command <= MenuCommand::Quit) return MenuGroup::Application;
  if (command <= MenuCommand::InterruptedWork) return MenuGroup::File;
  if (command <= MenuCommand::WatchWholeLine) return MenuGroup::Fixture;
  return MenuGroup::Help;
}

QString change_address_held_reason() {
  return menu_state_tr(
      "Release DMX Output first: a unit's address and mode are not changed while DMX is held");
}

// Works from the facts alone and asks no model. Some commands come in pairs that share one
// shortcut, such as Release DMX Output and Send DMX on Ctrl+Shift+K; their shown flags are
// opposites, so one of the two is present at a time. Keep them opposite, or two present items
// would claim the same keys.
MenuState menu_state(const MenuFacts& f) {
  using C = MenuCommand;
  using Kind = appmodel::Connection::Kind;
  MenuState s;
  const auto set = [&s](C command, const char* title, std::vector<QKeySequence> keys, bool enabled,
                        bool shown = true) {
    // The entry takes shown before enabled, the reverse of the lambda's parameters. The whole
    // entry is replaced and its last field left empty, so a tooltip has to be written after the
    // command's set().
    s[command] = {menu_state_tr(title), std::move(keys), shown, enabled, {}};
  };
  // Waiting does not count as connected: Disconnect names it separately and is enabled then, while
  // Rediscover stays disabled.
  const bool connected = f.connection == Kind::Connected;
  const bool unit = f.selected_uid.has_value();
  const bool snapshot = f.selected_config.has_value();
  const bool listed = f.fixture_count > 0;
  // Most commands that start work need this. Back Up Now drops it once a backup folder is set, so
  // it can then be used while busy.
  const bool idle = !f.busy;
  // DMX already held is not tested here: Send DMX is hidden in that case, and Load Test adds the
  // test itself.
  const bool dmx_free = f.can_send_dmx && idle && !f.under_load;
  // A read unit that reports no start address takes no DMX.
  const bool takes_dmx = !snapshot || appmodel::has_dmx_address(*f.selected_config);

  set(C::About, "About Veltrix", {}, true);
  set(C::Settings, "Settings…", {ctrl(Qt::Key_Comma)}, true);
  set(C::UpdatePidLibrary, "Update PID Library…", {}, !f.pid_library_offer);
  set(C::CheckForUpdates, "Check for Updates…", {}, f.updater_available && f.updater_can_check);
  set(C::Quit, "Quit Veltrix", {ctrl(Qt::Key_Q)}, true);

  // With a scheduled-backup folder the item writes there at once; without,
  // it asks for a folder, so it carries the ellipsis.
  if (f.backup_folder_set)
    set(C::BackUpNow, "Back Up Now", {ctrl(Qt::Key_B)}, !f.backup_open && !f.scheduled_backup_running);
  else
    set(C::BackUpNow, "Back Up Now…", {ctrl(Qt::Key_B)}, idle && !f.backup_open && !f.scheduled_backup_running);
  set(C::BackUpBenchData, "Back Up Bench Data…", {}, idle && !f.backup_open);
  set(C::RestoreFromBackup, "Restore from Backup…", {}, idle && !f.backup_open);
  set(C::InterruptedWork, "Interrupted Work…", {}, !f.show_recovery, f.recovery_pending);

  set(C::Connect, "Connect…", {ctrl(Qt::Key_K)}, idle);
  set(C::Disconnect, "Disconnect", {}, connected || f.connection == Kind::Waiting);
  set(C::Rediscover, "Rediscover", {ctrl(Qt::Key_R)}, connected);
  set(C::TakeSnapshot, "Take Snapshot", {ctrl(Qt::Key_S)}, unit);
  set(C::ScanAll, "Scan All Fixtures", {ctrl_shift(Qt::Key_S)}, f.any_unit_chosen && idle);
  // One of the two items is present at a time. With no unit selected this is false, so Leave
  // Fixture Alone is shown but disabled; Choose Fixture needs no enabling rule, since it appears
  // only for a selected unit that is left alone.
  const bool choose = unit && f.selected_left_alone;
  set(C::ChooseFixture, "Choose Fixture", {}, true, choose);
  set(C::LeaveFixtureAlone, "Leave Fixture Alone", {}, unit, !choose);
  set(C::StopReading, "Stop Reading", {ctrl(Qt::Key_Period)}, f.scanning || f.reading);
  set(C::StopAgentDrive, "Stop Assistant's Drive", {}, f.agent_driving);
  set(C::ExportRigSheet, "Export Rig Sheet…", {ctrl_shift(Qt::Key_E)}, listed && idle);
  set(C::ReadEveryUnit, "Read Every Unit for Rig Sheet…", {}, listed && idle);
  set(C::ConsoleModes, "Console Modes…", {ctrl_shift(Qt::Key_G)}, snapshot && idle);
  // Ctrl+Alt and Super chords belong to the desktop (screen lock, a terminal,
  // the shell's own keys): the items that would take one have plain Ctrl or
  // Ctrl+Shift chords instead.
  set(C::GdtfLibrary, "GDTF Library…", {ctrl(Qt::Key_G)}, connected && idle);
  set(C::GdtfShare, "GDTF Share…", {ctrl_shift(Qt::Key_H)}, connected && idle);
  set(C::CheckBehaviour, "Check Behavior…", {ctrl_shift(Qt::Key_B)}, unit && idle);
  set(C::WireLog, "Wire Log…", {ctrl(Qt::Key_J)}, connected || f.ended_wire_log);
  set(C::CompareWithPrevious, "Compare with Previous Visit…", {ctrl(Qt::Key_D)}, snapshot && idle);
  set(C::ContributeModel, "Contribute Model…", {}, unit && idle);
  set(C::FinishRepair, "Finish Repair…", {ctrl_shift(Qt::Key_F)}, snapshot && idle);
  set(C::RepairSheet, "Repair Sheet…", {}, unit && idle);
  set(C::MatchOthers, "Match Other Units to This…", {ctrl_shift(Qt::Key_T)},
      snapshot && f.fixture_count >= 2 && idle);
  set(C::FiledStandards, "Filed Standards…", {ctrl(Qt::Key_T)}, connected && idle);
  set(C::PidLibrary, "PID Library…", {ctrl_shift(Qt::Key_P)}, idle);
  set(C::ReleaseDmx, "Release DMX Output", {ctrl_shift(Qt::Key_K)}, true, f.dmx_held);
  set(C::SendDmx, "Send DMX…", {ctrl_shift(Qt::Key_K)}, unit && dmx_free && takes_dmx, !f.dmx_held);
  // An absent snapshot disables the walk before its footprint is looked at.
  const bool walkable = snapshot && f.selected_config->placing_footprint() != 0 && takes_dmx;
  set(C::WalkChannels, "Walk Channels…", {}, walkable && dmx_free);
  set(C::LoadTest, "Load Test…", {ctrl_shift(Qt::Key_L)},
      unit && dmx_free && !f.dmx_held && !f.line_monitor_running);
  set(C::SetLabel, "Set Label…", {ctrl(Qt::Key_L)}, unit && idle);
  set(C::ChangeAddressAndMode, "Change Address and Mode…", {}, f.can_edit_config);
  // The reason is given only while DMX is held; a command disabled with no DMX held keeps an empty
  // tooltip.
  if (!f.can_edit_config && f.dmx_held)
    s[C::ChangeAddressAndMode].tooltip = change_address_held_reason();
  set(C::SweepModes, "Sweep Modes…", {}, f.can_sweep);
  set(C::ChangeAddressesOnLine, "Change Addresses and Modes on Line…", {}, f.can_show_line_plan);
  set(C::StopIdentifyWalk, "Stop Identify Walk", {ctrl_shift(Qt::Key_I)}, true, f.walk_running);
  set(C::IdentifyEach, "Identify Each in Turn", {ctrl_shift(Qt::Key_I)}, listed && idle, !f.walk_running);
  set(C::IdentifyUnlabelled, "Identify All Unlabeled", {}, listed && idle);
  // Either monitor puts Stop Monitoring in place of both start items. With only the line monitor
  // running, Start Monitoring and Watch Whole Line are both hidden.
  const bool monitoring = f.monitor_running || f.line_monitor_running;
  set(C::StopMonitoring, "Stop Monitoring", {ctrl(Qt::Key_M)}, true, monitoring);
  set(C::StartMonitoring, "Start Monitoring", {ctrl(Qt::Key_M)}, unit, !monitoring);
  set(C::WatchWholeLine, "Watch Whole Line", {ctrl_shift(Qt::Key_M)}, listed && idle, !monitoring);

  set(C::VeltrixHelp, "Veltrix Help", {QKeySequence(Qt::Key_F1)}, true);
  set(C::ReportProblem, "Report a Problem…", {}, true);
  set(C::ShowLicenses, "Show Software Licenses…", {}, true);
  return s;
}

// A universe chosen outright wins over the selected unit's: with 3 chosen and a unit on 1
// selected, the answer is 3. With none chosen, the unit's own is used; no selected unit, or a uid
// that is not among the fixtures, gives nullopt.
std::optional<std::uint16_t> current_universe(const std::optional<std::uint16_t>& selected_universe,
                                              const std::vector<appmodel::Fixture>& fixtures,
                                              const std::optional<std::string>& selected_uid) {
  if (selected_universe) return selected_universe;
  if (!selected_uid) return std::nullopt;
  for (const appmodel::Fixture& unit : fixtures)
    if (unit.uid == *selected_uid) return unit.universe;
  return std::nullopt;
}

// Copies what the rules need out of the models at the moment of the call. Nothing here follows
// later changes, so the facts must be gathered again before menu_state() can reflect them. The
// updater and backup folder flags are passed through as given.
MenuFacts menu_facts(const MenuModels& models, bool updater_available, bool updater_can_check,
                     bool backup_folder_set) {
  MenuFacts f;
  f.connection = models.facts.connection().kind;
  f.busy = models.facts.busy();
  f.selected_uid = models.facts.selected_uid();
  // Both the result and what it holds are tested before the config is read. If either is absent,
  // selected_config stays empty, which disables Console Modes and Walk Channels among others but
  // does not by itself block Send DMX.
  if (const auto snapshot = models.readings.snapshot_of(models.facts.selected_uid());
      snapshot && *snapshot)
    f.selected_config = (*snapshot)->config;
  f.fixture_count = models.facts.fixtures().size();
  // One unit that is not left alone is enough for Scan All Fixtures. With three units of which
  // only the first is left alone, the loop ends at the second.
  for (const appmodel::Fixture& unit : models.facts.fixtures())
    if (!models.readings.left_alone().contains(unit.uid)) {
      f.any_unit_chosen = true;
      break;
    }
  // The selection is tested first, since an empty optional must not be dereferenced; no selection
  // gives false.
  f.selected_left_alone = f.selected_uid && models.readings.left_alone().contains(*f.selected_uid);
  f.scanning = models.readings.scanning();
  f.reading = !models.readings.reading().empty();
  f.agent_driving = models.agent.agent_driving();
  f.ended_wire_log = models.wire_log.ended_wire_log().has_value();
  f.can_send_dmx = models.output_facts.can_send_dmx();
  f.dmx_held = models.output_facts.dmx_held();
  f.under_load = models.monitor.under_load();
  f.walk_running = models.output_facts.walk_running();
  // The monitor may be absent, so it is tested before it is asked whether it runs; the line
  // monitor below is treated the same way.
  f.monitor_running = models.monitor.monitor() && models.monitor.monitor()->running();
  f.line_monitor_running =
      models.monitor.line_monitor() && models.monitor.line_monitor()->running();
  f.pid_library_offer = models.library.pid_library_offer().has_value();
  f.backup_open = models.backup.backup().has_value();
  f.scheduled_backup_running = models.backup.scheduled_backup_running();
  f.recovery_pending = models.recovery.recovery().pending();
  f.show_recovery = models.recovery.show_recovery();
  f.can_edit_config = models.change.can_edit_config();
  f.can_sweep = models.output.can_sweep(std::string());
  // The plan is asked about the universe worked out from the selection. This reads f.selected_uid,
  // so it has to come after that field is filled.
  f.can_show_line_plan = models.plan.can_show_line_plan(
      current_universe(models.facts.selected_universe(), models.facts.fixtures(), f.selected_uid));
  f.updater_available = updater_available;
  f.updater_can_check = updater_can_check;
  f.backup_folder_set = backup_folder_set;
  return f;
}

}  // namespace veltrix::ui
