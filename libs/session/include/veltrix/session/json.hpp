#pragma once
// session::json: the session interface as the application's binding sees
// it: each entry point by its name and argument order, JSON text in and out
// where the entry point's name ends in "_json", compact JSON written from the
// records' own declarations. Every call is guarded: a session::Error passes
// unchanged, any other exception becomes an InternalFailure ("unexpected
// internal failure: ...") and, once the application log runs, its failure
// record.
//
//   auto page = session::json::wire_log_json(*line, {.offset = std::nullopt, .limit = 100});
//   auto hits = session::json::help_search_json("dmx", "en", false, "");

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "veltrix/session/error.hpp"
#include "veltrix/tasks/load/load_request.hpp"
#include "veltrix/session/rig.hpp"
#include "veltrix/session/session.hpp"
#include "veltrix/session/wire_log.hpp"

namespace veltrix::session::json {

// --- session core
std::string controller_uid(Session& session);
std::optional<std::uint16_t> universe(const Session& session);
void set_locale(Session& session, std::string_view tag);
// {"user": name or null, "store": Sentence, "persists": bool}.
std::string share_account_json(Session& session);

// --- discovery, presence and chosen units (UID texts parsed before anything is sent)
std::vector<std::string> discover(Session& session);
std::vector<std::string> rediscover(Session& session);
void stop_discovery(Session& session);
// {"branches":..,"elapsed_s":..,"found":[..]}, none when no discovery runs.
std::optional<std::string> discovery_progress_json(const Session& session);
// "null" before a finished discovery compared with a recorded one.
std::string discovery_roster_json(const Session& session);
std::string discovery_unresolved_json(Session& session);
std::string presence_json(Session& session, const std::vector<std::string>& uids,
                          const std::vector<std::string>& silent);
std::string identity_json(Session& session, std::string_view uid);
bool identify_lit(Session& session, std::string_view uid);
void set_chosen(Session& session, const std::vector<std::string>& uids, bool chosen);
bool is_chosen(Session& session, std::string_view uid);
// The chosen ones, each text exactly as given.
std::vector<std::string> chosen_of(Session& session, const std::vector<std::string>& uids);
bool starts_chosen(Session& session);

// --- identify walks and identify (UID texts read before anything is sent)
void identify_walk_start(Session& session, const std::vector<std::string>& uids);
// {"lit","position","count","failed"}.
std::string identify_walk_step(Session& session);
// The failures of putting the lit unit out: "[]" when none.
std::string identify_walk_stop(Session& session);
std::optional<std::string> identify_walk_current(Session& session);
std::string identify_unlabelled_json(Session& session, const std::vector<std::string>& uids);
void set_identify_lit(Session& session, std::string_view uid, bool lit);

// --- snapshots (snapshot texts as the application keeps them)
std::string snapshot_json(Session& session, std::string_view uid);
// The four cancels only set their flag: they never wait and never fail.
void cancel_snapshot(Session& session) noexcept;
void cancel_poll(Session& session) noexcept;
void cancel_plan(Session& session) noexcept;
void cancel_sweep(Session& session) noexcept;
std::string saved_snapshots_json(const Session& session, std::string_view uid);
std::string read_saved_snapshot_json(const Session& session, const std::string& path);
std::string compare_json(const Session& session, std::string_view a_json, std::string_view b_json);
std::string quirks_json(const Session& session, std::string_view snapshot_json);
std::string profile_slots_json(const Session& session, std::string_view snapshot_json);

// --- model files
std::optional<std::string> profiles_dir(const Session& session);
void set_profiles_dir(Session& session, const std::optional<std::string>& dir);
std::string profile_file(std::string_view export_json);
// The unit's UID is read before anything is sent.
std::string capture_profile_json(Session& session, std::string_view uid, bool share);

// --- presets and closing a repair
void capture_preset(Session& session, std::string_view uid, std::uint16_t scene,
                    const std::optional<rdm::pid::config::PresetTiming>& timing);
void clear_preset(Session& session, std::string_view uid, std::uint16_t scene);
std::string finish_repair_json(Session& session, std::string_view uid, bool new_lamp, bool record_sensors,
                               const std::optional<std::string>& note);
std::string repair_sheet_json(const Session& session, std::string_view uid, const std::optional<std::string>& shop);

// --- the parameter library (free functions; the built-in keys and the
// system's roots trusted): "null" when there is no update
std::optional<std::string> manufacturer_name(std::string_view uid);
std::optional<std::string> pid_library_user_dir();
std::vector<std::string> pid_library_files(std::string_view bundled, std::string_view user);
std::optional<std::string> pid_library_file_for(std::string_view bundled, std::string_view user,
                                                std::uint16_t manufacturer_id);
std::optional<std::string> pid_library_installed(std::string_view bundled, std::string_view user);
std::string pid_library_inventory(std::string_view bundled, std::string_view user, std::string_view locale,
                                  bool simulated);
std::string pid_library_check(std::string_view bundled, std::string_view user, std::string_view url,
                              double timeout_s);
// The offer is read whole before anything else.
std::string pid_library_update(std::string_view bundled, std::string_view user, std::string_view url,
                               double timeout_s, std::string_view update_json);

// --- manufacturer parameter tables
std::uint32_t load_pid_library(Session& session, std::string_view bundled, std::string_view user);
std::uint32_t load_manufacturer_pids(Session& session, const std::string& dir);
std::string manufacturer_pids_summary(const Session& session);
std::string export_pids_file(const Session& session, std::string_view snapshot_json, bool share);
std::string export_pids_json(const Session& session, std::string_view snapshot_json, bool share);

// --- GDTF and the GDTF Share
std::optional<std::string> gdtf_dir(const Session& session);
void set_gdtf_dir(Session& session, const std::optional<std::string>& dir);
std::string gdtf_library_json(const Session& session);
std::string gdtf_match_json(const Session& session, std::string_view snapshot_json);
std::uint32_t gdtf_write_samples(Session& session);
std::string share_sign_in_json(Session& session, std::string_view user, std::string_view password);
void share_sign_out(Session& session);
std::string share_catalogue_json(Session& session, bool refresh);
std::optional<std::string> share_cached_catalogue_json(Session& session);
std::string share_search_json(Session& session, std::string_view query, std::uint32_t limit);
std::string share_shortlist_json(Session& session, std::string_view snapshot_json);
std::string share_fetch_json(Session& session, std::uint64_t rid, const std::optional<std::string>& snapshot_json,
                             bool keep_unconfirmed);

// --- DMX output
std::string hold_dmx_json(Session& session, std::string_view plan_json);
std::optional<std::string> held_dmx_json(Session& session);
// The stop's sentence, rendered; the "dmx-taken" sentence or none.
std::string stop_dmx(Session& session);
std::optional<std::string> dmx_ended(Session& session);

// --- complaints and notes
std::string symptoms_json(const Session& session);
std::string complaint_json(const Session& session, std::string_view uid);
std::string set_complaint(Session& session, std::string_view uid, std::optional<std::uint64_t> about_unix_ms,
                          std::string_view symptoms_json);
std::string read_complaint_json(const Session& session, std::string_view snapshot_json,
                                std::string_view line_findings_json, std::string_view symptoms_json);
std::string add_note(Session& session, std::string_view uid, std::optional<std::uint64_t> about_unix_ms,
                     std::string_view text);
void delete_note(Session& session, const std::string& path);
std::string notes_json(const Session& session, std::string_view uid);

// Settings templates: the template read from a unit, the stored file's path
// (plain text), the stored list, a stored file, and the report of an apply.
std::string read_template_json(Session& session, std::string_view uid);
std::string save_template_json(Session& session, std::string_view template_json);
std::string saved_templates_json(const Session& session);
std::string read_saved_template_json(const Session& session, const std::string& path);
void delete_saved_template(Session& session, const std::string& path);
std::string apply_template_json(Session& session, std::string_view template_json, const std::vector<std::string>& uids,
                                bool dry_run);
std::optional<std::string> label_note(const Session& session, std::uint16_t manufacturer_id, std::uint16_t model_id);

// --- channel walks (json_walks.cpp). The snapshot text is read before any
// lock; the resumed walk's keys are sorted at every depth.
std::string channel_walk_start(Session& session, std::string_view snapshot_json, bool full_frame);
// {"plan": WalkPlan, "record": WalkRecord}.
std::string channel_walk_resume(Session& session, const std::string& running_path, std::uint64_t task_id);
std::optional<std::string> channel_walk_finish(Session& session);
std::optional<std::string> channel_walk_uid(Session& session);
std::string channel_walk_show(Session& session, std::uint16_t channel, std::uint32_t step);
// `verdict` "pass", "fail" or "skip", read before the walk is looked at.
void channel_walk_mark(Session& session, std::uint16_t channel, std::string_view verdict,
                       const std::optional<std::string>& note);
// The unit's filed walk records as a JSON array; "[]" without a store.
std::string walks_json(const Session& session, std::string_view uid);

// --- recovery of interrupted runs (json_recovery.cpp): the marker path and
// the task's id as interrupted_json gives them
// The array of interrupted runs; "[]" without a running folder.
std::string interrupted_json();
void recover_dismiss(const std::string& running_path, std::uint64_t task_id);
void recover_discard(const std::string& running_path, std::uint64_t task_id);
std::string recover_file_walk(const std::string& running_path, std::uint64_t task_id);
// The journal's SessionSummary.
std::string recover_close_session_json(const std::string& running_path, std::uint64_t task_id);
std::string recover_end_node_output(const std::string& running_path, std::uint64_t task_id);

// --- settings writes
void set_device_label(Session& session, std::string_view uid, std::string_view label);
void set_dmx_start_address(Session& session, std::string_view uid, std::uint16_t address);
void set_dmx_block_address(Session& session, std::string_view uid, std::uint16_t base);
void set_dmx_personality(Session& session, std::string_view uid, std::uint8_t number);
std::string set_address_json(Session& session, std::string_view uid, std::uint16_t address);
std::string set_personality_json(Session& session, std::string_view uid, std::uint8_t number);
std::string personalities_json(Session& session, std::string_view uid);
void set_lamp_state(Session& session, std::string_view uid, std::uint8_t code);
void set_lamp_on_mode(Session& session, std::string_view uid, std::uint8_t code);
bool reset_device(Session& session, std::string_view uid, bool cold);
void perform_self_test(Session& session, std::string_view uid, std::uint8_t test);
void clear_status_id(Session& session, std::string_view uid);
void clear_comms_status(Session& session, std::string_view uid);
void set_counter(Session& session, std::string_view uid, std::string_view counter, std::uint32_t value);
void record_sensors(Session& session, std::string_view uid, std::uint16_t sub_device, std::uint8_t sensor);

// --- the RDM behaviour check: the BehaviourRun; the UID read before anything is sent
std::string behaviour_check_json(Session& session, std::string_view uid);

// --- monitoring
// The unit's baseline snapshot.
std::string monitor_start(Session& session, std::string_view uid);
// {"baseline": the watched units' baselines, "fail": the
// "watch-baseline-failed" sentences of the units left out}, keys sorted at
// every depth; every UID text is read before anything is sent.
std::string monitor_start_line_json(Session& session, const std::vector<std::string>& uids, bool sensors);
// The one watched unit's SessionSummary; the line's LineSummary.
std::string monitor_summary_json(Session& session);
std::string monitor_line_summary_json(Session& session);
// The poll document, keys sorted at every depth.
std::string monitor_poll_json(Session& session);
std::optional<std::string> monitor_uid(Session& session);
std::vector<std::string> monitor_uids(Session& session);
// The load request document: every key may be left out, or the six values
// in order as an array with trailing ones left out; a key given twice is
// "duplicate field `{key}`".
tasks::load::LoadRequest load_request(std::string_view text);
// The load test of the one monitored unit, its request read as load_request
// reads it before anything else: the plan, the started hold, the running
// hold (none without one) and the report a stop hands over (none when there
// is no report it has not handed over before).
std::string monitor_load_plan_json(Session& session, std::string_view request_json);
std::string monitor_load_start_json(Session& session, std::string_view request_json);
std::optional<std::string> monitor_load_json(Session& session);
std::optional<std::string> monitor_load_stop_json(Session& session);

// --- readdressing a line by plan (UID texts parsed, documents read whole, before anything is sent)
// The line document: one LineUnit per chosen unit that answered.
std::string plan_line_json(Session& session, const std::vector<std::string>& uids);
// The CheckedPlan; sends nothing.
std::string plan_check_json(const Session& session, std::string_view line_json, std::string_view plan_json);
// The plan with `uid` in `personality` and the units above it moved; sends nothing.
std::string plan_reflow_json(const Session& session, std::string_view line_json, std::string_view plan_json,
                             std::string_view uid, std::uint8_t personality);
// The AppliedPlan.
std::string plan_apply_json(Session& session, std::string_view line_json, std::string_view plan_json);
// {"of","sending","rows"} while a plan is applied, else none; never fails.
std::optional<std::string> plan_progress_json(const Session& session);
// The Plan putting the line back, else none; never fails.
std::optional<std::string> plan_put_back_json(const Session& session);

// --- the assistant server over a line or a rig
std::string mcp_start(Session& session, const std::optional<std::string>& addr);
void mcp_stop(Session& session);
std::optional<std::string> mcp_url(Session& session);
std::optional<std::string> mcp_password(Session& session);
std::string mcp_remote_password(Session& session);
std::string mcp_new_remote_password(Session& session);
std::string mcp_start(Rig& rig, const std::optional<std::string>& addr);
void mcp_stop(Rig& rig);
std::optional<std::string> mcp_url(Rig& rig);
std::optional<std::string> mcp_password(Rig& rig);
std::string mcp_new_remote_password(Rig& rig);

// --- rigs of Art-Net (or simulated) universes and their sheets
std::shared_ptr<Rig> rig_artnet(const std::optional<std::string>& address, const std::vector<std::uint16_t>& universes);
std::shared_ptr<Rig> rig_simulated(const std::vector<std::uint16_t>& universes);
std::vector<std::shared_ptr<Session>> lines(const Rig& rig);
std::vector<std::string> release_line(Rig& rig);
// The notices as Sentence records in the rig's locale.
std::string notices_json(const Rig& rig);
// {"across":[LineFinding],"universes":[UniverseDiscovery]}.
std::string discover_json(Rig& rig, bool fresh);
// One row per answering port, in poll order.
std::string artnet_universes_json(const std::optional<std::string>& address, bool simulated);
std::string rig_rows_json(const Session& session, const std::vector<std::string>& snapshots_json);
std::string rig_csv(const Session& session, const std::vector<std::string>& snapshots_json);
std::string rig_sensors_csv(const std::vector<std::string>& snapshots_json);

// --- mode sweeps (json_sweeps.cpp); the request is read before anything is
// locked or sent: every key but "uid" may be left out, or the values given in
// order as an array.
// The sweep record of a whole sweep run in one call.
std::string sweep_json(Session& session, std::string_view request_json);
// {"personality", "index", "of"[, "elapsed_s", "total_s"]}; none when no sweep runs.
std::optional<std::string> sweep_progress_json(Session& session);
// {"original": {"address", "personality"}, "pending": [numbers]}, keys sorted.
std::string mode_sweep_start_json(Session& session, std::string_view request_json);
// {"column", "plan"}, keys sorted at every depth ("plan" null without a
// walk); none once no mode is left.
std::optional<std::string> mode_sweep_enter_json(Session& session);
// The sweep record; none without a sweep.
std::optional<std::string> mode_sweep_finish_json(Session& session);
bool mode_sweep_active(Session& session);
// The edit reports that put the unit back: personality, then address.
std::string recover_sweep_json(Session& session, const std::string& running_path, std::uint64_t task_id);

// --- assistant applications (the bench's standalone server registered with them)
// The five applications' states, in their fixed order. Failed "no home
// directory" without one.
std::string assistants_json(const std::string& server, const std::optional<std::string>& bundle);
// The step left to the application, {"kind": ...}. Failed "no home
// directory", "unknown assistant \"{id}\"" (ids are exact), or the
// registration's own error.
std::string assistant_connect(std::string_view id, const std::string& server, const std::optional<std::string>& bundle);
std::string assistant_disconnect(std::string_view id);

// --- wire logs
std::string wire_log_json(const Session& session, const WirePage& page);
void export_wire_log(const Session& session, const std::string& path);
std::shared_ptr<WireLog> open_wire_log(const std::string& path);
std::string view_json(const WireLog& log, const WirePage& page);
void export_log(const WireLog& log, const std::string& path);

// --- help and text
std::optional<std::string> help_page(std::string_view id, std::string_view locale, bool show_all,
                                     std::string_view features_json);
std::string help_search_json(std::string_view query, std::string_view locale, bool show_all,
                             std::string_view features_json);
std::string help_topics_json(std::string_view locale, bool show_all, std::string_view features_json);
void help_write_pages(const std::string& dir, std::string_view locale);
std::string render(std::string_view id, std::string_view args_json, std::string_view locale);

// --- application log and problem report
// The previous run's failure record as compact JSON.
std::optional<std::string> start_app_log(std::string_view os);
std::optional<std::string> start_app_log_in(const std::string& dir, std::string_view os);
// `level` 1 (info), 2 (warn) or 3 (error); another value is Failed
// "Invalid LogLevel enum value: {value}".
void log_line(std::uint32_t level, std::string_view message);
void dismiss_internal_error();
std::string write_problem_report(const std::string& dest_dir, std::string_view os,
                                 const std::optional<std::string>& last_error, const WireLog* wire);

// --- backups
std::string backup_write_json(const std::string& folder, const std::optional<std::string>& settings_json);
std::string backup_inspect_json(const std::string& archive);
std::string backup_restore_json(const std::string& archive, bool include_unsigned);
std::string backup_scheduled_json(std::string_view schedule_json, std::optional<std::uint64_t> last_success_unix_ms,
                                  const std::optional<std::string>& settings_json, std::string_view zone_json);
std::optional<std::uint64_t> backup_due_at(std::string_view schedule_json,
                                           std::optional<std::uint64_t> last_success_unix_ms,
                                           std::string_view zone_json);

// Runs `call`, letting a session::Error through and turning any other
// exception into an InternalFailure (kept as the log's failure record).
template <class F>
auto guarded(F&& call) -> decltype(call());
[[noreturn]] void internal_failure(const char* what);

template <class F>
auto guarded(F&& call) -> decltype(call()) {
  try {
    return call();
  } catch (const Error&) {
    throw;
  } catch (const InternalFailure&) {
    throw;
  } catch (const std::exception& e) {
    internal_failure(e.what());
  } catch (...) {
    internal_failure("an exception of unknown type");
  }
}

}  // namespace veltrix::session::json
