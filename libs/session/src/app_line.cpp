// AppLine: the assistant's scan, load test and mode sweep on the technician's
// line, each behind the refusals that keep the technician's work safe.
#include "veltrix/session/app_line.hpp"

#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "veltrix/tasks/load_test/load_run.hpp"
#include "veltrix/tasks/scan/scan.hpp"
#include "veltrix/tasks/sweep/sweep_until.hpp"
#include "veltrix/text/message.hpp"
#include "veltrix/tasks/watch/choose.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/mcp/line/sweep_error.hpp"

namespace veltrix::session {

namespace scan = tasks::scan;
namespace load = tasks::load;
namespace text = veltrix::text;
namespace watch = tasks::watch;
using mcp::line::Answer;

namespace {

// Raises a flag once the server's stop predicate answers true, looking every
// 50 ms for as long as it lives, so that work which stops on flags (the
// controller's cancellation stack) also stops for the assistant's call.
class StopFlag {
 public:
  // Keeps a reference to the predicate, not a copy, so the caller's Stop must outlive this object.
  explicit StopFlag(const mcp::line::Stop& stop) : stop_(stop) {
    // An empty predicate can never ask for a stop: no thread is started, the flag stays down and
    // the destructor finds nothing to join.
    if (!stop_) return;
    watcher_ = std::thread([this] {
      std::unique_lock held(lock_);
      while (!done_) {
        // The predicate runs on the watcher thread with lock_ held, so the destructor waits for a
        // call in progress. After the first true answer the thread ends, and the flag is never
        // lowered again.
        if (stop_()) {
          flag_->store(true);
          return;
        }
        // Lets go of lock_ while it sleeps, which is when the destructor can set done_. A spurious
        // wake only means one extra look at the predicate.
        woken_.wait_for(held, std::chrono::milliseconds(50));
      }
    });
  }
  ~StopFlag() {
    {
      // Setting done_ under the lock means the watcher cannot miss the wake-up between testing
      // done_ and going to sleep; without it the join could wait out the full 50 ms.
      std::lock_guard held(lock_);
      done_ = true;
    }
    woken_.notify_all();
    // The thread uses this object's members and the caller's predicate, so it must have ended
    // before either goes.
    if (watcher_.joinable()) watcher_.join();
  }
  StopFlag(const StopFlag&) = delete;
  StopFlag& operator=(const StopFlag&) = delete;
  const rdm::CancelFlag& flag() const { return flag_; }

 private:
  const mcp::line::Stop& stop_;
  rdm::CancelFlag flag_ = std::make_shared<std::atomic<bool>>(false);
  std::mutex lock_;
  std::condition_variable woken_;
  bool done_ = false;
  std::thread watcher_;
};

}  // namespace

// The refusal load and sweep give when the line has a monitor. They build it with monitor_lock
// held, since the units come from the monitor itself.
std::string driving_while_watching(std::span<const rdm::Uid> uids) {
  return "Veltrix is monitoring " + watch::joined(uids) +
         " on this bench, and it has one line. Driving a fixture while the technician is watching "
         "one is not "
         "something to do from here — ask them to stop that session first.";
}

std::string watching_elsewhere(std::span<const rdm::Uid> uids) {
  if (uids.size() == 1) {
    const std::string uid = uids.front().to_string();
    return "Veltrix is already monitoring " + uid +
           " on this bench, and it has one line to watch with. Ask the technician to stop that "
           "session first, "
           "or watch " +
           uid + " instead.";
  }
  return "Veltrix is already monitoring " + std::to_string(uids.size()) + " units on this bench (" +
         watch::joined(uids) +
         "), and it has one line to watch with. Ask the technician to stop that session first, or "
         "watch one of "
         "those instead.";
}

// The later initialisers read through core_, because the parameter has been moved from by then;
// core_ must therefore stay declared before those members.
AppLine::AppLine(std::shared_ptr<SessionCore> core)
    : core_(std::move(core)),
      node_(core_->node),
      marking_(core_->marking),
      universe_(core_->universe),
      simulated_(core_->simulated) {
  // Only a line without a universe asks its transport, holding the controller lock for this one
  // statement. A line with a universe keeps the member's initial value.
  if (!universe_) can_drive_ = core_->hold_controller()->transport().can_send_dmx();
}

std::string AppLine::describe() const {
  if (!universe_) return "the widget Veltrix is connected to";
  std::string out =
      "universe " + std::to_string(universe_->value()) + " (" + universe_->to_string() + ")";
  if (node_) out += " on " + *node_;
  return out;
}

std::optional<std::uint16_t> AppLine::universe() const {
  if (!universe_) return std::nullopt;
  return universe_->value();
}

// Empty means the request may go on; a value is the text to answer with. Callers ask before they
// take the controller, so a unit left alone costs no line traffic.
std::optional<std::string> AppLine::refuse_left_alone(const rdm::Uid& uid) const {
  std::lock_guard held(core_->chosen_lock);
  if (core_->chosen.is_chosen(uid)) return std::nullopt;
  return "The technician has left " + uid.to_string() +
         " alone in Veltrix: the bench sends it nothing it was not asked for by hand, an "
         "assistant's requests "
         "included. It was not asked, so this says nothing about whether it answers. Ask the "
         "technician to "
         "choose it in Veltrix's list of units if you need it.";
}

void AppLine::hand_to_app(const findings::snapshot::DiagnosticSnapshot& snapshot) const {
  // A snapshot that cannot be written as JSON is reported on standard error and dropped; the
  // assistant still gets its scan report.
  if (auto checked = ::veltrix::json::to_value_checked(snapshot); !checked) {
    std::fprintf(stderr, "veltrix: could not hand the scan to the app: %s\n",
                 checked.error().message().c_str());
    return;
  }
  // Written out before the lock is taken, so agent_scans_lock covers only the push.
  std::string text = ::veltrix::json::write(snapshot);
  std::lock_guard held(core_->agent_scans_lock);
  core_->agent_scans.push_back(std::move(text));
}

Answer<scan::ScanReport> AppLine::scan(const scan::ScanRequest& request,
                                       const mcp::line::Stop& stop) {
  // Only a scan that names a unit can be refused here. For a whole-line scan the chosen set is
  // handed on to scan_within instead.
  if (request.uid) {
    if (auto refusal = refuse_left_alone(*request.uid)) return err(*refusal);
  }
  // A copy, so chosen_lock is free during a long scan and a choice changed meanwhile does not
  // alter this one.
  const tasks::chosen::Chosen chosen = [&] {
    std::lock_guard held(core_->chosen_lock);
    return core_->chosen;
  }();
  // These shared pointers keep the values alive for the whole scan, even when another thread sets
  // a new locale or table set. Model files are loaded here too, before the controller is held.
  const auto tables = core_->settings->manufacturer_pids.get();
  const auto locale = core_->settings->locale.get();
  const auto store = core_->settings->captures.get();
  const auto models = core_->models();

  // Declared outside the lambda so that it is already watching while the call waits for the
  // controller, and outlives the scan that uses its flag.
  StopFlag call(stop);
  auto report = [&]() -> Answer<scan::ScanReport> {
    auto held = core_->hold_controller();
    // Asked only after the lock is gained, since the line may have been released during the wait.
    if (core_->is_released()) return err(std::string(kClosing));
    if (held->hold_until()) {
      return err(
          std::string("a fixture on this line is under load; reading the line now would hold it "
                      "while the load is due to "
                      "end, so it waits until the load is over"));
    }
    // Goes before held does, so the flag is popped while the controller is still locked.
    CancelScope closing(*held, {core_->released});
    // The store is passed as a null pointer when the line has no captures store.
    const scan::ScanLine line{
        *store ? &**store : nullptr, chosen, models, *tables, *locale, call.flag()};
    auto scanned = scan::scan_within(*held, line, request);
    if (!scanned) return err("scanning the line: " + scanned.error().message());
    return std::move(*scanned);
  }();
  // The controller lock went with the lambda, so other work can use the line while the snapshots
  // are written out.
  if (report) {
    for (const auto& fixture : report->scanned) hand_to_app(fixture.snapshot);
  }
  return report;
}

Answer<load::LoadReport> AppLine::load(const load::LoadRequest& request,
                                       const mcp::line::Stop& stop) {
  if (!can_drive_) return err(std::string(kArtNetDrive));
  if (!request.uid) return err(std::string(kNameTheUnit));
  if (auto refusal = refuse_left_alone(*request.uid)) return err(*refusal);

  // The request's own chosen set is replaced by the session's, so what the technician chose
  // decides.
  load::LoadRequest asked = request;
  {
    std::lock_guard held(core_->chosen_lock);
    asked.chosen = core_->chosen;
  }
  // Made before the waits on the locks below, so a stop that arrives during them is seen by
  // claim.stopped() before anything is driven.
  DriveClaim claim(core_->drive_claims_lock, core_->drive_claims);
  const auto tables = core_->settings->manufacturer_pids.get();
  const auto locale = core_->settings->locale.get();
  const auto store = core_->settings->captures.get();
  const auto models = core_->models();

  // Held until the load has ended, not just for the check: no other holder of this lock can put a
  // monitor on the line meanwhile. It ranks before the controller, so it is taken first.
  std::unique_lock slot(core_->monitor_lock);
  if (core_->monitor) return err(driving_while_watching(core_->monitor->uids()));
  if (core_->is_released()) return err(std::string(kClosing));
  auto held = core_->hold_controller();
  // Levels already being held on the line are left as they are; the load is refused rather than
  // replacing them.
  if (held->transport().held_dmx()) return err(std::string(kHeldLevels));
  if (claim.stopped()) return err(std::string(kStoppedBefore));

  // Three separate sources can end the load: the line's release, a stop on this claim and the
  // assistant's own call.
  const veltrix::tasks::load_test::LoadStops stops{core_->released, claim.stop(), stop};
  auto report = veltrix::tasks::load_test::load_run(*held, stops, *store, *tables, models, *locale, asked,
                               marking_ ? &*marking_ : nullptr);
  if (!report) return err(report.error().message());
  // A load stopped through its claim still answers with its report, plus a note of how long it
  // held, rounded to a tenth: 12.34 s becomes 123.4, then 123, then 12.3.
  if (claim.stopped()) {
    const double seconds = std::round(report->held_s * 10.0) / 10.0;
    report->notes.emplace_back(text::Message("load-stopped-by-technician").arg("seconds", seconds),
                               *locale);
  }
  return std::move(*report);
}

// Makes the same checks in the same order as load, with one more for a step-by-step sweep already
// under way.
Answer<tasks::sweep::SweepRecord> AppLine::sweep(
    const tasks::sweep::SweepRequest& request, const mcp::line::Stop& stop) {
  if (!can_drive_) return err(std::string(kArtNetDrive));
  if (auto refusal = refuse_left_alone(request.uid)) return err(*refusal);
  tasks::sweep::SweepRequest asked = request;
  {
    std::lock_guard held(core_->chosen_lock);
    asked.chosen = core_->chosen;
  }
  DriveClaim claim(core_->drive_claims_lock, core_->drive_claims);
  const auto tables = core_->settings->manufacturer_pids.get();
  const auto locale = core_->settings->locale.get();
  const auto store = core_->settings->captures.get();
  const auto models = core_->models();

  std::unique_lock slot(core_->monitor_lock);
  if (core_->monitor) return err(driving_while_watching(core_->monitor->uids()));
  {
    // Taken between the monitor and controller locks and let go after the look, while monitor_lock
    // stays held to the end.
    std::lock_guard sweeping(core_->mode_sweep_lock);
    if (core_->mode_sweep) return err(std::string(kAlreadySweeping));
  }
  if (core_->is_released()) return err(std::string(kClosing));
  auto held = core_->hold_controller();
  if (held->transport().held_dmx()) return err(std::string(kHeldLevels));
  if (claim.stopped()) return err(std::string(kStoppedBefore));

  // One predicate joins the three reasons to stop. An empty stop is skipped, as calling it would
  // throw; the references it captures outlive the sweep.
  const auto stopped = [&] { return core_->is_released() || claim.stopped() || (stop && stop()); };
  auto record = tasks::sweep::sweep_until(*held, *store, *tables, models, *locale, asked,
                                                marking_ ? &*marking_ : nullptr, stopped, stopped);
  if (!record) return err(mcp::line::sweep_error(record.error()));
  return std::move(*record);
}

Answer<tasks::watch::WatchReport> AppLine::monitor(
    const tasks::watch::WatchRequest& request, const mcp::line::Stop& stop) {
  Target target;
  target.uid = request.uid;
  // A single-fixture watch runs as a line watch; the rest of this method cuts its report down to
  // one unit.
  auto watched = run_watch(target, request.duration(), request.interval(), stop);
  if (!watched) return err(watched.error());
  auto* line = &watched->report;
  // The fixture's entry of the line report, with the report's notes and problems.
  tasks::watch::WatchReport out;
  const auto& fixtures = line->fixtures;
  // Without a named fixture the first entry is used. With no entries at all, the unit's fields
  // keep their defaults.
  std::size_t at = 0;
  if (watched->fixture) {
    for (std::size_t i = 0; i < fixtures.size(); ++i)
      if (fixtures[i].uid == *watched->fixture) at = i;
  }
  if (at < fixtures.size()) {
    const auto& unit = fixtures[at];
    out.uid = unit.uid;
    out.model = unit.model;
    out.device_label = unit.device_label;
    out.baseline_rollup = unit.baseline_rollup;
    out.new_to_bench = unit.new_to_bench;
    out.saved = unit.saved;
  }
  // Summaries are matched by UID, not by position, so their order need not follow that of the
  // fixtures.
  for (const auto& summary : line->summary.fixtures)
    if (summary.uid == out.uid) out.summary = summary;
  out.notes = std::move(line->notes);
  // Units that failed come first, then the line's other problems.
  out.problems = std::move(line->failed);
  out.problems.insert(out.problems.end(), line->problems.begin(), line->problems.end());
  return out;
}

Answer<tasks::watch::LineWatchReport> AppLine::monitor_line(
    const tasks::watch::LineWatchRequest& request, const mcp::line::Stop& stop) {
  Target target;
  // Asks for the line rather than one fixture, so the report goes back whole, without the
  // narrowing that monitor does.
  target.fixture = false;
  target.uids = request.uids;
  target.sensors = request.sensors;
  auto watched = run_watch(target, request.duration(), request.interval(), stop);
  if (!watched) return err(watched.error());
  return std::move(watched->report);
}

}  // namespace veltrix::session
