/*
 * Joins the bench's sub-models into one object and holds the state they share: the connection, the
 * fixtures, the universes, the selection and the banner. Writes go through setters that signal
 * only when the stored value changed, so listeners may write back an equal value without a loop.
 * Actions pass through run, which raises busy, awaits the coroutine and turns a failure into
 * banner text, unless the connection epoch moved on meanwhile. A ModelGuard applies the same epoch
 * test for work that outlives a single call. A lost widget is dealt with while its banner text is
 * made, so building that text can itself release the line.
 */
#include "veltrix/appmodel/app_model.hpp"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <algorithm>

#include "veltrix/appmodel/agent/agent_model.hpp"
#include "veltrix/appmodel/backup/backup_model.hpp"
#include "veltrix/appmodel/change/change_model.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/knowledge/knowledge_model.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/appmodel/line_holds.hpp"
#include "veltrix/appmodel/model_clock.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/appmodel/opened_ports.hpp"
#include "veltrix/appmodel/output/output_facts.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/plan/plan_model.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/recovery/recovery_model.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"
#include "veltrix/appmodel/rig/rig_model.hpp"
#include "veltrix/appmodel/setting_keys.hpp"
#include "veltrix/appmodel/settings.hpp"
#include "veltrix/appmodel/states/assistant_model.hpp"
#include "veltrix/appmodel/watch/patch.hpp"
#include "veltrix/appmodel/watch/units_in_line_order.hpp"
#include "veltrix/appmodel/watch/watch_model.hpp"
#include "veltrix/appmodel/wirelog/wire_log_model.hpp"
#include "veltrix/client/format/temperature_unit.hpp"
#include "veltrix/client/line/line_client.hpp"
#include "veltrix/client/services/app_log.hpp"

namespace veltrix::appmodel {

// The sub-models take references to one another, so each must be built after those it
// dereferences. C++ initialises members in the order the class declares them, not in the order of
// this list, so moving a declaration can hand a constructor a null pointer. The assistants are a
// QObject child of this model; the other parts made here are held by unique_ptr.
AppModel::AppModel(ModelServices services, QObject* parent)
    : QObject(parent),
      services_(std::make_unique<ModelServices>(std::move(services))),
      assistants_(new AssistantModel(this)),
      facts_(std::make_unique<CoreFacts>(*this)),
      actions_(std::make_unique<CoreActions>(*this)),
      readings_(std::make_unique<Readings>()),
      output_facts_(std::make_unique<OutputFacts>()),
      line_holds_(std::make_unique<LineHolds>()),
      opened_ports_(std::make_unique<OpenedPorts>()),
      reading_model_(std::make_unique<ReadingModel>(*actions_, *facts_, *readings_)),
      knowledge_model_(std::make_unique<KnowledgeModel>(*actions_, *facts_, *readings_,
                                                        *reading_model_)),
      watch_model_(std::make_unique<WatchModel>(*actions_, *facts_, *readings_, *reading_model_,
                                                *knowledge_model_)),
      library_model_(std::make_unique<LibraryModel>(*actions_, *facts_, *readings_,
                                                    *knowledge_model_, *reading_model_)),
      monitor_model_(std::make_unique<MonitorModel>(*actions_, *facts_, *reading_model_,
                                                    *watch_model_)),
      output_model_(std::make_unique<OutputModel>(*actions_, *output_facts_, *facts_,
                                                  *readings_, *reading_model_, *knowledge_model_,
                                                  *monitor_model_)),
      agent_model_(std::make_unique<AgentModel>(*actions_, *facts_, *reading_model_,
                                                *monitor_model_)),
      plan_model_(std::make_unique<PlanModel>(*actions_, *facts_, *readings_, *output_model_,
                                              *output_facts_, *reading_model_, *monitor_model_)),
      change_model_(std::make_unique<ChangeModel>(*actions_, *facts_, *readings_,
                                                  *output_facts_, *output_model_, *reading_model_,
                                                  *knowledge_model_, *monitor_model_,
                                                  *plan_model_)),
      repair_model_(std::make_unique<RepairModel>(*actions_, *facts_, *readings_, *reading_model_,
                                                  *watch_model_)),
      rig_model_(std::make_unique<RigModel>(*actions_, *facts_, *readings_, *reading_model_)),
      recovery_model_(std::make_unique<RecoveryModel>(*actions_, *facts_, *opened_ports_,
                                                      *output_model_, *reading_model_)),
      wire_log_model_(std::make_unique<WireLogModel>(*actions_, *facts_)),
      connect_model_(std::make_unique<ConnectModel>(
          *actions_, *facts_, *opened_ports_,
          ConnectModel::Features{*reading_model_, *output_model_, *watch_model_, *knowledge_model_, *library_model_,
                                 *agent_model_, *recovery_model_, *wire_log_model_})),
      backup_model_(std::make_unique<BackupModel>(*actions_, *facts_, *readings_,
                                                  *connect_model_, *knowledge_model_,
                                                  *library_model_, *watch_model_)),
      units_in_order_(std::make_unique<UnitsInLineOrder>(
          [this](const Fixture& unit) { return line_order_key(watch_model().patch(unit)); })) {
  // The assistants were built before the facts existed, so they get the services and facts here,
  // once both are in place.
  assistants_->set_core(*services_, *facts_);
  // A unit's place in the order comes from its patch, which the watch model answers. A new
  // snapshot therefore touches the order of that one unit, not of the whole list.
  QObject::connect(readings_.get(), &Readings::snapshot_changed, this,
                   [this](const std::string& uid) { units_in_order_->unit_changed(uid); });
  // Every text the banner or the connect dialog newly shows goes to the log
  // and is kept for problem reports; equal writes do not signal.
  QObject::connect(this, &AppModel::error_message_changed, this,
                   [this] { log_shown(error_message()); });
  // The connect dialog keeps its error apart from the banner's, so it needs its own connection to
  // reach the same log.
  QObject::connect(&connect_model(), &ConnectModel::connect_error_changed, this,
                   [this] { log_shown(connect_model().connect_error()); });
  QObject::connect(this, &AppModel::fixtures_changed, this,
                   [this] { repair_model_->note_fixtures_changed(); });
  // The recovery model is built before the backup model and holds no reference to it, so a wanted
  // restore travels by signal through this object.
  QObject::connect(recovery_model_.get(), &RecoveryModel::restore_wanted, this,
                   [this](const std::string& archive) { backup_model().inspect_backup(archive); });
  // Notes are logged from here only once tell_settings_notes has run for the first time; until
  // then the count is unset and the notes wait for that call. The signal goes on either way.
  QObject::connect(services_->settings.get(), &Settings::problem_changed, this, [this] {
    if (settings_notes_told_) tell_settings_notes();
    Q_EMIT settings_problem_changed();
  });
}

// The destructor body runs while the members still exist, which is what lets it reach the settings
// and the sub-models' task handles. A handle that is unset belongs to a task that is not held, and
// is skipped.
AppModel::~AppModel() {
  // What was set reaches the file before the model goes.
  services_->settings->flush();
  // The model's background tasks end with it: a sleeping one wakes, finds the
  // model gone and returns. Left asleep, a task whose clock never fires again
  // (a test's) kept its frame for good.
  for (const std::optional<TaskHandle>* task :
       {&library_model().pid_library_check(), &output_model().dmx_rehold(),
        &monitor_model().monitor_stopping(), &output_model().dmx_watch(),
        &connect_model().widget_watch(), &connect_model().replug_watch(),
        &watch_model().presence_watch(), &agent_model().agent_scan_task(),
        &backup_model().backup_scheduler(), &backup_model().backup_from_menu_clear()})
    if (*task) (*task)->cancel();
}

std::optional<std::string> AppModel::settings_problem() const { return services_->settings->problem(); }

// Logs the notes added since the last call. With 2 told and 5 held, it writes those at index 2, 3
// and 4 and then stores 5; a first call starts at 0. The count moves on even when no log function
// is set.
void AppModel::tell_settings_notes() {
  const std::vector<std::string>& notes = services_->settings->notes();
  for (std::size_t n = settings_notes_told_.value_or(0); n < notes.size(); ++n)
    if (services_->log) services_->log(LogLevel::Warn, notes[n]);
  settings_notes_told_ = notes.size();
}

void AppModel::log_shown(const std::optional<std::string>& text) {
  // A cleared banner arrives here as an empty text. Returning early keeps the last shown error for
  // a problem report after the user has dismissed the banner.
  if (!text) return;
  if (services_->log) services_->log(LogLevel::Error, *text);
  set_last_shown_error(*text);
}

// Read from the settings at each call and not cached, so a newly stored unit applies to the next
// text made.
TemperatureUnit AppModel::temperature_unit() const {
  return TemperatureUnit::from_setting(services_->settings->text(setting_keys::kTemperatureUnit));
}

void AppModel::store_temperature_unit(TemperatureUnit unit) {
  services_->settings->set(setting_keys::kTemperatureUnit, std::string(unit.raw_value()));
}

std::optional<double> AppModel::text_scale() const {
  return services_->settings->number(setting_keys::kTextScale);
}

void AppModel::store_text_scale(double scale) {
  // The scale is compared as the settings give it back, before and after the write, so the signal
  // follows what is really held and not what was asked for.
  const std::optional<double> before = text_scale();
  services_->settings->set(setting_keys::kTextScale, scale);
  if (text_scale() != before) Q_EMIT text_scale_changed();
}

// Busy is raised before the action starts, so its first synchronous part already runs under it.
// The returned task is dropped on purpose of the call: a QCoro task starts at once and goes on by
// itself, and run_action catches what the action throws.
void AppModel::run(std::function<QCoro::Task<>()> action, std::function<void()> on_error) {
  set_busy(true);
  run_action(std::move(action), std::move(on_error));
}

QCoro::Task<> AppModel::run_action(std::function<QCoro::Task<>()> action,
                                   std::function<void()> on_error) {
  // The coroutine can outlive the model, so after the wait the model is reached only once this
  // pointer has been tested.
  QPointer<AppModel> self(this);
  // The connection the action began on: a failure counts only for it.
  const std::uint64_t asked_on = connection_epoch_;
  std::exception_ptr failure;
  try {
    // The callable is a by-value parameter and so lives in this coroutine's frame. A lambda
    // coroutine reads its captures from the closure, which must therefore stay alive until the
    // wait is over.
    auto acting = action();
    co_await acting;
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self) co_return;  // the model went while the action waited
  // A failure of a line let go since (a late "widget-gone" above all) says
  // nothing of the line connected now, and a call cut short by releasing
  // the line to quit is no failure to show in a window about to close: the
  // banner is left out. The action's own reset is not: whether it failed or
  // answered late, what it opened on that line ends, unless a newer line is
  // connected by now, whose sheets are not the action's to reset (the old
  // line's let-go ended the old ones).
  const bool let_go = connection_epoch_ != asked_on || quitting_;
  if (failure && !let_go) {
    fail(failure);
    if (on_error) on_error();
  } else if (let_go && on_error && (quitting_ || (!client_ && !rig_connection_))) {
    on_error();
  }
  set_busy(false);
}

// Expects a held exception, since rethrowing a null pointer is undefined; run_action tests for
// that first. ClientError is handled ahead of the general case so that it keeps its widget flag
// and its own wording.
void AppModel::fail(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const ClientError& e) {
    fail(e);
  } catch (const std::exception& e) {
    // The flag is written before the message here and in the other failure paths, so a listener to
    // the message change already reads the flag that belongs to it.
    set_error_is_widget(false);
    set_error_message(std::string(e.what()));
  } catch (...) {
    set_error_is_widget(false);
    set_error_message(std::string("an unknown failure"));
  }
}

void AppModel::fail(const ClientError& error) {
  // The text is made first because making it may disconnect; the banner is written only when that
  // has finished.
  std::string text = banner_text(error);
  set_error_is_widget(error.is_widget());
  set_error_message(text);
}

// Not a plain formatter. For the core error "widget-gone" it also keeps the wire log, releases the
// line and starts the wait for the widget to return, in that order. Other errors only get their
// temperatures written in the chosen unit.
std::string AppModel::banner_text(const ClientError& error) {
  std::string text = temperature_unit().text(error.core(), error.message());
  if (!error.core() || error.core()->id() != "widget-gone") return text;
  // Released to quit, the line is the release's: a widget gone meanwhile is
  // neither let go nor waited for.
  if (quitting_) return text;
  // The port is copied out before the line is released, because await_replug needs it afterwards.
  // Without a port nothing is released here.
  if (std::optional<WidgetPort> port = connect_model().widget_port()) {
    std::optional<EndedWireLog> kept;
    // The wire log is taken from the client while the line is still held, stamped with the model's
    // clock. With no single client the record stays empty and is handed on as such.
    if (client()) kept = EndedWireLog{client()->keep_wire_log(), services_->clock->now()};
    // Whether the live log was on view must be read before the disconnect. Only then is the ended
    // log shown in its place, so a user looking at something else, or at no log, is not moved to
    // it.
    bool showed_live = wire_log_model().wire_log() &&
                       wire_log_model().wire_log()->source == WireLogState::Source::Connection;
    connect_model().disconnect();
    wire_log_model().keep_ended_wire_log(kept);
    if (showed_live) wire_log_model().show_ended_wire_log();
    connect_model().await_replug(*port);
  }
  // Asked of the connection state and not of the branch above, so the sentence also follows when a
  // second such error arrives while the bench is already waiting.
  if (connection().kind == Connection::Kind::Waiting)
    text += " " + QCoreApplication::translate(
                      "AppModel", "The bench reconnects by itself when it is plugged back in.")
                      .toStdString();
  return text;
}

// Clears what is shown but leaves the last shown error in place for problem reports.
void AppModel::dismiss_error() {
  set_error_message(std::nullopt);
  set_error_is_widget(false);
}

// The notice of an internal failure an earlier run recorded: dismissing it
// (or sending a problem report) makes the log forget the record, so it is
// not offered again at the next start.
void AppModel::dismiss_internal_error() {
  client::AppLog::dismiss_internal_error();
  set_internal_error(std::nullopt);
}

// Hides the notice for this run only. The log's record is untouched, unlike in
// dismiss_internal_error, so a later start can offer it again.
void AppModel::close_internal_error() { set_internal_error(std::nullopt); }

void AppModel::start_app_log() { set_internal_error(client::AppLog::start()); }

void AppModel::show_detail(DetailMode mode) { set_mode(mode); }

void AppModel::pick_settings_tab(SettingsTab tab) { set_settings_tab(tab); }

// The guard remembers the epoch it was made for and later compares it with the model's, which
// tells work resumed after a wait whether its line is still the one connected.
ModelGuard::ModelGuard(AppModel* model, std::uint64_t epoch) : model_(model), epoch_(epoch) {}

void AppModel::end_epoch() {
  auto next = std::make_unique<QPromise<void>>();
  next->start();
  // The fresh promise is put in place before the old one finishes. Finishing can run waiting code
  // at once, and if that code asks for the epoch's future it must get the new, unfinished one. The
  // counter itself is not advanced here.
  std::exchange(epoch_let_go_, std::move(next))->finish();
}

QFuture<void> ModelGuard::let_go() const {
  // A guard that no longer holds gets a finished future. Handing it the model's current one would
  // make it wait for the end of a later epoch.
  if (!holds()) return QtFuture::makeReadyFuture();
  return model_->epoch_let_go();
}

bool ModelGuard::holds(const std::function<bool()>& sheet_open) const {
  // A guard made at epoch 3 stops holding as soon as the model counts 4, and also when the model
  // is gone or quitting. The sheet is asked last and only if a test was given, so that callback
  // runs with a live model.
  if (!model_ || model_->connection_epoch() != epoch_ || model_->quitting()) return false;
  return !sheet_open || sheet_open();
}


void AppModel::set_connection(const Connection& value) {
  if (store_changed(connection_, value)) Q_EMIT connection_changed();
}

void AppModel::set_fixtures(const std::vector<Fixture>& value) {
  if (!store_changed(fixtures_, value)) return;
  // The kept order is dropped before the signal, so a listener that asks for the units at once
  // does not read the order of the old list.
  units_in_order_->all_changed();
  Q_EMIT fixtures_changed();
}

// Changes one row in place. An unknown uid or an equal identity does nothing, and only this unit's
// place in the order is worked out anew.
void AppModel::set_fixture_identity(const std::string& uid, rdm::DeviceIdentity identity) {
  auto row = std::find_if(fixtures_.begin(), fixtures_.end(), [&](const Fixture& f) { return f.uid == uid; });
  if (row == fixtures_.end() || row->identity == identity) return;
  row->identity = std::move(identity);
  units_in_order_->unit_changed(uid);
  Q_EMIT fixtures_changed();
}

void AppModel::set_universes(const std::vector<UniverseLine>& value) {
  // Lines set anew: the answers kept for their old versions follow nothing held.
  if (!store_changed(universes_, value)) return;
  line_edits_ahead_of_.clear();
  Q_EMIT universes_changed();
}

// Replaces the whole list of one universe, where edit_line_findings_of changes it step by step.
// Edits still held for the old list are dropped, because they were written against rows that are
// now gone. An unknown universe is ignored.
void AppModel::set_line_findings_of(std::uint16_t universe,
                                    const std::vector<findings::line::LineFinding>& value) {
  auto at = std::find_if(universes_.begin(), universes_.end(),
                         [&](const UniverseLine& line) { return line.universe == universe; });
  if (at == universes_.end()) return;
  at->line_findings_version = 0;  // a list no edit follows
  line_edits_ahead_of_.erase(universe);
  // Equal rows bring no signal, yet the version and the held edits have been reset by now.
  if (at->line_findings == value) return;
  at->line_findings = findings::line::LineFindingRows(value);
  Q_EMIT universes_changed();
}

// Returns false for an unknown universe, otherwise whether the edit was taken. One answer can
// bring in several edits that had been waiting for it, which is why they are applied through a
// callback.
bool AppModel::edit_line_findings_of(std::uint16_t universe, findings::line::LineFindingsEdit edit,
                                     bool others_out) {
  // Looks the line up afresh at each use, so no iterator is kept across the callbacks below.
  const auto line = [this, universe] {
    return std::find_if(universes_.begin(), universes_.end(),
                        [&](const UniverseLine& each) { return each.universe == universe; });
  };
  // Tested before the map is indexed, since indexing would create an entry for a universe that is
  // not held.
  if (line() == universes_.end()) return false;
  // Taken in the order they follow on, as the single line's are; told once they are in.
  bool changed = false;
  const bool taken = line_edits_ahead_of_[universe].answer(
      std::move(edit), others_out, [&] { return line()->line_findings_version; },
      [&](findings::line::LineFindingsEdit next) {
        const auto at = line();
        at->line_findings_version = next.version;
        // The call to apply stands left of the or on purpose: the other way round, a first change
        // would short-circuit it and later edits would be skipped.
        changed = findings::line::apply(at->line_findings, std::move(next)) || changed;
      });
  // One signal covers all the edits taken in this call.
  if (changed) Q_EMIT universes_changed();
  return taken;
}

bool AppModel::line_edits_waiting(std::uint16_t universe) const {
  // Looked up with find, because asking must not create an entry.
  const auto at = line_edits_ahead_of_.find(universe);
  return at != line_edits_ahead_of_.end() && at->second.waiting();
}

// Forgets the waiting edits only; the rows and their version stay as they are.
void AppModel::drop_line_edits_of(std::uint16_t universe) { line_edits_ahead_of_.erase(universe); }

void AppModel::set_across(const std::vector<findings::line::LineFinding>& value) {
  if (store_changed(across_, value)) Q_EMIT across_changed();
}

void AppModel::set_rig_notices(const std::vector<text::Sentence>& value) {
  if (store_changed(rig_notices_, value)) Q_EMIT rig_notices_changed();
}

void AppModel::set_selected_universe(const std::optional<std::uint16_t>& value) {
  if (store_changed(selected_universe_, value)) Q_EMIT selected_universe_changed();
}

void AppModel::set_shows_line(bool value) {
  if (store_changed(shows_line_, value)) Q_EMIT shows_line_changed();
}

void AppModel::set_expanded_universes(const std::set<std::uint16_t>& value) {
  if (store_changed(expanded_universes_, value)) Q_EMIT expanded_universes_changed();
}

void AppModel::set_selected_uid(const std::optional<std::string>& value) {
  if (store_changed(selected_uid_, value)) Q_EMIT selected_uid_changed();
}

void AppModel::set_mode(DetailMode value) {
  if (store_changed(mode_, value)) Q_EMIT mode_changed();
}

void AppModel::set_busy(bool value) {
  if (store_changed(busy_, value)) Q_EMIT busy_changed();
}

// The constructor logs on this signal. The same text written twice in a row is logged once, but
// after dismiss_error it counts as new and is logged again.
void AppModel::set_error_message(const std::optional<std::string>& value) {
  if (store_changed(error_message_, value)) Q_EMIT error_message_changed();
}

void AppModel::set_last_shown_error(const std::optional<std::string>& value) {
  if (store_changed(last_shown_error_, value)) Q_EMIT last_shown_error_changed();
}

void AppModel::set_internal_error(const std::optional<state::applog::Panic>& value) {
  if (store_changed(internal_error_, value)) Q_EMIT internal_error_changed();
}

void AppModel::set_error_is_widget(bool value) {
  if (store_changed(error_is_widget_, value)) Q_EMIT error_is_widget_changed();
}

void AppModel::set_settings_tab(SettingsTab value) {
  if (store_changed(settings_tab_, value)) Q_EMIT settings_tab_changed();
}

void AppModel::set_client(const LineClientPtr& value) {
  if (store_changed(client_, value)) Q_EMIT client_changed();
}

// Read together with client_ in run_action: only when both are empty may a late action still reset
// what it opened.
void AppModel::set_rig_connection(const std::shared_ptr<client::RigConnection>& value) {
  if (store_changed(rig_connection_, value)) Q_EMIT rig_connection_changed();
}

void AppModel::set_rig_lines(const ClientsByUniverse& value) {
  if (store_changed(rig_lines_, value)) Q_EMIT rig_lines_changed();
}

void AppModel::set_is_simulated(bool value) {
  if (store_changed(is_simulated_, value)) Q_EMIT is_simulated_changed();
}

}  // namespace veltrix::appmodel
