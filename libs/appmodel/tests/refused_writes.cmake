# A field is written by its owner alone, and the compiler holds it: each
# probe is a feature's source that writes a field another owns, and the test
# Layers.OnlyOwnersWrite passes when each compile stopped at the write with
# the error its row names (parts joined by "&"). The control does the same
# through the owners' named operations and must compile. The probes compile
# as steps of the build, as a check of their source alone, through
# cmake/refused_compile.sh, which records what the compiler said in place of
# an object (the build goes on whatever a probe did); the test reads the
# records. Included by libs/appmodel/CMakeLists.txt with the tests.
set(write_probes "")
set(write_records "")
set(write_refusals "")
function(appmodel_write_probe name refusal code)
  # A row whose source runs on into the next would hide that row's probe.
  string(FIND "${code}" "appmodel_write_probe(" swallowed)
  if(NOT swallowed EQUAL -1)
    message(FATAL_ERROR "the planted source of ${name} holds another row: its \"]]\" is missing")
  endif()
  set(source "${CMAKE_CURRENT_BINARY_DIR}/generated/refused_writes/${name}.cpp")
  file(CONFIGURE OUTPUT "${source}" CONTENT "// Compiled for the test Layers.OnlyOwnersWrite only.\n${code}" @ONLY)
  set(probe veltrix_appmodel_write_${name})
  add_library(${probe} OBJECT "${source}")
  target_link_libraries(${probe} PRIVATE veltrix::appmodel)
  veltrix_qt_options(${probe})
  # The model's own precompiled Qt headers; each probe compiles its source
  # itself, not a unity batch, so what the compiler said names that source.
  target_precompile_headers(${probe} REUSE_FROM veltrix_qt_library_pch)
  set_target_properties(${probe} PROPERTIES UNITY_BUILD OFF
                        CXX_COMPILER_LAUNCHER "/bin/sh;${PROJECT_SOURCE_DIR}/cmake/refused_compile.sh")
  if(refusal)
    set(write_probes "${write_probes}|${probe}" PARENT_SCOPE)
    set(write_records "${write_records}|$<TARGET_OBJECTS:${probe}>" PARENT_SCOPE)
    set(write_refusals "${write_refusals}|${refusal}" PARENT_SCOPE)
  endif()
endfunction()
appmodel_write_probe(control "" [[
#include "veltrix/appmodel/app_model.hpp"
#include "veltrix/appmodel/assistant/assistant_connections.hpp"
#include "veltrix/appmodel/backup/backup_model.hpp"
#include "veltrix/appmodel/change/change_model.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/plan/plan_model.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/recovery/recovery_model.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"
#include "veltrix/appmodel/rig/rig_model.hpp"
#include "veltrix/appmodel/watch/watch_model.hpp"
#include "veltrix/appmodel/wirelog/wire_log_model.hpp"
namespace veltrix::appmodel {
void planted(OutputModel& output, ReadingModel& reading, CoreActions& actions, WireLogModel& wire_log,
             ChangeModel& changes, RepairModel& repair) {
  output.note_can_send_dmx(true);
  output.note_put_out("4C41:00000001");
  output.note_all_put_out();
  reading.show_readings_again();
  actions.set_line_findings_of(1, {});
  wire_log.forget_ended_wire_log();
  output.edit_dmx_sheet({});
  output.close_dmx_sheet();
  output.dismiss_sweep_sheet();
  output.write_walk_note("");
  changes.type_label("");
  changes.close_label_edit();
  changes.close_config_edit();
  repair.close_finish();
  repair.close_repair_sheet();
}
void planted(ConnectModel& connect) {
  connect.open_connect_dialog();
  connect.close_connect_dialog();
  connect.dismiss_connect_error();
  connect.connect_rig_as_typed(std::nullopt, {});
}
void planted(WireLogModel& wire_log) {
  wire_log.select_wire_log_exchange(std::nullopt);
  wire_log.close_wire_log();
  wire_log.dismiss_problem_report();
}
void planted(PlanModel& plan) {
  plan.hover_plan_unit(std::nullopt);
  plan.type_plan_address("4C41:00000001", "");
  plan.show_plan_changes_only(true);
  plan.reflow_plan_modes(true);
  plan.choose_plan_mode("4C41:00000001", 1, nullptr);
  plan.identify_plan_unit("4C41:00000001");
  plan.review_line_plan();
  plan.back_to_plan_editing();
  plan.close_line_plan();
}
void planted(RigModel& rig) { rig.close_rig(); }
void planted(RecoveryModel& recovery) {
  recovery.open_recovery();
  recovery.close_recovery();
}
void planted(MonitorModel& monitor) { monitor.dismiss_load_result(); }
void planted_core(AppModel& core, CoreActions& actions) {
  core.show_detail(DetailMode::Monitor);
  core.pick_settings_tab(SettingsTab::Backups);
  core.expand_universe(1, true);
  core.select_line();
  core.close_internal_error();
  core.store_text_scale(1.0);
  actions.show_detail(DetailMode::Report);
  actions.pick_settings_tab(SettingsTab::General);
  actions.expand_universe(1, false);
  actions.select_line();
  actions.close_internal_error();
  actions.store_text_scale(1.0);
}
void planted_library(LibraryModel& library) {
  library.dismiss_pid_library_offer();
  library.hide_pid_library_stale();
  library.close_profile_offer();
  library.expand_pid_table(std::nullopt);
  library.close_pid_library_sheet();
  library.close_behaviour();
  library.close_gdtf();
  library.edit_share({});
}
void planted_repair(RepairModel& repair) {
  repair.close_compare_window();
  repair.choose_template_unit("", true);
  repair.close_template_sheet();
  repair.note_fixtures_changed();
  repair.ask_delete_standard({});
  repair.cancel_delete_standard();
  repair.close_standards();
  repair.compare("");
}
void planted(AssistantConnections& connections, AssistantModel& assistants) {
  connections.close_snippet();
  connections.dismiss_manual_disconnect();
  assistants.note_server_started();
  assistants.note_server_failed("");
  assistants.note_error("");
  assistants.dismiss_error();
}
void planted(BackupModel& backups) {
  backups.dismiss_backup_sheet();
  backups.restore_unsigned_too(true);
  backups.restart_backup_scheduler();
}
void planted(WatchModel& watch) { watch.choose_presence_every(std::chrono::seconds(5)); }
}  // namespace veltrix::appmodel
]])
# Connecting writes whether the line sends DMX into the output facts.
appmodel_write_probe(connect_can_send_dmx "OutputFacts::set_can_send_dmx(&is private within this context" [[
#include "veltrix/appmodel/output/output_facts.hpp"
namespace veltrix::appmodel {
void planted(OutputFacts& output) { output.set_can_send_dmx(true); }
}  // namespace veltrix::appmodel
]])
# A label edit writes the lit set through the output model.
appmodel_write_probe(change_identifying "OutputModel::set_identifying(&is private within this context" [[
#include "veltrix/appmodel/output/output_model.hpp"
namespace veltrix::appmodel {
void planted(OutputModel& output) { output.set_identifying({}); }
}  // namespace veltrix::appmodel
]])
# The watch writes the readings.
appmodel_write_probe(watch_snapshots "Readings::set_snapshots(&is private within this context" [[
#include "veltrix/appmodel/reading/readings.hpp"
namespace veltrix::appmodel {
void planted(Readings& readings) { readings.set_snapshots({}); }
}  // namespace veltrix::appmodel
]])
# The rig sheet writes the line findings the watch refreshes.
appmodel_write_probe(rig_line_findings "WatchModel::set_line_findings(&is private within this context" [[
#include "veltrix/appmodel/watch/watch_model.hpp"
namespace veltrix::appmodel {
void planted(WatchModel& watch) { watch.set_line_findings({}); }
}  // namespace veltrix::appmodel
]])
# Connecting forgets the wire log kept from the last connection itself.
appmodel_write_probe(connect_ended_wire_log "WireLogModel::set_ended_wire_log(&is private within this context" [[
#include "veltrix/appmodel/wirelog/wire_log_model.hpp"
namespace veltrix::appmodel {
void planted(WireLogModel& wire_log) { wire_log.set_ended_wire_log(std::nullopt); }
}  // namespace veltrix::appmodel
]])
# The reading model writes a unit's quirks, which knowledge keeps.
appmodel_write_probe(reading_quirks "KnowledgeModel::set_quirks(&is private within this context" [[
#include "veltrix/appmodel/knowledge/knowledge_model.hpp"
namespace veltrix::appmodel {
void planted(KnowledgeModel& knowledge) { knowledge.set_quirks({}); }
}  // namespace veltrix::appmodel
]])
# The watch ends the monitor's session itself.
appmodel_write_probe(watch_monitor "MonitorModel::set_monitor(&is private within this context" [[
#include "veltrix/appmodel/monitor/monitor_model.hpp"
namespace veltrix::appmodel {
void planted(MonitorModel& monitor) { monitor.set_monitor(nullptr); }
}  // namespace veltrix::appmodel
]])
# A view edits and closes the sheets it shows itself.
appmodel_write_probe(view_sheets
  "OutputModel::set_dmx(&OutputModel::set_sweep(&OutputModel::set_channel_walk(&ChangeModel::set_label_edit(&ChangeModel::set_config_edit(&RepairModel::set_finish(&RepairModel::set_repair_sheet(&is private within this context" [[
#include "veltrix/appmodel/change/change_model.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"
namespace veltrix::appmodel {
void planted(OutputModel& output, ChangeModel& changes, RepairModel& repair) {
  output.set_dmx(std::nullopt);
  output.set_sweep(std::nullopt);
  output.set_channel_walk(std::nullopt);
  changes.set_label_edit(std::nullopt);
  changes.set_config_edit(std::nullopt);
  repair.set_finish(std::nullopt);
  repair.set_repair_sheet(std::nullopt);
}
}  // namespace veltrix::appmodel
]])
# A view opens and closes the connect dialog and dismisses its error itself.
appmodel_write_probe(view_connect_dialog
  "ConnectModel::set_show_connect(&ConnectModel::set_connect_error(&is private within this context" [[
#include "veltrix/appmodel/connect/connect_model.hpp"
namespace veltrix::appmodel {
void planted(ConnectModel& connect) {
  connect.set_show_connect(true);
  connect.set_connect_error(std::nullopt);
}
}  // namespace veltrix::appmodel
]])
# The wire log window selects and closes its log, and the alert dismisses the report, themselves.
appmodel_write_probe(view_wire_log
  "WireLogModel::set_wire_log(&WireLogModel::set_problem_report(&is private within this context" [[
#include "veltrix/appmodel/wirelog/wire_log_model.hpp"
namespace veltrix::appmodel {
void planted(WireLogModel& wire_log) {
  wire_log.set_wire_log(std::nullopt);
  wire_log.set_problem_report(std::nullopt);
}
}  // namespace veltrix::appmodel
]])
# The line plan window edits and closes the open plan itself.
appmodel_write_probe(view_line_plan "PlanModel::set_line_plan(&is private within this context" [[
#include "veltrix/appmodel/plan/plan_model.hpp"
namespace veltrix::appmodel {
void planted(PlanModel& plan) { plan.set_line_plan(std::nullopt); }
}  // namespace veltrix::appmodel
]])
# The rig sheet's window closes the sheet itself.
appmodel_write_probe(view_rig "RigModel::set_rig(&is private within this context" [[
#include "veltrix/appmodel/rig/rig_model.hpp"
namespace veltrix::appmodel {
void planted(RigModel& rig) { rig.set_rig(std::nullopt); }
}  // namespace veltrix::appmodel
]])
# The menu opens the interrupted-work sheet, and its tasks change, apart from the model.
appmodel_write_probe(view_recovery
  "RecoveryModel::set_recovery(&RecoveryModel::set_show_recovery(&is private within this context" [[
#include "veltrix/appmodel/recovery/recovery_model.hpp"
namespace veltrix::appmodel {
void planted(RecoveryModel& recovery) {
  recovery.set_recovery({});
  recovery.set_show_recovery(true);
}
}  // namespace veltrix::appmodel
]])
# The load banner dismisses the last run's result itself.
appmodel_write_probe(view_load_result "MonitorModel::set_load_result(&is private within this context" [[
#include "veltrix/appmodel/monitor/monitor_model.hpp"
namespace veltrix::appmodel {
void planted(MonitorModel& monitor) { monitor.set_load_result(std::nullopt); }
}  // namespace veltrix::appmodel
]])
# A view or the start-up sets what the core shows itself.
appmodel_write_probe(view_core
  "AppModel::set_mode(&AppModel::set_settings_tab(&AppModel::set_expanded_universes(&AppModel::set_shows_line(&AppModel::set_selected_uid(&AppModel::set_internal_error(&is private within this context" [[
#include "veltrix/appmodel/app_model.hpp"
namespace veltrix::appmodel {
void planted(AppModel& core) {
  core.set_mode(DetailMode::Monitor);
  core.set_settings_tab(SettingsTab::Backups);
  core.set_expanded_universes({});
  core.set_shows_line(true);
  core.set_selected_uid(std::nullopt);
  core.set_internal_error(std::nullopt);
}
}  // namespace veltrix::appmodel
]])
# A feature writes the core's line, units and banner past CoreActions.
appmodel_write_probe(feature_core
  "AppModel::set_connection(&AppModel::set_client(&AppModel::set_rig_client(&AppModel::take_rig_client(&AppModel::set_rig_connection(&AppModel::set_rig_lines(&AppModel::set_is_simulated(&AppModel::set_fixtures(&AppModel::set_universes(&AppModel::set_line_findings_of(&AppModel::set_across(&AppModel::set_rig_notices(&AppModel::set_selected_universe(&AppModel::set_busy(&AppModel::set_error_message(&AppModel::set_last_shown_error(&AppModel::set_error_is_widget(&is private within this context" [[
#include "veltrix/appmodel/app_model.hpp"
namespace veltrix::appmodel {
void planted(AppModel& core) {
  core.set_connection(Connection::disconnected());
  core.set_client(nullptr);
  core.set_rig_client(nullptr);
  core.take_rig_client();
  core.set_rig_connection(nullptr);
  core.set_rig_lines({});
  core.set_is_simulated(false);
  core.set_fixtures({});
  core.set_universes({});
  core.set_line_findings_of(1, {});
  core.set_across({});
  core.set_rig_notices({});
  core.set_selected_universe(std::nullopt);
  core.set_busy(false);
  core.set_error_message(std::nullopt);
  core.set_last_shown_error(std::nullopt);
  core.set_error_is_widget(false);
}
}  // namespace veltrix::appmodel
]])
# The library's views close and edit the sheets, offers and notices they show themselves.
appmodel_write_probe(view_library_sheets
  "LibraryModel::set_pid_library_offer(&LibraryModel::set_pid_library_stale_hidden(&LibraryModel::set_profile_offer(&LibraryModel::set_pid_library_sheet(&LibraryModel::set_behaviour(&LibraryModel::set_gdtf(&LibraryModel::set_share(&is private within this context" [[
#include "veltrix/appmodel/library/library_model.hpp"
namespace veltrix::appmodel {
void planted(LibraryModel& library) {
  library.set_pid_library_offer(std::nullopt);
  library.set_pid_library_stale_hidden(true);
  library.set_profile_offer(std::nullopt);
  library.set_pid_library_sheet(std::nullopt);
  library.set_behaviour(std::nullopt);
  library.set_gdtf(std::nullopt);
  library.set_share(std::nullopt);
}
}  // namespace veltrix::appmodel
]])
# The repair views close and edit the compare window and the template and standards sheets.
appmodel_write_probe(view_repair_sheets
  "RepairModel::set_compare_offer(&RepairModel::set_template_sheet(&RepairModel::set_standards(&is private within this context" [[
#include "veltrix/appmodel/repair/repair_model.hpp"
namespace veltrix::appmodel {
void planted(RepairModel& repair) {
  repair.set_compare_offer(nullptr);
  repair.set_template_sheet(std::nullopt);
  repair.set_standards(std::nullopt);
}
}  // namespace veltrix::appmodel
]])
# A view picks another visit through the repair model, which alone writes the compare state.
appmodel_write_probe(view_compare_state
  "CompareState::set_chosen(&CompareState::set_unreadable(&CompareState::set_comparison(&is private within this context" [[
#include "veltrix/appmodel/states/compare_state.hpp"
namespace veltrix::appmodel {
void planted(CompareState& state) {
  state.set_chosen({});
  state.set_unreadable(0);
  state.set_comparison(std::nullopt);
}
}  // namespace veltrix::appmodel
]])
# The re-hold loop and a walk taking the output write the DMX hold's state.
appmodel_write_probe(output_dmx_hold
  "OutputModel::set_dmx_hold(&OutputModel::set_dmx_resting(&OutputModel::set_dmx_held_sheet(&OutputModel::set_dmx_rehold(&OutputModel::set_dmx_pending(&is private within this context" [[
#include "veltrix/appmodel/output/output_model.hpp"
namespace veltrix::appmodel {
void planted(OutputModel& output) {
  output.set_dmx_hold(std::nullopt);
  output.set_dmx_resting({});
  output.set_dmx_held_sheet(std::nullopt);
  output.set_dmx_rehold(std::nullopt);
  output.set_dmx_pending(false);
}
}  // namespace veltrix::appmodel
]])
# A view reads the monitors' and the identify walk's records, which their models alone write.
appmodel_write_probe(view_loop_records
  "MonitorState::set_interval(&MonitorState::set_load(&MonitorState::add_sample(&LineMonitorState::add_events(&LineMonitorState::set_ended(&LoopState::set_running(&IdentifyWalkState::set_hold(&IdentifyWalkState::set_current(&is private within this context" [[
#include "veltrix/appmodel/states/identify_walk_state.hpp"
#include "veltrix/appmodel/states/line_monitor_state.hpp"
#include "veltrix/appmodel/states/monitor_state.hpp"
namespace veltrix::appmodel {
void planted(MonitorState& unit, LineMonitorState& line, IdentifyWalkState& walk) {
  unit.set_interval(std::chrono::seconds(5));
  unit.set_load(std::nullopt);
  unit.add_sample({});
  line.add_events({});
  line.set_ended(true);
  walk.set_running(false);
  walk.set_hold(std::chrono::seconds(1));
  walk.set_current(std::nullopt);
}
}  // namespace veltrix::appmodel
]])
# The assistant server's start and scan poll write what the agent model shows.
appmodel_write_probe(agent_server
  "AgentModel::set_agent_server_url(&AgentModel::set_agent_server_password(&AgentModel::set_agent_server_remote(&AgentModel::set_agent_scan_task(&AgentModel::set_agent_monitor_uids(&AgentModel::set_agent_driving(&is private within this context" [[
#include "veltrix/appmodel/agent/agent_model.hpp"
namespace veltrix::appmodel {
void planted(AgentModel& agent) {
  agent.set_agent_server_url(std::nullopt);
  agent.set_agent_server_password(std::nullopt);
  agent.set_agent_server_remote(false);
  agent.set_agent_scan_task(std::nullopt);
  agent.set_agent_monitor_uids({});
  agent.set_agent_driving(false);
}
}  // namespace veltrix::appmodel
]])
# The agent model and the assistant views write the assistant sheets' state.
appmodel_write_probe(assistant_sheets
  "AssistantConnections::set_snippet(&AssistantConnections::set_manual_disconnect(&AssistantConnections::set_show_nudge(&AssistantConnections::set_statuses(&AssistantModel::set_server_error(&AssistantModel::set_error_message(&AssistantModel::set_core(&is private within this context" [[
#include "veltrix/appmodel/assistant/assistant_connections.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/core_facts.hpp"
namespace veltrix::appmodel {
void planted(AssistantConnections& connections, AssistantModel& assistants, const ModelServices& services,
             const CoreFacts& facts) {
  connections.set_snippet(std::nullopt);
  connections.set_manual_disconnect(std::nullopt);
  connections.set_show_nudge(false);
  connections.set_statuses({});
  assistants.set_server_error(std::nullopt);
  assistants.set_error_message(std::nullopt);
  assistants.set_core(services, facts);
}
}  // namespace veltrix::appmodel
]])
# The backup views close the sheet, tick its choices and restart the scheduler.
appmodel_write_probe(backup_sheet "BackupModel::set_backup(&BackupModel::set_backup_scheduler(&is private within this context" [[
#include "veltrix/appmodel/backup/backup_model.hpp"
namespace veltrix::appmodel {
void planted(BackupModel& backups) {
  backups.set_backup(std::nullopt);
  backups.set_backup_scheduler(std::nullopt);
}
}  // namespace veltrix::appmodel
]])
# Start-up writes the presence watch's interval.
appmodel_write_probe(startup_presence_every "WatchModel::set_presence_every(&is private within this context" [[
#include "veltrix/appmodel/watch/watch_model.hpp"
namespace veltrix::appmodel {
void planted(WatchModel& watch) { watch.set_presence_every(std::chrono::seconds(5)); }
}  // namespace veltrix::appmodel
]])
# The model's own code takes the tests' way in.
appmodel_write_probe(program_test_access "incomplete type&TestAccess" [[
#include "veltrix/appmodel/reading/readings.hpp"
namespace veltrix::appmodel {
struct TestAccess;
void planted(Readings& readings) { TestAccess::set_snapshots(readings, {}); }
}  // namespace veltrix::appmodel
]])
string(SUBSTRING "${write_probes}" 1 -1 write_probes)
string(SUBSTRING "${write_records}" 1 -1 write_records)
string(SUBSTRING "${write_refusals}" 1 -1 write_refusals)
add_test(NAME Layers.OnlyOwnersWrite
         COMMAND "${CMAKE_COMMAND}" "-DBUILD_DIR=${CMAKE_BINARY_DIR}"
                 -DCONTROL=veltrix_appmodel_write_control
                 "-DCONTROL_RECORD=$<TARGET_OBJECTS:veltrix_appmodel_write_control>"
                 "-DPROBES=${write_probes}" "-DRECORDS=${write_records}" "-DEXPECTED=${write_refusals}"
                 -P "${PROJECT_SOURCE_DIR}/cmake/refused_writes_probe.cmake")
# The probes' launcher leaves ccache out; should the test's build compile the
# precompiled header again, that goes past it too, as ccache would keep its
# cache in the test home. The tests that build run one at a time: never two
# builds at once in one build folder.
set_tests_properties(Layers.OnlyOwnersWrite PROPERTIES ENVIRONMENT CCACHE_DISABLE=1
                     RESOURCE_LOCK veltrix_build_folder)
