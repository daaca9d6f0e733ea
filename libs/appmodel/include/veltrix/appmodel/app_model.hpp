#pragma once
// AppModel: the core of the desktop application's model: the line (or rig)
// it is connected to, its units and the selection, the action runner and the
// error banner, and the model of each feature, made with the core and
// reached through it. Headless: views read the fields, are told of changes
// through each field's signal (an equal write stays silent) and call the
// operations; they never reach a line client or the session themselves. GUI
// thread only; engine work runs on the line clients' executors and is awaited.
//
//   AppModel model(services);
//   model.reading_model().take_snapshot();  // reads the selected unit on its line
//   QObject::connect(&model, &AppModel::error_message_changed, banner, &Banner::update);

#include <qcoro/qcorotask.h>

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QPromise>
#include <QtCore/QPointer>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "veltrix/appmodel/connection.hpp"
#include "veltrix/appmodel/line_let_go.hpp"
#include "veltrix/appmodel/line_client_ptr.hpp"
#include "veltrix/appmodel/model_guard.hpp"
#include "veltrix/appmodel/model_names.hpp"
#include "veltrix/appmodel/models_fwd.hpp"
#include "veltrix/appmodel/states/detail_mode.hpp"
#include "veltrix/appmodel/states/fixture.hpp"
#include "veltrix/appmodel/states/universe_line.hpp"
#include "veltrix/appmodel/store_changed.hpp"
#include "veltrix/state/applog/panic.hpp"
#include "veltrix/findings/line/line_finding.hpp"
#include "veltrix/findings/line/line_edits_in_turn.hpp"
#include "veltrix/findings/line/line_findings_edit.hpp"
#include "veltrix/text/sentence.hpp"

namespace veltrix::client {
class RigConnection;
}  // namespace veltrix::client
namespace veltrix::help {
struct TopicInfo;
namespace search {
struct Hit;
}  // namespace search
}  // namespace veltrix::help

namespace veltrix::appmodel {

class UnitsInLineOrder;

class AppModel final : public QObject {
  Q_OBJECT

 public:
  // The initial state, with "answeredPidOffers" and "backupLastSuccess" read
  // from the settings once ("backupLastResult" too, once its record reads).
  // Starts no task and touches no line.
  explicit AppModel(ModelServices services, QObject* parent = nullptr);
  ~AppModel() override;

  const ModelServices& services() const { return *services_; }
  // The rig's line clients and rig-wide calls; none without a rig.
  const std::shared_ptr<client::RigConnection>& rig_client() const { return rig_client_; }
  // Fixed for the model's life.
  AssistantModel& assistants() { return *assistants_; }

  // The core's facts the feature views follow, given to them with their
  // feature's model; made with the core and kept for its life.
  const CoreFacts& facts() const { return *facts_; }
  // The core's actions the feature procedures take (run, fail, guard, the
  // line clients, the few writes they make), given to each feature model;
  // made with the core and kept for its life.
  CoreActions& actions() const { return *actions_; }
  // What is known of each unit's reading, written by the reading model.
  Readings& readings() const { return *readings_; }
  // What other features follow of output (lit units, held DMX, open walks
  // and sheets), written by the output model.
  OutputFacts& output_facts() const { return *output_facts_; }
  // What holds the line, as each feature that can hold it says.
  LineHolds& line_holds() const { return *line_holds_; }

  // The feature models, made with the core and kept for its life.
  ConnectModel& connect_model() const { return *connect_model_; }
  ReadingModel& reading_model() const { return *reading_model_; }
  WatchModel& watch_model() const { return *watch_model_; }
  KnowledgeModel& knowledge_model() const { return *knowledge_model_; }
  MonitorModel& monitor_model() const { return *monitor_model_; }
  OutputModel& output_model() const { return *output_model_; }
  ChangeModel& change_model() const { return *change_model_; }
  PlanModel& plan_model() const { return *plan_model_; }
  RepairModel& repair_model() const { return *repair_model_; }
  LibraryModel& library_model() const { return *library_model_; }
  RigModel& rig_model() const { return *rig_model_; }
  BackupModel& backup_model() const { return *backup_model_; }
  RecoveryModel& recovery_model() const { return *recovery_model_; }
  AgentModel& agent_model() const { return *agent_model_; }
  WireLogModel& wire_log_model() const { return *wire_log_model_; }

  // ==== Observed fields, each with its change signal. Their writers are
  // private: the core's own operations and CoreActions (the features'
  // writes) set them; the views change them through the operations below.
  // the line's state; its label is the main window's status text
  const Connection& connection() const { return connection_; }
  // the units found on the line, or on every universe of a rig
  const std::vector<Fixture>& fixtures() const { return fixtures_; }
  // the universe lines of a connected rig
  const std::vector<UniverseLine>& universes() const { return universes_; }
  // findings across the lines of a rig
  const std::vector<findings::line::LineFinding>& across() const { return across_; }
  // what the rig reports about itself
  const std::vector<text::Sentence>& rig_notices() const { return rig_notices_; }
  // the selected universe row; none while a unit is selected
  const std::optional<std::uint16_t>& selected_universe() const { return selected_universe_; }
  // the detail pane shows the line overview
  bool shows_line() const { return shows_line_; }
  // universe rows expanded in the sidebar
  const std::set<std::uint16_t>& expanded_universes() const { return expanded_universes_; }
  // the selected unit
  const std::optional<std::string>& selected_uid() const { return selected_uid_; }
  // what the unit pane shows
  DetailMode mode() const { return mode_; }
  // a user action (or a long operation) is in progress
  bool busy() const { return busy_; }
  // the error banner's text
  const std::optional<std::string>& error_message() const { return error_message_; }
  // the last text the banner or the connect dialog showed
  const std::optional<std::string>& last_shown_error() const { return last_shown_error_; }
  // the failure an earlier run left, shown until dismissed
  const std::optional<state::applog::Panic>& internal_error() const {
    return internal_error_;
  }
  // the banner's error came from the USB widget
  bool error_is_widget() const { return error_is_widget_; }
  // the settings window's tab
  SettingsTab settings_tab() const { return settings_tab_; }
  // What the views say about the settings store (a file that did not read,
  // changes that cannot be saved); none while it reads and saves.
  std::optional<std::string> settings_problem() const;
  // The store's notes not told yet, each a warning in the log; from the
  // first call on (the log started), later notes are told as they come.
  void tell_settings_notes();
  // the single line's client; for a rig, its first line's
  const LineClientPtr& client() const { return client_; }
  // the connected rig
  const std::shared_ptr<client::RigConnection>& rig_connection() const { return rig_connection_; }
  // the client of each universe of the rig
  const ClientsByUniverse& rig_lines() const { return rig_lines_; }
  // the simulated line, a replay or a simulated rig
  bool is_simulated() const { return is_simulated_; }

  // ==== Operations.
  // --- the action runner and the error banner
  // Sets busy, starts `action` on the GUI thread and returns at once; a
  // failure goes to the banner (fail), then to `on_error`, then busy clears.
  // busy is one flag: the first action to end clears it. An action whose
  // line was let go meanwhile (another epoch, or released to quit) shows no
  // banner, but `on_error`, the action's own reset, runs however it ended,
  // failed or answered late: its sheet never stays on a line that is gone.
  // Once a newer line is connected the reset is left out: it could reach
  // only that line's sheets, and the line's let-go already ended the old ones.
  void run(std::function<QCoro::Task<>()> action, std::function<void()> on_error = {});
  // Shows the failure in the banner: a ClientError's core rendered in the
  // user's language and temperature unit (else its message), any other
  // exception its own text. "widget-gone" on a USB widget keeps the wire log,
  // disconnects and waits for the widget to come back. Never fails.
  void fail(const std::exception_ptr& error);
  void fail(const ClientError& error);
  // The banner's dismissal: clears the text and the widget mark.
  void dismiss_error();
  // The internal-failure notice's dismissal; the log forgets the record.
  void dismiss_internal_error();
  // The internal-failure notice closed without the log forgetting the
  // record (a problem report being written forgets it once it is written).
  void close_internal_error();
  // Starts the application log and keeps what it says of an earlier run's
  // failure as internal_error (none: nothing recorded, or a record that
  // does not read).
  void start_app_log();
  // The chosen unit, read from the settings on every use; the technician's
  // choice is stored (the engine's sentences follow once the locale is
  // applied again).
  TemperatureUnit temperature_unit() const;
  void store_temperature_unit(TemperatureUnit unit);
  // The text scale as stored, read on every use (none when unset or not a
  // number; the views decide what they draw at); storing it tells
  // text_scale_changed when that changed it. The one reader and the one
  // writer of the setting.
  std::optional<double> text_scale() const;
  void store_text_scale(double scale);
  // --- what the views show and pick
  // What the unit pane shows: the report or the monitor.
  void show_detail(DetailMode mode);
  // The settings window's tab the technician picked.
  void pick_settings_tab(SettingsTab tab);

  // --- the GUI thread's turns
  // Whether the GUI thread's turn running has had its share, as the views
  // measure their turns (they give the measure when they are made); false
  // without one. The model's own long runs of answers (a discovery's
  // identities) then go on in a later turn (later_turn.hpp).
  bool turn_spent() const { return turn_spent_ && turn_spent_(); }
  void set_turn_spent(std::function<bool()> spent) { turn_spent_ = std::move(spent); }

  // --- re-checks after a wait: a coroutine takes a guard before it awaits
  // and, once resumed, goes on only while the guard holds (the model still
  // there, no other line connected meanwhile, and the sheet's own check).
  using Guard = ModelGuard;
  Guard guard() { return Guard(this, connection_epoch_); }
  // Grows each time a line is let go, so work of an earlier line ends.
  std::uint64_t connection_epoch() const { return connection_epoch_; }
  // Lets the line go: work of the line before ends at its next check, and
  // every wait under a guard of it ends (epoch_let_go).
  void grow_connection_epoch() {
    ++connection_epoch_;
    end_epoch();
  }
  // Finishes once the line of the present epoch is let go or released to quit.
  QFuture<void> epoch_let_go() const { return epoch_let_go_->future(); }
  // Whether the line is being released to quit: work the release cuts short
  // (a discovery the engine cancels) then ends quietly instead of showing its
  // failure in the banner of a window about to close. Never lowered again.
  bool quitting() const { return quitting_; }
  void mark_quitting() {
    quitting_ = true;
    end_epoch();
  }
  // Announces that a line is let go (line_let_go): every feature model lets
  // go of its own work before this returns.
  void let_line_go(LineLetGo& going) { Q_EMIT line_let_go(going); }

  // --- what the views ask of the engine, only ever through the model
  std::vector<help::TopicInfo> help_topics(bool show_all) const;
  std::vector<help::search::Hit> help_search(const std::string& query, bool show_all) const;
  std::optional<std::string> help_page(const std::string& id, bool show_all) const;
  std::string core_version() const;
  std::string report_address() const;
  std::string share_site() const;

  // --- connecting and adopting a line
  // The client that serves a unit or a universe: the rig's line of it, else the single client.
  LineClientPtr client_for(const std::string& uid) const;
  LineClientPtr client_for_universe(std::optional<std::uint16_t> universe) const;

  // --- sidebar rows and selection
  // The sidebar's selection: "universe:N" for a universe row (it wins),
  // "line" for the whole line's row, else the selected unit's UID.
  std::optional<std::string> sidebar_selection() const;
  void select_sidebar(const std::optional<std::string>& id);
  void select_universe(std::uint16_t universe);
  // Selects the whole line's row: the detail pane shows the line overview, no unit.
  void select_line();
  // A universe row of the sidebar opened (or closed) by the technician.
  void expand_universe(std::uint16_t universe, bool open);
  // Selects a unit (none: no unit) and starts reading it when unread.
  void select(const std::optional<std::string>& uid);
  // Selects the unit an identify walk lit, without reading it, and expands
  // its universe's row.
  void show_unit(const std::string& uid);
  std::optional<UniverseLine> selected_line() const;
  std::vector<Fixture> fixtures_on_universe(std::optional<std::uint16_t> universe) const;
  // The same, as kept in line order as units and readings change: valid
  // until the units or their readings next change.
  const std::vector<Fixture>& units_on(std::optional<std::uint16_t> universe) const;
  // The same while units_on lists the same UIDs in the same order.
  std::uint64_t units_on_revision(std::optional<std::uint16_t> universe) const;
  std::vector<std::string> line_uids(const std::string& uid) const;

 Q_SIGNALS:
  void connection_changed();
  void fixtures_changed();
  void universes_changed();
  void across_changed();
  void rig_notices_changed();
  void selected_universe_changed();
  void shows_line_changed();
  void expanded_universes_changed();
  void selected_uid_changed();
  void mode_changed();
  void busy_changed();
  void error_message_changed();
  void last_shown_error_changed();
  void internal_error_changed();
  void error_is_widget_changed();
  void settings_tab_changed();
  void settings_problem_changed();
  void text_scale_changed();
  void client_changed();
  void rig_connection_changed();
  void rig_lines_changed();
  void is_simulated_changed();
  // A line is let go or released to quit; handed on by CoreFacts.
  void line_let_go(LineLetGo& going);

 private:
  friend class CoreActions;
  friend struct TestAccess;
  // The fields' writers: an equal write stays silent, any other tells its
  // change signal.
  void set_rig_client(std::shared_ptr<client::RigConnection> value) {
    rig_client_ = std::move(value);
  }
  std::shared_ptr<client::RigConnection> take_rig_client() {
    return std::exchange(rig_client_, nullptr);
  }
  void set_connection(const Connection& value);
  void set_fixtures(const std::vector<Fixture>& value);
  // One row's identity changed in place: the discovery's answers come one
  // unit at a time, and a copy of every row per answer made a large line's
  // discovery quadratic.
  void set_fixture_identity(const std::string& uid, rdm::DeviceIdentity identity);
  void set_universes(const std::vector<UniverseLine>& value);
  // Sets the findings of one universe line, none when the rig has no such universe (any more).
  void set_line_findings_of(std::uint16_t universe,
                            const std::vector<findings::line::LineFinding>& value);
  // `others_out`: another ask of the rig's findings is still to be answered
  // (an edit of a newer list than the one held waits for the one it follows).
  bool edit_line_findings_of(std::uint16_t universe, findings::line::LineFindingsEdit edit, bool others_out);
  // Whether a universe's answers wait for one still to come, and letting them go.
  bool line_edits_waiting(std::uint16_t universe) const;
  void drop_line_edits_of(std::uint16_t universe);
  void set_across(const std::vector<findings::line::LineFinding>& value);
  void set_rig_notices(const std::vector<text::Sentence>& value);
  void set_selected_universe(const std::optional<std::uint16_t>& value);
  void set_shows_line(bool value);
  void set_expanded_universes(const std::set<std::uint16_t>& value);
  void set_selected_uid(const std::optional<std::string>& value);
  void set_mode(DetailMode value);
  void set_busy(bool value);
  void set_error_message(const std::optional<std::string>& value);
  void set_last_shown_error(const std::optional<std::string>& value);
  void set_internal_error(const std::optional<state::applog::Panic>& value);
  void set_error_is_widget(bool value);
  void set_settings_tab(SettingsTab value);
  void set_client(const LineClientPtr& value);
  void set_rig_connection(const std::shared_ptr<client::RigConnection>& value);
  void set_rig_lines(const ClientsByUniverse& value);
  void set_is_simulated(bool value);

  QCoro::Task<> run_action(std::function<QCoro::Task<>()> action, std::function<void()> on_error);
  // The banner's text of a failure; "widget-gone" on a USB widget reacts first.
  std::string banner_text(const ClientError& error);
  // Finishes the present epoch's let-go and begins the next one's.
  void end_epoch();
  void log_shown(const std::optional<std::string>& text);
  std::shared_ptr<client::RigConnection> rig_client_;  // the rig's line clients and rig-wide calls
  std::unique_ptr<ModelServices> services_;
  std::function<bool()> turn_spent_;
  AssistantModel* assistants_;  // a child of the model
  std::unique_ptr<CoreFacts> facts_;
  std::unique_ptr<CoreActions> actions_;
  std::uint64_t connection_epoch_ = 0;
  bool quitting_ = false;
  // Unfinished while the present epoch's line is kept; dropped with the
  // model, it ends every wait still under a guard.
  std::unique_ptr<QPromise<void>> epoch_let_go_ = [] {
    auto kept = std::make_unique<QPromise<void>>();
    kept->start();
    return kept;
  }();
  std::unique_ptr<Readings> readings_;
  std::unique_ptr<OutputFacts> output_facts_;
  std::unique_ptr<LineHolds> line_holds_;
  std::unique_ptr<OpenedPorts> opened_ports_;
  // The feature models in the order they are made: each is given, when it
  // is made, the ones below it that it uses (scripts/check-layers holds the
  // order of their folders).
  std::unique_ptr<ReadingModel> reading_model_;
  std::unique_ptr<KnowledgeModel> knowledge_model_;
  std::unique_ptr<WatchModel> watch_model_;
  std::unique_ptr<LibraryModel> library_model_;
  std::unique_ptr<MonitorModel> monitor_model_;
  std::unique_ptr<OutputModel> output_model_;
  std::unique_ptr<AgentModel> agent_model_;
  std::unique_ptr<PlanModel> plan_model_;
  std::unique_ptr<ChangeModel> change_model_;
  std::unique_ptr<RepairModel> repair_model_;
  std::unique_ptr<RigModel> rig_model_;
  std::unique_ptr<RecoveryModel> recovery_model_;
  std::unique_ptr<WireLogModel> wire_log_model_;
  std::unique_ptr<ConnectModel> connect_model_;
  std::unique_ptr<BackupModel> backup_model_;
  Connection connection_;
  std::vector<Fixture> fixtures_;
  // Each universe's units in line order, told of every change of a unit's list, identity or snapshot.
  std::unique_ptr<UnitsInLineOrder> units_in_order_;
  std::vector<UniverseLine> universes_;
  // Each universe's answers that came before the one they follow.
  std::map<std::uint16_t, findings::line::LineEditsInTurn> line_edits_ahead_of_;
  std::vector<findings::line::LineFinding> across_;
  std::vector<text::Sentence> rig_notices_;
  std::optional<std::uint16_t> selected_universe_;
  bool shows_line_{false};
  std::set<std::uint16_t> expanded_universes_;
  std::optional<std::string> selected_uid_;
  DetailMode mode_{DetailMode::Report};
  bool busy_{false};
  std::optional<std::string> error_message_;
  std::optional<std::string> last_shown_error_;
  std::optional<state::applog::Panic> internal_error_;
  bool error_is_widget_{false};
  SettingsTab settings_tab_{SettingsTab::General};
  std::optional<std::size_t> settings_notes_told_;  // none until the log started
  LineClientPtr client_;
  std::shared_ptr<client::RigConnection> rig_connection_;
  ClientsByUniverse rig_lines_;
  bool is_simulated_{false};
};

}  // namespace veltrix::appmodel
