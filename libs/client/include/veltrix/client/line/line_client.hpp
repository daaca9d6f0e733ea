#pragma once
// LineClient: the application's client of one line (a USB DMX widget, the
// simulated line, replayed wire logs, or one universe of a rig). The model
// calls nothing else to reach a line. Implemented on a session::Session
// (SessionLineClient) and by the tests' fake.
//
// Two kinds of members:
// - queued: they return a QFuture and run one at a time on the line's own
//   serial executor, off the GUI thread; a long one (a discovery, a
//   snapshot, a sweep) holds the line until it ends, and every later one
//   waits. Failures arrive as ClientError.
// - at once: the stop, cancel and progress calls, the chosen set, the
//   widget check, the line's fixed properties, the label note and the plan
//   check and reflow run on the caller's thread, from any thread, and never wait for
//   the executor, so the GUI can watch and stop the very call that holds the
//   line. The engine keeps what they touch behind its own locks.
//
// Arguments name units by their UID text; results are the engine's own
// records. Integer arguments are the model's 64-bit integers, narrowed to
// the engine's widths: one that does not fit is a ClientError naming it.
//
// Snapshot cache (Snapshot = the engine's snapshot, shared):
// - written by snapshot, monitor_start and finish_repair (the closing
//   snapshot every finished repair carries) under the UID argument, and by monitor_start_line and
//   take_agent_scans under each snapshot's own UID; only after the engine call succeeded.
// - read by every operation that hands a unit's snapshot to the engine
//   (compare, channel_walk_start, profile_slots, quirks, gdtf_match,
//   share_shortlist, share_fetch with a UID, export_pids, export_pids_file,
//   read_complaint): no snapshot is "no snapshot taken for {uid}" before any
//   engine call.
// - whole-line reads (line_findings, rig_rows, rig_csv, rig_sensors_csv, the
//   line of read_complaint) take the cached snapshots of the UIDs given, in
//   their order, and skip the uncached: line findings of fewer than two are
//   empty, the rig sheet of none is empty, with no engine call.
// Template cache: read_template and load_template keep the engine's template
// under the UID or path; save_template and apply_template hand that very
// record back, or fail "no template read from {key}" with no engine call.
//
// What never fails, and what it gives instead:
//   stop_discovery, cancel_*        nothing (they only set a flag)
//   release_line                    the texts of what did not end cleanly
//   discovery_progress,
//   sweep_progress, plan_progress,
//   plan_put_back                   none when nothing runs
//   discovery_roster                none when there was no earlier visit
//   is_chosen                       true on any engine error
//   label_note                      none
//   take_agent_scans                the scans that read; the others dropped
//   agent_drive_active, universe,
//   node, controller_uid            plain reads
//   keep_wire_log                   the line's log
//   locale, starts_chosen, can_send_dmx, the monitor reads, dmx_ended,
//   the folder reads and sets, mcp_stop, mcp_url, mcp_password: plain reads
//   and sets of the session that cannot fail.
// Everything else fails with ClientError.

#include <QtCore/QFuture>
#include <QtCore/QPromise>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/client/line/snapshot_cache.hpp"
#include "veltrix/client/line/task_requests.hpp"
#include "veltrix/client/services/pid_library.hpp"
#include "veltrix/client/services/profile_capture.hpp"
#include "veltrix/tasks/edit/plan/plan.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/tasks/sweep/sweep_progress.hpp"
#include "veltrix/rdm/universe.hpp"
#include "veltrix/session/mode_sweep.hpp"
#include "veltrix/session/plan_progress.hpp"
#include "veltrix/session/recovery.hpp"
#include "veltrix/session/session.hpp"

namespace veltrix::client {

class LineClient {
 public:
  LineClient();
  // Finishes gone().
  virtual ~LineClient();
  LineClient(const LineClient&) = delete;
  LineClient& operator=(const LineClient&) = delete;

  // Finishes once this client is destroyed: its executor has ended its last
  // job and its line is closed (a widget's port free for another opening).
  // From any thread.
  QFuture<void> gone() const { return gone_.future(); }

  // --- at once
  virtual void stop_discovery() = 0;
  virtual void cancel_snapshot() = 0;
  virtual void cancel_sweep() = 0;
  virtual void cancel_plan() = 0;
  virtual void cancel_poll() = 0;
  virtual void cancel_agent_drive() = 0;
  // Stops everything that holds the line (monitor, sweep, walks, output).
  virtual std::vector<std::string> release_line() = 0;
  virtual std::optional<session::DiscoverProgress> discovery_progress() = 0;
  virtual std::optional<tasks::sweep::SweepProgress> sweep_progress() = 0;
  virtual std::optional<session::PlanProgress> plan_progress() = 0;
  virtual std::optional<tasks::edit::plan::Plan> plan_put_back() = 0;
  virtual bool agent_drive_active() = 0;
  // The rig universe this line is; none for a single line.
  virtual std::optional<rdm::PortAddress> universe() = 0;
  virtual bool is_chosen(const std::string& uid) = 0;
  virtual void set_chosen(const std::vector<std::string>& uids, bool chosen) = 0;
  // Fails "widget-gone" (a widget error) once the widget's port is gone.
  virtual void check_widget() = 0;
  // The line's wire log, which stays readable after the line is let go.
  virtual std::shared_ptr<session::WireLog> keep_wire_log() = 0;
  // The Art-Net node of a rig line; none for a single line.
  virtual std::optional<std::string> node() = 0;
  // The controller's own UID.
  virtual rdm::Uid controller_uid() = 0;
  // The profile library's note on the device labels of that model.
  virtual std::optional<std::string> label_note(std::uint16_t manufacturer_id,
                                                std::uint16_t model_id) = 0;
  // The plan checked against the line as plan_line read it; sends nothing,
  // so the model re-checks an edited plan on its own thread.
  virtual tasks::edit::plan::CheckedPlan plan_check(
      const std::vector<tasks::edit::plan::LineUnit>& line,
      const tasks::edit::plan::Plan& plan) = 0;
  // The plan after the unit changes personality (clamped to 0..255); like
  // plan_check it works on what plan_line read and sends nothing.
  virtual tasks::edit::plan::Plan plan_reflow(
      const std::vector<tasks::edit::plan::LineUnit>& line,
      const tasks::edit::plan::Plan& plan, const std::string& uid,
      std::int64_t personality) = 0;

  // --- queued: the line
  virtual QFuture<std::string> locale() = 0;
  // An invalid tag fails "invalid locale ...".
  virtual QFuture<void> set_locale(const std::string& tag) = 0;
  // The number of table files added.
  virtual QFuture<std::uint32_t> load_manufacturer_pids(const std::string& dir) = 0;
  // The library's shipped folder (the empty text without one) and its user
  // folder; the number of PIDs now loaded.
  virtual QFuture<std::uint32_t> load_pid_library(const PidLibrary& library) = 0;

  // --- queued: discovery and identity
  // The whole discovery; holds the line until it ends or stop_discovery.
  virtual QFuture<std::vector<rdm::Uid>> discover() = 0;
  virtual QFuture<std::vector<rdm::Uid>> rediscover() = 0;
  virtual QFuture<std::vector<session::Presence>> presence(
      const std::vector<std::string>& uids, const std::vector<std::string>& silent) = 0;
  virtual QFuture<bool> starts_chosen() = 0;
  virtual QFuture<std::vector<findings::assess::UnresolvedUid>> discovery_unresolved() = 0;
  virtual QFuture<std::optional<tasks::roster::Roster>> discovery_roster() = 0;
  virtual QFuture<rdm::DeviceIdentity> identity(const std::string& uid) = 0;
  virtual QFuture<bool> identify_lit(const std::string& uid) = 0;
  virtual QFuture<void> set_identify_lit(const std::string& uid, bool lit) = 0;

  // --- queued: snapshots and what is built from them
  // Reads the unit and, once read, keeps it in the snapshot cache.
  virtual QFuture<SnapshotCache::Snapshot> snapshot(const std::string& uid) = 0;
  virtual QFuture<std::vector<stores::captures::SavedSnapshot>> saved_snapshots(
      const std::string& uid) = 0;
  // The saved file read first, then the unit's cached snapshot; compares
  // current with saved.
  virtual QFuture<findings::compare::Comparison> compare(
      const std::string& uid, const stores::captures::SavedSnapshot& saved) = 0;
  virtual QFuture<std::vector<findings::line::LineFinding>> line_findings(
      const std::vector<std::string>& uids) = 0;
  virtual QFuture<std::vector<tasks::rig::RigRow>> rig_rows(
      const std::vector<std::string>& uids) = 0;
  virtual QFuture<std::string> rig_csv(const std::vector<std::string>& uids) = 0;
  virtual QFuture<std::string> rig_sensors_csv(const std::vector<std::string>& uids) = 0;
  virtual QFuture<session::BehaviourRun> behaviour_check(const std::string& uid) = 0;
  // The snapshots assistants took on this line since the last call, each
  // cached under its own UID; a text that does not read is dropped.
  virtual QFuture<std::vector<SnapshotCache::Snapshot>> take_agent_scans() = 0;

  // --- queued: monitoring and load tests
  // The unit's opening snapshot, cached.
  virtual QFuture<SnapshotCache::Snapshot> monitor_start(const std::string& uid) = 0;
  // Every baseline cached under its own UID.
  virtual QFuture<session::LineStart> monitor_start_line(const std::vector<std::string>& uids,
                                                         bool sensors) = 0;
  // One round of the monitor, of one unit or of the line (one engine poll
  // answers both).
  virtual QFuture<session::MonitorPoll> monitor_poll() = 0;
  virtual QFuture<tasks::monitor::SessionSummary> monitor_summary() = 0;
  virtual QFuture<tasks::monitor::LineSummary> monitor_line_summary() = 0;
  virtual QFuture<void> monitor_stop() = 0;
  virtual QFuture<std::vector<rdm::Uid>> monitor_uids() = 0;
  virtual QFuture<std::optional<rdm::Uid>> monitor_uid() = 0;
  virtual QFuture<bool> monitor_active() = 0;
  // An assistant's monitor call holds this line's watch.
  virtual QFuture<bool> monitor_is_agents() = 0;
  virtual QFuture<tasks::load::LoadPlanned> monitor_load_plan(std::int64_t level,
                                                                    std::int64_t seconds,
                                                                    const LevelPairs& slots) = 0;
  virtual QFuture<tasks::load::LoadHold> monitor_load_start(std::int64_t level,
                                                                  std::int64_t seconds,
                                                                  const LevelPairs& slots) = 0;
  virtual QFuture<std::optional<tasks::load::LoadHold>> monitor_load() = 0;
  virtual QFuture<std::optional<tasks::load::LoadReport>> monitor_load_stop() = 0;

  // --- queued: identify walks
  virtual QFuture<tasks::identify::UnlabelledReport> identify_unlabelled(
      const std::vector<std::string>& uids) = 0;
  virtual QFuture<void> identify_walk_start(const std::vector<std::string>& uids) = 0;
  virtual QFuture<tasks::identify::WalkStep> identify_walk_step() = 0;
  virtual QFuture<std::vector<tasks::scan::FailedFixture>> identify_walk_stop() = 0;

  // --- queued: DMX output
  virtual QFuture<bool> can_send_dmx() = 0;
  // See hold_plan for the arguments.
  virtual QFuture<tasks::output::HoldReport> hold_dmx(
      const std::optional<std::string>& fixture, std::optional<std::int64_t> all,
      const LevelPairs& levels, std::optional<std::pair<std::int64_t, std::int64_t>> placed,
      std::optional<std::int64_t> slots) = 0;
  virtual QFuture<std::optional<tasks::output::HoldReport>> held_dmx() = 0;
  virtual QFuture<std::optional<std::string>> dmx_ended() = 0;
  virtual QFuture<std::string> stop_dmx() = 0;

  // --- queued: channel walks
  // Walks the unit laid out from its cached snapshot.
  virtual QFuture<tasks::walk::WalkPlan> channel_walk_start(const std::string& uid,
                                                                  bool full_frame) = 0;
  virtual QFuture<session::WalkResumed> channel_walk_resume(
      const session::InterruptedRun& run, const state::running::Task& task) = 0;
  virtual QFuture<tasks::walk::WalkView> channel_walk_show(std::int64_t channel,
                                                                 std::int64_t step) = 0;
  virtual QFuture<void> channel_walk_mark(std::int64_t channel, tasks::walk::Verdict verdict,
                                          const std::optional<std::string>& note) = 0;
  virtual QFuture<std::optional<tasks::walk::WalkRecord>> channel_walk_finish() = 0;

  // --- queued: sweeps across personalities
  // Holds the line for the whole sweep (cancel_sweep stops it).
  virtual QFuture<tasks::sweep::SweepRecord> sweep(
      const std::string& uid, const std::vector<std::int64_t>& personalities,
      tasks::sweep::SweepCheck check, std::int64_t seconds) = 0;
  // The step-by-step sweep: started with 0 seconds, entered mode by mode,
  // finished.
  virtual QFuture<session::ModeSweepStart> mode_sweep_start(
      const std::string& uid, const std::vector<std::int64_t>& personalities,
      tasks::sweep::SweepCheck check) = 0;
  virtual QFuture<std::optional<session::ModeSweepStep>> mode_sweep_enter() = 0;
  virtual QFuture<std::optional<tasks::sweep::SweepRecord>> mode_sweep_finish() = 0;
  virtual QFuture<std::vector<tasks::edit::EditReport>> recover_sweep(
      const session::InterruptedRun& run, const state::running::Task& task) = 0;

  // --- queued: unit settings, line plans, templates, repair
  virtual QFuture<void> set_device_label(const std::string& uid, const std::string& label) = 0;
  virtual QFuture<tasks::edit::Personalities> personalities(const std::string& uid) = 0;
  virtual QFuture<tasks::edit::EditReport> set_address(const std::string& uid,
                                                             std::int64_t address) = 0;
  virtual QFuture<tasks::edit::EditReport> set_personality(const std::string& uid,
                                                                 std::int64_t number) = 0;
  // "device-hours", "lamp-hours", "lamp-strikes" or "power-cycles".
  virtual QFuture<void> set_counter(const std::string& uid, const std::string& counter,
                                    std::int64_t value) = 0;
  // The line as a plan reads it; what plan_check, plan_reflow and plan_apply take.
  virtual QFuture<std::vector<tasks::edit::plan::LineUnit>> plan_line(
      const std::vector<std::string>& uids) = 0;
  // Holds the line while the plan is sent (plan_progress, cancel_plan).
  virtual QFuture<tasks::edit::plan::AppliedPlan> plan_apply(
      const std::vector<tasks::edit::plan::LineUnit>& line,
      const tasks::edit::plan::Plan& plan) = 0;
  virtual QFuture<tasks::template_::SettingsTemplate> read_template(
      const std::string& uid) = 0;
  virtual QFuture<tasks::template_::SettingsTemplate> load_template(
      const std::string& path) = 0;
  virtual QFuture<std::vector<tasks::template_::SavedTemplate>> saved_templates() = 0;
  // `key`: the UID or path a template was read from.
  virtual QFuture<std::string> save_template(const std::string& key) = 0;
  virtual QFuture<void> delete_template(const std::string& path) = 0;
  virtual QFuture<tasks::template_::ApplyReport> apply_template(
      const std::string& key, const std::vector<std::string>& uids, bool dry_run) = 0;
  // Its closing snapshot becomes the unit's cached one.
  virtual QFuture<findings::finish::FinishReport> finish_repair(
      const std::string& uid, bool new_lamp, bool record_sensors,
      const std::optional<std::string>& note) = 0;
  virtual QFuture<tasks::repair_sheet::RepairSheet> repair_sheet(
      const std::string& uid, const std::optional<std::string>& shop) = 0;

  // --- queued: fixture knowledge
  virtual QFuture<std::optional<std::string>> profiles_dir() = 0;
  virtual QFuture<void> set_profiles_dir(const std::optional<std::string>& dir) = 0;
  virtual QFuture<ProfileCapture> capture_profile(const std::string& uid, bool share) = 0;
  virtual QFuture<knowledge::quirks::ProfileSlots> profile_slots(const std::string& uid) = 0;
  virtual QFuture<knowledge::quirks::QuirkReport> quirks(const std::string& uid) = 0;
  virtual QFuture<std::optional<std::string>> gdtf_dir() = 0;
  // None: the default folder again.
  virtual QFuture<void> set_gdtf_dir(const std::optional<std::string>& dir) = 0;
  virtual QFuture<knowledge::gdtf::GdtfLibrary> gdtf_library() = 0;
  virtual QFuture<knowledge::gdtf::GdtfMatch> gdtf_match(const std::string& uid) = 0;
  virtual QFuture<std::uint32_t> gdtf_write_samples() = 0;
  virtual QFuture<knowledge::share::ShareAccount> share_account() = 0;
  // The password goes straight to the engine; nothing keeps it.
  virtual QFuture<knowledge::share::ShareAccount> share_sign_in(const std::string& user,
                                                                  const std::string& password) = 0;
  virtual QFuture<void> share_sign_out() = 0;
  virtual QFuture<std::optional<session::ShareCatalogueSummary>> share_cached_catalogue() = 0;
  virtual QFuture<session::ShareCatalogueSummary> share_catalogue(bool refresh) = 0;
  virtual QFuture<std::vector<session::ShareSearchHit>> share_search(const std::string& query,
                                                                     std::int64_t limit) = 0;
  virtual QFuture<knowledge::share::Shortlist> share_shortlist(const std::string& uid) = 0;
  // With a UID, that unit's cached snapshot goes along.
  virtual QFuture<knowledge::share::Fetched> share_fetch(std::uint64_t rid,
                                                           const std::optional<std::string>& uid,
                                                           bool keep_unconfirmed) = 0;
  virtual QFuture<knowledge::export_::PidExport> export_pids(const std::string& uid,
                                                               bool share) = 0;
  // The parameter file's text (empty when it would hold nothing).
  virtual QFuture<std::string> export_pids_file(const std::string& uid, bool share) = 0;

  // --- queued: records, complaints and the assistant server
  virtual QFuture<session::WireView> wire_log(const session::WirePage& page) = 0;
  virtual QFuture<void> export_wire_log(const std::string& path) = 0;
  virtual QFuture<std::optional<std::string>> captures_dir() = 0;
  virtual QFuture<void> set_captures_dir(const std::optional<std::string>& dir) = 0;
  virtual QFuture<std::vector<stores::captures::SavedNote>> notes(const std::string& uid) = 0;
  // `about`: Unix milliseconds the note is about.
  virtual QFuture<std::string> add_note(const std::string& uid, std::optional<std::int64_t> about,
                                        const std::string& text) = 0;
  virtual QFuture<void> delete_note(const std::string& path) = 0;
  virtual QFuture<std::vector<session::SymptomName>> symptoms() = 0;
  virtual QFuture<std::vector<findings::symptom::Symptom>> complaint(const std::string& uid) = 0;
  virtual QFuture<std::string> set_complaint(
      const std::string& uid, std::optional<std::int64_t> about,
      const std::vector<findings::symptom::Symptom>& symptoms) = 0;
  // Read against the unit's cached snapshot and the findings of the line's
  // cached units (none unless two or more are cached).
  virtual QFuture<std::vector<findings::symptom::SymptomReading>> read_complaint(
      const std::string& uid, const std::vector<std::string>& line_uids,
      const std::vector<findings::symptom::Symptom>& symptoms) = 0;
  // None: 127.0.0.1 on a port the system picks. The server's address.
  virtual QFuture<std::string> mcp_start(const std::optional<std::string>& addr) = 0;
  virtual QFuture<void> mcp_stop() = 0;
  virtual QFuture<std::optional<std::string>> mcp_url() = 0;
  virtual QFuture<std::optional<std::string>> mcp_password() = 0;
  virtual QFuture<std::string> mcp_remote_password() = 0;
  virtual QFuture<std::string> mcp_new_remote_password() = 0;

  // The line's snapshot cache (a rig's lines share one).
  virtual const std::shared_ptr<SnapshotCache>& snapshots() const = 0;

 private:
  QPromise<void> gone_;
};

}  // namespace veltrix::client
