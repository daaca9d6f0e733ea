/*
 * Builds the table of /bench/ handlers that run line operations for a forwarded call. A handler
 * decodes the body, picks the line for the named universe, applies the route's own check and takes
 * a registration, all before any work starts. The operation then runs through run_blocking, so the
 * handler returns early and the answer comes later through the copied Reply. A body that cannot be
 * read gets an HTTP error status; later refusals and failures come back as status 200 with an
 * error sentence.
 */
#include "veltrix/mcp/http/bench_routes.hpp"

#include <algorithm>
#include <exception>
#include <utility>

#include "veltrix/json/json.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/mcp/line/choose.hpp"

namespace veltrix::mcp::http {

namespace {

using tasks::load::LoadRequest;
using tasks::scan::ScanRequest;
using tasks::sweep::SweepCheck;
using tasks::sweep::SweepRequest;
using tasks::watch::LineWatchRequest;
using tasks::watch::WatchRequest;

// The static record is built once per request type T, on the first call, so the name given then is
// the one that stays. Flattening puts the request's own fields beside "universe" in one JSON
// object instead of nesting them.
template <class T>
const json::Codec& routed_codec(const char* name) {
  static const auto record = json::Record<Routed<T>>(name, "A forwarded-line route's body.")
                                 .field("universe", &Routed<T>::universe,
                                        "The rig universe the call names; absent or null: none.")
                                 .defaulted()
                                 .flatten(&Routed<T>::request);
  return record;
}

struct ErrorAnswer {
  std::string error;
};

const json::Codec& json_codec(const ErrorAnswer*) {
  static const auto record =
      json::Record<ErrorAnswer>("ErrorAnswer", "A forwarded-line call that gave no record.")
          .field("error", &ErrorAnswer::error, "Why, addressed to the assistant.");
  return record;
}

Response error_answer(std::string sentence) {
  // Status 200 although the call failed: the caller tells the outcomes apart by the field it
  // finds, "error" here or "report" on success.
  return Response::json(200, json::write(ErrorAnswer{std::move(sentence)}));
}

// Whether the content type names JSON: application/json or application/*+json.
bool json_content(const Request& request) {
  const std::string* type = request.header("content-type");
  if (!type) return false;
  // Parameters, spaces and case are dropped before comparing: "Application/JSON ; charset=utf-8"
  // becomes "application/json". Without a semicolon find gives npos and the whole value is kept.
  std::string media = type->substr(0, type->find(';'));
  media.erase(std::remove(media.begin(), media.end(), ' '), media.end());
  for (char& c : media) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return media == "application/json" ||
         (media.starts_with("application/") && media.ends_with("+json"));
}

// The body as a Routed request, or the reader's refusal.
template <class T>
Result<Routed<T>, Response> read_body(const Request& request) {
  if (!json_content(request)) {
    return err(Response::text(415, "Expected request with `Content-Type: application/json`"));
  }
  auto routed = json::read<Routed<T>>(request.body);
  if (routed) return std::move(*routed);
  // Not JSON at all is 400; JSON of the wrong shape (a pair of three, say,
  // which the reader words as trailing characters) is 422.
  if (routed.error().kind() == json::Error::Kind::Syntax && !json::parse(request.body)) {
    return err(Response::text(400, "Failed to parse the request body as JSON: " +
                                       routed.error().message()));
  }
  return err(Response::text(422, "Failed to deserialize the JSON body into the target type: " +
                                     routed.error().message()));
}

// One route: read, choose, check, register, work on a thread of its own, answer.
template <class T, class Operation, class Check>
Handler route(Routes routes, const char* unfinished, Operation operation, Check check) {
  // The closure keeps the bare pointer `unfinished`, so a route must pass text that outlives its
  // handler; the table below passes string literals.
  return [routes = std::move(routes), unfinished, operation, check](Request request, Reply reply) {
    auto body = read_body<T>(request);
    if (!body) return reply(std::move(body).error());
    auto chosen = line::choose(routes.line, body->universe);
    if (!chosen) return reply(error_answer(std::move(chosen).error()));
    T asked = std::move(body->request);
    // The check may also change `asked`, as the sweep's does, so it has to run before the request
    // moves into the job. It comes ahead of holding(), so a refused request takes no registration.
    if (auto refusal = check(asked)) return reply(error_answer(std::move(*refusal)));
    auto holding = routes.holding();
    if (!holding) return reply(error_answer(std::move(holding).error()));

    // The work owns the request, the chosen line and the registration.
    struct Job {
      T asked;
      line::SharedLine line;
      Holding held;
      std::shared_ptr<HangUp> hang_up;
    };
    // Shared so that the work and the `stop` function it passes down use one job, which lives on
    // after this handler has returned.
    auto job = std::make_shared<Job>(
        Job{std::move(asked), std::move(*chosen), std::move(*holding), request.hang_up});
    run_blocking([job, reply, unfinished, operation] {
      // A client that went away stops the call at the line's next check.
      const line::Stop stop = [&job] {
        // A request may carry no hang_up; then held.stop() alone decides whether the operation
        // goes on.
        if (job->hang_up && job->hang_up->gone.load(std::memory_order_acquire)) {
          job->held.flag->store(true, std::memory_order_release);
        }
        return job->held.stop();
      };
      Response answer;
      // Exceptions end here and turn into an error answer. One that got past would skip the
      // releases and the reply below, and the client would be left without its sentence.
      try {
        auto result = operation(*job->line, job->asked, stop);
        if (result) {
          answer = Response::json(200, "{\"report\":" + json::write(*result) + "}");
        } else {
          answer = error_answer(std::move(result).error());
        }
      } catch (const std::exception& e) {
        answer = error_answer(std::string(unfinished) + e.what());
      } catch (...) {
        answer = error_answer(std::string(unfinished) + "an unknown failure");
      }
      { auto done = std::move(job->held.running); }  // the call leaves Drives with the line free
      job->held.flag->store(true, std::memory_order_release);
      // The job's share of the line goes before the reply, so a client that calls again as soon as
      // it has the answer does not find this finished job still keeping the line.
      job->line.reset();
      reply(std::move(answer));
    });
  };
}

std::optional<std::string> no_checks(const auto&) { return std::nullopt; }

}  // namespace

// The unnamed pointer is never read; its type picks the overload, which ties a routed request type
// to its codec and its record name.
const json::Codec& json_codec(const Routed<ScanRequest>*) {
  return routed_codec<ScanRequest>("RoutedScanRequest");
}
const json::Codec& json_codec(const Routed<WatchRequest>*) {
  return routed_codec<WatchRequest>("RoutedWatchRequest");
}
const json::Codec& json_codec(const Routed<LineWatchRequest>*) {
  return routed_codec<LineWatchRequest>("RoutedLineWatchRequest");
}
const json::Codec& json_codec(const Routed<LoadRequest>*) {
  return routed_codec<LoadRequest>("RoutedLoadRequest");
}
const json::Codec& json_codec(const Routed<SweepRequest>*) {
  return routed_codec<SweepRequest>("RoutedSweepRequest");
}

std::map<std::string, Handler> bench_routes(const Routes& routes) {
  std::map<std::string, Handler> table;
  table["/bench/scan"] = route<ScanRequest>(
      routes, "the scan did not finish: ",
      [](line::Line& l, const ScanRequest& r, const line::Stop& s) { return l.scan(r, s); },
      [](const ScanRequest& r) { return no_checks(r); });
  table["/bench/monitor"] = route<WatchRequest>(
      routes, "the watch did not finish: ",
      [](line::Line& l, const WatchRequest& r, const line::Stop& s) { return l.monitor(r, s); },
      [](const WatchRequest& r) { return no_checks(r); });
  table["/bench/monitor-line"] = route<LineWatchRequest>(
      routes, "the watch did not finish: ",
      [](line::Line& l, const LineWatchRequest& r, const line::Stop& s) {
        return l.monitor_line(r, s);
      },
      [](const LineWatchRequest& r) { return no_checks(r); });
  table["/bench/load"] = route<LoadRequest>(
      routes, "the measurement did not finish: ",
      [](line::Line& l, const LoadRequest& r, const line::Stop& s) { return l.load(r, s); },
      [](const LoadRequest& r) -> std::optional<std::string> {
        // Tested first, so a request that asks for the full frame and names no unit is refused
        // with the full-frame sentence.
        if (r.full_frame) return std::string(kFullFrame);
        if (!r.uid) return std::string(kNameTheUnit);
        return std::nullopt;
      });
  table["/bench/sweep"] = route<SweepRequest>(
      routes, "the sweep did not finish: ",
      [](line::Line& l, const SweepRequest& r, const line::Stop& s) { return l.sweep(r, s); },
      [](SweepRequest& r) -> std::optional<std::string> {
        if (r.check == SweepCheck::Walk) return std::string(kWalkRefused);
        // A missing limit becomes the maximum and a larger one is cut down to it, while a smaller
        // one stays. The operation therefore gets a request whose limit is set, whatever the
        // caller sent.
        r.max_load_seconds = std::min(r.max_load_seconds.value_or(kMostSweepLoadSeconds),
                                      kMostSweepLoadSeconds);
        return std::nullopt;
      });
  return table;
}

}  // namespace veltrix::mcp::http
