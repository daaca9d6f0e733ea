#pragma once
// The rules of the menu bar: for every command of the File, Fixture, View
// and Help menus its title, shortcut, whether it is in the
// menu at all and whether it is enabled, worked out from what the bench is
// doing now (`MenuFacts`, gathered from the models by `menu_facts`). Pure
// apart from `menu_facts`, which only reads the models; the menu bar applies
// what `menu_state` returns after every change of a value it reads.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QtCore/QString>
#include <QtGui/QKeySequence>

#include "veltrix/appmodel/connection.hpp"
#include "veltrix/appmodel/models_fwd.hpp"
#include "veltrix/appmodel/states/fixture.hpp"
#include "veltrix/findings/snapshot/dmx_config.hpp"

namespace veltrix::ui {

// Every command of the menu bar, in menu order. Commands that take each
// other's place ("Choose Fixture" or "Leave Fixture Alone") are two commands
// of which exactly one is shown.
enum class MenuCommand : std::uint8_t {
  // The program's own (About and the updates end the Help menu, Settings…
  // and Quit the File menu); their shortcuts act in every window
  About,
  Settings,
  UpdatePidLibrary,
  CheckForUpdates,
  Quit,
  // File
  BackUpNow,
  BackUpBenchData,
  RestoreFromBackup,
  InterruptedWork,  // its divider goes with it
  // Fixture
  Connect,
  Disconnect,
  Rediscover,
  TakeSnapshot,
  ScanAll,
  ChooseFixture,
  LeaveFixtureAlone,
  StopReading,
  StopAgentDrive,
  ExportRigSheet,
  ReadEveryUnit,
  ConsoleModes,
  GdtfLibrary,
  GdtfShare,
  CheckBehaviour,
  WireLog,
  CompareWithPrevious,
  ContributeModel,
  FinishRepair,
  RepairSheet,
  MatchOthers,
  FiledStandards,
  PidLibrary,
  ReleaseDmx,
  SendDmx,
  WalkChannels,
  LoadTest,
  SetLabel,
  ChangeAddressAndMode,
  SweepModes,
  ChangeAddressesOnLine,
  StopIdentifyWalk,
  IdentifyEach,
  IdentifyUnlabelled,
  StopMonitoring,
  StartMonitoring,
  WatchWholeLine,
  // Help (View's items are the text-size commands')
  VeltrixHelp,
  ReportProblem,
  ShowLicenses,
};
inline constexpr std::size_t kMenuCommandCount = static_cast<std::size_t>(MenuCommand::ShowLicenses) + 1;

// Which menu a command sits in; File and Fixture shortcuts act in the main
// window only, the others in every window.
enum class MenuGroup : std::uint8_t { Application, File, Fixture, Help };
MenuGroup menu_group(MenuCommand command);

struct MenuItemState {
  QString title;
  std::vector<QKeySequence> shortcuts;  // the first is the one the menu shows
  bool shown = true;
  bool enabled = true;
  QString tooltip;  // why a disabled item is disabled, where it is not plain
  friend bool operator==(const MenuItemState&, const MenuItemState&) = default;
};

// What the menus read. Everything is a plain value so that a test can state
// a case in one line.
struct MenuFacts {
  appmodel::Connection::Kind connection = appmodel::Connection::Kind::Disconnected;
  bool busy = false;
  std::optional<std::string> selected_uid;
  // The DMX configuration of the selected unit's snapshot; none without one.
  std::optional<findings::snapshot::DmxConfig> selected_config;
  std::size_t fixture_count = 0;
  bool any_unit_chosen = false;       // a listed unit is not left alone
  bool selected_left_alone = false;   // the selected unit is left alone
  bool scanning = false;
  bool reading = false;               // single reads are in flight
  bool agent_driving = false;
  bool ended_wire_log = false;
  bool can_send_dmx = false;
  bool dmx_held = false;
  bool under_load = false;
  bool walk_running = false;
  bool monitor_running = false;       // the unit's monitor
  bool line_monitor_running = false;  // the whole line's
  bool pid_library_offer = false;
  bool backup_open = false;
  bool scheduled_backup_running = false;
  bool recovery_pending = false;
  bool show_recovery = false;
  bool can_edit_config = false;
  bool can_sweep = false;
  bool can_show_line_plan = false;  // for the current universe
  bool updater_available = false;
  bool updater_can_check = false;
  bool backup_folder_set = false;
};

class MenuState {
 public:
  const MenuItemState& operator[](MenuCommand command) const {
    return items_[static_cast<std::size_t>(command)];
  }
  MenuItemState& operator[](MenuCommand command) { return items_[static_cast<std::size_t>(command)]; }

 private:
  std::array<MenuItemState, kMenuCommandCount> items_;
};

MenuState menu_state(const MenuFacts& facts);
// Why "Change Address and Mode…" is disabled while DMX is held.
QString change_address_held_reason();

// The universe the line-plan item acts on: the selected universe row, else
// the universe of the selected unit's first listing, else none.
std::optional<std::uint16_t> current_universe(const std::optional<std::uint16_t>& selected_universe,
                                              const std::vector<appmodel::Fixture>& fixtures,
                                              const std::optional<std::string>& selected_uid);

// What the menus read and act on: the line and the selection through the
// core, and every feature a command of theirs starts.
struct MenuModels {
  const appmodel::CoreFacts& facts;
  appmodel::CoreActions& actions;
  appmodel::Readings& readings;
  appmodel::ReadingModel& reading;
  appmodel::ConnectModel& connect;
  appmodel::AgentModel& agent;
  appmodel::WireLogModel& wire_log;
  appmodel::OutputModel& output;
  appmodel::OutputFacts& output_facts;
  appmodel::MonitorModel& monitor;
  appmodel::LibraryModel& library;
  appmodel::BackupModel& backup;
  appmodel::RecoveryModel& recovery;
  appmodel::ChangeModel& change;
  appmodel::PlanModel& plan;
  appmodel::RepairModel& repair;
  appmodel::RigModel& rig;

  // The same, handed out by the core (any type with the core's accessors).
  template <class Core>
  static MenuModels of(Core& core) {
    return {core.facts(),          core.actions(),       core.readings(),
            core.reading_model(),  core.connect_model(), core.agent_model(),
            core.wire_log_model(), core.output_model(),  core.output_facts(),
            core.monitor_model(),  core.library_model(), core.backup_model(),
            core.recovery_model(), core.change_model(),  core.plan_model(),
            core.repair_model(),   core.rig_model()};
  }
};

// The facts as the models hold them now. The updater's two flags and
// whether a scheduled-backup folder is set come from outside the models.
MenuFacts menu_facts(const MenuModels& models, bool updater_available, bool updater_can_check,
                     bool backup_folder_set);

}  // namespace veltrix::ui
