/*
 * Drives one session::Session on behalf of the client. The calls that return a QFuture copy their
 * arguments into a job that is handed the session when it runs, while cancels, progress and a few
 * short questions go to the session directly on the caller's thread. Reads put their snapshots
 * into the shared cache, and comparisons, exports, walks and findings take them from there, so a
 * read has to come first. Findings kept per line and templates kept by key are members, used only
 * inside jobs.
 */
#include "veltrix/client/line/session_line_client.hpp"

#include <algorithm>

#include "veltrix/client/line/ends_off_window.hpp"
#include "veltrix/client/line/narrowed.hpp"
#include "veltrix/client/line/whole_line_reads.hpp"
#include "veltrix/session/error.hpp"

namespace veltrix::client {

namespace {

using Snapshot = SnapshotCache::Snapshot;
using findings::snapshot::DiagnosticSnapshot;

// Keeps order and duplicates, so position i of the result belongs to text i. A text that makes
// parse_uid throw fails the whole list, whereas CachedLineUnits skips such a text.
std::vector<rdm::Uid> uids_of(const std::vector<std::string>& texts) {
  std::vector<rdm::Uid> parsed;
  parsed.reserve(texts.size());
  for (const auto& text : texts) parsed.push_back(session::parse_uid(text));
  return parsed;
}

// No time stays no time. A given one goes through narrowed because the client counts in signed
// numbers and the engine in unsigned ones.
std::optional<std::uint64_t> unix_ms(std::optional<std::int64_t> about) {
  if (!about) return std::nullopt;
  return narrowed<std::uint64_t>(*about, "time");
}

}  // namespace

// The one place where a client is made: the other factories come through here, so each client is
// wrapped by ends_off_window and ends the same way.
std::shared_ptr<SessionLineClient> SessionLineClient::of(std::shared_ptr<session::Session> session,
                                                        std::shared_ptr<SnapshotCache> snapshots) {
  return ends_off_window(new SessionLineClient(std::move(session), std::move(snapshots)));
}

// Starts with an empty snapshot cache of its own; a caller that wants to share or carry over a
// cache uses of instead.
std::shared_ptr<SessionLineClient> SessionLineClient::open(const std::string& port) {
  return of(converting_errors([&] { return session::Session::open(port); }),
            std::make_shared<SnapshotCache>());
}

std::shared_ptr<SessionLineClient> SessionLineClient::simulated() {
  return of(session::Session::simulated(), std::make_shared<SnapshotCache>());
}

std::shared_ptr<SessionLineClient> SessionLineClient::replayed(
    const std::vector<std::string>& logs) {
  return of(converting_errors([&] { return session::Session::replayed(logs); }),
            std::make_shared<SnapshotCache>());
}

// The controller's UID is read through session_, not through the parameter, which has been moved
// from by then. That needs session_ to be declared before controller_, since members are
// initialised in the order of their declaration.
SessionLineClient::SessionLineClient(std::shared_ptr<session::Session> session,
                                     std::shared_ptr<SnapshotCache> snapshots)
    : session_(std::move(session)),
      controller_(session_->controller_uid()),
      snapshots_(std::move(snapshots)) {}

SessionLineClient::~SessionLineClient() = default;

// This call and the cancels after it go straight to the session instead of being posted: a cancel
// queued behind the job it is meant to stop would come too late.
void SessionLineClient::stop_discovery() {
  session_->stop_discovery();
}
void SessionLineClient::cancel_snapshot() {
  session_->cancel_snapshot();
}
void SessionLineClient::cancel_sweep() {
  session_->cancel_sweep();
}
void SessionLineClient::cancel_plan() {
  session_->cancel_plan();
}
void SessionLineClient::cancel_poll() {
  session_->cancel_poll();
}
void SessionLineClient::cancel_agent_drive() {
  session_->cancel_agent_drive();
}
// Also runs on the caller's thread, so it does not wait behind jobs already posted.
std::vector<std::string> SessionLineClient::release_line() {
  return session_->release_line();
}

// Progress is asked directly, so it can be read while the posted job it describes is still
// running. The same goes for the sweep and plan progress below.
std::optional<session::DiscoverProgress> SessionLineClient::discovery_progress() {
  return session_->discovery_progress();
}

std::optional<tasks::sweep::SweepProgress> SessionLineClient::sweep_progress() {
  return session_->sweep_progress();
}

std::optional<session::PlanProgress> SessionLineClient::plan_progress() {
  return session_->plan_progress();
}

std::optional<tasks::edit::plan::Plan> SessionLineClient::plan_put_back() {
  return session_->plan_put_back();
}

bool SessionLineClient::agent_drive_active() {
  return session_->agent_drive_active();
}

std::optional<rdm::PortAddress> SessionLineClient::universe() {
  return session_->universe();
}

// Any failure, a UID that does not parse included, ends in the same answer, so callers need no
// error path.
bool SessionLineClient::is_chosen(const std::string& uid) {
  try {
    return session_->is_chosen(session::parse_uid(uid));
  } catch (...) {
    return true;  // the engine cannot tell: the unit counts as chosen
  }
}

void SessionLineClient::set_chosen(const std::vector<std::string>& uids, bool chosen) {
  // The whole list is parsed before the session is called, so one bad UID leaves the choice of all
  // the others as it was.
  converting_errors([&] { session_->set_chosen(uids_of(uids), chosen); });
}

void SessionLineClient::check_widget() {
  converting_errors([&] { session_->check_widget(); });
}

// Hands out shared ownership of the session's log itself, while wire_log posts a job that returns
// a view of one page.
std::shared_ptr<session::WireLog> SessionLineClient::keep_wire_log() {
  return session_->wire_log();
}

std::optional<std::string> SessionLineClient::node() {
  return session_->node();
}

// Answered from the copy taken in the constructor, without asking the session again.
rdm::Uid SessionLineClient::controller_uid() {
  return controller_;
}

std::optional<std::string> SessionLineClient::label_note(std::uint16_t manufacturer_id,
                                                         std::uint16_t model_id) {
  try {
    return session_->label_note(manufacturer_id, model_id);
  } catch (...) {
    return std::nullopt;  // a library that cannot be read has no note
  }
}

// Runs at once on the caller's thread, so line and plan can be passed by reference without copies;
// plan_apply, which runs later, has to copy both.
tasks::edit::plan::CheckedPlan SessionLineClient::plan_check(
    const std::vector<tasks::edit::plan::LineUnit>& line,
    const tasks::edit::plan::Plan& plan) {
  return converting_errors([&] { return session_->plan_check(line, plan); });
}

tasks::edit::plan::Plan SessionLineClient::plan_reflow(
    const std::vector<tasks::edit::plan::LineUnit>& line,
    const tasks::edit::plan::Plan& plan, const std::string& uid, std::int64_t personality) {
  // Clamped before the cast, so 300 becomes 255 and -1 becomes 0; the bare cast would give 44 and
  // 255. set_personality uses narrowed for the same number instead.
  const auto number = static_cast<std::uint8_t>(std::clamp<std::int64_t>(personality, 0, 255));
  return converting_errors(
      [&] { return session_->plan_reflow(line, plan, session::parse_uid(uid), number); });
}

// --- the line

QFuture<std::string> SessionLineClient::locale() {
  return post([](session::Session& s) { return s.locale(); });
}

// The tag is captured by value, as in the other jobs: the caller's string may be gone by the time
// the job runs.
QFuture<void> SessionLineClient::set_locale(const std::string& tag) {
  return post_before_aside([tag](session::Session& s) { s.set_locale(tag); });
}

QFuture<std::uint32_t> SessionLineClient::load_manufacturer_pids(const std::string& dir) {
  return post_before_aside([dir](session::Session& s) { return s.load_manufacturer_pids(dir); });
}

// Only the two fields the engine needs are copied into the job, not the library object.
QFuture<std::uint32_t> SessionLineClient::load_pid_library(const PidLibrary& library) {
  return post_before_aside([bundled = library.bundled.value_or(""), user = library.user](session::Session& s) {
    return s.load_pid_library(bundled, user);
  });
}

// --- discovery and identity

QFuture<std::vector<rdm::Uid>> SessionLineClient::discover() {
  return post([](session::Session& s) { return s.discover(); });
}

QFuture<std::vector<rdm::Uid>> SessionLineClient::rediscover() {
  return post([](session::Session& s) { return s.rediscover(); });
}

// Both lists are parsed inside the job, so a bad UID shows up as a failure of the job and not as
// an exception from this call.
QFuture<std::vector<session::Presence>> SessionLineClient::presence(
    const std::vector<std::string>& uids, const std::vector<std::string>& silent) {
  return post(
      [uids, silent](session::Session& s) { return s.presence(uids_of(uids), uids_of(silent)); });
}

QFuture<bool> SessionLineClient::starts_chosen() {
  return post([](session::Session& s) { return s.starts_chosen(); });
}

QFuture<std::vector<findings::assess::UnresolvedUid>> SessionLineClient::discovery_unresolved() {
  return post([](session::Session& s) { return s.discovery_unresolved(); });
}

QFuture<std::optional<tasks::roster::Roster>> SessionLineClient::discovery_roster() {
  return post([](session::Session& s) { return s.discovery_roster(); });
}

QFuture<rdm::DeviceIdentity> SessionLineClient::identity(const std::string& uid) {
  return post([uid](session::Session& s) { return s.identity(session::parse_uid(uid)); });
}

QFuture<bool> SessionLineClient::identify_lit(const std::string& uid) {
  return post([uid](session::Session& s) { return s.identify_lit(session::parse_uid(uid)); });
}

// lit gives the state wanted rather than a toggle, so asking twice for the same state asks the
// engine for the same thing.
QFuture<void> SessionLineClient::set_identify_lit(const std::string& uid, bool lit) {
  return post(
      [uid, lit](session::Session& s) { s.set_identify_lit(session::parse_uid(uid), lit); });
}

// --- snapshots

QFuture<Snapshot> SessionLineClient::snapshot(const std::string& uid) {
  // A read with a default ReadAhead, so both overloads share one path and store into the cache
  // alike.
  return snapshot(uid, ReadAhead{});
}

QFuture<Snapshot> SessionLineClient::snapshot(const std::string& uid, ReadAhead ahead) {
  // The job holds the cache by its shared pointer and does not use this, so the cache stays alive
  // for as long as the job does.
  return post([uid, ahead = std::move(ahead), cache = snapshots_](session::Session& line) -> Snapshot {
    // A read that is no longer wanted ends with a null snapshot before the line or the cache is
    // touched. Callers that pass a ReadAhead must expect that null.
    if (ahead.left_unread()) return nullptr;
    try {
      rdm::Uid unit = session::parse_uid(uid);
      Snapshot read = line.snapshot(unit);
      // Stored before the job returns, so whoever sees the future finished also finds the snapshot
      // in the cache. not_filed is asked after the read, because it belongs to the snapshot just
      // taken.
      cache->store(unit, read, line.not_filed(unit));
      return read;
    } catch (...) {
      // The ReadAhead is told first, then the same exception goes on to the future. If the read
      // itself failed, store was not reached and the cache keeps what it had for the unit.
      ahead.failed();
      throw;
    }
  });
}

QFuture<std::vector<stores::captures::SavedSnapshot>> SessionLineClient::saved_snapshots(
    const std::string& uid) {
  return post([uid](session::Session& s) { return s.saved_snapshots(session::parse_uid(uid)); });
}

QFuture<findings::compare::Comparison> SessionLineClient::compare(
    const std::string& uid, const stores::captures::SavedSnapshot& saved) {
  // Only the path is copied. The saved file is read inside the job, which keeps the disk work off
  // the caller's thread.
  return post([uid, path = saved.path.string(), cache = snapshots_](session::Session& s) {
    const DiagnosticSnapshot earlier = session::read_saved_snapshot(path);
    // The local pointer keeps this snapshot alive during the comparison, even if a newer one
    // replaces it in the cache meanwhile. It is the cached state of the unit, not a fresh read.
    const Snapshot current = cache->last(uid);
    return s.compare(*current, earlier);
  });
}

QFuture<std::vector<findings::line::LineFinding>> SessionLineClient::line_findings(
    const std::vector<std::string>& uids) {
  // Captures this because kept_lines_ is a member, so the client must outlive the job.
  return post_aside([this, uids, cache = snapshots_](session::Session& s) {
    // The same list in the same order finds its earlier findings again; another order counts as
    // another line and drops this one. The reference holds until the next call of of.
    KeptLines::Line& kept = kept_lines_.of(uids);
    // units.of looks up every unit the first time and after that can take over just those stored
    // since the last ask, so repeated calls on a long line stay cheap.
    return line_findings_of(s, kept.findings, kept.units.of(*cache));
  });
}

QFuture<findings::line::LineFindingsEdit> SessionLineClient::line_findings_edit(
    const std::vector<std::string>& uids, std::uint64_t held) {
  return post_aside([this, uids, held, cache = snapshots_](session::Session& s) {
    // Shares its entry with line_findings: both build on the same kept findings when asked with
    // the same list.
    KeptLines::Line& kept = kept_lines_.of(uids);
    return line_findings_edit_of(s, kept.findings, kept.units.of(*cache), held);
  });
}

QFuture<std::vector<tasks::rig::RigRow>> SessionLineClient::rig_rows(
    const std::vector<std::string>& uids) {
  // Built from the cached snapshots of the listed units, as the two CSV exports below are, so a
  // table and a file made from the same cache start from the same data.
  return post([uids, cache = snapshots_](session::Session& s) {
    return rig_rows_of(s, cached_snapshots(*cache, uids));
  });
}

QFuture<std::string> SessionLineClient::rig_csv(const std::vector<std::string>& uids) {
  return post([uids, cache = snapshots_](session::Session& s) {
    return rig_csv_of(s, cached_snapshots(*cache, uids));
  });
}

QFuture<std::string> SessionLineClient::rig_sensors_csv(const std::vector<std::string>& uids) {
  return post([uids, cache = snapshots_](session::Session& s) {
    return rig_sensors_csv_of(s, cached_snapshots(*cache, uids));
  });
}

QFuture<session::BehaviourRun> SessionLineClient::behaviour_check(const std::string& uid) {
  return post([uid](session::Session& s) { return s.behaviour_check(session::parse_uid(uid)); });
}

QFuture<std::vector<Snapshot>> SessionLineClient::take_agent_scans() {
  return post([cache = snapshots_](session::Session& s) {
    std::vector<Snapshot> read;
    // Each scan stands alone: one that raises session::Error is left out and the rest go on, so
    // the result can be shorter than the list taken. Another kind of exception still fails the
    // whole job.
    for (const std::string& text : s.take_agent_scans()) {
      try {
        auto scan = std::make_shared<const DiagnosticSnapshot>(session::snapshot_from_text(text));
        // Stored first, because the move on the next line leaves scan empty. The cache and the
        // result then share one snapshot rather than holding two copies.
        cache->store(scan->uid, scan);
        read.push_back(std::move(scan));
      } catch (const session::Error&) {
        // a scan that does not read is dropped
      }
    }
    return read;
  });
}

// --- monitoring and load tests

QFuture<Snapshot> SessionLineClient::monitor_start(const std::string& uid) {
  return post([uid, cache = snapshots_](session::Session& s) {
    const rdm::Uid unit = session::parse_uid(uid);
    // The baseline becomes the unit's cached snapshot, so a comparison or export asked for later
    // works from the state at the start of monitoring.
    Snapshot baseline = std::make_shared<const DiagnosticSnapshot>(s.monitor_start(unit));
    cache->store(unit, baseline);
    return baseline;
  });
}

QFuture<session::LineStart> SessionLineClient::monitor_start_line(
    const std::vector<std::string>& uids, bool sensors) {
  return post([uids, sensors, cache = snapshots_](session::Session& s) {
    session::LineStart start = s.monitor_start_line(uids_of(uids), sensors);
    // Each baseline is copied into a snapshot of its own, since start goes back to the caller with
    // its list intact.
    for (const auto& baseline : start.baseline) {
      cache->store(baseline.uid, std::make_shared<const DiagnosticSnapshot>(baseline));
    }
    return start;
  });
}

QFuture<session::MonitorPoll> SessionLineClient::monitor_poll() {
  return post([](session::Session& s) { return s.monitor_poll(); });
}

QFuture<tasks::monitor::SessionSummary> SessionLineClient::monitor_summary() {
  return post([](session::Session& s) { return s.monitor_summary(); });
}

QFuture<tasks::monitor::LineSummary> SessionLineClient::monitor_line_summary() {
  return post([](session::Session& s) { return s.monitor_line_summary(); });
}

QFuture<void> SessionLineClient::monitor_stop() {
  return post([](session::Session& s) { s.monitor_stop(); });
}

QFuture<std::vector<rdm::Uid>> SessionLineClient::monitor_uids() {
  return post([](session::Session& s) { return s.monitor_uids(); });
}

QFuture<std::optional<rdm::Uid>> SessionLineClient::monitor_uid() {
  return post([](session::Session& s) { return s.monitor_uid(); });
}

QFuture<bool> SessionLineClient::monitor_active() {
  return post([](session::Session& s) { return s.monitor_active(); });
}

QFuture<bool> SessionLineClient::monitor_is_agents() {
  return post([](session::Session& s) { return s.monitor_agent_active(); });
}

QFuture<tasks::load::LoadPlanned> SessionLineClient::monitor_load_plan(
    std::int64_t level, std::int64_t seconds, const LevelPairs& slots) {
  // The request is built from the same three arguments and by the same helper as in
  // monitor_load_start, so a plan shown first describes the load that equal arguments would then
  // start.
  return post([level, seconds, slots](session::Session& s) {
    return s.monitor_load_plan(load_request(level, seconds, slots));
  });
}

QFuture<tasks::load::LoadHold> SessionLineClient::monitor_load_start(
    std::int64_t level, std::int64_t seconds, const LevelPairs& slots) {
  return post([level, seconds, slots](session::Session& s) {
    return s.monitor_load_start(load_request(level, seconds, slots));
  });
}

QFuture<std::optional<tasks::load::LoadHold>> SessionLineClient::monitor_load() {
  return post([](session::Session& s) { return s.monitor_load(); });
}

QFuture<std::optional<tasks::load::LoadReport>> SessionLineClient::monitor_load_stop() {
  return post([](session::Session& s) { return s.monitor_load_stop(); });
}

// --- identify walks

QFuture<tasks::identify::UnlabelledReport> SessionLineClient::identify_unlabelled(
    const std::vector<std::string>& uids) {
  return post([uids](session::Session& s) { return s.identify_unlabelled(uids_of(uids)); });
}

QFuture<void> SessionLineClient::identify_walk_start(const std::vector<std::string>& uids) {
  // The UIDs go to the engine as text here, while identify_unlabelled above parses them first.
  return post([uids](session::Session& s) { s.identify_walk_start(uids); });
}

QFuture<tasks::identify::WalkStep> SessionLineClient::identify_walk_step() {
  return post([](session::Session& s) { return s.identify_walk_step(); });
}

QFuture<std::vector<tasks::scan::FailedFixture>> SessionLineClient::identify_walk_stop() {
  return post([](session::Session& s) { return s.identify_walk_stop(); });
}

// --- DMX output

QFuture<bool> SessionLineClient::can_send_dmx() {
  return post([](session::Session& s) { return s.can_send_dmx(); });
}

QFuture<tasks::output::HoldReport> SessionLineClient::hold_dmx(
    const std::optional<std::string>& fixture, std::optional<std::int64_t> all,
    const LevelPairs& levels, std::optional<std::pair<std::int64_t, std::int64_t>> placed,
    std::optional<std::int64_t> slots) {
  // All five choices are copied and turned into one plan inside the job, so a combination
  // hold_plan refuses fails the job and never reaches the output.
  return post([fixture, all, levels, placed, slots](session::Session& s) {
    return s.hold_dmx(hold_plan(fixture, all, levels, placed, slots));
  });
}

QFuture<std::optional<tasks::output::HoldReport>> SessionLineClient::held_dmx() {
  return post([](session::Session& s) { return s.held_dmx(); });
}

QFuture<std::optional<std::string>> SessionLineClient::dmx_ended() {
  return post([](session::Session& s) { return s.dmx_ended(); });
}

QFuture<std::string> SessionLineClient::stop_dmx() {
  return post([](session::Session& s) { return s.stop_dmx(); });
}

// --- channel walks

QFuture<tasks::walk::WalkPlan> SessionLineClient::channel_walk_start(const std::string& uid,
                                                                           bool full_frame) {
  // The walk is laid out from the unit's cached snapshot, so that snapshot should show the
  // personality the unit is in now.
  return post([uid, full_frame, cache = snapshots_](session::Session& s) {
    return s.channel_walk_start(*cache->last(uid), full_frame);
  });
}

QFuture<session::WalkResumed> SessionLineClient::channel_walk_resume(
    const session::InterruptedRun& run, const state::running::Task& task) {
  // A run can hold more than is needed here; its path and the task's id are enough to find the
  // walk again. recover_sweep picks out the same pair.
  return post([path = run.path, id = task.id](session::Session& s) {
    return s.channel_walk_resume(path, id);
  });
}

QFuture<tasks::walk::WalkView> SessionLineClient::channel_walk_show(std::int64_t channel,
                                                                          std::int64_t step) {
  return post([channel, step](session::Session& s) {
    // The client passes 64-bit numbers and the engine takes 16 and 32 bits. The word beside each
    // value tells narrowed which of the two it is dealing with.
    return s.channel_walk_show(narrowed<std::uint16_t>(channel, "channel"),
                               narrowed<std::uint32_t>(step, "walk step"));
  });
}

QFuture<void> SessionLineClient::channel_walk_mark(std::int64_t channel,
                                                   tasks::walk::Verdict verdict,
                                                   const std::optional<std::string>& note) {
  // The note is captured as an optional, so no note stays distinct from an empty one.
  return post([channel, verdict, note](session::Session& s) {
    s.channel_walk_mark(narrowed<std::uint16_t>(channel, "channel"), verdict, note);
  });
}

QFuture<std::optional<tasks::walk::WalkRecord>> SessionLineClient::channel_walk_finish() {
  return post([](session::Session& s) { return s.channel_walk_finish(); });
}

// --- sweeps across personalities

QFuture<tasks::sweep::SweepRecord> SessionLineClient::sweep(
    const std::string& uid, const std::vector<std::int64_t>& personalities,
    tasks::sweep::SweepCheck check, std::int64_t seconds) {
  return post([uid, personalities, check, seconds](session::Session& s) {
    // sweep does the whole run in one job, which is why its progress and its cancel bypass the
    // jobs.
    return s.sweep(sweep_request(uid, personalities, check, seconds));
  });
}

QFuture<session::ModeSweepStart> SessionLineClient::mode_sweep_start(
    const std::string& uid, const std::vector<std::int64_t>& personalities,
    tasks::sweep::SweepCheck check) {
  return post([uid, personalities, check](session::Session& s) {
    // The 0 fills the place of the seconds, which this kind of sweep does not take from its
    // caller. Start, enter and finish are separate jobs, so others can run between the steps.
    return s.mode_sweep_start(sweep_request(uid, personalities, check, 0));
  });
}

QFuture<std::optional<session::ModeSweepStep>> SessionLineClient::mode_sweep_enter() {
  return post([](session::Session& s) { return s.mode_sweep_enter(); });
}

QFuture<std::optional<tasks::sweep::SweepRecord>> SessionLineClient::mode_sweep_finish() {
  return post([](session::Session& s) { return s.mode_sweep_finish(); });
}

QFuture<std::vector<tasks::edit::EditReport>> SessionLineClient::recover_sweep(
    const session::InterruptedRun& run, const state::running::Task& task) {
  return post(
      [path = run.path, id = task.id](session::Session& s) { return s.recover_sweep(path, id); });
}

// --- unit settings, line plans, templates, repair

QFuture<void> SessionLineClient::set_device_label(const std::string& uid,
                                                  const std::string& label) {
  return post(
      [uid, label](session::Session& s) { s.set_device_label(session::parse_uid(uid), label); });
}

QFuture<tasks::edit::Personalities> SessionLineClient::personalities(const std::string& uid) {
  return post([uid](session::Session& s) { return s.personalities(session::parse_uid(uid)); });
}

QFuture<tasks::edit::EditReport> SessionLineClient::set_address(const std::string& uid,
                                                                      std::int64_t address) {
  return post([uid, address](session::Session& s) {
    // narrowed stands where a bare cast would turn 70000 into 4464 and address the unit somewhere
    // else without a word.
    return s.set_address(session::parse_uid(uid), narrowed<std::uint16_t>(address, "address"));
  });
}

QFuture<tasks::edit::EditReport> SessionLineClient::set_personality(const std::string& uid,
                                                                          std::int64_t number) {
  return post([uid, number](session::Session& s) {
    // The UID and the number are both converted before the engine is called, so if either
    // conversion throws nothing is sent to the unit.
    return s.set_personality(session::parse_uid(uid),
                             narrowed<std::uint8_t>(number, "personality"));
  });
}

QFuture<void> SessionLineClient::set_counter(const std::string& uid, const std::string& counter,
                                             std::int64_t value) {
  return post([uid, counter, value](session::Session& s) {
    s.set_counter(session::parse_uid(uid), counter,
                  narrowed<std::uint32_t>(value, "counter value"));
  });
}

QFuture<std::vector<tasks::edit::plan::LineUnit>> SessionLineClient::plan_line(
    const std::vector<std::string>& uids) {
  // Takes the UIDs as text, so reading them is left to the engine.
  return post([uids](session::Session& s) { return s.plan_line(uids); });
}

QFuture<tasks::edit::plan::AppliedPlan> SessionLineClient::plan_apply(
    const std::vector<tasks::edit::plan::LineUnit>& line,
    const tasks::edit::plan::Plan& plan) {
  // line and plan are both copied, so the job applies the state they had at the call, even if the
  // caller edits its plan afterwards.
  return post([line, plan](session::Session& s) { return s.plan_apply(line, plan); });
}

QFuture<tasks::template_::SettingsTemplate> SessionLineClient::read_template(
    const std::string& uid) {
  return post([this, uid](session::Session& s) {
    auto read = s.read_template(session::parse_uid(uid));
    // Kept under the UID text, which is the key save_template and apply_template expect. It is in
    // place before the future finishes, so the key can be used as soon as the result arrives.
    templates_.keep(uid, read);
    return read;
  });
}

QFuture<tasks::template_::SettingsTemplate> SessionLineClient::load_template(
    const std::string& path) {
  // The session is not needed for reading the file. The work is posted all the same, so that
  // templates_ is used only inside jobs.
  return post([this, path](session::Session&) {
    auto read = session::Session::read_saved_template(path);
    // Here the path is the key, where read_template uses the UID.
    templates_.keep(path, read);
    return read;
  });
}

QFuture<std::vector<tasks::template_::SavedTemplate>> SessionLineClient::saved_templates() {
  return post([](session::Session& s) { return s.saved_templates(); });
}

QFuture<std::string> SessionLineClient::save_template(const std::string& key) {
  // The key is the UID or path of an earlier read_template or load_template on this same client;
  // the template itself does not travel through the caller.
  return post([this, key](session::Session& s) { return s.save_template(templates_.kept(key)); });
}

// Leaves templates_ alone, so a template already loaded from this path is still kept under its
// key.
QFuture<void> SessionLineClient::delete_template(const std::string& path) {
  return post([path](session::Session& s) { s.delete_saved_template(path); });
}

QFuture<tasks::template_::ApplyReport> SessionLineClient::apply_template(
    const std::string& key, const std::vector<std::string>& uids, bool dry_run) {
  return post([this, key, uids, dry_run](session::Session& s) {
    // Looked up inside the job, so a read_template or load_template that ran before it counts even
    // if it was still queued when this was called.
    const auto& kept = templates_.kept(key);
    return s.apply_template(kept, uids_of(uids), dry_run);
  });
}

QFuture<findings::finish::FinishReport> SessionLineClient::finish_repair(
    const std::string& uid, bool new_lamp, bool record_sensors,
    const std::optional<std::string>& note) {
  return post_before_aside([uid, new_lamp, record_sensors, note, cache = snapshots_](session::Session& s) {
    const rdm::Uid unit = session::parse_uid(uid);
    auto report = s.finish_repair(unit, new_lamp, record_sensors, note);
    // Every finished repair carries its closing snapshot: later calls hand
    // the engine that one.
    cache->store(unit, std::make_shared<const DiagnosticSnapshot>(report.snapshot));
    // The report goes back whole; the cache got its own copy of the snapshot.
    return report;
  });
}

QFuture<tasks::repair_sheet::RepairSheet> SessionLineClient::repair_sheet(
    const std::string& uid, const std::optional<std::string>& shop) {
  return post(
      [uid, shop](session::Session& s) { return s.repair_sheet(session::parse_uid(uid), shop); });
}

// --- fixture knowledge

QFuture<std::optional<std::string>> SessionLineClient::profiles_dir() {
  return post([](session::Session& s) { return s.profiles_dir(); });
}

QFuture<void> SessionLineClient::set_profiles_dir(const std::optional<std::string>& dir) {
  return post_before_aside([dir](session::Session& s) { s.set_profiles_dir(dir); });
}

QFuture<ProfileCapture> SessionLineClient::capture_profile(const std::string& uid, bool share) {
  return post_before_aside([uid, share](session::Session& s) {
    auto exported = s.capture_profile(session::parse_uid(uid), share);
    // The file text is made from exported, so this has to come before exported is moved into the
    // result.
    std::string file = session::profile_file(exported);
    return ProfileCapture{std::move(exported), std::move(file)};
  });
}

QFuture<knowledge::quirks::ProfileSlots> SessionLineClient::profile_slots(
    const std::string& uid) {
  // Works on the cached snapshot and so does not read the unit again; quirks and gdtf_match do the
  // same.
  return post_aside([uid, cache = snapshots_](session::Session& s) {
    return s.profile_slots(*cache->last(uid));
  });
}

QFuture<knowledge::quirks::QuirkReport> SessionLineClient::quirks(const std::string& uid) {
  return post_aside(
      [uid, cache = snapshots_](session::Session& s) { return s.quirks(*cache->last(uid)); });
}

QFuture<std::optional<std::string>> SessionLineClient::gdtf_dir() {
  return post([](session::Session& s) { return s.gdtf_dir(); });
}

QFuture<void> SessionLineClient::set_gdtf_dir(const std::optional<std::string>& dir) {
  // An absent directory is passed on as absent rather than as an empty path, as in the other
  // directory setters.
  return post_before_aside([dir](session::Session& s) { s.set_gdtf_dir(dir); });
}

QFuture<knowledge::gdtf::GdtfLibrary> SessionLineClient::gdtf_library() {
  return post([](session::Session& s) { return s.gdtf_library(); });
}

QFuture<knowledge::gdtf::GdtfMatch> SessionLineClient::gdtf_match(const std::string& uid) {
  return post_aside(
      [uid, cache = snapshots_](session::Session& s) { return s.gdtf_match(*cache->last(uid)); });
}

QFuture<std::uint32_t> SessionLineClient::gdtf_write_samples() {
  return post_before_aside([](session::Session& s) { return s.gdtf_write_samples(); });
}

QFuture<knowledge::share::ShareAccount> SessionLineClient::share_account() {
  return post([](session::Session& s) { return s.share_account(); });
}

QFuture<knowledge::share::ShareAccount> SessionLineClient::share_sign_in(
    const std::string& user, const std::string& password) {
  // The job holds the password only until it has run; no error carries it.
  return post([user, password](session::Session& s) { return s.share_sign_in(user, password); });
}

QFuture<void> SessionLineClient::share_sign_out() {
  return post([](session::Session& s) { s.share_sign_out(); });
}

QFuture<std::optional<session::ShareCatalogueSummary>> SessionLineClient::share_cached_catalogue() {
  return post([](session::Session& s) { return s.share_cached_catalogue(); });
}

QFuture<session::ShareCatalogueSummary> SessionLineClient::share_catalogue(bool refresh) {
  return post([refresh](session::Session& s) { return s.share_catalogue(refresh); });
}

QFuture<std::vector<session::ShareSearchHit>> SessionLineClient::share_search(
    const std::string& query, std::int64_t limit) {
  return post([query, limit](session::Session& s) {
    // The limit is converted inside the job, so one that does not fit fails the search and not the
    // call.
    return s.share_search(query, narrowed<std::uint32_t>(limit, "search limit"));
  });
}

QFuture<knowledge::share::Shortlist> SessionLineClient::share_shortlist(const std::string& uid) {
  return post([uid, cache = snapshots_](session::Session& s) {
    return s.share_shortlist(*cache->last(uid));
  });
}

QFuture<knowledge::share::Fetched> SessionLineClient::share_fetch(
    std::uint64_t rid, const std::optional<std::string>& uid, bool keep_unconfirmed) {
  return post_before_aside([rid, uid, keep_unconfirmed, cache = snapshots_](session::Session& s) {
    // Stays empty when no UID is given, so the engine can tell a fetch without a unit from one
    // with a snapshot to compare.
    std::optional<DiagnosticSnapshot> unit;
    // Copies the snapshot itself, not just the pointer, because the engine takes an optional of
    // the value.
    if (uid) unit = *cache->last(*uid);
    return s.share_fetch(rid, unit, keep_unconfirmed);
  });
}

QFuture<knowledge::export_::PidExport> SessionLineClient::export_pids(const std::string& uid,
                                                                        bool share) {
  return post_aside([uid, share, cache = snapshots_](session::Session& s) {
    return s.export_pids(*cache->last(uid), share);
  });
}

QFuture<std::string> SessionLineClient::export_pids_file(const std::string& uid, bool share) {
  // Takes the same snapshot and share flag as export_pids, so both describe the same export as
  // long as no newer snapshot of the unit is stored between them.
  return post([uid, share, cache = snapshots_](session::Session& s) {
    return s.export_pids_file(*cache->last(uid), share);
  });
}

// --- records, complaints and the assistant server

QFuture<session::WireView> SessionLineClient::wire_log(const session::WirePage& page) {
  // The page is copied, so the caller can change its own for the next request while this one is
  // pending.
  return post([page](session::Session& s) { return s.wire_log_view(page); });
}

QFuture<void> SessionLineClient::export_wire_log(const std::string& path) {
  return post([path](session::Session& s) { s.export_wire_log(path); });
}

QFuture<std::optional<std::string>> SessionLineClient::captures_dir() {
  return post([](session::Session& s) { return s.captures_dir(); });
}

QFuture<void> SessionLineClient::set_captures_dir(const std::optional<std::string>& dir) {
  return post_before_aside([dir](session::Session& s) { s.set_captures_dir(dir); });
}

QFuture<std::vector<stores::captures::SavedNote>> SessionLineClient::notes(
    const std::string& uid) {
  return post([uid](session::Session& s) { return s.notes(session::parse_uid(uid)); });
}

QFuture<std::string> SessionLineClient::add_note(const std::string& uid,
                                                 std::optional<std::int64_t> about,
                                                 const std::string& text) {
  return post_before_aside([uid, about, text](session::Session& s) {
    // The UID and the time are both converted before the engine is asked to add the note, so if
    // either conversion throws no note is written.
    return s.add_note(session::parse_uid(uid), unix_ms(about), text);
  });
}

QFuture<void> SessionLineClient::delete_note(const std::string& path) {
  return post_before_aside([path](session::Session& s) { s.delete_note(path); });
}

QFuture<std::vector<session::SymptomName>> SessionLineClient::symptoms() {
  return post([](session::Session& s) { return s.symptoms(); });
}

QFuture<std::vector<findings::symptom::Symptom>> SessionLineClient::complaint(
    const std::string& uid) {
  return post_aside([uid](session::Session& s) { return s.complaint(session::parse_uid(uid)); });
}

QFuture<std::string> SessionLineClient::set_complaint(
    const std::string& uid, std::optional<std::int64_t> about,
    const std::vector<findings::symptom::Symptom>& symptoms) {
  return post_before_aside([uid, about, symptoms](session::Session& s) {
    // Treats the time just as add_note does: left out, it reaches the engine as left out.
    return s.set_complaint(session::parse_uid(uid), unix_ms(about), symptoms);
  });
}

QFuture<std::vector<findings::symptom::SymptomReading>> SessionLineClient::read_complaint(
    const std::string& uid, const std::vector<std::string>& line_uids,
    const std::vector<findings::symptom::Symptom>& symptoms) {
  return post_aside([this, uid, line_uids, symptoms, cache = snapshots_](session::Session& s) {
    // Uses the line kept for line_findings if there is one. find makes nothing and drops nothing,
    // so asking about a complaint does not disturb the kept lines.
    KeptLines::Line* kept = kept_lines_.find(line_uids);
    // A list not kept yet goes into a store of its own. Putting it into kept_lines_ would drop
    // each line there that shares a unit with it, and its findings would have to be built anew.
    if (!kept) kept = &complaint_lines_.of(line_uids);
    // The whole cache goes along as well as the line's units, because the unit complained about is
    // named separately and need not be in line_uids.
    return read_complaint_of(s, *cache, kept->findings, uid, kept->units.of(*cache), symptoms);
  });
}

QFuture<std::string> SessionLineClient::mcp_start(const std::optional<std::string>& addr) {
  // An absent address is passed on as absent, so the choice is left to the engine; the returned
  // text is the engine's own answer.
  return post([addr](session::Session& s) { return s.mcp_start(addr); });
}

QFuture<void> SessionLineClient::mcp_stop() {
  return post([](session::Session& s) { s.mcp_stop(); });
}

QFuture<std::optional<std::string>> SessionLineClient::mcp_url() {
  return post([](session::Session& s) { return s.mcp_url(); });
}

QFuture<std::optional<std::string>> SessionLineClient::mcp_password() {
  return post([](session::Session& s) { return s.mcp_password(); });
}

QFuture<std::string> SessionLineClient::mcp_remote_password() {
  return post([](session::Session& s) { return s.mcp_remote_password(); });
}

QFuture<std::string> SessionLineClient::mcp_new_remote_password() {
  return post([](session::Session& s) { return s.mcp_new_remote_password(); });
}

}  // namespace veltrix::client
