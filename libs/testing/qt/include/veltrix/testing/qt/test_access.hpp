#pragma once
// TestAccess: the tests' way to the writers a model's owner keeps to itself.
// The shared facts and the feature models keep their field writers private,
// with their owner and `TestAccess` as friends; the model's own code never
// names this (it is defined here only), so the compiler holds that a field
// is written by its owner alone, while a test still sets up the state it
// looks at directly:
//
//   TestAccess::set_snapshots(model.readings(), {{uid, snapshot}});
//   TestAccess::set_line_findings(model.watch_model(), {finding});
//
// Each writer is the owner's own, called unchanged: an equal write stays
// silent, any other says it changed.

#include "veltrix/appmodel/agent/agent_model.hpp"
#include "veltrix/appmodel/app_model.hpp"
#include "veltrix/appmodel/assistant/assistant_connections.hpp"
#include "veltrix/appmodel/backup/backup_model.hpp"
#include "veltrix/appmodel/change/change_model.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/knowledge/knowledge_model.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/appmodel/output/output_facts.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/plan/plan_model.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/recovery/recovery_model.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"
#include "veltrix/appmodel/rig/rig_model.hpp"
#include "veltrix/appmodel/states/identify_walk_state.hpp"
#include "veltrix/appmodel/states/line_monitor_state.hpp"
#include "veltrix/appmodel/states/loop_state.hpp"
#include "veltrix/appmodel/states/monitor_state.hpp"
#include "veltrix/appmodel/watch/watch_model.hpp"
#include "veltrix/appmodel/wirelog/wire_log_model.hpp"

namespace veltrix::appmodel {

struct TestAccess {
 private:
  // The value a one-argument writer takes, as it declares it.
  template <class Writer>
  struct Written;
  template <class Answer, class Owner, class Value>
  struct Written<Answer (Owner::*)(Value)> {
    using type = Value;
  };

 public:
// One writer of `Owner`, as `TestAccess::name(owner, value)`.
#define VELTRIX_TEST_WRITER(Owner, name)                                               \
  static auto name(Owner& owner, Written<decltype(&Owner::name)>::type value) {        \
    return owner.name(value);                                                          \
  }

  // what the reading model writes of each unit's reading
  VELTRIX_TEST_WRITER(Readings, set_snapshots)
  VELTRIX_TEST_WRITER(Readings, set_left_alone)
  VELTRIX_TEST_WRITER(Readings, set_reading)
  VELTRIX_TEST_WRITER(Readings, set_settling)
  VELTRIX_TEST_WRITER(Readings, set_read_stopped)
  VELTRIX_TEST_WRITER(Readings, set_not_read)
  VELTRIX_TEST_WRITER(Readings, set_not_filed)
  VELTRIX_TEST_WRITER(Readings, set_scanning)
  VELTRIX_TEST_WRITER(Readings, set_scan_stopped)
  // one unit's reading, as a read takes it in
  static void set_snapshot(Readings& owner, const std::string& uid, const Snapshot& value) {
    owner.set_snapshot(uid, value);
  }

  // what the output model writes of output for the others
  VELTRIX_TEST_WRITER(OutputFacts, set_identifying)
  VELTRIX_TEST_WRITER(OutputFacts, set_unlabelled_lit)
  VELTRIX_TEST_WRITER(OutputFacts, set_can_send_dmx)
  VELTRIX_TEST_WRITER(OutputFacts, set_dmx_held)
  VELTRIX_TEST_WRITER(OutputFacts, set_walk_running)
  VELTRIX_TEST_WRITER(OutputFacts, set_channel_walk_open)
  VELTRIX_TEST_WRITER(OutputFacts, set_sweep_open)
  VELTRIX_TEST_WRITER(OutputFacts, set_dmx_sheet_open)

  // ... and what the output model keeps there of its own
  VELTRIX_TEST_WRITER(OutputModel, set_identifying)
  VELTRIX_TEST_WRITER(OutputModel, set_unlabelled_lit)
  VELTRIX_TEST_WRITER(OutputModel, set_can_send_dmx)

  // the reading model's own fields
  VELTRIX_TEST_WRITER(ReadingModel, set_unresolved)
  VELTRIX_TEST_WRITER(ReadingModel, set_roster)
  VELTRIX_TEST_WRITER(ReadingModel, set_discovering)
  VELTRIX_TEST_WRITER(ReadingModel, set_searched_at)
  VELTRIX_TEST_WRITER(ReadingModel, set_reads_ahead)
  VELTRIX_TEST_WRITER(WatchModel, set_line_asks_shared)

  // the watch's own fields
  VELTRIX_TEST_WRITER(WatchModel, set_silent_since)
  VELTRIX_TEST_WRITER(WatchModel, set_presence_watch)
  VELTRIX_TEST_WRITER(WatchModel, set_line_findings)
  VELTRIX_TEST_WRITER(WatchModel, edit_line_findings)
  // ... and the interval a run chooses through a named operation
  VELTRIX_TEST_WRITER(WatchModel, set_presence_every)

  // the wire log kept from the last connection
  VELTRIX_TEST_WRITER(WireLogModel, set_ended_wire_log)


  // AgentModel's fields, which the assistant server's start and scan poll write
  VELTRIX_TEST_WRITER(AgentModel, set_agent_server_url)
  VELTRIX_TEST_WRITER(AgentModel, set_agent_server_password)
  VELTRIX_TEST_WRITER(AgentModel, set_agent_server_remote)
  VELTRIX_TEST_WRITER(AgentModel, set_agent_scan_task)
  VELTRIX_TEST_WRITER(AgentModel, set_agent_monitor_uids)
  VELTRIX_TEST_WRITER(AgentModel, set_agent_driving)

  // AssistantConnections' members, which its own work writes
  VELTRIX_TEST_WRITER(AssistantConnections, set_statuses)
  VELTRIX_TEST_WRITER(AssistantConnections, set_busy)
  VELTRIX_TEST_WRITER(AssistantConnections, set_snippet)
  VELTRIX_TEST_WRITER(AssistantConnections, set_manual_disconnect)
  VELTRIX_TEST_WRITER(AssistantConnections, set_just_connected)
  VELTRIX_TEST_WRITER(AssistantConnections, set_status_error)
  VELTRIX_TEST_WRITER(AssistantConnections, set_show_nudge)
  // ... and the AssistantModel's, told through named operations
  VELTRIX_TEST_WRITER(AssistantModel, set_server_error)
  VELTRIX_TEST_WRITER(AssistantModel, set_error_message)

  // BackupModel's fields only its own work changes
  VELTRIX_TEST_WRITER(BackupModel, set_backup_last_success)
  VELTRIX_TEST_WRITER(BackupModel, set_backup_last_result)
  VELTRIX_TEST_WRITER(BackupModel, set_scheduled_backup_running)
  VELTRIX_TEST_WRITER(BackupModel, set_next_backup_check)
  VELTRIX_TEST_WRITER(BackupModel, set_backup_from_menu)
  VELTRIX_TEST_WRITER(BackupModel, set_backup_from_menu_clear)
  // ... and the sheet and scheduler, which the views change through named operations
  VELTRIX_TEST_WRITER(BackupModel, set_backup)
  VELTRIX_TEST_WRITER(BackupModel, set_backup_scheduler)

  // ConnectModel's fields only its own work changes
  VELTRIX_TEST_WRITER(ConnectModel, set_widget_watch)
  VELTRIX_TEST_WRITER(ConnectModel, set_widget_port)
  VELTRIX_TEST_WRITER(ConnectModel, set_replug_watch)
  VELTRIX_TEST_WRITER(ConnectModel, set_reconnected_at)
  VELTRIX_TEST_WRITER(ConnectModel, set_reopened_ports)
  VELTRIX_TEST_WRITER(ConnectModel, set_opening_port)
  // ... and the connect dialog the views open, close and dismiss through named operations
  VELTRIX_TEST_WRITER(ConnectModel, set_show_connect)
  VELTRIX_TEST_WRITER(ConnectModel, set_connect_error)

  // KnowledgeModel's fields only its own work changes
  VELTRIX_TEST_WRITER(KnowledgeModel, set_gdtf_matches)
  VELTRIX_TEST_WRITER(KnowledgeModel, set_quirks)
  VELTRIX_TEST_WRITER(KnowledgeModel, set_profile_slots)
  VELTRIX_TEST_WRITER(KnowledgeModel, set_complaint_readings)
  VELTRIX_TEST_WRITER(KnowledgeModel, set_symptom_options)
  VELTRIX_TEST_WRITER(KnowledgeModel, set_complaints)
  // one unit's quirk report, as its refresh takes it in (none: gone)
  static void set_quirk_report(KnowledgeModel& owner, const std::string& uid,
                               std::optional<knowledge::quirks::QuirkReport> value) {
    owner.set_quirk_report(uid, std::move(value));
  }

  // LibraryModel's fields only its own work changes
  VELTRIX_TEST_WRITER(LibraryModel, set_pid_exports)
  VELTRIX_TEST_WRITER(LibraryModel, set_pid_library_check)
  VELTRIX_TEST_WRITER(LibraryModel, set_gdtf_library)
  VELTRIX_TEST_WRITER(LibraryModel, set_pid_library_stale)
  // ... and its sheets, offers and notices, which the technician edits and
  // closes through named operations
  VELTRIX_TEST_WRITER(LibraryModel, set_pid_library_offer)
  VELTRIX_TEST_WRITER(LibraryModel, set_pid_library_stale_hidden)
  VELTRIX_TEST_WRITER(LibraryModel, set_profile_offer)
  VELTRIX_TEST_WRITER(LibraryModel, set_pid_library_sheet)
  VELTRIX_TEST_WRITER(LibraryModel, set_behaviour)
  VELTRIX_TEST_WRITER(LibraryModel, set_gdtf)
  VELTRIX_TEST_WRITER(LibraryModel, set_share)

  // ChangeModel's sheets, which the technician edits through named operations
  VELTRIX_TEST_WRITER(ChangeModel, set_label_edit)
  VELTRIX_TEST_WRITER(ChangeModel, set_config_edit)

  // MonitorModel's fields only its own work changes
  VELTRIX_TEST_WRITER(MonitorModel, set_monitor)
  VELTRIX_TEST_WRITER(MonitorModel, set_show_load_test)
  VELTRIX_TEST_WRITER(MonitorModel, set_line_monitor)
  VELTRIX_TEST_WRITER(MonitorModel, set_monitor_stopping)
  VELTRIX_TEST_WRITER(MonitorModel, set_monitor_client)
  // ... and the last run's result the banner dismisses through a named operation
  VELTRIX_TEST_WRITER(MonitorModel, set_load_result)
  // ... and the monitor records its polls, load runs and stop write
  VELTRIX_TEST_WRITER(MonitorState, set_interval)
  VELTRIX_TEST_WRITER(MonitorState, set_latest)
  VELTRIX_TEST_WRITER(MonitorState, set_history)
  VELTRIX_TEST_WRITER(MonitorState, add_sample)
  VELTRIX_TEST_WRITER(MonitorState, set_events)
  VELTRIX_TEST_WRITER(MonitorState, add_events)
  VELTRIX_TEST_WRITER(MonitorState, set_polls)
  VELTRIX_TEST_WRITER(MonitorState, set_ended)
  VELTRIX_TEST_WRITER(MonitorState, set_summary)
  VELTRIX_TEST_WRITER(MonitorState, set_load)
  VELTRIX_TEST_WRITER(MonitorState, set_loads)
  VELTRIX_TEST_WRITER(LineMonitorState, set_interval)
  VELTRIX_TEST_WRITER(LineMonitorState, set_latest)
  VELTRIX_TEST_WRITER(LineMonitorState, set_history)
  VELTRIX_TEST_WRITER(LineMonitorState, add_samples)
  VELTRIX_TEST_WRITER(LineMonitorState, set_events)
  VELTRIX_TEST_WRITER(LineMonitorState, add_events)
  VELTRIX_TEST_WRITER(LineMonitorState, set_polls)
  VELTRIX_TEST_WRITER(LineMonitorState, set_ended)
  VELTRIX_TEST_WRITER(LineMonitorState, set_summary)
  // ... and whether a monitor's or a walk's loop runs, which its model writes
  VELTRIX_TEST_WRITER(LoopState, set_running)

  // OutputModel's fields only its own work changes
  VELTRIX_TEST_WRITER(OutputModel, set_walk)
  VELTRIX_TEST_WRITER(OutputModel, set_walk_client)
  VELTRIX_TEST_WRITER(OutputModel, set_dmx_client)
  VELTRIX_TEST_WRITER(OutputModel, set_channel_walk_client)
  VELTRIX_TEST_WRITER(OutputModel, set_dmx_watch)
  // ... and the sheets the technician edits through named operations
  VELTRIX_TEST_WRITER(OutputModel, set_sweep)
  VELTRIX_TEST_WRITER(OutputModel, set_dmx)
  VELTRIX_TEST_WRITER(OutputModel, set_channel_walk)
  // ... and the DMX hold's state, which the hold and its re-hold write
  VELTRIX_TEST_WRITER(OutputModel, set_dmx_hold)
  VELTRIX_TEST_WRITER(OutputModel, set_dmx_resting)
  VELTRIX_TEST_WRITER(OutputModel, set_dmx_held_sheet)
  VELTRIX_TEST_WRITER(OutputModel, set_dmx_rehold)
  VELTRIX_TEST_WRITER(OutputModel, set_dmx_pending)
  // ... and the identify walk its start, steps and stop write
  VELTRIX_TEST_WRITER(IdentifyWalkState, set_hold)
  VELTRIX_TEST_WRITER(IdentifyWalkState, set_current)
  VELTRIX_TEST_WRITER(IdentifyWalkState, set_position)
  VELTRIX_TEST_WRITER(IdentifyWalkState, set_count)
  VELTRIX_TEST_WRITER(IdentifyWalkState, set_failed)

  // PlanModel's fields only its own work changes
  VELTRIX_TEST_WRITER(PlanModel, set_line_plan_window_request)
  VELTRIX_TEST_WRITER(PlanModel, set_line_put_back)
  // ... and the open plan the window edits through named operations
  VELTRIX_TEST_WRITER(PlanModel, set_line_plan)

  // RecoveryModel's fields only its own work changes
  VELTRIX_TEST_WRITER(RecoveryModel, set_connect_after_recovery)
  // ... and the sheet the menu opens and the views act on through named operations
  VELTRIX_TEST_WRITER(RecoveryModel, set_recovery)
  VELTRIX_TEST_WRITER(RecoveryModel, set_show_recovery)

  // RepairModel's fields only its own work changes
  VELTRIX_TEST_WRITER(RepairModel, set_compare_window_request)
  VELTRIX_TEST_WRITER(RepairModel, set_template_client)
  VELTRIX_TEST_WRITER(RepairModel, set_finish)
  VELTRIX_TEST_WRITER(RepairModel, set_repair_sheet)
  // ... and the compare window, the match-other-units and the standards
  // sheets, which the technician edits and closes through named operations
  VELTRIX_TEST_WRITER(RepairModel, set_compare_offer)
  VELTRIX_TEST_WRITER(RepairModel, set_template_sheet)
  VELTRIX_TEST_WRITER(RepairModel, set_standards)
  // ... and the compare window's state, which only it writes
  VELTRIX_TEST_WRITER(CompareState, set_chosen)
  VELTRIX_TEST_WRITER(CompareState, set_unreadable)
  VELTRIX_TEST_WRITER(CompareState, set_comparison)

  // RigModel's fields only its own work changes
  VELTRIX_TEST_WRITER(RigModel, set_rig_window_request)
  VELTRIX_TEST_WRITER(RigModel, set_sheet_read)
  // ... and the sheet the window closes through a named operation
  VELTRIX_TEST_WRITER(RigModel, set_rig)

  // WireLogModel's fields only its own work changes
  VELTRIX_TEST_WRITER(WireLogModel, set_wire_log_window_request)
  // ... and the window and the report's alert the views change through named operations
  VELTRIX_TEST_WRITER(WireLogModel, set_wire_log)
  VELTRIX_TEST_WRITER(WireLogModel, set_problem_report)

  // AppModel's fields, which the core and the features' CoreActions write
  VELTRIX_TEST_WRITER(AppModel, set_rig_client)
  VELTRIX_TEST_WRITER(AppModel, set_connection)
  VELTRIX_TEST_WRITER(AppModel, set_fixtures)
  // one unit's identity, as its first read gives it
  static void set_fixture_identity(AppModel& owner, const std::string& uid, rdm::DeviceIdentity identity) {
    owner.set_fixture_identity(uid, std::move(identity));
  }
  VELTRIX_TEST_WRITER(AppModel, set_universes)
  VELTRIX_TEST_WRITER(AppModel, set_across)
  VELTRIX_TEST_WRITER(AppModel, set_rig_notices)
  VELTRIX_TEST_WRITER(AppModel, set_selected_universe)
  VELTRIX_TEST_WRITER(AppModel, set_shows_line)
  VELTRIX_TEST_WRITER(AppModel, set_expanded_universes)
  VELTRIX_TEST_WRITER(AppModel, set_selected_uid)
  VELTRIX_TEST_WRITER(AppModel, set_mode)
  VELTRIX_TEST_WRITER(AppModel, set_busy)
  VELTRIX_TEST_WRITER(AppModel, set_error_message)
  VELTRIX_TEST_WRITER(AppModel, set_last_shown_error)
  VELTRIX_TEST_WRITER(AppModel, set_internal_error)
  VELTRIX_TEST_WRITER(AppModel, set_error_is_widget)
  VELTRIX_TEST_WRITER(AppModel, set_settings_tab)
  VELTRIX_TEST_WRITER(AppModel, set_client)
  VELTRIX_TEST_WRITER(AppModel, set_rig_connection)
  VELTRIX_TEST_WRITER(AppModel, set_rig_lines)
  VELTRIX_TEST_WRITER(AppModel, set_is_simulated)
  static void set_line_findings_of(AppModel& owner, std::uint16_t universe,
                                   const std::vector<findings::line::LineFinding>& value) {
    owner.set_line_findings_of(universe, value);
  }

#undef VELTRIX_TEST_WRITER
};

}  // namespace veltrix::appmodel
