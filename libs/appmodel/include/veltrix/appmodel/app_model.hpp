#pragma once
// AppModel: the one model of the desktop application: the line (or rig) it
// is connected to, everything known about the units on it, the state of
// every sheet and window a task opens, the handles of the loops that watch
// the line, and the error banner. Headless: views read its fields, are told
// of changes through each field's signal (an equal write stays silent) or
// bind to it, and call its operations; they never reach a line client or the
// session themselves. GUI thread only; engine work runs on the line clients'
// executors and is awaited.
//
//   AppModel model(services);
//   model.run([&]() -> QCoro::Task<> { co_await model.snapshot(uid); });
//   QObject::connect(&model, &AppModel::error_message_changed, banner, &Banner::update);

#include <qcoro/qcorotask.h>

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QProperty>
#include <algorithm>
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

#include "veltrix/appmodel/backup/backup_schedule.hpp"
#include "veltrix/appmodel/backup/backup_setting_value.hpp"
#include "veltrix/appmodel/connection.hpp"
#include "veltrix/appmodel/discover_progress.hpp"
#include "veltrix/appmodel/line_client_factory.hpp"
#include "veltrix/appmodel/log_sink.hpp"
#include "veltrix/appmodel/model_clock.hpp"
#include "veltrix/appmodel/plan/map_move.hpp"
#include "veltrix/appmodel/plan/plan_undo_sink.hpp"
#include "veltrix/appmodel/platform_services.hpp"
#include "veltrix/appmodel/settings.hpp"
#include "veltrix/appmodel/states/assistant_model.hpp"
#include "veltrix/appmodel/states/backup_state.hpp"
#include "veltrix/appmodel/states/behaviour_state.hpp"
#include "veltrix/appmodel/states/channel_walk_state.hpp"
#include "veltrix/appmodel/states/compare_state.hpp"
#include "veltrix/appmodel/states/config_edit.hpp"
#include "veltrix/appmodel/states/detail_mode.hpp"
#include "veltrix/appmodel/states/dmx_state.hpp"
#include "veltrix/appmodel/states/ended_wire_log.hpp"
#include "veltrix/appmodel/states/finish_state.hpp"
#include "veltrix/appmodel/states/fixture.hpp"
#include "veltrix/appmodel/states/gdtf_library_state.hpp"
#include "veltrix/appmodel/states/gdtf_state.hpp"
#include "veltrix/appmodel/states/identify_walk_state.hpp"
#include "veltrix/appmodel/states/label_edit.hpp"
#include "veltrix/appmodel/states/line_monitor_state.hpp"
#include "veltrix/appmodel/states/line_plan_state.hpp"
#include "veltrix/appmodel/states/monitor_state.hpp"
#include "veltrix/appmodel/states/pid_library_offer.hpp"
#include "veltrix/appmodel/states/pid_library_state.hpp"
#include "veltrix/appmodel/states/profile_capture.hpp"
#include "veltrix/appmodel/states/recovery_state.hpp"
#include "veltrix/appmodel/states/repair_sheet_state.hpp"
#include "veltrix/appmodel/states/rig_state.hpp"
#include "veltrix/appmodel/states/scheduled_backup_result.hpp"
#include "veltrix/appmodel/states/share_state.hpp"
#include "veltrix/appmodel/states/standards_state.hpp"
#include "veltrix/appmodel/states/sweep_state.hpp"
#include "veltrix/appmodel/states/template_state.hpp"
#include "veltrix/appmodel/states/universe_line.hpp"
#include "veltrix/appmodel/states/widget_port.hpp"
#include "veltrix/appmodel/states/wire_log_state.hpp"
#include "veltrix/appmodel/task_handle.hpp"
#include "veltrix/appmodel/timings.hpp"
#include "veltrix/appmodel/watch/patch.hpp"
#include "veltrix/appmodel/watch/rollup.hpp"
#include "veltrix/client/format/temperature_unit.hpp"
#include "veltrix/client/line/client_error.hpp"
#include "veltrix/client/line/line_client.hpp"
#include "veltrix/client/services/rig_client.hpp"
#include "veltrix/diagnostics/applog/panic.hpp"
#include "veltrix/diagnostics/assess/discovery_findings.hpp"
#include "veltrix/diagnostics/export/pid_export.hpp"
#include "veltrix/diagnostics/gdtf/match.hpp"
#include "veltrix/diagnostics/line/line_finding.hpp"
#include "veltrix/diagnostics/load/load_planned.hpp"
#include "veltrix/diagnostics/load/load_report.hpp"
#include "veltrix/diagnostics/output/hold_report.hpp"
#include "veltrix/diagnostics/profile/profile_slots.hpp"
#include "veltrix/diagnostics/quirks/quirk_report.hpp"
#include "veltrix/diagnostics/roster/roster.hpp"
#include "veltrix/diagnostics/symptom/reading.hpp"
#include "veltrix/diagnostics/symptom/symptom.hpp"
#include "veltrix/diagnostics/text/sentence.hpp"
#include "veltrix/enttec/port_listing.hpp"
#include "veltrix/help/search/hit.hpp"
#include "veltrix/help/topic_info.hpp"
#include "veltrix/session/rig.hpp"
#include "veltrix/session/session.hpp"

namespace veltrix::appmodel {

// What the model is given: every way it reaches outside itself.
struct ModelServices {
  std::shared_ptr<PlatformServices> platform;
  std::shared_ptr<Settings> settings;
  std::shared_ptr<ModelClock> clock;
  Timings timings;
  std::shared_ptr<LineClientFactory> clients;
  LogSink log;
  // Asks for a newer parameter library; empty: the library's own check over
  // the network (tests answer it themselves).
  std::function<QFuture<std::optional<client::PidLibrary::Update>>(const client::PidLibrary&)>
      pid_library_check;
};

// Names the model uses; declared here because members named `client` and
// `snapshot` hide the namespaces inside the class.
using ClientError = client::ClientError;
using TemperatureUnit = client::TemperatureUnit;
using Snapshot = client::SnapshotCache::Snapshot;
using SnapshotsByUid = std::map<std::string, client::SnapshotCache::Snapshot>;
using PidExportsByUid = std::map<std::string, diagnostics::export_::PidExport>;
using GdtfMatchesByUid = std::map<std::string, diagnostics::gdtf::GdtfMatch>;
using QuirksByUid = std::map<std::string, diagnostics::quirks::QuirkReport>;
using ProfileSlotsByUid = std::map<std::string, diagnostics::profile::ProfileSlots>;
using ClientsByUniverse = std::map<std::uint16_t, LineClientPtr>;
using TimesByUid = std::map<std::string, std::chrono::system_clock::time_point>;
using ComplaintsByUid = std::map<std::string, std::vector<diagnostics::symptom::Symptom>>;
using ComplaintReadingsByUid =
    std::map<std::string, std::vector<diagnostics::symptom::SymptomReading>>;
using ReadCount = std::optional<std::pair<int, int>>;
using OptionalTime = std::optional<std::chrono::system_clock::time_point>;

class AppModel final : public QObject {
  Q_OBJECT

 public:
  // The initial state, with "answeredPidOffers" and "backupLastSuccess" read
  // from the settings once ("backupLastResult" too, once its record reads).
  // Starts no task and touches no line.
  explicit AppModel(ModelServices services, QObject* parent = nullptr);
  ~AppModel() override;

  const ModelServices& services() const { return services_; }
  // Fixed for the model's life.
  AssistantModel& assistants() { return *assistants_; }

  // ==== Observed fields, each with its signal and its bindable.
  // the line's state; its label is the main window's status text
  const Connection& connection() const { return connection_.value(); }
  void set_connection(const Connection& value) { connection_.setValue(value); }
  QBindable<Connection> bindable_connection() { return &connection_; }
  // the units found on the line, or on every universe of a rig
  const std::vector<Fixture>& fixtures() const { return fixtures_.value(); }
  void set_fixtures(const std::vector<Fixture>& value) { fixtures_.setValue(value); }
  QBindable<std::vector<Fixture>> bindable_fixtures() { return &fixtures_; }
  // the universe lines of a connected rig
  const std::vector<UniverseLine>& universes() const { return universes_.value(); }
  void set_universes(const std::vector<UniverseLine>& value) { universes_.setValue(value); }
  QBindable<std::vector<UniverseLine>> bindable_universes() { return &universes_; }
  // findings across the lines of a rig
  const std::vector<diagnostics::line::LineFinding>& across() const { return across_.value(); }
  void set_across(const std::vector<diagnostics::line::LineFinding>& value) {
    across_.setValue(value);
  }
  QBindable<std::vector<diagnostics::line::LineFinding>> bindable_across() { return &across_; }
  // what the rig reports about itself
  const std::vector<diagnostics::text::Sentence>& rig_notices() const {
    return rig_notices_.value();
  }
  void set_rig_notices(const std::vector<diagnostics::text::Sentence>& value) {
    rig_notices_.setValue(value);
  }
  QBindable<std::vector<diagnostics::text::Sentence>> bindable_rig_notices() {
    return &rig_notices_;
  }
  // the selected universe row; none while a unit is selected
  const std::optional<std::uint16_t>& selected_universe() const {
    return selected_universe_.value();
  }
  void set_selected_universe(const std::optional<std::uint16_t>& value) {
    selected_universe_.setValue(value);
  }
  QBindable<std::optional<std::uint16_t>> bindable_selected_universe() {
    return &selected_universe_;
  }
  // the detail pane shows the line overview
  bool shows_line() const { return shows_line_.value(); }
  void set_shows_line(bool value) { shows_line_.setValue(value); }
  QBindable<bool> bindable_shows_line() { return &shows_line_; }
  // universe rows expanded in the sidebar
  const std::set<std::uint16_t>& expanded_universes() const { return expanded_universes_.value(); }
  void set_expanded_universes(const std::set<std::uint16_t>& value) {
    expanded_universes_.setValue(value);
  }
  QBindable<std::set<std::uint16_t>> bindable_expanded_universes() { return &expanded_universes_; }
  // UIDs of the single line discovery could not settle
  const std::vector<diagnostics::assess::UnresolvedUid>& unresolved() const {
    return unresolved_.value();
  }
  void set_unresolved(const std::vector<diagnostics::assess::UnresolvedUid>& value) {
    unresolved_.setValue(value);
  }
  QBindable<std::vector<diagnostics::assess::UnresolvedUid>> bindable_unresolved() {
    return &unresolved_;
  }
  // the single line's units expected against found
  const std::optional<diagnostics::roster::Roster>& roster() const { return roster_.value(); }
  void set_roster(const std::optional<diagnostics::roster::Roster>& value) {
    roster_.setValue(value);
  }
  QBindable<std::optional<diagnostics::roster::Roster>> bindable_roster() { return &roster_; }
  // findings over the single line's units
  const std::vector<diagnostics::line::LineFinding>& line_findings() const {
    return line_findings_.value();
  }
  void set_line_findings(const std::vector<diagnostics::line::LineFinding>& value) {
    line_findings_.setValue(value);
  }
  QBindable<std::vector<diagnostics::line::LineFinding>> bindable_line_findings() {
    return &line_findings_;
  }
  // the selected unit
  const std::optional<std::string>& selected_uid() const { return selected_uid_.value(); }
  void set_selected_uid(const std::optional<std::string>& value) { selected_uid_.setValue(value); }
  QBindable<std::optional<std::string>> bindable_selected_uid() { return &selected_uid_; }
  // latest snapshot of each unit read on this connection
  const SnapshotsByUid& snapshots() const { return snapshots_.value(); }
  void set_snapshots(const SnapshotsByUid& value) { snapshots_.setValue(value); }
  QBindable<SnapshotsByUid> bindable_snapshots() { return &snapshots_; }
  // each unit's manufacturer-parameter export
  const PidExportsByUid& pid_exports() const { return pid_exports_.value(); }
  void set_pid_exports(const PidExportsByUid& value) { pid_exports_.setValue(value); }
  QBindable<PidExportsByUid> bindable_pid_exports() { return &pid_exports_; }
  // each unit's GDTF file and mode
  const GdtfMatchesByUid& gdtf_matches() const { return gdtf_matches_.value(); }
  void set_gdtf_matches(const GdtfMatchesByUid& value) { gdtf_matches_.setValue(value); }
  QBindable<GdtfMatchesByUid> bindable_gdtf_matches() { return &gdtf_matches_; }
  // each unit's known quirks
  const QuirksByUid& quirks() const { return quirks_.value(); }
  void set_quirks(const QuirksByUid& value) { quirks_.setValue(value); }
  QBindable<QuirksByUid> bindable_quirks() { return &quirks_; }
  // each unit's slot layout from its model file
  const ProfileSlotsByUid& profile_slots() const { return profile_slots_.value(); }
  void set_profile_slots(const ProfileSlotsByUid& value) { profile_slots_.setValue(value); }
  QBindable<ProfileSlotsByUid> bindable_profile_slots() { return &profile_slots_; }
  // parameter-export offers already answered (user default "answeredPidOffers")
  const std::set<std::string>& answered_pid_offers() const { return answered_pid_offers_.value(); }
  void set_answered_pid_offers(const std::set<std::string>& value) {
    answered_pid_offers_.setValue(value);
  }
  QBindable<std::set<std::string>> bindable_answered_pid_offers() { return &answered_pid_offers_; }
  // a newer parameter library on offer
  const std::optional<PidLibraryOffer>& pid_library_offer() const {
    return pid_library_offer_.value();
  }
  void set_pid_library_offer(const std::optional<PidLibraryOffer>& value) {
    pid_library_offer_.setValue(value);
  }
  QBindable<std::optional<PidLibraryOffer>> bindable_pid_library_offer() {
    return &pid_library_offer_;
  }
  // the running parameter-library check
  const std::optional<TaskHandle>& pid_library_check() const { return pid_library_check_.value(); }
  void set_pid_library_check(const std::optional<TaskHandle>& value) {
    pid_library_check_.setValue(value);
  }
  QBindable<std::optional<TaskHandle>> bindable_pid_library_check() { return &pid_library_check_; }
  // the last "pid-library-" error, shown as a notice
  const std::optional<ClientError>& pid_library_stale() const { return pid_library_stale_.value(); }
  void set_pid_library_stale(const std::optional<ClientError>& value) {
    pid_library_stale_.setValue(value);
  }
  QBindable<std::optional<ClientError>> bindable_pid_library_stale() { return &pid_library_stale_; }
  // the technician hid that notice
  bool pid_library_stale_hidden() const { return pid_library_stale_hidden_.value(); }
  void set_pid_library_stale_hidden(bool value) { pid_library_stale_hidden_.setValue(value); }
  QBindable<bool> bindable_pid_library_stale_hidden() { return &pid_library_stale_hidden_; }
  // a captured model file waiting to be saved or proposed
  const std::optional<ProfileCapture>& profile_offer() const { return profile_offer_.value(); }
  void set_profile_offer(const std::optional<ProfileCapture>& value) {
    profile_offer_.setValue(value);
  }
  QBindable<std::optional<ProfileCapture>> bindable_profile_offer() { return &profile_offer_; }
  // the compare window's state
  const std::shared_ptr<CompareState>& compare_offer() const { return compare_offer_.value(); }
  void set_compare_offer(const std::shared_ptr<CompareState>& value) {
    compare_offer_.setValue(value);
  }
  QBindable<std::shared_ptr<CompareState>> bindable_compare_offer() { return &compare_offer_; }
  // grows to ask the views to open the compare window
  int compare_window_request() const { return compare_window_request_.value(); }
  void set_compare_window_request(int value) { compare_window_request_.setValue(value); }
  QBindable<int> bindable_compare_window_request() { return &compare_window_request_; }
  // units whose identify is lit
  const std::set<std::string>& identifying() const { return identifying_.value(); }
  void set_identifying(const std::set<std::string>& value) { identifying_.setValue(value); }
  QBindable<std::set<std::string>> bindable_identifying() { return &identifying_; }
  // units lit by identifying the unlabelled ones
  const std::set<std::string>& unlabelled_lit() const { return unlabelled_lit_.value(); }
  void set_unlabelled_lit(const std::set<std::string>& value) { unlabelled_lit_.setValue(value); }
  QBindable<std::set<std::string>> bindable_unlabelled_lit() { return &unlabelled_lit_; }
  // the identify walk in progress
  const std::shared_ptr<IdentifyWalkState>& walk() const { return walk_.value(); }
  void set_walk(const std::shared_ptr<IdentifyWalkState>& value) { walk_.setValue(value); }
  QBindable<std::shared_ptr<IdentifyWalkState>> bindable_walk() { return &walk_; }
  // the label sheet
  const std::optional<LabelEdit>& label_edit() const { return label_edit_.value(); }
  void set_label_edit(const std::optional<LabelEdit>& value) { label_edit_.setValue(value); }
  QBindable<std::optional<LabelEdit>> bindable_label_edit() { return &label_edit_; }
  // the address and mode sheet
  const std::optional<ConfigEdit>& config_edit() const { return config_edit_.value(); }
  void set_config_edit(const std::optional<ConfigEdit>& value) { config_edit_.setValue(value); }
  QBindable<std::optional<ConfigEdit>> bindable_config_edit() { return &config_edit_; }
  // the mode sweep sheet
  const std::optional<SweepState>& sweep() const { return sweep_.value(); }
  void set_sweep(const std::optional<SweepState>& value) { sweep_.setValue(value); }
  QBindable<std::optional<SweepState>> bindable_sweep() { return &sweep_; }
  // the line plan window
  const std::optional<LinePlanState>& line_plan() const { return line_plan_.value(); }
  void set_line_plan(const std::optional<LinePlanState>& value) { line_plan_.setValue(value); }
  QBindable<std::optional<LinePlanState>> bindable_line_plan() { return &line_plan_; }
  // grows to open the line plan window
  int line_plan_window_request() const { return line_plan_window_request_.value(); }
  void set_line_plan_window_request(int value) { line_plan_window_request_.setValue(value); }
  QBindable<int> bindable_line_plan_window_request() { return &line_plan_window_request_; }
  // universes whose former addresses and modes can be put back
  const std::set<std::uint16_t>& line_put_back() const { return line_put_back_.value(); }
  void set_line_put_back(const std::set<std::uint16_t>& value) { line_put_back_.setValue(value); }
  QBindable<std::set<std::uint16_t>> bindable_line_put_back() { return &line_put_back_; }
  // the finish-repair sheet
  const std::optional<FinishState>& finish() const { return finish_.value(); }
  void set_finish(const std::optional<FinishState>& value) { finish_.setValue(value); }
  QBindable<std::optional<FinishState>> bindable_finish() { return &finish_; }
  // the match-other-units sheet
  const std::optional<TemplateState>& template_sheet() const { return template_sheet_.value(); }
  void set_template_sheet(const std::optional<TemplateState>& value) {
    template_sheet_.setValue(value);
  }
  QBindable<std::optional<TemplateState>> bindable_template_sheet() { return &template_sheet_; }
  // the repair sheet window
  const std::optional<RepairSheetState>& repair_sheet() const { return repair_sheet_.value(); }
  void set_repair_sheet(const std::optional<RepairSheetState>& value) {
    repair_sheet_.setValue(value);
  }
  QBindable<std::optional<RepairSheetState>> bindable_repair_sheet() { return &repair_sheet_; }
  // the DMX output sheet
  const std::optional<DmxState>& dmx() const { return dmx_.value(); }
  void set_dmx(const std::optional<DmxState>& value) { dmx_.setValue(value); }
  QBindable<std::optional<DmxState>> bindable_dmx() { return &dmx_; }
  // the channel walk sheet
  const std::optional<ChannelWalkState>& channel_walk() const { return channel_walk_.value(); }
  void set_channel_walk(const std::optional<ChannelWalkState>& value) {
    channel_walk_.setValue(value);
  }
  QBindable<std::optional<ChannelWalkState>> bindable_channel_walk() { return &channel_walk_; }
  // the rig sheet window
  const std::optional<RigState>& rig() const { return rig_.value(); }
  void set_rig(const std::optional<RigState>& value) { rig_.setValue(value); }
  QBindable<std::optional<RigState>> bindable_rig() { return &rig_; }
  // grows to open the rig sheet window
  int rig_window_request() const { return rig_window_request_.value(); }
  void set_rig_window_request(int value) { rig_window_request_.setValue(value); }
  QBindable<int> bindable_rig_window_request() { return &rig_window_request_; }
  // the connected line can send DMX
  bool can_send_dmx() const { return can_send_dmx_.value(); }
  void set_can_send_dmx(bool value) { can_send_dmx_.setValue(value); }
  QBindable<bool> bindable_can_send_dmx() { return &can_send_dmx_; }
  // DMX output held now
  const std::optional<diagnostics::output::HoldReport>& dmx_hold() const {
    return dmx_hold_.value();
  }
  void set_dmx_hold(const std::optional<diagnostics::output::HoldReport>& value) {
    dmx_hold_.setValue(value);
  }
  QBindable<std::optional<diagnostics::output::HoldReport>> bindable_dmx_hold() {
    return &dmx_hold_;
  }
  // channels left at rest in the DMX sheet
  const std::set<std::uint16_t>& dmx_resting() const { return dmx_resting_.value(); }
  void set_dmx_resting(const std::set<std::uint16_t>& value) { dmx_resting_.setValue(value); }
  QBindable<std::set<std::uint16_t>> bindable_dmx_resting() { return &dmx_resting_; }
  // the DMX sheet as last held on the line
  const std::optional<DmxState>& dmx_held_sheet() const { return dmx_held_sheet_.value(); }
  void set_dmx_held_sheet(const std::optional<DmxState>& value) { dmx_held_sheet_.setValue(value); }
  QBindable<std::optional<DmxState>> bindable_dmx_held_sheet() { return &dmx_held_sheet_; }
  // holds the DMX sheet's changed levels again
  const std::optional<TaskHandle>& dmx_rehold() const { return dmx_rehold_.value(); }
  void set_dmx_rehold(const std::optional<TaskHandle>& value) { dmx_rehold_.setValue(value); }
  QBindable<std::optional<TaskHandle>> bindable_dmx_rehold() { return &dmx_rehold_; }
  // changed DMX levels wait to be held
  bool dmx_pending() const { return dmx_pending_.value(); }
  void set_dmx_pending(bool value) { dmx_pending_.setValue(value); }
  QBindable<bool> bindable_dmx_pending() { return &dmx_pending_; }
  // the one-unit monitor
  const std::shared_ptr<MonitorState>& monitor() const { return monitor_.value(); }
  void set_monitor(const std::shared_ptr<MonitorState>& value) { monitor_.setValue(value); }
  QBindable<std::shared_ptr<MonitorState>> bindable_monitor() { return &monitor_; }
  // the load test sheet shows
  bool show_load_test() const { return show_load_test_.value(); }
  void set_show_load_test(bool value) { show_load_test_.setValue(value); }
  QBindable<bool> bindable_show_load_test() { return &show_load_test_; }
  // the last load test's result
  const std::optional<diagnostics::load::LoadReport>& load_result() const {
    return load_result_.value();
  }
  void set_load_result(const std::optional<diagnostics::load::LoadReport>& value) {
    load_result_.setValue(value);
  }
  QBindable<std::optional<diagnostics::load::LoadReport>> bindable_load_result() {
    return &load_result_;
  }
  // the whole-line monitor
  const std::shared_ptr<LineMonitorState>& line_monitor() const { return line_monitor_.value(); }
  void set_line_monitor(const std::shared_ptr<LineMonitorState>& value) {
    line_monitor_.setValue(value);
  }
  QBindable<std::shared_ptr<LineMonitorState>> bindable_line_monitor() { return &line_monitor_; }
  // stops a monitor and fetches its summary
  const std::optional<TaskHandle>& monitor_stopping() const { return monitor_stopping_.value(); }
  void set_monitor_stopping(const std::optional<TaskHandle>& value) {
    monitor_stopping_.setValue(value);
  }
  QBindable<std::optional<TaskHandle>> bindable_monitor_stopping() { return &monitor_stopping_; }
  // what the unit pane shows
  DetailMode mode() const { return mode_.value(); }
  void set_mode(DetailMode value) { mode_.setValue(value); }
  QBindable<DetailMode> bindable_mode() { return &mode_; }
  // a user action (or a long operation) is in progress
  bool busy() const { return busy_.value(); }
  void set_busy(bool value) { busy_.setValue(value); }
  QBindable<bool> bindable_busy() { return &busy_; }
  // the single-line discovery's latest progress
  const std::optional<session::DiscoverProgress>& discovering() const {
    return discovering_.value();
  }
  void set_discovering(const std::optional<session::DiscoverProgress>& value) {
    discovering_.setValue(value);
  }
  QBindable<std::optional<session::DiscoverProgress>> bindable_discovering() {
    return &discovering_;
  }
  // the error banner's text
  const std::optional<std::string>& error_message() const { return error_message_.value(); }
  void set_error_message(const std::optional<std::string>& value) {
    error_message_.setValue(value);
  }
  QBindable<std::optional<std::string>> bindable_error_message() { return &error_message_; }
  // the last text the banner or the connect dialog showed
  const std::optional<std::string>& last_shown_error() const { return last_shown_error_.value(); }
  void set_last_shown_error(const std::optional<std::string>& value) {
    last_shown_error_.setValue(value);
  }
  QBindable<std::optional<std::string>> bindable_last_shown_error() { return &last_shown_error_; }
  // the failure an earlier run left, shown until dismissed
  const std::optional<diagnostics::applog::Panic>& internal_error() const {
    return internal_error_.value();
  }
  void set_internal_error(const std::optional<diagnostics::applog::Panic>& value) {
    internal_error_.setValue(value);
  }
  QBindable<std::optional<diagnostics::applog::Panic>> bindable_internal_error() {
    return &internal_error_;
  }
  // the problem report written last
  const std::optional<std::string>& problem_report() const { return problem_report_.value(); }
  void set_problem_report(const std::optional<std::string>& value) {
    problem_report_.setValue(value);
  }
  QBindable<std::optional<std::string>> bindable_problem_report() { return &problem_report_; }
  // the banner's error came from the USB widget
  bool error_is_widget() const { return error_is_widget_.value(); }
  void set_error_is_widget(bool value) { error_is_widget_.setValue(value); }
  QBindable<bool> bindable_error_is_widget() { return &error_is_widget_; }
  // the connect dialog shows
  bool show_connect() const { return show_connect_.value(); }
  void set_show_connect(bool value) { show_connect_.setValue(value); }
  QBindable<bool> bindable_show_connect() { return &show_connect_; }
  // the error inside the connect dialog
  const std::optional<std::string>& connect_error() const { return connect_error_.value(); }
  void set_connect_error(const std::optional<std::string>& value) {
    connect_error_.setValue(value);
  }
  QBindable<std::optional<std::string>> bindable_connect_error() { return &connect_error_; }
  // the settings window's tab
  SettingsTab settings_tab() const { return settings_tab_.value(); }
  void set_settings_tab(SettingsTab value) { settings_tab_.setValue(value); }
  QBindable<SettingsTab> bindable_settings_tab() { return &settings_tab_; }
  // the single line's client; for a rig, its first line's
  const LineClientPtr& client() const { return client_.value(); }
  void set_client(const LineClientPtr& value) { client_.setValue(value); }
  QBindable<LineClientPtr> bindable_client() { return &client_; }
  // the connected rig
  const std::shared_ptr<session::Rig>& rig_connection() const { return rig_connection_.value(); }
  void set_rig_connection(const std::shared_ptr<session::Rig>& value) {
    rig_connection_.setValue(value);
  }
  QBindable<std::shared_ptr<session::Rig>> bindable_rig_connection() { return &rig_connection_; }
  // the client of each universe of the rig
  const ClientsByUniverse& rig_lines() const { return rig_lines_.value(); }
  void set_rig_lines(const ClientsByUniverse& value) { rig_lines_.setValue(value); }
  QBindable<ClientsByUniverse> bindable_rig_lines() { return &rig_lines_; }
  // the line a monitor runs on
  const LineClientPtr& monitor_client() const { return monitor_client_.value(); }
  void set_monitor_client(const LineClientPtr& value) { monitor_client_.setValue(value); }
  QBindable<LineClientPtr> bindable_monitor_client() { return &monitor_client_; }
  // the line an identify walk runs on
  const LineClientPtr& walk_client() const { return walk_client_.value(); }
  void set_walk_client(const LineClientPtr& value) { walk_client_.setValue(value); }
  QBindable<LineClientPtr> bindable_walk_client() { return &walk_client_; }
  // the line a template is applied on
  const LineClientPtr& template_client() const { return template_client_.value(); }
  void set_template_client(const LineClientPtr& value) { template_client_.setValue(value); }
  QBindable<LineClientPtr> bindable_template_client() { return &template_client_; }
  // the line DMX output is held on
  const LineClientPtr& dmx_client() const { return dmx_client_.value(); }
  void set_dmx_client(const LineClientPtr& value) { dmx_client_.setValue(value); }
  QBindable<LineClientPtr> bindable_dmx_client() { return &dmx_client_; }
  // the line a channel walk runs on
  const LineClientPtr& channel_walk_client() const { return channel_walk_client_.value(); }
  void set_channel_walk_client(const LineClientPtr& value) { channel_walk_client_.setValue(value); }
  QBindable<LineClientPtr> bindable_channel_walk_client() { return &channel_walk_client_; }
  // watches held DMX output
  const std::optional<TaskHandle>& dmx_watch() const { return dmx_watch_.value(); }
  void set_dmx_watch(const std::optional<TaskHandle>& value) { dmx_watch_.setValue(value); }
  QBindable<std::optional<TaskHandle>> bindable_dmx_watch() { return &dmx_watch_; }
  // the widget watch
  const std::optional<TaskHandle>& widget_watch() const { return widget_watch_.value(); }
  void set_widget_watch(const std::optional<TaskHandle>& value) { widget_watch_.setValue(value); }
  QBindable<std::optional<TaskHandle>> bindable_widget_watch() { return &widget_watch_; }
  // the adopted USB widget's port; none for the simulator, a replay, a rig
  const std::optional<WidgetPort>& widget_port() const { return widget_port_.value(); }
  void set_widget_port(const std::optional<WidgetPort>& value) { widget_port_.setValue(value); }
  QBindable<std::optional<WidgetPort>> bindable_widget_port() { return &widget_port_; }
  // waits for an unplugged widget
  const std::optional<TaskHandle>& replug_watch() const { return replug_watch_.value(); }
  void set_replug_watch(const std::optional<TaskHandle>& value) { replug_watch_.setValue(value); }
  QBindable<std::optional<TaskHandle>> bindable_replug_watch() { return &replug_watch_; }
  // when the widget was last reconnected
  const OptionalTime& reconnected_at() const { return reconnected_at_.value(); }
  void set_reconnected_at(const OptionalTime& value) { reconnected_at_.setValue(value); }
  QBindable<OptionalTime> bindable_reconnected_at() { return &reconnected_at_; }
  // when the line was last discovered
  const OptionalTime& searched_at() const { return searched_at_.value(); }
  void set_searched_at(const OptionalTime& value) { searched_at_.setValue(value); }
  QBindable<OptionalTime> bindable_searched_at() { return &searched_at_; }
  // since when each silent unit has not answered
  const TimesByUid& silent_since() const { return silent_since_.value(); }
  void set_silent_since(const TimesByUid& value) { silent_since_.setValue(value); }
  QBindable<TimesByUid> bindable_silent_since() { return &silent_since_; }
  // units left alone (not chosen)
  const std::set<std::string>& left_alone() const { return left_alone_.value(); }
  void set_left_alone(const std::set<std::string>& value) { left_alone_.setValue(value); }
  QBindable<std::set<std::string>> bindable_left_alone() { return &left_alone_; }
  // the presence watch's interval, never shorter than kShortestPresenceEvery
  static constexpr std::chrono::milliseconds kShortestPresenceEvery{1000};
  const std::chrono::milliseconds& presence_every() const { return presence_every_.value(); }
  void set_presence_every(const std::chrono::milliseconds& value) {
    presence_every_.setValue(std::max(value, kShortestPresenceEvery));
  }
  QBindable<std::chrono::milliseconds> bindable_presence_every() { return &presence_every_; }
  // the presence watch
  const std::optional<TaskHandle>& presence_watch() const { return presence_watch_.value(); }
  void set_presence_watch(const std::optional<TaskHandle>& value) {
    presence_watch_.setValue(value);
  }
  QBindable<std::optional<TaskHandle>> bindable_presence_watch() { return &presence_watch_; }
  // the simulated line, a replay or a simulated rig
  bool is_simulated() const { return is_simulated_.value(); }
  void set_is_simulated(bool value) { is_simulated_.setValue(value); }
  QBindable<bool> bindable_is_simulated() { return &is_simulated_; }
  // the interrupted-work sheet
  const RecoveryState& recovery() const { return recovery_.value(); }
  void set_recovery(const RecoveryState& value) { recovery_.setValue(value); }
  QBindable<RecoveryState> bindable_recovery() { return &recovery_; }
  // the interrupted-work sheet shows
  bool show_recovery() const { return show_recovery_.value(); }
  void set_show_recovery(bool value) { show_recovery_.setValue(value); }
  QBindable<bool> bindable_show_recovery() { return &show_recovery_; }
  // open the connect dialog once that sheet closes
  bool connect_after_recovery() const { return connect_after_recovery_.value(); }
  void set_connect_after_recovery(bool value) { connect_after_recovery_.setValue(value); }
  QBindable<bool> bindable_connect_after_recovery() { return &connect_after_recovery_; }
  // ports this run connected and adopted; never emptied
  const std::set<std::string>& reopened_ports() const { return reopened_ports_.value(); }
  void set_reopened_ports(const std::set<std::string>& value) { reopened_ports_.setValue(value); }
  QBindable<std::set<std::string>> bindable_reopened_ports() { return &reopened_ports_; }
  // the port a connection attempt opens now
  const std::optional<std::string>& opening_port() const { return opening_port_.value(); }
  void set_opening_port(const std::optional<std::string>& value) { opening_port_.setValue(value); }
  QBindable<std::optional<std::string>> bindable_opening_port() { return &opening_port_; }
  // the running assistant server's address
  const std::optional<std::string>& agent_server_url() const { return agent_server_url_.value(); }
  void set_agent_server_url(const std::optional<std::string>& value) {
    agent_server_url_.setValue(value);
  }
  QBindable<std::optional<std::string>> bindable_agent_server_url() { return &agent_server_url_; }
  // its password (never logged)
  const std::optional<std::string>& agent_server_password() const {
    return agent_server_password_.value();
  }
  void set_agent_server_password(const std::optional<std::string>& value) {
    agent_server_password_.setValue(value);
  }
  QBindable<std::optional<std::string>> bindable_agent_server_password() {
    return &agent_server_password_;
  }
  // the assistant server listens on the network
  bool agent_server_remote() const { return agent_server_remote_.value(); }
  void set_agent_server_remote(bool value) { agent_server_remote_.setValue(value); }
  QBindable<bool> bindable_agent_server_remote() { return &agent_server_remote_; }
  // polls the scans an assistant made
  const std::optional<TaskHandle>& agent_scan_task() const { return agent_scan_task_.value(); }
  void set_agent_scan_task(const std::optional<TaskHandle>& value) {
    agent_scan_task_.setValue(value);
  }
  QBindable<std::optional<TaskHandle>> bindable_agent_scan_task() { return &agent_scan_task_; }
  // units an assistant monitors
  const std::vector<std::string>& agent_monitor_uids() const { return agent_monitor_uids_.value(); }
  void set_agent_monitor_uids(const std::vector<std::string>& value) {
    agent_monitor_uids_.setValue(value);
  }
  QBindable<std::vector<std::string>> bindable_agent_monitor_uids() { return &agent_monitor_uids_; }
  // an assistant drives the line now
  bool agent_driving() const { return agent_driving_.value(); }
  void set_agent_driving(bool value) { agent_driving_.setValue(value); }
  QBindable<bool> bindable_agent_driving() { return &agent_driving_; }
  // the parameter library sheet
  const std::optional<PidLibraryState>& pid_library_sheet() const {
    return pid_library_sheet_.value();
  }
  void set_pid_library_sheet(const std::optional<PidLibraryState>& value) {
    pid_library_sheet_.setValue(value);
  }
  QBindable<std::optional<PidLibraryState>> bindable_pid_library_sheet() {
    return &pid_library_sheet_;
  }
  // units being read now
  const std::set<std::string>& reading() const { return reading_.value(); }
  void set_reading(const std::set<std::string>& value) { reading_.setValue(value); }
  QBindable<std::set<std::string>> bindable_reading() { return &reading_; }
  // units whose read was stopped
  const std::set<std::string>& read_stopped() const { return read_stopped_.value(); }
  void set_read_stopped(const std::set<std::string>& value) { read_stopped_.setValue(value); }
  QBindable<std::set<std::string>> bindable_read_stopped() { return &read_stopped_; }
  // units whose reading failed
  const std::set<std::string>& not_read() const { return not_read_.value(); }
  void set_not_read(const std::set<std::string>& value) { not_read_.setValue(value); }
  QBindable<std::set<std::string>> bindable_not_read() { return &not_read_; }
  // a scan of all units runs
  bool scanning() const { return scanning_.value(); }
  void set_scanning(bool value) { scanning_.setValue(value); }
  QBindable<bool> bindable_scanning() { return &scanning_; }
  // the running scan was told to stop
  bool scan_stopped() const { return scan_stopped_.value(); }
  void set_scan_stopped(bool value) { scan_stopped_.setValue(value); }
  QBindable<bool> bindable_scan_stopped() { return &scan_stopped_; }
  // symptoms offered for complaints
  const std::vector<session::SymptomName>& symptom_options() const {
    return symptom_options_.value();
  }
  void set_symptom_options(const std::vector<session::SymptomName>& value) {
    symptom_options_.setValue(value);
  }
  QBindable<std::vector<session::SymptomName>> bindable_symptom_options() {
    return &symptom_options_;
  }
  // each unit's complaint
  const ComplaintsByUid& complaints() const { return complaints_.value(); }
  void set_complaints(const ComplaintsByUid& value) { complaints_.setValue(value); }
  QBindable<ComplaintsByUid> bindable_complaints() { return &complaints_; }
  // how each reported symptom reads
  const ComplaintReadingsByUid& complaint_readings() const { return complaint_readings_.value(); }
  void set_complaint_readings(const ComplaintReadingsByUid& value) {
    complaint_readings_.setValue(value);
  }
  QBindable<ComplaintReadingsByUid> bindable_complaint_readings() { return &complaint_readings_; }
  // the behaviour check sheet
  const std::optional<BehaviourState>& behaviour() const { return behaviour_.value(); }
  void set_behaviour(const std::optional<BehaviourState>& value) { behaviour_.setValue(value); }
  QBindable<std::optional<BehaviourState>> bindable_behaviour() { return &behaviour_; }
  // a unit's GDTF sheet
  const std::optional<GdtfState>& gdtf() const { return gdtf_.value(); }
  void set_gdtf(const std::optional<GdtfState>& value) { gdtf_.setValue(value); }
  QBindable<std::optional<GdtfState>> bindable_gdtf() { return &gdtf_; }
  // the GDTF library sheet
  const std::optional<GdtfLibraryState>& gdtf_library() const { return gdtf_library_.value(); }
  void set_gdtf_library(const std::optional<GdtfLibraryState>& value) {
    gdtf_library_.setValue(value);
  }
  QBindable<std::optional<GdtfLibraryState>> bindable_gdtf_library() { return &gdtf_library_; }
  // the GDTF Share sheet
  const std::optional<ShareState>& share() const { return share_.value(); }
  void set_share(const std::optional<ShareState>& value) { share_.setValue(value); }
  QBindable<std::optional<ShareState>> bindable_share() { return &share_; }
  // the wire log window
  const std::optional<WireLogState>& wire_log() const { return wire_log_.value(); }
  void set_wire_log(const std::optional<WireLogState>& value) { wire_log_.setValue(value); }
  QBindable<std::optional<WireLogState>> bindable_wire_log() { return &wire_log_; }
  // grows to open the wire log window
  int wire_log_window_request() const { return wire_log_window_request_.value(); }
  void set_wire_log_window_request(int value) { wire_log_window_request_.setValue(value); }
  QBindable<int> bindable_wire_log_window_request() { return &wire_log_window_request_; }
  // the wire log kept from the last connection
  const std::optional<EndedWireLog>& ended_wire_log() const { return ended_wire_log_.value(); }
  void set_ended_wire_log(const std::optional<EndedWireLog>& value) {
    ended_wire_log_.setValue(value);
  }
  QBindable<std::optional<EndedWireLog>> bindable_ended_wire_log() { return &ended_wire_log_; }
  // the filed standards sheet
  const std::optional<StandardsState>& standards() const { return standards_.value(); }
  void set_standards(const std::optional<StandardsState>& value) { standards_.setValue(value); }
  QBindable<std::optional<StandardsState>> bindable_standards() { return &standards_; }
  // units read (done, total) for the rig sheet
  const ReadCount& sheet_read() const { return sheet_read_.value(); }
  void set_sheet_read(const ReadCount& value) { sheet_read_.setValue(value); }
  QBindable<ReadCount> bindable_sheet_read() { return &sheet_read_; }
  // the backup and restore sheet
  const std::optional<BackupState>& backup() const { return backup_.value(); }
  void set_backup(const std::optional<BackupState>& value) { backup_.setValue(value); }
  QBindable<std::optional<BackupState>> bindable_backup() { return &backup_; }
  // the last successful scheduled backup (user default)
  const OptionalTime& backup_last_success() const { return backup_last_success_.value(); }
  void set_backup_last_success(const OptionalTime& value) { backup_last_success_.setValue(value); }
  QBindable<OptionalTime> bindable_backup_last_success() { return &backup_last_success_; }
  // the last scheduled backup's result (user default)
  const std::optional<ScheduledBackupResult>& backup_last_result() const {
    return backup_last_result_.value();
  }
  void set_backup_last_result(const std::optional<ScheduledBackupResult>& value) {
    backup_last_result_.setValue(value);
  }
  QBindable<std::optional<ScheduledBackupResult>> bindable_backup_last_result() {
    return &backup_last_result_;
  }
  // a scheduled backup is being written
  bool scheduled_backup_running() const { return scheduled_backup_running_.value(); }
  void set_scheduled_backup_running(bool value) { scheduled_backup_running_.setValue(value); }
  QBindable<bool> bindable_scheduled_backup_running() { return &scheduled_backup_running_; }
  // when the backup scheduler looks next
  const OptionalTime& next_backup_check() const { return next_backup_check_.value(); }
  void set_next_backup_check(const OptionalTime& value) { next_backup_check_.setValue(value); }
  QBindable<OptionalTime> bindable_next_backup_check() { return &next_backup_check_; }
  // the backup scheduler
  const std::optional<TaskHandle>& backup_scheduler() const { return backup_scheduler_.value(); }
  void set_backup_scheduler(const std::optional<TaskHandle>& value) {
    backup_scheduler_.setValue(value);
  }
  QBindable<std::optional<TaskHandle>> bindable_backup_scheduler() { return &backup_scheduler_; }
  // a backup started from the menu, shown as a notice
  const std::optional<ScheduledBackupResult>& backup_from_menu() const {
    return backup_from_menu_.value();
  }
  void set_backup_from_menu(const std::optional<ScheduledBackupResult>& value) {
    backup_from_menu_.setValue(value);
  }
  QBindable<std::optional<ScheduledBackupResult>> bindable_backup_from_menu() {
    return &backup_from_menu_;
  }
  // takes that notice down
  const std::optional<TaskHandle>& backup_from_menu_clear() const {
    return backup_from_menu_clear_.value();
  }
  void set_backup_from_menu_clear(const std::optional<TaskHandle>& value) {
    backup_from_menu_clear_.setValue(value);
  }
  QBindable<std::optional<TaskHandle>> bindable_backup_from_menu_clear() {
    return &backup_from_menu_clear_;
  }

  // ==== Operations. Each arrives with its own work; the names map one to
  // one onto the views' (dmx_levels_changed is dmxLevelsChanged). Coroutines
  // run on the GUI thread and re-check the model after every wait.

  // --- the action runner and the error banner
  // Sets busy, starts `action` on the GUI thread and returns at once; a
  // failure goes to the banner (fail), then to `on_error`, then busy clears.
  // busy is one flag: the first action to end clears it.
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
  // The chosen unit, read from the settings on every use.
  TemperatureUnit temperature_unit() const;

  // --- re-checks after a wait: a coroutine takes a guard before it awaits
  // and, once resumed, goes on only while the guard holds (the model still
  // there, no other line connected meanwhile, and the sheet's own check).
  class Guard {
   public:
    // True while the model lives, its line is the one the guard was taken
    // on, and `sheet_open` (when given) still holds.
    bool holds(const std::function<bool(const AppModel&)>& sheet_open = {}) const;

   private:
    friend class AppModel;
    Guard(AppModel* model, std::uint64_t epoch) : model_(model), epoch_(epoch) {}
    QPointer<AppModel> model_;
    std::uint64_t epoch_;
  };
  Guard guard() { return Guard(this, connection_epoch_); }
  // Grows each time a line is let go, so work of an earlier line ends.
  std::uint64_t connection_epoch() const { return connection_epoch_; }

  // --- what the views ask of the engine, only ever through the model
  std::vector<enttec::PortInfo> available_ports() const;
  std::optional<enttec::PortInfo> sole_widget() const;
  QCoro::Task<std::string> artnet_universes(std::optional<std::string> address, bool simulated);
  std::vector<help::TopicInfo> help_topics(bool show_all) const;
  std::vector<help::search::Hit> help_search(const std::string& query, bool show_all) const;
  std::optional<std::string> help_page(const std::string& id, bool show_all) const;
  std::string core_version() const;
  std::string report_address() const;
  std::string share_site() const;
  void stop_discovery();
  void cancel_snapshot();

  // --- connecting and adopting a line
  void connect(const std::string& description, const std::optional<std::string>& port,
               std::function<QFuture<LineClientPtr>()> make);
  // The listed port: described by its display name, opened by its name.
  void connect_port(const session::PortInfo& port);
  void connect_path(const std::string& path);
  void connect_simulated();
  void connect_replay(const std::vector<std::string>& logs);
  void connect_rig(const std::optional<std::string>& address,
                   const std::vector<std::uint16_t>& universes);
  void connect_simulated_rig(const std::vector<std::uint16_t>& universes);
  void connect_rig(bool simulated, std::function<QFuture<std::shared_ptr<session::Rig>>()> make);
  QCoro::Task<> adopt(LineClientPtr client, std::string description,
                      std::optional<std::string> port);
  QCoro::Task<> adopt(std::shared_ptr<session::Rig> rig, bool simulated);
  QCoro::Task<> apply_locale();
  QCoro::Task<> load_manufacturer_pids(LineClientPtr client);
  // The client that serves a unit or a universe: the rig's line of it, else the single client.
  LineClientPtr client_for(const std::string& uid) const;
  LineClientPtr client_for_universe(std::optional<std::uint16_t> universe) const;

  // --- disconnecting, the widget watch and reconnection
  // Ends the watches, lets the line's clients go and shows "Not connected".
  void disconnect();
  void watch_widget(LineClientPtr client);
  // Shows the line as waiting for `port` and looks for it every replug_wait.
  void await_replug(const WidgetPort& port);
  void reconnected(LineClientPtr client, const WidgetPort& port);
  QCoro::Task<> release_line_for_quit();

  // --- sidebar rows and selection
  // The sidebar's selection: "universe:N" for a universe row (it wins),
  // "line" for the whole line's row, else the selected unit's UID.
  std::optional<std::string> sidebar_selection() const;
  void select_sidebar(const std::optional<std::string>& id);
  void select_universe(std::uint16_t universe);
  // Selects a unit (none: no unit) and starts reading it when unread.
  void select(const std::optional<std::string>& uid);
  std::optional<UniverseLine> selected_line() const;
  std::optional<Snapshot> selected_snapshot() const;
  std::vector<Fixture> fixtures_on_universe(std::optional<std::uint16_t> universe) const;
  std::vector<std::string> line_uids(const std::string& uid) const;
  void list_found(const std::vector<std::string>& uids);
  std::optional<UniverseLine> wire_log_line(std::optional<std::uint16_t> universe) const;

  // --- recovery of interrupted work
  // A task is named by its run's marker path and its id; an action on a task
  // the sheet no longer lists does nothing.
  void read_interrupted();
  void show_connect_unless_recovering();
  HeldOutputState held_output_state(const session::InterruptedRun& run,
                                    const diagnostics::running::Task& task) const;
  // Why the action cannot run now (the sheet shows it in its place); none when it can.
  std::optional<std::string> resume_blocked(const diagnostics::running::Task& task) const;
  std::optional<std::string> put_back_blocked(const diagnostics::running::Task& task) const;
  void recover_close(const std::string& run_path, std::uint64_t task_id);
  void recover_keep(const std::string& run_path, std::uint64_t task_id);
  void recover_file(const std::string& run_path, std::uint64_t task_id);
  // The first press asks for a second one on the same task.
  void recover_discard(const std::string& run_path, std::uint64_t task_id);
  void recover_put_back(const std::string& run_path, std::uint64_t task_id);
  void recover_resume(const std::string& run_path, std::uint64_t task_id);
  void close_recovery();
  void end_rehold();

  // --- discovery and reading units
  QCoro::Task<> discover(bool fresh);
  QCoro::Task<> discover(std::shared_ptr<session::Rig> rig, bool fresh);
  void rediscover();
  QCoro::Task<> snapshot(std::string uid);
  void take_snapshot();
  void scan_all();
  void stop_scan();
  void stop_reading();
  void cancel_reads();
  void read_left_alone();
  std::vector<std::string> chosen(const std::vector<std::string>& uids) const;
  void set_chosen(const std::vector<std::string>& uids, bool chosen);
  void set_chosen_universe(std::uint16_t universe, bool chosen);
  bool unread(const std::string& uid) const;

  // --- presence watch
  // Probes the chosen units every presence_every while the line is idle and
  // `client` is still the model's line; ends when cancelled or the model goes.
  void watch_presence(LineClientPtr client);
  // Since when the unit has not answered; none while it answers as far as the
  // model knows, or once it was read after it fell silent.
  OptionalTime not_answering(const std::string& uid) const;

  // --- line state, rollups, knowledge and complaints
  // A universe line's units in line order (by patch, unpatched last, then UID).
  std::vector<Fixture> fixtures_in(const UniverseLine& line) const;
  // The unit's patch ranges from its snapshot, else from its identity.
  std::vector<PatchRange> patch(const Fixture& unit) const;
  std::optional<std::string> patch_label(const Fixture& unit) const;
  std::optional<std::string> patch_note(const Fixture& unit) const;
  bool has_problem(const Fixture& unit) const;
  std::size_t problems_in(const UniverseLine& line) const;
  // The worst severity of a line's units and findings; none when nothing contributed.
  OptionalSeverity rollup(const std::vector<Fixture>& units,
                          const std::vector<diagnostics::line::LineFinding>& findings,
                          const std::vector<diagnostics::assess::UnresolvedUid>& unresolved,
                          const std::optional<diagnostics::roster::Roster>& roster, bool twins,
                          std::optional<std::uint16_t> universe) const;
  OptionalSeverity line_rollup() const;
  OptionalSeverity rollup(const UniverseLine& line) const;
  QCoro::Task<> refresh_line();
  QCoro::Task<> refresh_quirks(std::string uid);
  QCoro::Task<> refresh_profile_slots(std::string uid);
  QCoro::Task<> refresh_gdtf(std::string uid);
  QCoro::Task<> refresh_all_gdtf();
  QCoro::Task<> refresh_complaint(std::string uid);
  QCoro::Task<> refresh_pid_export(std::string uid);
  void load_symptom_options();
  void toggle_symptom(diagnostics::symptom::Symptom symptom, const std::string& uid);
  void set_complaint(const std::vector<diagnostics::symptom::Symptom>& symptoms,
                     const std::string& uid);
  std::optional<std::string> label_note(const std::string& uid) const;

  // --- behaviour check
  // Opens the sheet for the unit (none: the selected one) and runs its check.
  void show_behaviour(const std::optional<std::string>& uid);
  // Puts the report on the clipboard as plain text, replacing what it held.
  void copy_behaviour(const diagnostics::behaviour::BehaviourReport& report,
                      const diagnostics::behaviour::KnownBehaviour& known);

  // --- manufacturer parameter tables, the parameter library, exports and offers
  void check_pid_library();
  void check_pid_library_now();
  void update_pid_library();
  void skip_pid_library();
  void show_pid_library();
  void show_pid_library_stale_for_capture();
  void note_pid_library_stale(const ClientError& error);
  // The library's folders, address and time limit; none without a user folder.
  std::optional<client::PidLibrary> pid_library() const;
  // The stale notice's text; none without a stale error.
  std::optional<std::string> pid_library_stale_text() const;
  void export_pids(const std::string& uid);
  void propose_pids(const std::string& uid);
  static std::string export_panel_message(const diagnostics::export_::PidExport& pids);
  std::optional<diagnostics::export_::PidExport> pid_offer(const std::string& uid) const;
  void dismiss_pid_offer(const std::string& uid);
  // Remembers the offer key as answered, in the settings too.
  void mark_answered(const std::string& key);
  void contribute_profile(const std::optional<std::string>& uid);
  void export_profile();
  void propose_profile();

  // --- compare with earlier visits, the rig sheet
  // The unit's current reading against its most recent earlier visit, the
  // window asked for once compared (an empty UID: the selected unit). A unit
  // with no earlier visit gets the first-report sentence in the banner.
  void compare_with_previous(const std::string& uid);
  // The open window's unit against the candidate stored at `saved_path`; the
  // visit already chosen, or a path that is no candidate, asks nothing.
  void compare(const std::string& saved_path);
  QCoro::Task<> open_rig(bool read_every, bool only_if_open);
  void read_every_unit_for_rig_sheet();
  void refresh_rig();
  void export_rig();
  void save_rig();

  // --- monitors and the load test
  void start_monitor(std::chrono::milliseconds interval);
  void start_line_monitor(std::chrono::milliseconds interval, bool sensors);
  // Cancels the polls, marks the monitors stopped and stops monitoring on
  // the line in a task of its own (monitor_stopping), busy while it works.
  void stop_monitor();
  // Shows the load test on the monitor, first starting a monitor of the
  // selected unit unless one runs on it already.
  void load_test();
  // The engine's plan of a run; none without a line. Failures go to the caller.
  QCoro::Task<std::optional<diagnostics::load::LoadPlanned>> load_plan(
      std::int64_t level, std::int64_t seconds, client::LevelPairs slots);
  void start_load(std::int64_t level, std::int64_t seconds, const client::LevelPairs& slots);
  // Ends the run early; the poll in progress is cut short first.
  void stop_load();
  // A load run holds the monitored unit now.
  bool under_load() const;

  // --- DMX output
  void send_dmx(const std::optional<std::string>& uid);
  void run_dmx();
  void dmx_levels_changed();
  void release_dmx();
  void watch_dmx(LineClientPtr client);

  // --- identify and identify walks
  void toggle_identify(const std::optional<std::string>& uid,
                       std::function<void(const ClientError&)> failing = {});
  void identify_unlabelled();
  void identify_each(std::chrono::milliseconds hold);
  void stop_walk();
  void note_identify(const diagnostics::snapshot::DiagnosticSnapshot& snapshot);

  // --- channel walk
  void walk_channels(const std::string& uid);
  void walk_show(std::uint16_t channel, std::uint32_t step);
  void walk_mark(const std::string& verdict);
  void walk_next_level();
  void finish_channel_walk();
  void close_channel_walk();

  // --- device label, address and mode (no UID: the selected unit)
  void edit_label(const std::optional<std::string>& uid = std::nullopt);
  void save_label();
  void edit_config(const std::optional<std::string>& uid = std::nullopt);
  bool can_edit_config(const std::optional<std::string>& uid = std::nullopt) const;
  void apply_config_edit();

  // --- line plans (a universe of none: the single line). `undo`: the
  // window's undo stack; none registers no undo.
  void show_line_plan(std::optional<std::uint16_t> universe);
  bool can_show_line_plan(std::optional<std::uint16_t> universe) const;
  bool can_plan_line(std::optional<std::uint16_t> universe) const;
  // `put_back`: the engine's plan that puts the line back, entered at once.
  void open_line_plan(std::optional<std::uint16_t> universe,
                      std::optional<diagnostics::edit::plan::Plan> put_back = std::nullopt);
  LineClientPtr plan_client(std::optional<std::uint16_t> universe) const;
  QCoro::Task<> reread_line_plan();
  void recheck_line_plan();
  void select_plan_unit(const std::optional<std::string>& uid, bool alone);
  void move_plan_unit(const std::string& uid, std::int64_t to);
  void nudge_plan_unit(MapMove::Direction direction, bool flush, PlanUndoSink* undo);
  void drop_plan_unit(const std::string& uid, const PlanFields& was, PlanUndoSink* undo);
  void set_plan_mode(const std::string& uid, std::int64_t personality, PlanUndoSink* undo);
  void register_plan_undo(const PlanFields& was, PlanUndoSink* undo);
  void register_plan_fields_undo(const std::map<std::string, std::string>& addresses,
                                 const std::map<std::string, std::int64_t>& modes,
                                 PlanUndoSink* undo);
  // Says the block's name and place (announce); none: the held block, else the selection.
  void announce_plan_move(const std::optional<std::vector<std::string>>& uids = std::nullopt);
  // Why no plan can be sent now; none when one can.
  std::optional<std::string> line_plan_blocked() const;
  void apply_line_plan();
  void put_line_back(std::optional<std::uint16_t> universe);

  // --- mode sweep
  void open_sweep(const std::string& uid);
  bool can_sweep(const std::string& uid) const;
  void run_sweep();
  QCoro::Task<> enter_next_mode();
  void next_sweep_mode();
  void end_sweep_early();
  QCoro::Task<> finish_mode_sweep();
  void sweep_failed();
  void close_sweep();

  // --- finish repair, repair sheet, templates, filed standards
  // An empty UID is the selected unit. Opens the Finish Repair sheet of a
  // listed unit, from its latest reading when it has one.
  void finish_repair(const std::string& uid);
  // Finishes the repair with the sheet's choices: a new lamp only for a unit
  // with lamp hours, sensors only for one with sensors, the note trimmed
  // (none when blank); the closing report becomes the unit's reading.
  void run_finish();
  // Opens the repair sheet window and has the engine build the sheet, with
  // the shop's line "repairSheetShop" as the settings hold it now.
  void show_repair_sheet(const std::string& uid);
  // The save panel, PDF only; the written file is shown in the file
  // manager, a failure named in the banner, a cancel does nothing.
  void save_repair_sheet();
  void print_repair_sheet();
  // Opens the match-other-units sheet on the reference unit's own settings
  // (closing the filed standards sheet) and offers the standards filed for
  // its model and firmware.
  void match_others(const std::string& uid);
  // The other listed units as the sheet offers them against `of`, each with
  // why it cannot take the template; the reference unit is never one.
  std::vector<TemplateCandidate> candidates(const diagnostics::template_::SettingsTemplate& of,
                                            const std::string& reference) const;
  // `key`: a filed standard's path; empty: the unit's own settings again,
  // as read when the sheet opened.
  void use_template(const std::string& key);
  // Tries (a dry run) or applies the template on the chosen units; after an
  // apply every unit with a change that did not already match is read again.
  void run_template(bool dry_run);
  // Files the template as a standard; the sheet then uses the filed copy.
  void file_template_as_standard();
  void show_standards();
  // Reads the captures folder and the filed standards into the open sheet.
  QCoro::Task<> reload_standards();
  // Deletes the standard's file (the sheet's question goes at once) and reloads the list.
  void delete_standard(const std::string& path);
  // The folder of the first filed standard, else the captures folder.
  void reveal_standards_folder();

  // --- the assistant server
  void start_agent_server(LineClientPtr client);
  void start_agent_server(std::shared_ptr<session::Rig> rig);
  void stop_agent_server();
  void new_agent_server_password();
  void poll_agent_scans();
  QCoro::Task<> merge(std::vector<Snapshot> scans, std::optional<std::uint16_t> universe);
  void stop_agent_drive();

  // --- GDTF library and match, GDTF Share
  void show_gdtf(const std::optional<std::string>& uid);
  void show_gdtf_library(const std::optional<std::string>& returning_to);
  void close_gdtf_library();
  void choose_gdtf_folder();
  void choose_gdtf_files();
  void add_gdtf_files(const std::vector<std::string>& paths);
  void add_gdtf_samples();
  void reveal_gdtf_folder();
  // Reads the folder again into the open sheets, then rematches every unit
  // when asked; a failed read throws and changes nothing.
  QCoro::Task<> reload_gdtf(bool rematch);
  void show_share(const std::optional<std::string>& uid);
  void close_share();
  QCoro::Task<> load_catalogue(bool refresh);
  void share_refresh();
  void share_search();
  void share_sign_in();
  void share_sign_out();
  void share_fetch(std::uint64_t rid);
  QCoro::Task<> reload_share_held();

  // --- the wire log window
  void show_wire_log();
  void show_wire_log_file(const std::string& path);
  void show_ended_wire_log();
  // Switching the filter jumps to the first page of a file, the newest of a
  // live or ended log; a page that arrives once the window shows another log
  // or filter is dropped.
  void show_wire_log_page(std::optional<std::uint64_t> offset, bool notable_only);
  // The window's timer, every second: the newest page of a live log when
  // something new arrived; an older page on show stays.
  void follow_wire_log();
  void open_wire_log_file();
  void export_wire_log();
  // The path with one ".jsonl" where it ended in several.
  static std::string single_jsonl(const std::string& path);
  // What the export panel says of the file it writes.
  static QString wire_log_export_message();

  // --- problem report, backups
  void report_problem(const std::optional<std::string>& folder);
  // The backup sheet: a backup into a chosen folder, an archive read and
  // then restored with the settings it carries. These set and clear busy
  // themselves and show their failures in the sheet only.
  void back_up_bench_data();
  void back_up_to(const std::string& folder);
  void restore_from_backup();
  void inspect_backup(const std::string& archive);
  void confirm_restore();
  // Closes the sheet and restarts the scheduler.
  void close_backup();
  // The settings a backup carries, as the store holds them now.
  BackupSettings backup_settings() const;
  // The scheduler: one loop that checks at once, then one second after each
  // due moment and at least every backup_check_most; the sheet open keeps
  // it idle.
  void start_backup_scheduler();
  // One check; `now` backs up at once into the scheduled folder.
  QCoro::Task<> check_backup_schedule(bool now);
  void back_up_now_from_menu();
  void back_up_now();
  // The last result while the schedule is on and it failed or found no folder there.
  std::optional<ScheduledBackupResult> backup_notice() const;
  BackupSchedule backup_schedule() const;

 Q_SIGNALS:
  // A text for screen readers to speak now (the line plan's moves).
  void announce(const QString& text);
  void connection_changed();
  void fixtures_changed();
  void universes_changed();
  void across_changed();
  void rig_notices_changed();
  void selected_universe_changed();
  void shows_line_changed();
  void expanded_universes_changed();
  void unresolved_changed();
  void roster_changed();
  void line_findings_changed();
  void selected_uid_changed();
  void snapshots_changed();
  void pid_exports_changed();
  void gdtf_matches_changed();
  void quirks_changed();
  void profile_slots_changed();
  void answered_pid_offers_changed();
  void pid_library_offer_changed();
  void pid_library_check_changed();
  void pid_library_stale_changed();
  void pid_library_stale_hidden_changed();
  void profile_offer_changed();
  void compare_offer_changed();
  void compare_window_request_changed();
  void identifying_changed();
  void unlabelled_lit_changed();
  void walk_changed();
  void label_edit_changed();
  void config_edit_changed();
  void sweep_changed();
  void line_plan_changed();
  void line_plan_window_request_changed();
  void line_put_back_changed();
  void finish_changed();
  void template_sheet_changed();
  void repair_sheet_changed();
  void dmx_changed();
  void channel_walk_changed();
  void rig_changed();
  void rig_window_request_changed();
  void can_send_dmx_changed();
  void dmx_hold_changed();
  void dmx_resting_changed();
  void dmx_held_sheet_changed();
  void dmx_rehold_changed();
  void dmx_pending_changed();
  void monitor_changed();
  void show_load_test_changed();
  void load_result_changed();
  void line_monitor_changed();
  void monitor_stopping_changed();
  void mode_changed();
  void busy_changed();
  void discovering_changed();
  void error_message_changed();
  void last_shown_error_changed();
  void internal_error_changed();
  void problem_report_changed();
  void error_is_widget_changed();
  void show_connect_changed();
  void connect_error_changed();
  void settings_tab_changed();
  void client_changed();
  void rig_connection_changed();
  void rig_lines_changed();
  void monitor_client_changed();
  void walk_client_changed();
  void template_client_changed();
  void dmx_client_changed();
  void channel_walk_client_changed();
  void dmx_watch_changed();
  void widget_watch_changed();
  void widget_port_changed();
  void replug_watch_changed();
  void reconnected_at_changed();
  void searched_at_changed();
  void silent_since_changed();
  void left_alone_changed();
  void presence_every_changed();
  void presence_watch_changed();
  void is_simulated_changed();
  void recovery_changed();
  void show_recovery_changed();
  void connect_after_recovery_changed();
  void reopened_ports_changed();
  void opening_port_changed();
  void agent_server_url_changed();
  void agent_server_password_changed();
  void agent_server_remote_changed();
  void agent_scan_task_changed();
  void agent_monitor_uids_changed();
  void agent_driving_changed();
  void pid_library_sheet_changed();
  void reading_changed();
  void read_stopped_changed();
  void not_read_changed();
  void scanning_changed();
  void scan_stopped_changed();
  void symptom_options_changed();
  void complaints_changed();
  void complaint_readings_changed();
  void behaviour_changed();
  void gdtf_changed();
  void gdtf_library_changed();
  void share_changed();
  void wire_log_changed();
  void wire_log_window_request_changed();
  void ended_wire_log_changed();
  void standards_changed();
  void sheet_read_changed();
  void backup_changed();
  void backup_last_success_changed();
  void backup_last_result_changed();
  void scheduled_backup_running_changed();
  void next_backup_check_changed();
  void backup_scheduler_changed();
  void backup_from_menu_changed();
  void backup_from_menu_clear_changed();

 private:
  QCoro::Task<> run_action(std::function<QCoro::Task<>()> action, std::function<void()> on_error);
  // The banner's text of a failure; "widget-gone" on a USB widget reacts first.
  std::string banner_text(const ClientError& error);
  // Backups (src/backup/): the sheet's and the scheduler's text of a failure.
  std::string backup_error_text(const std::exception_ptr& error) const;
  QCoro::Task<> reload_after_restore();
  QCoro::Task<> back_up_now_noting(bool notice);
  void log_shown(const std::optional<std::string>& text);

  // Connecting (src/connect/): an attempt goes on only while the epoch it
  // began with holds; a stale one lets its client go and writes nothing.
  QCoro::Task<> connect_attempt(std::string description, std::optional<std::string> port,
                                std::function<QFuture<LineClientPtr>()> make, Guard guard);
  QCoro::Task<> rig_attempt(std::function<QFuture<std::shared_ptr<session::Rig>>()> make,
                            bool simulated, Guard guard);
  void clear_opening_port(const std::optional<std::string>& port);
  // The calls disconnect leaves running on a line's client; a connect on the
  // same port awaits them (a tty is opened only once).
  std::map<std::string, QFuture<void>> port_drains_;
  // The assistant server's start still running on each host (a line's
  // client or a rig, by address); a stop on that host awaits it first.
  std::map<const void*, QFuture<void>> agent_starts_;
  std::shared_ptr<client::RigClient> rig_client_;  // the rig's line clients and rig-wide calls

  ModelServices services_;
  AssistantModel* assistants_;  // a child of the model
  std::uint64_t connection_epoch_ = 0;
  // The turn of each unit's read in progress (src/reading/): a read that
  // ends, or a stop of it, touches only its own turn, never a later read of
  // the same unit.
  std::map<std::string, std::uint64_t> read_turns_;
  std::uint64_t next_read_turn_ = 0;
  // What the technician last asked of each unit, ahead of the engine's
  // answer: the next change is made from it (src/knowledge/, src/output/).
  std::map<std::string, std::vector<diagnostics::symptom::Symptom>> complaints_asked_;
  std::map<std::string, bool> identify_asked_;

  Q_OBJECT_BINDABLE_PROPERTY(AppModel, Connection, connection_, &AppModel::connection_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::vector<Fixture>, fixtures_, &AppModel::fixtures_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::vector<UniverseLine>, universes_,
                             &AppModel::universes_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::vector<diagnostics::line::LineFinding>, across_,
                             &AppModel::across_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::vector<diagnostics::text::Sentence>, rig_notices_,
                             &AppModel::rig_notices_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<std::uint16_t>, selected_universe_,
                             &AppModel::selected_universe_changed)
  Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(AppModel, bool, shows_line_, false,
                                       &AppModel::shows_line_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::set<std::uint16_t>, expanded_universes_,
                             &AppModel::expanded_universes_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::vector<diagnostics::assess::UnresolvedUid>, unresolved_,
                             &AppModel::unresolved_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<diagnostics::roster::Roster>, roster_,
                             &AppModel::roster_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::vector<diagnostics::line::LineFinding>, line_findings_,
                             &AppModel::line_findings_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<std::string>, selected_uid_,
                             &AppModel::selected_uid_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, SnapshotsByUid, snapshots_, &AppModel::snapshots_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, PidExportsByUid, pid_exports_,
                             &AppModel::pid_exports_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, GdtfMatchesByUid, gdtf_matches_,
                             &AppModel::gdtf_matches_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, QuirksByUid, quirks_, &AppModel::quirks_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, ProfileSlotsByUid, profile_slots_,
                             &AppModel::profile_slots_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::set<std::string>, answered_pid_offers_,
                             &AppModel::answered_pid_offers_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<PidLibraryOffer>, pid_library_offer_,
                             &AppModel::pid_library_offer_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<TaskHandle>, pid_library_check_,
                             &AppModel::pid_library_check_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<ClientError>, pid_library_stale_,
                             &AppModel::pid_library_stale_changed)
  Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(AppModel, bool, pid_library_stale_hidden_, false,
                                       &AppModel::pid_library_stale_hidden_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<ProfileCapture>, profile_offer_,
                             &AppModel::profile_offer_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::shared_ptr<CompareState>, compare_offer_,
                             &AppModel::compare_offer_changed)
  Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(AppModel, int, compare_window_request_, 0,
                                       &AppModel::compare_window_request_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::set<std::string>, identifying_,
                             &AppModel::identifying_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::set<std::string>, unlabelled_lit_,
                             &AppModel::unlabelled_lit_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::shared_ptr<IdentifyWalkState>, walk_,
                             &AppModel::walk_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<LabelEdit>, label_edit_,
                             &AppModel::label_edit_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<ConfigEdit>, config_edit_,
                             &AppModel::config_edit_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<SweepState>, sweep_, &AppModel::sweep_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<LinePlanState>, line_plan_,
                             &AppModel::line_plan_changed)
  Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(AppModel, int, line_plan_window_request_, 0,
                                       &AppModel::line_plan_window_request_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::set<std::uint16_t>, line_put_back_,
                             &AppModel::line_put_back_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<FinishState>, finish_,
                             &AppModel::finish_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<TemplateState>, template_sheet_,
                             &AppModel::template_sheet_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<RepairSheetState>, repair_sheet_,
                             &AppModel::repair_sheet_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<DmxState>, dmx_, &AppModel::dmx_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<ChannelWalkState>, channel_walk_,
                             &AppModel::channel_walk_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<RigState>, rig_, &AppModel::rig_changed)
  Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(AppModel, int, rig_window_request_, 0,
                                       &AppModel::rig_window_request_changed)
  Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(AppModel, bool, can_send_dmx_, false,
                                       &AppModel::can_send_dmx_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<diagnostics::output::HoldReport>, dmx_hold_,
                             &AppModel::dmx_hold_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::set<std::uint16_t>, dmx_resting_,
                             &AppModel::dmx_resting_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<DmxState>, dmx_held_sheet_,
                             &AppModel::dmx_held_sheet_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<TaskHandle>, dmx_rehold_,
                             &AppModel::dmx_rehold_changed)
  Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(AppModel, bool, dmx_pending_, false,
                                       &AppModel::dmx_pending_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::shared_ptr<MonitorState>, monitor_,
                             &AppModel::monitor_changed)
  Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(AppModel, bool, show_load_test_, false,
                                       &AppModel::show_load_test_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<diagnostics::load::LoadReport>, load_result_,
                             &AppModel::load_result_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::shared_ptr<LineMonitorState>, line_monitor_,
                             &AppModel::line_monitor_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<TaskHandle>, monitor_stopping_,
                             &AppModel::monitor_stopping_changed)
  Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(AppModel, DetailMode, mode_, DetailMode::Report,
                                       &AppModel::mode_changed)
  Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(AppModel, bool, busy_, false, &AppModel::busy_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<session::DiscoverProgress>, discovering_,
                             &AppModel::discovering_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<std::string>, error_message_,
                             &AppModel::error_message_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<std::string>, last_shown_error_,
                             &AppModel::last_shown_error_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<diagnostics::applog::Panic>, internal_error_,
                             &AppModel::internal_error_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<std::string>, problem_report_,
                             &AppModel::problem_report_changed)
  Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(AppModel, bool, error_is_widget_, false,
                                       &AppModel::error_is_widget_changed)
  Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(AppModel, bool, show_connect_, false,
                                       &AppModel::show_connect_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<std::string>, connect_error_,
                             &AppModel::connect_error_changed)
  Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(AppModel, SettingsTab, settings_tab_, SettingsTab::General,
                                       &AppModel::settings_tab_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, LineClientPtr, client_, &AppModel::client_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::shared_ptr<session::Rig>, rig_connection_,
                             &AppModel::rig_connection_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, ClientsByUniverse, rig_lines_, &AppModel::rig_lines_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, LineClientPtr, monitor_client_,
                             &AppModel::monitor_client_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, LineClientPtr, walk_client_, &AppModel::walk_client_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, LineClientPtr, template_client_,
                             &AppModel::template_client_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, LineClientPtr, dmx_client_, &AppModel::dmx_client_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, LineClientPtr, channel_walk_client_,
                             &AppModel::channel_walk_client_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<TaskHandle>, dmx_watch_,
                             &AppModel::dmx_watch_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<TaskHandle>, widget_watch_,
                             &AppModel::widget_watch_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<WidgetPort>, widget_port_,
                             &AppModel::widget_port_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<TaskHandle>, replug_watch_,
                             &AppModel::replug_watch_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, OptionalTime, reconnected_at_,
                             &AppModel::reconnected_at_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, OptionalTime, searched_at_, &AppModel::searched_at_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, TimesByUid, silent_since_, &AppModel::silent_since_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::set<std::string>, left_alone_,
                             &AppModel::left_alone_changed)
  Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(AppModel, std::chrono::milliseconds, presence_every_,
                                       std::chrono::seconds(30), &AppModel::presence_every_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<TaskHandle>, presence_watch_,
                             &AppModel::presence_watch_changed)
  Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(AppModel, bool, is_simulated_, false,
                                       &AppModel::is_simulated_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, RecoveryState, recovery_, &AppModel::recovery_changed)
  Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(AppModel, bool, show_recovery_, false,
                                       &AppModel::show_recovery_changed)
  Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(AppModel, bool, connect_after_recovery_, false,
                                       &AppModel::connect_after_recovery_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::set<std::string>, reopened_ports_,
                             &AppModel::reopened_ports_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<std::string>, opening_port_,
                             &AppModel::opening_port_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<std::string>, agent_server_url_,
                             &AppModel::agent_server_url_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<std::string>, agent_server_password_,
                             &AppModel::agent_server_password_changed)
  Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(AppModel, bool, agent_server_remote_, false,
                                       &AppModel::agent_server_remote_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<TaskHandle>, agent_scan_task_,
                             &AppModel::agent_scan_task_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::vector<std::string>, agent_monitor_uids_,
                             &AppModel::agent_monitor_uids_changed)
  Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(AppModel, bool, agent_driving_, false,
                                       &AppModel::agent_driving_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<PidLibraryState>, pid_library_sheet_,
                             &AppModel::pid_library_sheet_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::set<std::string>, reading_, &AppModel::reading_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::set<std::string>, read_stopped_,
                             &AppModel::read_stopped_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::set<std::string>, not_read_,
                             &AppModel::not_read_changed)
  Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(AppModel, bool, scanning_, false,
                                       &AppModel::scanning_changed)
  Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(AppModel, bool, scan_stopped_, false,
                                       &AppModel::scan_stopped_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::vector<session::SymptomName>, symptom_options_,
                             &AppModel::symptom_options_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, ComplaintsByUid, complaints_, &AppModel::complaints_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, ComplaintReadingsByUid, complaint_readings_,
                             &AppModel::complaint_readings_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<BehaviourState>, behaviour_,
                             &AppModel::behaviour_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<GdtfState>, gdtf_, &AppModel::gdtf_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<GdtfLibraryState>, gdtf_library_,
                             &AppModel::gdtf_library_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<ShareState>, share_, &AppModel::share_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<WireLogState>, wire_log_,
                             &AppModel::wire_log_changed)
  Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(AppModel, int, wire_log_window_request_, 0,
                                       &AppModel::wire_log_window_request_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<EndedWireLog>, ended_wire_log_,
                             &AppModel::ended_wire_log_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<StandardsState>, standards_,
                             &AppModel::standards_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, ReadCount, sheet_read_, &AppModel::sheet_read_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<BackupState>, backup_,
                             &AppModel::backup_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, OptionalTime, backup_last_success_,
                             &AppModel::backup_last_success_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<ScheduledBackupResult>, backup_last_result_,
                             &AppModel::backup_last_result_changed)
  Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(AppModel, bool, scheduled_backup_running_, false,
                                       &AppModel::scheduled_backup_running_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, OptionalTime, next_backup_check_,
                             &AppModel::next_backup_check_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<TaskHandle>, backup_scheduler_,
                             &AppModel::backup_scheduler_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<ScheduledBackupResult>, backup_from_menu_,
                             &AppModel::backup_from_menu_changed)
  Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::optional<TaskHandle>, backup_from_menu_clear_,
                             &AppModel::backup_from_menu_clear_changed)
};

}  // namespace veltrix::appmodel
