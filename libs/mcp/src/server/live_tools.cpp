// The five tools that work the live line: scan, monitor, monitor_line, load
// and sweep. Each reaches the line only through `Line`; the line's blocking
// work runs on a thread of its own that owns the request, the chosen line and
// the call's registration in Drives, and ends the registration as soon as the
// line returns, also when the call has gone away meanwhile.

#include "veltrix/mcp/server/live_tools.hpp"

#include <condition_variable>
#include <functional>
#include <mutex>

#include "route_call.hpp"

#include "veltrix/knowledge/gdtf/library.hpp"
#include "veltrix/json/value_reader.hpp"
#include "veltrix/mcp/http/server.hpp"
#include "veltrix/mcp/line/choose.hpp"
#include "veltrix/mcp/server/bench_server.hpp"

namespace veltrix::mcp::server {

namespace {

namespace scan = tasks::scan;
namespace watch = tasks::watch;
namespace load = tasks::load;
namespace sweep = tasks::sweep;

// Ends in a space because no_line appends the caller's words: no_line("Scan") yields "... no
// connection to a fixture. Scan from Veltrix itself."
constexpr std::string_view kNoLine =
    "this server reads captured reports only; it has no connection to a fixture. ";

// How long the technician has to answer, and how often the wait looks up.
constexpr rdm::Duration kQuestionTimeout = std::chrono::seconds(120);
// Bounds how late a wait notices a cancellation: on_line and consent look at the token once per
// slice, since a cancellation does not wake either of them.
constexpr auto kWaitSlice = std::chrono::milliseconds(10);

std::string no_line(std::string_view what) {
  return std::string(kNoLine) + std::string(what) + " from Veltrix itself.";
}

// The line's blocking work, run on a thread of its own. The work owns what
// it uses; the caller waits for its answer until the call is cancelled (its
// answer is dropped then, and the line stops at its next check).
template <class T>
Result<T, std::string> on_line(Hold hold, const protocol::CallContext& context,
                               std::string_view unfinished,
                               std::function<line::Answer<T>(const line::Stop&)> work) {
  // Shared by the caller and the worker through a shared_ptr, so whichever ends last frees it; a
  // cancelled caller can return while the work still runs. Only answer needs the mutex: the other
  // fields are filled before the thread starts and belong to the worker once it does.
  struct Job {
    std::mutex mutex;
    std::condition_variable done;
    std::optional<Result<T, std::string>> answer;
    std::optional<drives::Running> running;
    line::Stop stop;
    std::function<line::Answer<T>(const line::Stop&)> work;
    std::string unfinished;
  };
  auto job = std::make_shared<Job>();
  job->running.emplace(std::move(hold.running));
  job->stop = std::move(hold.cancelled);
  job->work = std::move(work);
  // Copied into a string because the worker may still need the text after a cancelled caller has
  // returned, when the view could point at nothing.
  job->unfinished = std::string(unfinished);
  try {
    http::run_blocking([job] {
      std::optional<Result<T, std::string>> answer;
      // Both handlers turn an exception into an answer. Without one, job->answer would stay empty
      // and the caller would have nothing but a cancellation to end its wait.
      try {
        answer.emplace(job->work(job->stop));
      } catch (const std::exception& e) {
        answer.emplace(err(job->unfinished + e.what()));
      } catch (...) {
        answer.emplace(err(job->unfinished + "an unknown failure"));
      }
      // The answer waits in a local until these two releases are done, so by the time the caller
      // sees it the registration has already ended.
      job->work = nullptr;   // the request and the chosen line go with it
      job->running.reset();  // the call leaves Drives with the line free
      {
        std::lock_guard lock(job->mutex);
        job->answer = std::move(answer);
      }
      job->done.notify_all();
    });
  } catch (const std::exception& e) {
    // No thread for the work: nothing reached the line.
    job->running.reset();
    return err(std::string(unfinished) + e.what());
  }
  // The lock is held through both checks and let go only inside wait_for, so the worker cannot
  // publish between a look at answer and the wait. A spurious wakeup just goes round again.
  std::unique_lock lock(job->mutex);
  while (true) {
    // A cancelled call answers so even when the line has just returned: the
    // line saw the same cancellation and stopped short.
    if (context.token.cancelled()) return err(std::string(unfinished) + "the call was cancelled");
    if (job->answer) return std::move(*job->answer);
    job->done.wait_for(lock, kWaitSlice);
  }
}

// The description of a question that could not be put or was not answered.
std::string failure_of(const protocol::RpcError& error) {
  // Message "Method not found" with code -32601 becomes "Method not found (error -32601)".
  return error.message + " (error " + std::to_string(error.code) + ")";
}

}  // namespace

// Pairs each tool's attributes with the member that answers it, so a further live tool needs an
// entry here as well as its method.
std::vector<BenchServer::Route> BenchServer::live_routes() {
  std::vector<Route> routes;
  routes.push_back({scan_tool_attr(), call_of<ScanParams>(&BenchServer::scan)});
  routes.push_back({monitor_tool_attr(), call_of<MonitorParams>(&BenchServer::monitor)});
  routes.push_back(
      {monitor_line_tool_attr(), call_of<MonitorLineParams>(&BenchServer::monitor_line)});
  routes.push_back({load_tool_attr(), call_of<LoadParams>(&BenchServer::load)});
  routes.push_back({sweep_tool_attr(), call_of<SweepParams>(&BenchServer::sweep)});
  return routes;
}

// Takes params by value, unlike the other four tools, so the symptoms can be moved into the
// request. Because the hold comes first, an early return for a missing line or a malformed UID
// also gives the registration back.
Result<ScanResult, std::string> BenchServer::scan(ScanParams params,
                                                  const protocol::CallContext& context) const {
  // A scan holds the line before anything else.
  auto hold = holding(context);
  if (!hold) return err(std::move(hold).error());
  if (!setup_.line) return err(no_line("Scan"));
  auto chosen = line::choose(setup_.line, params.universe);
  if (!chosen) return err(std::move(chosen).error());
  // Taken now because chosen is moved into the work below, while the result still needs the text.
  std::string described = (*chosen)->describe();
  scan::ScanRequest request;
  if (params.uid) {
    auto uid = parse_uid(*params.uid);
    if (!uid) return err(std::move(uid).error());
    request.uid = *uid;
  }
  request.all = params.all;
  request.symptoms = std::move(params.symptoms);

  auto report =
      on_line<scan::ScanReport>(std::move(*hold), context, "the scan did not finish: ",
                                [line = std::move(*chosen), request = std::move(request)](
                                    const line::Stop& stop) { return line->scan(request, stop); });
  if (!report) return err(std::move(report).error());

  // Read only once a report has come back, when on_line has already ended the registration, so
  // file reading does not keep the call in Drives. With no gdtf_dir the library stays empty and
  // scan_result gets it that way.
  knowledge::gdtf::GdtfLibrary gdtf;
  if (setup_.gdtf_dir) {
    gdtf = knowledge::gdtf::GdtfLibrary::load_dir_within(*setup_.gdtf_dir, setup_.locale,
                                                           setup_.line->is_simulated(),
                                                           knowledge::gdtf::kReadBudget);
  }
  return scan_result(std::move(described), setup_.captures.get(), std::move(*report), gdtf,
                     setup_.locale);
}

// Settles its arguments before holding, the reverse of scan, so a universe or UID that is turned
// down is answered without registering the call.
Result<MonitorResult, std::string> BenchServer::monitor(
    const MonitorParams& params, const protocol::CallContext& context) const {
  if (!setup_.line) return err(no_line("Monitor"));
  auto chosen = line::choose(setup_.line, params.universe);
  if (!chosen) return err(std::move(chosen).error());
  std::string described = (*chosen)->describe();
  watch::WatchRequest request;
  if (params.uid) {
    auto uid = parse_uid(*params.uid);
    if (!uid) return err(std::move(uid).error());
    request.uid = *uid;
  }
  // value_or fills in only an absent value; an explicit 0 goes through as 0.
  request.seconds = params.seconds.value_or(60);
  request.interval_ms = params.interval_ms.value_or(1000);

  auto hold = holding(context);
  if (!hold) return err(std::move(hold).error());
  auto report = on_line<watch::WatchReport>(
      std::move(*hold), context, "the watch did not finish: ",
      [line = std::move(*chosen), request = std::move(request)](const line::Stop& stop) {
        return line->monitor(request, stop);
      });
  if (!report) return err(std::move(report).error());
  return monitor_result(std::move(described), setup_.captures.get(), std::move(*report));
}

Result<MonitorLineResult, std::string> BenchServer::monitor_line(
    const MonitorLineParams& params, const protocol::CallContext& context) const {
  if (!setup_.line) return err(no_line("Monitor"));
  auto chosen = line::choose(setup_.line, params.universe);
  if (!chosen) return err(std::move(chosen).error());
  std::string described = (*chosen)->describe();
  watch::LineWatchRequest request;
  // One UID that does not parse ends the call before the watch starts, rather than watching the
  // rest. Order and duplicates are kept, and an empty list goes on as empty.
  for (const std::string& text : params.uids) {
    auto uid = parse_uid(text);
    if (!uid) return err(std::move(uid).error());
    request.uids.push_back(*uid);
  }
  request.seconds = params.seconds.value_or(60);
  request.interval_ms = params.interval_ms.value_or(1000);
  request.sensors = params.sensors;

  auto hold = holding(context);
  if (!hold) return err(std::move(hold).error());
  auto report = on_line<watch::LineWatchReport>(
      std::move(*hold), context, "the watch did not finish: ",
      [line = std::move(*chosen), request = std::move(request)](const line::Stop& stop) {
        return line->monitor_line(request, stop);
      });
  if (!report) return err(std::move(report).error());
  return monitor_line_result(std::move(described), setup_.captures.get(), std::move(*report));
}

// The order matters: the arguments are settled first, then the technician is asked, and only then
// is the call registered. So the question names a parsed UID, and the call is not in Drives during
// the up to 120 s an answer may take. Registering can still fail after a yes.
Result<LoadResult, std::string> BenchServer::load(const LoadParams& params,
                                                  const protocol::CallContext& context) const {
  if (!setup_.line) return err(no_line("Drive it"));
  auto chosen = line::choose(setup_.line, params.universe);
  if (!chosen) return err(std::move(chosen).error());
  std::string described = (*chosen)->describe();
  auto uid = parse_uid(params.uid);
  if (!uid) return err(std::move(uid).error());
  load::LoadRequest request;
  request.uid = *uid;
  request.level = params.level.value_or(255);
  // With level left out and one slot, channel 3 at 0, the request carries level 255 and the single
  // pair (3, 0).
  for (const SlotLevel& s : params.slots) request.slots.emplace_back(s.channel, s.value);
  request.seconds = params.seconds.value_or(120);
  request.interval_ms = params.interval_ms.value_or(1000);
  request.full_frame = false;

  // drive_question reads the request, so it has to run before the request is moved into the work.
  if (auto refusal = consent(context, drive_question(request, described), "driven"))
    return err(std::move(*refusal));
  auto hold = holding(context);
  if (!hold) return err(std::move(hold).error());
  auto report =
      on_line<load::LoadReport>(std::move(*hold), context, "the measurement did not finish: ",
                                [line = std::move(*chosen), request = std::move(request)](
                                    const line::Stop& stop) { return line->load(request, stop); });
  if (!report) return err(std::move(report).error());
  return load_result(std::move(described), std::move(*report));
}

Result<SweepResult, std::string> BenchServer::sweep(const SweepParams& params,
                                                    const protocol::CallContext& context) const {
  if (!setup_.line) return err(no_line("Sweep it"));
  auto chosen = line::choose(setup_.line, params.universe);
  if (!chosen) return err(std::move(chosen).error());
  std::string described = (*chosen)->describe();
  auto uid = parse_uid(params.uid);
  if (!uid) return err(std::move(uid).error());
  sweep::SweepRequest request;
  request.uid = *uid;
  request.personalities = params.modes;
  // An absent check and an explicit Snapshot both end as Snapshot; driving the fixture takes an
  // explicit Load.
  request.check = params.check.value_or(SweepToolCheck::Snapshot) == SweepToolCheck::Load
                      ? sweep::SweepCheck::Load
                      : sweep::SweepCheck::Snapshot;
  request.level = params.level.value_or(255);
  request.seconds = params.seconds.value_or(30);
  request.interval_ms = params.interval_ms.value_or(1000);
  // Not taken from params. At the default 30 s a mode, 1800 s is the time of 60 modes; at 600 s a
  // mode, of three.
  request.max_load_seconds = 1800;

  if (auto refusal = consent(context, sweep_question(request, described), "changed"))
    return err(std::move(*refusal));
  auto hold = holding(context);
  if (!hold) return err(std::move(hold).error());
  auto record = on_line<sweep::SweepRecord>(
      std::move(*hold), context, "the sweep did not finish: ",
      [line = std::move(*chosen), request = std::move(request)](const line::Stop& stop) {
        return line->sweep(request, stop);
      });
  if (!record) return err(std::move(record).error());
  return SweepResult{std::move(described), std::move(*record)};
}

// Returns nullopt to go ahead and a text to refuse. A call with no peer, or whose client does not
// declare form elicitation, goes ahead without a question; once the question is out, only "accept"
// does. The last argument completes the refusal, so "driven" gives "nothing was driven".
std::optional<std::string> BenchServer::consent(const protocol::CallContext& context,
                                                std::string question,
                                                std::string_view nothing) const {
  if (!context.peer || !protocol::declares_form_elicitation(context.peer->client_params()))
    return std::nullopt;
  const std::string not_asked = "the technician could not be asked (";
  const std::string left_alone = "); nothing was " + std::string(nothing);
  // The two minutes run from before the question goes out.
  rdm::Clock& clock = *setup_.clock;
  const rdm::Instant asked = clock.now();
  // The schema has no properties, so there is no form to fill in and the answer's action alone
  // decides.
  auto answer = context.peer->request(
      "elicitation/create",
      {{"message", std::move(question)},
       {"requestedSchema", {{"type", "object"}, {"properties", nlohmann::json::object()}}}});
  // An answer that is ready ends the loop before either check, so one that arrives during the last
  // slice still counts. When time has run out and the call is cancelled as well, the text names
  // the timeout.
  while (answer.wait_for(kWaitSlice) != std::future_status::ready) {
    if (clock.now() - asked >= kQuestionTimeout)
      return not_asked + "no answer within 120 s" + left_alone;
    if (context.token.cancelled()) return not_asked + "the call was cancelled" + left_alone;
  }
  auto result = answer.get();
  if (!result) return not_asked + failure_of(result.error()) + left_alone;
  const nlohmann::json& r = *result;
  const auto action = r.is_object() ? r.find("action") : r.end();
  // The object test comes first so that action is dereferenced only when it was really found.
  if (!r.is_object() || action == r.end() || !action->is_string())
    return not_asked + "the answer carries no action" + left_alone;
  const std::string& said = action->get_ref<const std::string&>();
  if (said == "accept") return std::nullopt;
  // A person's no is worded apart from a question that failed: it leaves out "could not be asked"
  // and tells the assistant not to repeat the question.
  if (said == "decline" || said == "cancel")
    return "the technician said no; nothing was " + std::string(nothing) +
           ". Do not ask again unless they bring it up.";
  // An action outside the three known words refuses too, and the received word is quoted back.
  return not_asked + "the answer's action " + json::debug_quoted(said) +
         " is none of accept, "
         "decline or cancel" +
         left_alone;
}

}  // namespace veltrix::mcp::server
