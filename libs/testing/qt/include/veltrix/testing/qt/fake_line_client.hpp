#pragma once
// FakeLineClient: a line client whose answers the test decides. The at-once
// calls answer from its fields and note their names in `calls`; every
// queued call stays pending until the test completes or fails it, so a test
// can interleave the model's actions exactly.
//
//   auto line = std::make_shared<testing::FakeLineClient>();
//   auto read = line->snapshot("7FF0:00000002");
//   line->snapshots_asked.front().complete(snapshot);   // `read` finishes, the cache holds it
//
// Every other queued call is noted in `calls` and in `asked` with its
// arguments, then answered by the hook set for its name, if any; without
// one it stays pending until the test finishes it:
//
//   line->answer("discover", std::vector<rdm::Uid>{unit});   // every later discover
//   line->refuse("identity", client::ClientError("no answer"));
//   auto lit = line->set_identify_lit("7FF0:00000002", true);
//   line->last("set_identify_lit")->arguments<std::string, bool>();   // {"7FF0:00000002", true}
//   line->last("set_identify_lit")->pending<void>().complete();
//
// A real line always answers later than it is asked. With `late_by` set,
// every call a hook answers is answered that many event-loop turns after
// it was asked, so the caller is suspended on it as on a real line:
//
//   line->late_by = 3;
//   line->answer("can_send_dmx", true);   // answered on the third turn after the call

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "veltrix/client/line/line_client.hpp"
#include "veltrix/testing/qt/call_log.hpp"
#include "veltrix/testing/qt/pending.hpp"

namespace veltrix::testing {

class FakeLineClient final : public client::LineClient {
 public:
  using Snapshot = client::SnapshotCache::Snapshot;

  // One queued snapshot call: the UID asked and its result to come.
  struct SnapshotAsked {
    std::string uid;
    Pending<Snapshot> result;
    std::shared_ptr<client::SnapshotCache> cache;
    // Finishes the call; the snapshot is cached first, as the real client
    // does, with why it was not filed when `not_filed` is given.
    void complete(Snapshot snapshot, std::optional<std::string> not_filed = std::nullopt);
    // Fails the call; a read asked ahead after it is withdrawn, as the real
    // line withdraws it.
    void fail(const client::ClientError& error) {
      ahead.failed();
      result.fail(error);
    }
    // What the read asked ahead of its turn holds (none for a plain read).
    client::ReadAhead ahead;
    // The line comes to the read: one its `ahead` leaves unread is answered
    // with no snapshot at once (false); otherwise true, the test to answer it.
    bool reach() {
      if (!ahead.left_unread()) return true;
      result.complete(Snapshot());  // typed: a bare nullptr would be taken for no result at all
      return false;
    }
  };

  // One queued call other than snapshot: its name, its arguments as a
  // std::tuple of their values, and its result to come.
  struct Asked {
    std::string name;
    std::any args;
    std::any result;  // Pending<T> of the call's result type
    std::function<void(const client::ClientError&)> fail;

    template <class T>
    Pending<T> pending() const {
      return std::any_cast<Pending<T>>(result);
    }
    template <class... A>
    std::tuple<A...> arguments() const {
      return std::any_cast<std::tuple<A...>>(args);
    }
  };

  explicit FakeLineClient(
      std::shared_ptr<client::SnapshotCache> snapshots = std::make_shared<client::SnapshotCache>());

  // LineClient: the connection
  std::vector<std::string> release_line() override;
  void check_widget() override;
  std::optional<rdm::PortAddress> universe() override { return line_universe; }
  std::optional<std::string> node() override { return line_node; }
  rdm::Uid controller_uid() override { return controller; }
  QFuture<std::string> locale() override { return queued<std::string>("locale"); }
  QFuture<void> set_locale(const std::string& tag) override {
    return queued<void>("set_locale", tag);
  }
  const std::shared_ptr<client::SnapshotCache>& snapshots() const override { return snapshots_; }

  // ReadingLine
  void stop_discovery() override { calls.push_back("stop_discovery"); }
  void cancel_snapshot() override { calls.push_back("cancel_snapshot"); }
  std::optional<session::DiscoverProgress> discovery_progress() override { return discovery; }
  bool is_chosen(const std::string& uid) override { return !left_alone.contains(uid); }
  void set_chosen(const std::vector<std::string>& uids, bool chosen) override;
  QFuture<std::vector<rdm::Uid>> discover() override {
    return queued<std::vector<rdm::Uid>>("discover");
  }
  QFuture<std::vector<rdm::Uid>> rediscover() override {
    return queued<std::vector<rdm::Uid>>("rediscover");
  }
  QFuture<bool> starts_chosen() override { return queued<bool>("starts_chosen"); }
  QFuture<std::vector<findings::assess::UnresolvedUid>> discovery_unresolved() override {
    return queued<std::vector<findings::assess::UnresolvedUid>>("discovery_unresolved");
  }
  QFuture<std::optional<tasks::roster::Roster>> discovery_roster() override {
    return queued<std::optional<tasks::roster::Roster>>("discovery_roster");
  }
  QFuture<rdm::DeviceIdentity> identity(const std::string& uid) override {
    return queued<rdm::DeviceIdentity>("identity", uid);
  }
  QFuture<Snapshot> snapshot(const std::string& uid) override;
  QFuture<Snapshot> snapshot(const std::string& uid, client::ReadAhead ahead) override;

  // WatchLine
  QFuture<std::vector<session::Presence>> presence(
      const std::vector<std::string>& uids, const std::vector<std::string>& silent) override {
    return queued<std::vector<session::Presence>>("presence", uids, silent);
  }
  QFuture<std::vector<findings::line::LineFinding>> line_findings(
      const std::vector<std::string>& uids) override {
    return queued<std::vector<findings::line::LineFinding>>("line_findings", uids);
  }
  // Asked as "line_findings_edit" (uids, held) when a hook for it is set;
  // else as "line_findings" (uids), its answer handed over whole.
  QFuture<findings::line::LineFindingsEdit> line_findings_edit(const std::vector<std::string>& uids,
                                                               std::uint64_t held) override;

  // KnowledgeLine
  std::optional<std::string> label_note(std::uint16_t manufacturer_id,
                                        std::uint16_t model_id) override;
  QFuture<knowledge::quirks::ProfileSlots> profile_slots(const std::string& uid) override {
    return queued<knowledge::quirks::ProfileSlots>("profile_slots", uid);
  }
  QFuture<knowledge::quirks::QuirkReport> quirks(const std::string& uid) override {
    return queued<knowledge::quirks::QuirkReport>("quirks", uid);
  }
  QFuture<knowledge::gdtf::GdtfMatch> gdtf_match(const std::string& uid) override {
    return queued<knowledge::gdtf::GdtfMatch>("gdtf_match", uid);
  }
  QFuture<std::vector<stores::captures::SavedNote>> notes(const std::string& uid) override {
    return queued<std::vector<stores::captures::SavedNote>>("notes", uid);
  }
  QFuture<std::string> add_note(const std::string& uid, std::optional<std::int64_t> about,
                                const std::string& text) override {
    return queued<std::string>("add_note", uid, about, text);
  }
  QFuture<void> delete_note(const std::string& path) override {
    return queued<void>("delete_note", path);
  }
  QFuture<std::vector<session::SymptomName>> symptoms() override {
    return queued<std::vector<session::SymptomName>>("symptoms");
  }
  QFuture<std::vector<findings::symptom::Symptom>> complaint(const std::string& uid) override {
    return queued<std::vector<findings::symptom::Symptom>>("complaint", uid);
  }
  QFuture<std::string> set_complaint(
      const std::string& uid, std::optional<std::int64_t> about,
      const std::vector<findings::symptom::Symptom>& symptoms) override {
    return queued<std::string>("set_complaint", uid, about, symptoms);
  }
  QFuture<std::vector<findings::symptom::SymptomReading>> read_complaint(
      const std::string& uid, const std::vector<std::string>& line_uids,
      const std::vector<findings::symptom::Symptom>& symptoms) override {
    return queued<std::vector<findings::symptom::SymptomReading>>("read_complaint", uid,
                                                                     line_uids, symptoms);
  }

  // MonitorLine
  void cancel_poll() override { calls.push_back("cancel_poll"); }
  QFuture<client::SnapshotCache::Snapshot> monitor_start(const std::string& uid) override {
    return queued<client::SnapshotCache::Snapshot>("monitor_start", uid);
  }
  QFuture<session::LineStart> monitor_start_line(const std::vector<std::string>& uids,
                                                 bool sensors) override {
    return queued<session::LineStart>("monitor_start_line", uids, sensors);
  }
  QFuture<session::MonitorPoll> monitor_poll() override {
    return queued<session::MonitorPoll>("monitor_poll");
  }
  QFuture<tasks::monitor::SessionSummary> monitor_summary() override {
    return queued<tasks::monitor::SessionSummary>("monitor_summary");
  }
  QFuture<tasks::monitor::LineSummary> monitor_line_summary() override {
    return queued<tasks::monitor::LineSummary>("monitor_line_summary");
  }
  QFuture<void> monitor_stop() override { return queued<void>("monitor_stop"); }
  QFuture<std::vector<rdm::Uid>> monitor_uids() override {
    return queued<std::vector<rdm::Uid>>("monitor_uids");
  }
  QFuture<std::optional<rdm::Uid>> monitor_uid() override {
    return queued<std::optional<rdm::Uid>>("monitor_uid");
  }
  QFuture<bool> monitor_active() override { return queued<bool>("monitor_active"); }
  QFuture<bool> monitor_is_agents() override { return queued<bool>("monitor_is_agents"); }
  QFuture<tasks::load::LoadPlanned> monitor_load_plan(
      std::int64_t level, std::int64_t seconds, const client::LevelPairs& slots) override {
    return queued<tasks::load::LoadPlanned>("monitor_load_plan", level, seconds, slots);
  }
  QFuture<tasks::load::LoadHold> monitor_load_start(
      std::int64_t level, std::int64_t seconds, const client::LevelPairs& slots) override {
    return queued<tasks::load::LoadHold>("monitor_load_start", level, seconds, slots);
  }
  QFuture<std::optional<tasks::load::LoadHold>> monitor_load() override {
    return queued<std::optional<tasks::load::LoadHold>>("monitor_load");
  }
  QFuture<std::optional<tasks::load::LoadReport>> monitor_load_stop() override {
    return queued<std::optional<tasks::load::LoadReport>>("monitor_load_stop");
  }

  // OutputLine
  void cancel_sweep() override { calls.push_back("cancel_sweep"); }
  std::optional<tasks::sweep::SweepProgress> sweep_progress() override { return sweeping; }
  QFuture<bool> identify_lit(const std::string& uid) override {
    return queued<bool>("identify_lit", uid);
  }
  QFuture<void> set_identify_lit(const std::string& uid, bool lit) override {
    return queued<void>("set_identify_lit", uid, lit);
  }
  QFuture<tasks::identify::UnlabelledReport> identify_unlabelled(
      const std::vector<std::string>& uids) override {
    return queued<tasks::identify::UnlabelledReport>("identify_unlabelled", uids);
  }
  QFuture<void> identify_walk_start(const std::vector<std::string>& uids) override {
    return queued<void>("identify_walk_start", uids);
  }
  QFuture<tasks::identify::WalkStep> identify_walk_step() override {
    return queued<tasks::identify::WalkStep>("identify_walk_step");
  }
  QFuture<std::vector<tasks::scan::FailedFixture>> identify_walk_stop() override {
    return queued<std::vector<tasks::scan::FailedFixture>>("identify_walk_stop");
  }
  QFuture<bool> can_send_dmx() override { return queued<bool>("can_send_dmx"); }
  QFuture<tasks::output::HoldReport> hold_dmx(
      const std::optional<std::string>& fixture, std::optional<std::int64_t> all,
      const client::LevelPairs& levels, std::optional<std::pair<std::int64_t, std::int64_t>> placed,
      std::optional<std::int64_t> slots) override {
    return queued<tasks::output::HoldReport>("hold_dmx", fixture, all, levels, placed, slots);
  }
  QFuture<std::optional<tasks::output::HoldReport>> held_dmx() override {
    return queued<std::optional<tasks::output::HoldReport>>("held_dmx");
  }
  QFuture<std::optional<std::string>> dmx_ended() override {
    return queued<std::optional<std::string>>("dmx_ended");
  }
  QFuture<std::string> stop_dmx() override { return queued<std::string>("stop_dmx"); }
  QFuture<tasks::walk::WalkPlan> channel_walk_start(const std::string& uid,
                                                          bool full_frame) override {
    return queued<tasks::walk::WalkPlan>("channel_walk_start", uid, full_frame);
  }
  QFuture<tasks::walk::WalkView> channel_walk_show(std::int64_t channel,
                                                         std::int64_t step) override {
    return queued<tasks::walk::WalkView>("channel_walk_show", channel, step);
  }
  QFuture<void> channel_walk_mark(std::int64_t channel, tasks::walk::Verdict verdict,
                                  const std::optional<std::string>& note) override {
    return queued<void>("channel_walk_mark", channel, verdict, note);
  }
  QFuture<std::optional<tasks::walk::WalkRecord>> channel_walk_finish() override {
    return queued<std::optional<tasks::walk::WalkRecord>>("channel_walk_finish");
  }
  QFuture<tasks::sweep::SweepRecord> sweep(const std::string& uid,
                                                 const std::vector<std::int64_t>& personalities,
                                                 tasks::sweep::SweepCheck check,
                                                 std::int64_t seconds) override {
    return queued<tasks::sweep::SweepRecord>("sweep", uid, personalities, check, seconds);
  }
  QFuture<session::ModeSweepStart> mode_sweep_start(const std::string& uid,
                                                    const std::vector<std::int64_t>& personalities,
                                                    tasks::sweep::SweepCheck check) override {
    return queued<session::ModeSweepStart>("mode_sweep_start", uid, personalities, check);
  }
  QFuture<std::optional<session::ModeSweepStep>> mode_sweep_enter() override {
    return queued<std::optional<session::ModeSweepStep>>("mode_sweep_enter");
  }
  QFuture<std::optional<tasks::sweep::SweepRecord>> mode_sweep_finish() override {
    return queued<std::optional<tasks::sweep::SweepRecord>>("mode_sweep_finish");
  }

  // ChangeLine
  QFuture<void> set_device_label(const std::string& uid, const std::string& label) override {
    return queued<void>("set_device_label", uid, label);
  }
  QFuture<tasks::edit::Personalities> personalities(const std::string& uid) override {
    return queued<tasks::edit::Personalities>("personalities", uid);
  }
  QFuture<tasks::edit::EditReport> set_address(const std::string& uid,
                                                     std::int64_t address) override {
    return queued<tasks::edit::EditReport>("set_address", uid, address);
  }
  QFuture<tasks::edit::EditReport> set_personality(const std::string& uid,
                                                         std::int64_t number) override {
    return queued<tasks::edit::EditReport>("set_personality", uid, number);
  }
  QFuture<void> set_counter(const std::string& uid, const std::string& counter,
                            std::int64_t value) override {
    return queued<void>("set_counter", uid, counter, value);
  }

  // PlanLine
  void cancel_plan() override { calls.push_back("cancel_plan"); }
  std::optional<session::PlanProgress> plan_progress() override { return plan; }
  std::optional<tasks::edit::plan::Plan> plan_put_back() override { return put_back; }
  tasks::edit::plan::CheckedPlan plan_check(
      const std::vector<tasks::edit::plan::LineUnit>& line,
      const tasks::edit::plan::Plan& plan) override;
  tasks::edit::plan::Plan plan_reflow(const std::vector<tasks::edit::plan::LineUnit>& line,
                                            const tasks::edit::plan::Plan& plan,
                                            const std::string& uid,
                                            std::int64_t personality) override;
  QFuture<std::vector<tasks::edit::plan::LineUnit>> plan_line(
      const std::vector<std::string>& uids) override {
    return queued<std::vector<tasks::edit::plan::LineUnit>>("plan_line", uids);
  }
  QFuture<tasks::edit::plan::AppliedPlan> plan_apply(
      const std::vector<tasks::edit::plan::LineUnit>& line,
      const tasks::edit::plan::Plan& plan) override {
    return queued<tasks::edit::plan::AppliedPlan>("plan_apply", line, plan);
  }

  // RepairLine
  QFuture<std::vector<stores::captures::SavedSnapshot>> saved_snapshots(
      const std::string& uid) override {
    return queued<std::vector<stores::captures::SavedSnapshot>>("saved_snapshots", uid);
  }
  QFuture<findings::compare::Comparison> compare(
      const std::string& uid, const stores::captures::SavedSnapshot& saved) override {
    return queued<findings::compare::Comparison>("compare", uid, saved);
  }
  QFuture<std::optional<std::string>> captures_dir() override {
    return queued<std::optional<std::string>>("captures_dir");
  }
  QFuture<void> set_captures_dir(const std::optional<std::string>& dir) override {
    return queued<void>("set_captures_dir", dir);
  }
  QFuture<tasks::template_::SettingsTemplate> read_template(const std::string& uid) override {
    return queued<tasks::template_::SettingsTemplate>("read_template", uid);
  }
  QFuture<tasks::template_::SettingsTemplate> load_template(
      const std::string& path) override {
    return queued<tasks::template_::SettingsTemplate>("load_template", path);
  }
  QFuture<std::vector<tasks::template_::SavedTemplate>> saved_templates() override {
    return queued<std::vector<tasks::template_::SavedTemplate>>("saved_templates");
  }
  QFuture<std::string> save_template(const std::string& key) override {
    return queued<std::string>("save_template", key);
  }
  QFuture<void> delete_template(const std::string& path) override {
    return queued<void>("delete_template", path);
  }
  QFuture<tasks::template_::ApplyReport> apply_template(const std::string& key,
                                                              const std::vector<std::string>& uids,
                                                              bool dry_run) override {
    return queued<tasks::template_::ApplyReport>("apply_template", key, uids, dry_run);
  }
  QFuture<findings::finish::FinishReport> finish_repair(
      const std::string& uid, bool new_lamp, bool record_sensors,
      const std::optional<std::string>& note) override {
    return queued<findings::finish::FinishReport>("finish_repair", uid, new_lamp, record_sensors,
                                                     note);
  }
  QFuture<tasks::repair_sheet::RepairSheet> repair_sheet(
      const std::string& uid, const std::optional<std::string>& shop) override {
    return queued<tasks::repair_sheet::RepairSheet>("repair_sheet", uid, shop);
  }

  // LibraryLine
  QFuture<std::uint32_t> load_manufacturer_pids(const std::string& dir) override {
    return queued<std::uint32_t>("load_manufacturer_pids", dir);
  }
  QFuture<std::uint32_t> load_pid_library(const client::PidLibrary& library) override {
    return queued<std::uint32_t>("load_pid_library", library);
  }
  QFuture<knowledge::export_::PidExport> export_pids(const std::string& uid,
                                                       bool share) override {
    return queued<knowledge::export_::PidExport>("export_pids", uid, share);
  }
  QFuture<std::string> export_pids_file(const std::string& uid, bool share) override {
    return queued<std::string>("export_pids_file", uid, share);
  }
  QFuture<std::optional<std::string>> profiles_dir() override {
    return queued<std::optional<std::string>>("profiles_dir");
  }
  QFuture<void> set_profiles_dir(const std::optional<std::string>& dir) override {
    return queued<void>("set_profiles_dir", dir);
  }
  QFuture<client::ProfileCapture> capture_profile(const std::string& uid, bool share) override {
    return queued<client::ProfileCapture>("capture_profile", uid, share);
  }
  QFuture<session::BehaviourRun> behaviour_check(const std::string& uid) override {
    return queued<session::BehaviourRun>("behaviour_check", uid);
  }
  QFuture<std::optional<std::string>> gdtf_dir() override {
    return queued<std::optional<std::string>>("gdtf_dir");
  }
  QFuture<void> set_gdtf_dir(const std::optional<std::string>& dir) override {
    return queued<void>("set_gdtf_dir", dir);
  }
  QFuture<knowledge::gdtf::GdtfLibrary> gdtf_library() override {
    return queued<knowledge::gdtf::GdtfLibrary>("gdtf_library");
  }
  QFuture<std::uint32_t> gdtf_write_samples() override {
    return queued<std::uint32_t>("gdtf_write_samples");
  }
  QFuture<knowledge::share::ShareAccount> share_account() override {
    return queued<knowledge::share::ShareAccount>("share_account");
  }
  QFuture<knowledge::share::ShareAccount> share_sign_in(const std::string& user,
                                                          const std::string& password) override {
    return queued<knowledge::share::ShareAccount>("share_sign_in", user, password);
  }
  QFuture<void> share_sign_out() override { return queued<void>("share_sign_out"); }
  QFuture<std::optional<session::ShareCatalogueSummary>> share_cached_catalogue() override {
    return queued<std::optional<session::ShareCatalogueSummary>>("share_cached_catalogue");
  }
  QFuture<session::ShareCatalogueSummary> share_catalogue(bool refresh) override {
    return queued<session::ShareCatalogueSummary>("share_catalogue", refresh);
  }
  QFuture<std::vector<session::ShareSearchHit>> share_search(const std::string& query,
                                                             std::int64_t limit) override {
    return queued<std::vector<session::ShareSearchHit>>("share_search", query, limit);
  }
  QFuture<knowledge::share::Shortlist> share_shortlist(const std::string& uid) override {
    return queued<knowledge::share::Shortlist>("share_shortlist", uid);
  }
  QFuture<knowledge::share::Fetched> share_fetch(std::uint64_t rid,
                                                   const std::optional<std::string>& uid,
                                                   bool keep_unconfirmed) override {
    return queued<knowledge::share::Fetched>("share_fetch", rid, uid, keep_unconfirmed);
  }

  // RigLine
  QFuture<std::vector<tasks::rig::RigRow>> rig_rows(
      const std::vector<std::string>& uids) override {
    return queued<std::vector<tasks::rig::RigRow>>("rig_rows", uids);
  }
  QFuture<std::string> rig_csv(const std::vector<std::string>& uids) override {
    return queued<std::string>("rig_csv", uids);
  }
  QFuture<std::string> rig_sensors_csv(const std::vector<std::string>& uids) override {
    return queued<std::string>("rig_sensors_csv", uids);
  }

  // RecoveryLine
  QFuture<session::WalkResumed> channel_walk_resume(
      const session::InterruptedRun& run, const state::running::Task& task) override {
    return queued<session::WalkResumed>("channel_walk_resume", run, task);
  }
  QFuture<std::vector<tasks::edit::EditReport>> recover_sweep(
      const session::InterruptedRun& run, const state::running::Task& task) override {
    return queued<std::vector<tasks::edit::EditReport>>("recover_sweep", run, task);
  }

  // AgentLine
  void cancel_agent_drive() override { calls.push_back("cancel_agent_drive"); }
  bool agent_drive_active() override { return agent_driving; }
  QFuture<std::vector<client::SnapshotCache::Snapshot>> take_agent_scans() override {
    return queued<std::vector<client::SnapshotCache::Snapshot>>("take_agent_scans");
  }
  QFuture<std::string> mcp_start(const std::optional<std::string>& addr) override {
    return queued<std::string>("mcp_start", addr);
  }
  QFuture<void> mcp_stop() override { return queued<void>("mcp_stop"); }
  QFuture<std::optional<std::string>> mcp_url() override {
    return queued<std::optional<std::string>>("mcp_url");
  }
  QFuture<std::optional<std::string>> mcp_password() override {
    return queued<std::optional<std::string>>("mcp_password");
  }
  QFuture<std::string> mcp_remote_password() override {
    return queued<std::string>("mcp_remote_password");
  }
  QFuture<std::string> mcp_new_remote_password() override {
    return queued<std::string>("mcp_new_remote_password");
  }

  // WireLogLine
  std::shared_ptr<session::WireLog> keep_wire_log() override;
  QFuture<session::WireView> wire_log(const session::WirePage& page) override {
    return queued<session::WireView>("wire_log", page);
  }
  QFuture<void> export_wire_log(const std::string& path) override {
    return queued<void>("export_wire_log", path);
  }

  // Every later call of `name` gives `value` (of the call's result type).
  template <class T>
  void answer(const std::string& name, T value) {
    hooks[name] = [value](Asked& call) { call.pending<T>().complete(value); };
  }
  // Every later call of `name` (a call with no result) finishes.
  void answer(const std::string& name);
  // Every later call of `name` fails with `error`.
  void refuse(const std::string& name, const client::ClientError& error);
  // Every later call for what a read refreshes after the snapshot (quirks,
  // model-file slots, GDTF match, parameter export) fails with "nothing
  // known": a line of units the bench knows nothing more of.
  void refuse_knowledge();
  // The latest call of `name`; null when there was none.
  Asked* last(const std::string& name);
  // Fails every call asked so far, snapshots too, with `why`: a test's end,
  // so that no procedure stays suspended on the line. A failure may ask
  // again; those calls are failed by the next round.
  void fail_open(const std::string& why = "the test is over");

  // What the at-once calls answer.
  std::optional<session::DiscoverProgress> discovery;
  std::optional<tasks::sweep::SweepProgress> sweeping;
  std::optional<session::PlanProgress> plan;
  std::optional<tasks::edit::plan::Plan> put_back;
  bool agent_driving = false;
  std::optional<std::string> line_node;
  rdm::Uid controller;
  std::map<std::pair<std::uint16_t, std::uint16_t>, std::string> label_notes;
  std::function<tasks::edit::plan::CheckedPlan(
      const std::vector<tasks::edit::plan::LineUnit>&,
      const tasks::edit::plan::Plan&)>
      checking;  // plan_check's answer; none: an empty check
  std::function<tasks::edit::plan::Plan(
      const std::vector<tasks::edit::plan::LineUnit>&, const tasks::edit::plan::Plan&,
      const std::string&, std::int64_t)>
      reflowing;  // plan_reflow's answer; none: the plan unchanged
  std::optional<rdm::PortAddress> line_universe;
  std::set<std::string> left_alone;
  std::optional<client::ClientError> widget_failure;  // check_widget throws it
  std::vector<std::string> released;                  // release_line's texts

  // What was asked, in order; noted from whichever thread calls (the quit
  // releases the line on a thread of its own, the widget watch checks on a
  // pool thread), so guarded.
  CallLog calls;
  std::vector<SnapshotAsked> snapshots_asked;
  std::vector<Asked> asked;
  // How each queued call is answered, by name (see answer and refuse).
  std::map<std::string, std::function<void(Asked&)>> hooks;
  // Event-loop turns between a call and its hook's answer; 0: at once.
  int late_by = 0;

 private:
  template <class T, class... Args>
  QFuture<T> queued(const char* name, const Args&... args) {
    calls.push_back(name);
    Pending<T> result;
    asked.push_back({name, std::make_tuple(args...), result,
                     [result](const client::ClientError& error) mutable { result.fail(error); }});
    if (auto hook = hooks.find(name); hook != hooks.end()) answer_with(hook->second, asked.back());
    return result.future();
  }
  // Runs `hook` on `call` now, or late_by turns of the event loop later.
  void answer_with(const std::function<void(Asked&)>& hook, Asked& call);

  std::shared_ptr<client::SnapshotCache> snapshots_;
  std::shared_ptr<session::WireLog> wire_log_;
};

}  // namespace veltrix::testing
