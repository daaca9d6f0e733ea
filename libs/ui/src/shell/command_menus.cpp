// CommandMenus: one action per command, kept to the menu rules.

#include "veltrix/ui/shell/command_menus.hpp"

#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <vector>

#include "veltrix/appmodel/agent/agent_model.hpp"
#include "veltrix/appmodel/backup/backup_model.hpp"
#include "veltrix/appmodel/change/change_model.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/plan/plan_model.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/recovery/recovery_model.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"
#include "veltrix/appmodel/rig/rig_model.hpp"
#include "veltrix/appmodel/wirelog/wire_log_model.hpp"
#include "veltrix/ui/help/help_menu_search.hpp"
#include "veltrix/ui/help/help_router.hpp"
#include "veltrix/ui/shell/key_over_modal.hpp"
#include "veltrix/ui/shell/refresh_later.hpp"
#include "veltrix/ui/shell/update_offer.hpp"
#include "veltrix/ui/toolbox/access_keys.hpp"

namespace veltrix::ui {
namespace {

using namespace std::chrono_literals;
using C = MenuCommand;


}  // namespace

// Builds the items of File, Fixture and Help once, then connects the models' signals and ends in
// watch_loops(). Items are made without a title, shortcut or state of their own; the changed() at
// the end of watch_loops() leads to apply(), which fills them in from menu_state().
CommandMenus::CommandMenus(MenuModels models, appmodel::AppUpdater* updater, QMenuBar* bar,
                           QMenu* file_menu, QMenu* view_menu, Actions actions, QObject* parent)
    : QObject(parent),
      models_(models),
      updater_(updater),
      do_(std::move(actions)),
      help_source_(models.facts) {
  // File: the backup items, Settings… and Quit, which stays last.
  file_ = file_menu;
  // The caller's File menu brings its own Quit, known here by its object name. The items below go
  // in before it; if none is found, the null pointer makes each insert an append, so their order
  // still holds.
  QAction* quit = nullptr;
  for (QAction* each : file_->actions())
    if (each->objectName() == QStringLiteral("quit")) quit = each;
  // Quit joins the table so that apply() keeps its title, shortcuts and state like the others, but
  // it is not connected to trigger() here.
  actions_[static_cast<std::size_t>(C::Quit)] = quit;
  add(file_, C::BackUpNow, "menuBackUpNow", quit);
  add(file_, C::BackUpBenchData, "menuBackUpBenchData", quit);
  add(file_, C::RestoreFromBackup, "menuRestoreFromBackup", quit);
  // Kept as a member because it comes and goes with the interrupted work item below it; apply()
  // sets both from the same state.
  recovery_divider_ = file_->insertSeparator(quit);
  add(file_, C::InterruptedWork, "menuInterruptedWork", quit);
  file_->insertSeparator(quit);
  add(file_, C::Settings, "menuSettings", quit);
  file_->insertSeparator(quit);

  // insertMenu() wants the action to insert before, so the View menu must already be in the bar
  // for Fixture to land on its left.
  QAction* view = view_menu->menuAction();
  fixture_ = new QMenu(tr("F&ixture"), bar);
  fixture_->setToolTipsVisible(true);  // a disabled item's tooltip says why
  fixture_->setObjectName(QStringLiteral("fixtureMenu"));
  bar->insertMenu(view, fixture_);
  // Thirty-odd items stand taller than a small screen at a large text size
  // (Qt folds such a menu into a second column, over the window's title):
  // beside the connection and the reading of a unit, the commands of one
  // kind wait in a submenu of their own, in the order they take, in groups,
  // so that the menu and each submenu fit a 720-high screen at every text
  // size, a large desktop font's too (16 pt at 2.0: a dozen items).
  struct Item {
    C command;
    const char* name;
  };
  // With a title the entry becomes a submenu; without one its groups go straight into the Fixture
  // menu.
  struct Entry {
    // Marked with QT_TR_NOOP in the table and translated by tr() when the submenu is made, so the
    // table itself holds the source text.
    const char* title = nullptr;  // a submenu's; none: `groups` stand in the menu itself
    const char* name = nullptr;
    std::vector<std::vector<Item>> groups;  // a separator between each
  };
  // Three levels deep: sections, the entries in each, and the groups in each entry, all in the
  // order shown. "Monitor and Output", for one, has a group of three and a group of four with one
  // separator between them. A command left out of the menus has no action, and apply() passes over
  // it.
  const std::vector<std::vector<Entry>> sections = {
      {{nullptr, nullptr, {{{C::Connect, "menuConnect"}, {C::Disconnect, "menuDisconnect"}}}}},
      {{nullptr, nullptr,
        {{{C::Rediscover, "menuRediscover"},
          {C::TakeSnapshot, "menuTakeSnapshot"},
          {C::ChooseFixture, "menuChooseFixture"},
          {C::LeaveFixtureAlone, "menuLeaveFixtureAlone"},
          {C::StopReading, "menuStopReading"},
          {C::StopAgentDrive, "menuStopAgentDrive"}}}}},
      {{QT_TR_NOOP("Monitor and Output"), "menuOutputGroup",
        {{{C::StopMonitoring, "menuStopMonitoring"},
          {C::StartMonitoring, "menuStartMonitoring"},
          {C::WatchWholeLine, "menuWatchWholeLine"}},
         {{C::ReleaseDmx, "menuReleaseDmx"},
          {C::SendDmx, "menuSendDmx"},
          {C::WalkChannels, "menuWalkChannels"},
          {C::LoadTest, "menuLoadTest"}}}},
       {QT_TR_NOOP("Check and Repair"), "menuRepairGroup",
        {{{C::CheckBehaviour, "menuCheckBehaviour"},
          {C::WireLog, "menuWireLog"},
          {C::CompareWithPrevious, "menuCompareWithPrevious"},
          {C::FinishRepair, "menuFinishRepair"},
          {C::RepairSheet, "menuRepairSheet"},
          {C::MatchOthers, "menuMatchOthers"}},
         {{C::ContributeModel, "menuContributeModel"}, {C::FiledStandards, "menuFiledStandards"}}}},
       {QT_TR_NOOP("Label, Address and Mode"), "menuAddressGroup",
        {{{C::SetLabel, "menuSetLabel"},
          {C::ChangeAddressAndMode, "menuChangeAddressAndMode"},
          {C::SweepModes, "menuSweepModes"},
          {C::ChangeAddressesOnLine, "menuChangeAddressesOnLine"}},
         {{C::StopIdentifyWalk, "menuStopIdentifyWalk"},
          {C::IdentifyEach, "menuIdentifyEach"},
          {C::IdentifyUnlabelled, "menuIdentifyUnlabelled"}}}},
       {QT_TR_NOOP("Rig Sheet and Libraries"), "menuLibraryGroup",
        {{{C::ScanAll, "menuScanAll"},
          {C::ReadEveryUnit, "menuReadEveryUnit"},
          {C::ExportRigSheet, "menuExportRigSheet"}},
         {{C::ConsoleModes, "menuConsoleModes"},
          {C::GdtfLibrary, "menuGdtfLibrary"},
          {C::GdtfShare, "menuGdtfShare"},
          {C::PidLibrary, "menuPidLibrary"}}}}},
  };
  for (const std::vector<Entry>& section : sections) {
    // The menu is empty just before the first section, so three sections get two separators and
    // none stands at the top.
    if (!fixture_->actions().isEmpty()) fixture_->addSeparator();
    for (const Entry& entry : section) {
      QMenu* into = fixture_;
      if (entry.title) {
        into = fixture_->addMenu(tr(entry.title));
        into->setObjectName(QString::fromLatin1(entry.name));
        into->setToolTipsVisible(true);
        // Remembered for the access keys below, which are given menu by menu; a submenu missing
        // from this list would get none.
        submenus_.push_back(into);
      }
      for (const std::vector<Item>& group : entry.groups) {
        // The first group is known by its address, so `group` has to stay a reference: a copy
        // would never match, and a separator would head the menu.
        if (&group != &entry.groups.front()) into->addSeparator();
        for (const Item& item : group) add(into, item.command, item.name);
      }
    }
  }

  // Help: the search field first, then the three items, the updates and, last, About.
  help_ = new QMenu(tr("&Help"), bar);
  help_->setObjectName(QStringLiteral("helpMenu"));
  bar->addMenu(help_);
  keep_key_over_modal(add(help_, C::VeltrixHelp, "menuVeltrixHelp"));  // F1 from a sheet too
  help_->addSeparator();
  add(help_, C::ReportProblem, "menuReportProblem");
  add(help_, C::ShowLicenses, "menuShowLicenses");
  help_->addSeparator();
  add(help_, C::UpdatePidLibrary, "menuUpdatePidLibrary");
  add(help_, C::CheckForUpdates, "menuCheckForUpdates");
  help_->addSeparator();
  add(help_, C::About, "menuAbout");
  search_ = new HelpMenuSearch(help_source_, HelpRouter::shared(), 10, this);
  // The functions in `do_` may be left empty, and calling an empty std::function throws, hence the
  // test here and in trigger().
  search_->register_open([this] {
    if (do_.open_window) do_.open_window(QStringLiteral("help"));
  });
  search_->install(help_);

  // A null updater is allowed: there is then no offer, apply() counts updates as neither available
  // nor checkable, and trigger() skips the check.
  if (updater_) {
    offer_ = new UpdateOffer(*updater_, *models_.actions.services().platform, bar->window());
    connect(updater_, &appmodel::AppUpdater::changed, this, &CommandMenus::changed);
  }

  using F = appmodel::CoreFacts;
  // A braced list in a loop needs one type throughout, so signals share a loop only when their
  // class and signature agree. A signal of another class needs a connect of its own, as below.
  for (auto signal : {&F::connection_changed, &F::busy_changed, &F::selected_uid_changed,
                      &F::fixtures_changed, &F::selected_universe_changed})
    connect(&models_.facts, signal, this, &CommandMenus::changed);
  for (auto signal :
       {&appmodel::Readings::snapshots_changed, &appmodel::Readings::left_alone_changed,
        &appmodel::Readings::scanning_changed, &appmodel::Readings::reading_changed})
    connect(&models_.readings, signal, this, &CommandMenus::changed);
  connect(&models_.agent, &appmodel::AgentModel::agent_driving_changed, this,
          &CommandMenus::changed);
  connect(&models_.wire_log, &appmodel::WireLogModel::ended_wire_log_changed, this,
          &CommandMenus::changed);
  connect(&models_.output_facts, &appmodel::OutputFacts::can_send_dmx_changed, this,
          &CommandMenus::changed);
  for (auto signal : {&appmodel::OutputModel::dmx_hold_changed, &appmodel::OutputModel::channel_walk_changed})
    connect(&models_.output, signal, this, &CommandMenus::changed);
  connect(&models_.library, &appmodel::LibraryModel::pid_library_offer_changed, this,
          &CommandMenus::changed);
  for (auto signal : {&appmodel::BackupModel::backup_changed,
                      &appmodel::BackupModel::scheduled_backup_running_changed})
    connect(&models_.backup, signal, this, &CommandMenus::changed);
  for (auto signal : {&appmodel::RecoveryModel::recovery_changed,
                      &appmodel::RecoveryModel::show_recovery_changed})
    connect(&models_.recovery, signal, this, &CommandMenus::changed);
  connect(&models_.plan, &appmodel::PlanModel::line_plan_changed, this, &CommandMenus::changed);
  // This goes to watch_loops() rather than changed(), since the walk may now be another object
  // whose running state is not yet followed. The monitors below are treated alike.
  connect(&models_.output, &appmodel::OutputModel::walk_changed, this, &CommandMenus::watch_loops);
  for (auto signal :
       {&appmodel::MonitorModel::monitor_changed, &appmodel::MonitorModel::line_monitor_changed})
    connect(&models_.monitor, signal, this, &CommandMenus::watch_loops);
  // The backup folder is a setting the Backups tab writes: looked at again as the File menu opens.
  connect(file_, &QMenu::aboutToShow, this, &CommandMenus::refresh);
  // Each item an access key, chosen among the items shown as the menu opens
  // (after the File menu's own refresh above).
  std::vector<QMenu*> keyed = {file_, fixture_, view_menu, help_};
  // The submenus need keys of their own, as each opens as a menu with its own aboutToShow.
  keyed.insert(keyed.end(), submenus_.begin(), submenus_.end());
  // Slots run in the order they were connected, so the waiting changes are applied before the keys
  // are chosen. The other way round, keys would be picked among outdated items, and a title that
  // apply() then replaced would lose its key.
  for (QMenu* menu : keyed) {
    // What a paced run of changes left waiting stands before the menu shows.
    connect(menu, &QMenu::aboutToShow, this, [this] {
      if (later_ && later_->pending()) later_->now();
    });
    connect(menu, &QMenu::aboutToShow, menu, [menu] { give_access_keys(menu); });
  }
  // Follows loops that exist already, and gives the items their first titles and states through
  // changed().
  watch_loops();
}

CommandMenus::~CommandMenus() = default;

// Makes an item and enters it in the table, leaving title, shortcuts and state to apply(). A null
// `before` appends to the menu.
QAction* CommandMenus::add(QMenu* menu, MenuCommand command, const char* name, QAction* before) {
  auto* action = new QAction(menu);
  action->setObjectName(QString::fromLatin1(name));
  const MenuGroup group = menu_group(command);
  // Keys of the File and Fixture groups answer in the window that holds the menu; those of the
  // other groups answer from any window of the application.
  action->setShortcutContext(group == MenuGroup::File || group == MenuGroup::Fixture ? Qt::WindowShortcut
                                                                                   : Qt::ApplicationShortcut);
  // The two roles matter on macOS, where Qt moves such items into the application menu; elsewhere
  // they stay where they were added.
  if (command == C::Settings) action->setMenuRole(QAction::PreferencesRole);
  if (command == C::About) action->setMenuRole(QAction::AboutRole);
  menu->insertAction(before, action);
  connect(action, &QAction::triggered, this, [this, command] { trigger(command); });
  // One action per command: a second item for the same command would take this slot, and apply()
  // would no longer reach the first.
  actions_[static_cast<std::size_t>(command)] = action;
  return action;
}

// Drops the connections to the loops followed so far and connects to the present ones. Without the
// first step a replaced loop would go on calling changed(), and one still in place would be
// connected twice.
void CommandMenus::watch_loops() {
  // Whether a walk or a monitor runs, and a monitor's load, live on the loop's own state.
  for (const auto& each : loop_watches_) disconnect(each);
  loop_watches_.clear();
  // A null loop means there is none at present; nothing is connected, and the signal that
  // announces a new one leads back here.
  const auto watch = [this](const appmodel::LoopState* loop) {
    if (loop)
      loop_watches_.push_back(connect(loop, &appmodel::LoopState::running_changed, this, &CommandMenus::changed));
  };
  watch(models_.output.walk().get());
  watch(models_.monitor.monitor().get());
  watch(models_.monitor.line_monitor().get());
  // The load is followed for monitor() alone; line_monitor() is followed just for whether it runs.
  if (const auto& monitor = models_.monitor.monitor())
    loop_watches_.push_back(
        connect(monitor.get(), &appmodel::MonitorState::load_changed, this, &CommandMenus::changed));
  // Swapping the loop can itself change the menus, and the new loop need not send a signal of its
  // own for that.
  changed();
}

// Until this is first called, changes are applied at once; afterwards changed() goes through
// `later_`. A further call just swaps the pace. The callback is apply(), because changed() would
// merely ask again.
void CommandMenus::set_pace(RefreshPace* pace) {
  if (!later_) later_ = new RefreshLater(this, [this] { apply(); });
  later_->set_pace(pace);
}

// Where the models' signals arrive. With a pace set, the items may lag behind the models for a
// while, which is why opening a menu and trigger() both look for a waiting change first.
void CommandMenus::changed() {
  if (later_)
    later_->ask();
  else
    apply();
}

// Brings the items up to date now, whether or not a change is waiting; the File menu needs this
// because no signal here reports a new backup folder.
void CommandMenus::refresh() {
  if (later_)
    later_->now();
  else
    apply();
}

// Reads the facts afresh and works out the whole state each time, with nothing carried over from
// the last run. Several changes can therefore be folded into one call without losing any.
void CommandMenus::apply() {
  const bool folder_set = models_.backup.backup_schedule().folder.has_value();
  // The `updater_ &&` tests come first so that a missing updater gives false instead of being
  // dereferenced.
  const MenuState state = menu_state(menu_facts(models_, updater_ && updater_->available(),
                                                updater_ && updater_->can_check(), folder_set));
  // The index is the command's numeric value, the same one add() uses for the slot, so the
  // commands must number from 0 without gaps below the count.
  for (std::size_t i = 0; i < kMenuCommandCount; ++i) {
    QAction* action = actions_[i];
    if (!action) continue;
    const MenuItemState& item = state[static_cast<MenuCommand>(i)];
    // The access key given as the menu opened stays while the title does.
    if (QString(action->text()).remove(QLatin1Char('&')) != item.title) action->setText(item.title);
    // Replaces the whole list, so an item whose state has no shortcuts loses any it had before.
    action->setShortcuts(QList<QKeySequence>(item.shortcuts.begin(), item.shortcuts.end()));
    action->setVisible(item.shown);
    action->setEnabled(item.enabled);
    // A menu shows this only where setToolTipsVisible is on, as it is for Fixture and its
    // submenus.
    action->setToolTip(item.tooltip);
  }
  recovery_divider_->setVisible(state[C::InterruptedWork].shown);
}

// The items made by add() all end here, from a click or a shortcut alike, and each case hands over
// to a model or to one of the `do_` functions.
void CommandMenus::trigger(MenuCommand command) {
  // A shortcut pressed while a paced change waits acts on the state as it
  // stands now: a command that change turned off does nothing.
  if (later_ && later_->pending()) {
    later_->now();
    if (!action(command)->isEnabled()) return;
  }
  const MenuModels& m = models_;
  // Read after the waiting change is applied. It is empty when no unit is selected.
  const auto uid = m.facts.selected_uid();
  // There is no default label, so compilers can warn when a new command has no case; without one,
  // its item would do nothing.
  switch (command) {
    case C::About:
      if (do_.show_about) do_.show_about();
      break;
    case C::Settings:
      if (do_.open_settings) do_.open_settings();
      break;
    case C::UpdatePidLibrary:
      m.library.check_pid_library_now();
      break;
    case C::CheckForUpdates:
      if (updater_) updater_->check_now();
      break;
    case C::Quit:
      break;  // the window's own action asks the quit handshake
    case C::BackUpNow:
      m.backup.back_up_now_from_menu();
      break;
    case C::BackUpBenchData:
      m.backup.back_up_bench_data();
      break;
    case C::RestoreFromBackup:
      m.backup.restore_from_backup();
      break;
    case C::InterruptedWork:
      m.recovery.open_recovery();
      break;
    case C::Connect:
      m.connect.open_connect_dialog();
      break;
    case C::Disconnect:
      m.connect.disconnect();
      break;
    case C::Rediscover:
      m.reading.rediscover();
      break;
    case C::TakeSnapshot:
      m.reading.take_snapshot();
      break;
    case C::ScanAll:
      m.reading.scan_all();
      break;
    case C::ChooseFixture:
    case C::LeaveFixtureAlone:
      // Both commands share one call: choosing passes true and leaving alone passes false, for the
      // selected unit alone. With none selected nothing happens.
      if (uid) m.reading.set_chosen({*uid}, command == C::ChooseFixture);
      break;
    case C::StopReading:
      // One item stops whichever is running: a scan is stopped as a scan, and otherwise the single
      // reads are cancelled.
      if (m.readings.scanning())
        m.reading.stop_scan();
      else
        m.reading.cancel_reads();
      break;
    case C::StopAgentDrive:
      m.agent.stop_agent_drive();
      break;
    case C::ExportRigSheet:
      m.rig.export_rig();
      break;
    case C::ReadEveryUnit:
      m.rig.read_every_unit_for_rig_sheet();
      break;
    case C::ConsoleModes:
      m.library.show_gdtf(std::nullopt);
      break;
    case C::GdtfLibrary:
      m.library.show_gdtf_library(std::nullopt);
      break;
    case C::GdtfShare:
      m.library.show_share(std::nullopt);
      break;
    case C::CheckBehaviour:
      m.library.show_behaviour(std::nullopt);
      break;
    case C::WireLog:
      m.wire_log.show_wire_log();
      break;
    case C::CompareWithPrevious:
      m.repair.compare_with_previous(std::string());
      break;
    case C::ContributeModel:
      m.library.contribute_profile(std::nullopt);
      break;
    case C::FinishRepair:
      m.repair.finish_repair(std::string());
      break;
    case C::RepairSheet:
      m.repair.show_repair_sheet(std::string());
      break;
    case C::MatchOthers:
      m.repair.match_others(std::string());
      break;
    case C::FiledStandards:
      m.repair.show_standards();
      break;
    case C::PidLibrary:
      m.library.show_pid_library();
      break;
    case C::ReleaseDmx:
      m.output.release_dmx();
      break;
    case C::SendDmx:
      m.output.send_dmx(std::nullopt);
      break;
    case C::WalkChannels:
      m.output.walk_channels(std::string());
      break;
    case C::LoadTest:
      m.monitor.load_test();
      break;
    case C::SetLabel:
      m.change.edit_label();
      break;
    case C::ChangeAddressAndMode:
      m.change.edit_config();
      break;
    case C::SweepModes:
      m.output.open_sweep(std::string());
      break;
    case C::ChangeAddressesOnLine:
      // The universe is worked out at the moment of the command from the selected universe, the
      // fixtures and the selected unit, so it is not a value remembered from the last refresh.
      m.plan.show_line_plan(current_universe(m.facts.selected_universe(), m.facts.fixtures(), uid));
      break;
    case C::StopIdentifyWalk:
      m.output.stop_walk();
      break;
    case C::IdentifyEach:
      m.output.identify_each(3000ms);
      break;
    case C::IdentifyUnlabelled:
      m.output.identify_unlabelled();
      break;
    case C::StopMonitoring:
      m.monitor.stop_monitor();
      break;
    case C::StartMonitoring:
      // The Monitor detail is brought up before the monitor starts, and left as it is when already
      // showing.
      if (m.facts.mode() != appmodel::DetailMode::Monitor)
        m.actions.show_detail(appmodel::DetailMode::Monitor);
      m.monitor.start_monitor(2000ms);
      break;
    case C::WatchWholeLine:
      m.monitor.start_line_monitor(2000ms, false);
      break;
    case C::VeltrixHelp:
      if (do_.open_window) do_.open_window(QStringLiteral("help"));
      break;
    case C::ReportProblem:
      m.wire_log.report_problem(std::nullopt);
      break;
    case C::ShowLicenses:
      if (do_.open_window) do_.open_window(QStringLiteral("licenses"));
      break;
  }
}

}  // namespace veltrix::ui
