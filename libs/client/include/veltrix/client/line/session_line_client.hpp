#pragma once
// SessionLineClient: the LineClient of one engine Session, with its own
// serial executor, a second beside it for the calls that follow each read
// (`post_aside`), and a snapshot cache of its own or shared with the other
// lines of its rig. Every queued operation is one typed session call posted
// with `post` (or aside): the call runs on its executor, its result
// completes the future, and anything it throws arrives as a ClientError.
//
//   auto line = SessionLineClient::simulated();
//   QFuture<std::vector<rdm::Uid>> found = line->post([](session::Session& s) { return
//   s.discover(); });

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "veltrix/client/line/line_client.hpp"
#include "veltrix/client/line/serial_executor.hpp"
#include "veltrix/client/line/kept_lines.hpp"
#include "veltrix/client/line/template_cache.hpp"
#include "veltrix/client/line/writes_ahead.hpp"
#include "veltrix/session/session.hpp"

namespace veltrix::client {

class SessionLineClient final : public LineClient {
 public:
  // The widget on a serial port; blocks while the widget is queried, so the
  // model calls it off the GUI thread. Fails with the widget's ClientError.
  static std::shared_ptr<SessionLineClient> open(const std::string& port);
  // The simulated bench; never fails.
  static std::shared_ptr<SessionLineClient> simulated();
  // Recorded wire logs played back; fails with the engine's ClientError.
  static std::shared_ptr<SessionLineClient> replayed(const std::vector<std::string>& logs);
  // A line that already exists (a rig's universe) with the cache it shares.
  // Made by `of` (and by open, simulated and replayed), the client ends off
  // the window's thread wherever its last reference goes
  // (ends_off_window.hpp): its executor waits for the job it runs. One made
  // otherwise ends where it is dropped.
  static std::shared_ptr<SessionLineClient> of(std::shared_ptr<session::Session> session,
                                               std::shared_ptr<SnapshotCache> snapshots);
  SessionLineClient(std::shared_ptr<session::Session> session,
                    std::shared_ptr<SnapshotCache> snapshots);
  ~SessionLineClient() override;

  // Posts `call(session)` on the line's executor.
  template <class F>
  auto post(F call) -> QFuture<std::invoke_result_t<F&, session::Session&>> {
    using T = std::invoke_result_t<F&, session::Session&>;
    return executor_.submit<T>(
        [session = session_, call = std::move(call)]() mutable -> T { return call(*session); });
  }

  // Posts `call(session)` on the executor beside the line's (`aside_`): for
  // the calls that follow each read of a unit (its quirks and slot layout,
  // export, GDTF match, complaint, the line's findings), which send nothing
  // and read only what the line keeps (its settings, stores and cached
  // snapshots), so the line reads the next unit meanwhile. They answer in
  // the order asked among themselves, each once every write asked before it
  // (post_before_aside) has run or been dropped.
  template <class F>
  auto post_aside(F call) -> QFuture<std::invoke_result_t<F&, session::Session&>> {
    using T = std::invoke_result_t<F&, session::Session&>;
    return aside_.submit<T>([session = session_, writes = writes_, after = writes_->asked(),
                             call = std::move(call)]() mutable -> T {
      writes->wait_for(after);
      return call(*session);
    });
  }
  // Posts a write those calls read (the locale, a folder, tables, a note) on
  // the line's executor, counted as ended once its job has run or was dropped.
  template <class F>
  auto post_before_aside(F call) -> QFuture<std::invoke_result_t<F&, session::Session&>> {
    return post([ended = writes_->ask(), call = std::move(call)](session::Session& s) mutable { return call(s); });
  }

  // LineClient: the connection
  std::vector<std::string> release_line() override;
  void check_widget() override;
  std::optional<rdm::PortAddress> universe() override;
  std::optional<std::string> node() override;
  rdm::Uid controller_uid() override;
  QFuture<std::string> locale() override;
  QFuture<void> set_locale(const std::string& tag) override;

  // ReadingLine
  void stop_discovery() override;
  void cancel_snapshot() override;
  std::optional<session::DiscoverProgress> discovery_progress() override;
  bool is_chosen(const std::string& uid) override;
  void set_chosen(const std::vector<std::string>& uids, bool chosen) override;
  QFuture<std::vector<rdm::Uid>> discover() override;
  QFuture<std::vector<rdm::Uid>> rediscover() override;
  QFuture<bool> starts_chosen() override;
  QFuture<std::vector<findings::assess::UnresolvedUid>> discovery_unresolved() override;
  QFuture<std::optional<tasks::roster::Roster>> discovery_roster() override;
  QFuture<rdm::DeviceIdentity> identity(const std::string& uid) override;
  QFuture<SnapshotCache::Snapshot> snapshot(const std::string& uid) override;
  QFuture<SnapshotCache::Snapshot> snapshot(const std::string& uid, ReadAhead ahead) override;

  // WatchLine
  QFuture<std::vector<session::Presence>> presence(const std::vector<std::string>& uids,
                                                   const std::vector<std::string>& silent) override;
  QFuture<std::vector<findings::line::LineFinding>> line_findings(
      const std::vector<std::string>& uids) override;
  QFuture<findings::line::LineFindingsEdit> line_findings_edit(const std::vector<std::string>& uids,
                                                               std::uint64_t held) override;

  // KnowledgeLine
  std::optional<std::string> label_note(std::uint16_t manufacturer_id,
                                        std::uint16_t model_id) override;
  QFuture<knowledge::quirks::ProfileSlots> profile_slots(const std::string& uid) override;
  QFuture<knowledge::quirks::QuirkReport> quirks(const std::string& uid) override;
  QFuture<knowledge::gdtf::GdtfMatch> gdtf_match(const std::string& uid) override;
  QFuture<std::vector<stores::captures::SavedNote>> notes(const std::string& uid) override;
  QFuture<std::string> add_note(const std::string& uid, std::optional<std::int64_t> about,
                                const std::string& text) override;
  QFuture<void> delete_note(const std::string& path) override;
  QFuture<std::vector<session::SymptomName>> symptoms() override;
  QFuture<std::vector<findings::symptom::Symptom>> complaint(const std::string& uid) override;
  QFuture<std::string> set_complaint(
      const std::string& uid, std::optional<std::int64_t> about,
      const std::vector<findings::symptom::Symptom>& symptoms) override;
  QFuture<std::vector<findings::symptom::SymptomReading>> read_complaint(
      const std::string& uid, const std::vector<std::string>& line_uids,
      const std::vector<findings::symptom::Symptom>& symptoms) override;

  // MonitorLine
  void cancel_poll() override;
  QFuture<SnapshotCache::Snapshot> monitor_start(const std::string& uid) override;
  QFuture<session::LineStart> monitor_start_line(const std::vector<std::string>& uids,
                                                 bool sensors) override;
  QFuture<session::MonitorPoll> monitor_poll() override;
  QFuture<tasks::monitor::SessionSummary> monitor_summary() override;
  QFuture<tasks::monitor::LineSummary> monitor_line_summary() override;
  QFuture<void> monitor_stop() override;
  QFuture<std::vector<rdm::Uid>> monitor_uids() override;
  QFuture<std::optional<rdm::Uid>> monitor_uid() override;
  QFuture<bool> monitor_active() override;
  QFuture<bool> monitor_is_agents() override;
  QFuture<tasks::load::LoadPlanned> monitor_load_plan(std::int64_t level,
                                                            std::int64_t seconds,
                                                            const LevelPairs& slots) override;
  QFuture<tasks::load::LoadHold> monitor_load_start(std::int64_t level, std::int64_t seconds,
                                                          const LevelPairs& slots) override;
  QFuture<std::optional<tasks::load::LoadHold>> monitor_load() override;
  QFuture<std::optional<tasks::load::LoadReport>> monitor_load_stop() override;

  // OutputLine
  void cancel_sweep() override;
  std::optional<tasks::sweep::SweepProgress> sweep_progress() override;
  QFuture<bool> identify_lit(const std::string& uid) override;
  QFuture<void> set_identify_lit(const std::string& uid, bool lit) override;
  QFuture<tasks::identify::UnlabelledReport> identify_unlabelled(
      const std::vector<std::string>& uids) override;
  QFuture<void> identify_walk_start(const std::vector<std::string>& uids) override;
  QFuture<tasks::identify::WalkStep> identify_walk_step() override;
  QFuture<std::vector<tasks::scan::FailedFixture>> identify_walk_stop() override;
  QFuture<bool> can_send_dmx() override;
  QFuture<tasks::output::HoldReport> hold_dmx(
      const std::optional<std::string>& fixture, std::optional<std::int64_t> all,
      const LevelPairs& levels, std::optional<std::pair<std::int64_t, std::int64_t>> placed,
      std::optional<std::int64_t> slots) override;
  QFuture<std::optional<tasks::output::HoldReport>> held_dmx() override;
  QFuture<std::optional<std::string>> dmx_ended() override;
  QFuture<std::string> stop_dmx() override;
  QFuture<tasks::walk::WalkPlan> channel_walk_start(const std::string& uid,
                                                          bool full_frame) override;
  QFuture<tasks::walk::WalkView> channel_walk_show(std::int64_t channel,
                                                         std::int64_t step) override;
  QFuture<void> channel_walk_mark(std::int64_t channel, tasks::walk::Verdict verdict,
                                  const std::optional<std::string>& note) override;
  QFuture<std::optional<tasks::walk::WalkRecord>> channel_walk_finish() override;
  QFuture<tasks::sweep::SweepRecord> sweep(const std::string& uid,
                                                 const std::vector<std::int64_t>& personalities,
                                                 tasks::sweep::SweepCheck check,
                                                 std::int64_t seconds) override;
  QFuture<session::ModeSweepStart> mode_sweep_start(const std::string& uid,
                                                    const std::vector<std::int64_t>& personalities,
                                                    tasks::sweep::SweepCheck check) override;
  QFuture<std::optional<session::ModeSweepStep>> mode_sweep_enter() override;
  QFuture<std::optional<tasks::sweep::SweepRecord>> mode_sweep_finish() override;

  // ChangeLine
  QFuture<void> set_device_label(const std::string& uid, const std::string& label) override;
  QFuture<tasks::edit::Personalities> personalities(const std::string& uid) override;
  QFuture<tasks::edit::EditReport> set_address(const std::string& uid,
                                                     std::int64_t address) override;
  QFuture<tasks::edit::EditReport> set_personality(const std::string& uid,
                                                         std::int64_t number) override;
  QFuture<void> set_counter(const std::string& uid, const std::string& counter,
                            std::int64_t value) override;

  // PlanLine
  void cancel_plan() override;
  std::optional<session::PlanProgress> plan_progress() override;
  std::optional<tasks::edit::plan::Plan> plan_put_back() override;
  tasks::edit::plan::CheckedPlan plan_check(
      const std::vector<tasks::edit::plan::LineUnit>& line,
      const tasks::edit::plan::Plan& plan) override;
  tasks::edit::plan::Plan plan_reflow(const std::vector<tasks::edit::plan::LineUnit>& line,
                                            const tasks::edit::plan::Plan& plan,
                                            const std::string& uid,
                                            std::int64_t personality) override;
  QFuture<std::vector<tasks::edit::plan::LineUnit>> plan_line(
      const std::vector<std::string>& uids) override;
  QFuture<tasks::edit::plan::AppliedPlan> plan_apply(
      const std::vector<tasks::edit::plan::LineUnit>& line,
      const tasks::edit::plan::Plan& plan) override;

  // RepairLine
  QFuture<std::vector<stores::captures::SavedSnapshot>> saved_snapshots(
      const std::string& uid) override;
  QFuture<findings::compare::Comparison> compare(
      const std::string& uid, const stores::captures::SavedSnapshot& saved) override;
  QFuture<std::optional<std::string>> captures_dir() override;
  QFuture<void> set_captures_dir(const std::optional<std::string>& dir) override;
  QFuture<tasks::template_::SettingsTemplate> read_template(const std::string& uid) override;
  QFuture<tasks::template_::SettingsTemplate> load_template(const std::string& path) override;
  QFuture<std::vector<tasks::template_::SavedTemplate>> saved_templates() override;
  QFuture<std::string> save_template(const std::string& key) override;
  QFuture<void> delete_template(const std::string& path) override;
  QFuture<tasks::template_::ApplyReport> apply_template(const std::string& key,
                                                              const std::vector<std::string>& uids,
                                                              bool dry_run) override;
  QFuture<findings::finish::FinishReport> finish_repair(
      const std::string& uid, bool new_lamp, bool record_sensors,
      const std::optional<std::string>& note) override;
  QFuture<tasks::repair_sheet::RepairSheet> repair_sheet(
      const std::string& uid, const std::optional<std::string>& shop) override;

  // LibraryLine
  QFuture<std::uint32_t> load_manufacturer_pids(const std::string& dir) override;
  QFuture<std::uint32_t> load_pid_library(const PidLibrary& library) override;
  QFuture<knowledge::export_::PidExport> export_pids(const std::string& uid, bool share) override;
  QFuture<std::string> export_pids_file(const std::string& uid, bool share) override;
  QFuture<std::optional<std::string>> profiles_dir() override;
  QFuture<void> set_profiles_dir(const std::optional<std::string>& dir) override;
  QFuture<ProfileCapture> capture_profile(const std::string& uid, bool share) override;
  QFuture<session::BehaviourRun> behaviour_check(const std::string& uid) override;
  QFuture<std::optional<std::string>> gdtf_dir() override;
  QFuture<void> set_gdtf_dir(const std::optional<std::string>& dir) override;
  QFuture<knowledge::gdtf::GdtfLibrary> gdtf_library() override;
  QFuture<std::uint32_t> gdtf_write_samples() override;
  QFuture<knowledge::share::ShareAccount> share_account() override;
  QFuture<knowledge::share::ShareAccount> share_sign_in(const std::string& user,
                                                          const std::string& password) override;
  QFuture<void> share_sign_out() override;
  QFuture<std::optional<session::ShareCatalogueSummary>> share_cached_catalogue() override;
  QFuture<session::ShareCatalogueSummary> share_catalogue(bool refresh) override;
  QFuture<std::vector<session::ShareSearchHit>> share_search(const std::string& query,
                                                             std::int64_t limit) override;
  QFuture<knowledge::share::Shortlist> share_shortlist(const std::string& uid) override;
  QFuture<knowledge::share::Fetched> share_fetch(std::uint64_t rid,
                                                   const std::optional<std::string>& uid,
                                                   bool keep_unconfirmed) override;

  // RigLine
  QFuture<std::vector<tasks::rig::RigRow>> rig_rows(
      const std::vector<std::string>& uids) override;
  QFuture<std::string> rig_csv(const std::vector<std::string>& uids) override;
  QFuture<std::string> rig_sensors_csv(const std::vector<std::string>& uids) override;

  // RecoveryLine
  QFuture<session::WalkResumed> channel_walk_resume(
      const session::InterruptedRun& run, const state::running::Task& task) override;
  QFuture<std::vector<tasks::edit::EditReport>> recover_sweep(
      const session::InterruptedRun& run, const state::running::Task& task) override;

  // AgentLine
  void cancel_agent_drive() override;
  bool agent_drive_active() override;
  QFuture<std::vector<SnapshotCache::Snapshot>> take_agent_scans() override;
  QFuture<std::string> mcp_start(const std::optional<std::string>& addr) override;
  QFuture<void> mcp_stop() override;
  QFuture<std::optional<std::string>> mcp_url() override;
  QFuture<std::optional<std::string>> mcp_password() override;
  QFuture<std::string> mcp_remote_password() override;
  QFuture<std::string> mcp_new_remote_password() override;

  // WireLogLine
  std::shared_ptr<session::WireLog> keep_wire_log() override;
  QFuture<session::WireView> wire_log(const session::WirePage& page) override;
  QFuture<void> export_wire_log(const std::string& path) override;

  const std::shared_ptr<SnapshotCache>& snapshots() const override { return snapshots_; }
  const std::shared_ptr<session::Session>& session() const { return session_; }

 private:
  std::shared_ptr<session::Session> session_;
  // Read once when made: the engine reads it under the controller's lock,
  // which a running discovery or snapshot holds.
  rdm::Uid controller_;
  std::shared_ptr<SnapshotCache> snapshots_;
  TemplateCache templates_;  // touched only on the executor
  KeptLines kept_lines_;     // touched only aside
  // The lines complaints are read against when no kept line is theirs (all
  // of a line's units, where the watch asks about the chosen ones).
  KeptLines complaint_lines_;  // touched only aside
  std::shared_ptr<WritesAhead> writes_ = std::make_shared<WritesAhead>();
  // Last: jobs holding the session end before the rest goes, the line's
  // first (a job aside may be waiting for one of the line's writes, which
  // count as ended as they are dropped).
  SerialExecutor aside_;
  SerialExecutor executor_;
};

}  // namespace veltrix::client
