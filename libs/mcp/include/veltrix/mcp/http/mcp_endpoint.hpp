#pragma once
// The protocol over HTTP (the streamable HTTP transport): the handler that
// serve_http puts at the protocol endpoint.
//
//   auto endpoint = McpEndpoint::make([&] { return std::make_unique<BenchServer>(setup); });
//   serve_http(line, config, {endpoint->handler(), bench_routes});
//
// An initialize request (POSTed without a session) opens a session with a
// service of its own and answers with its id in "Mcp-Session-Id"; every
// later request names it (none: 400, unknown or ended: 404). An ill-formed
// JSON-RPC envelope never reaches a session: with an id it is answered 200
// with -32600 and that id, without one 400; a message that names a key
// twice in any object is no JSON here (400, -32700), since a gateway
// reading the first of the two would see another request. A POSTed
// request is answered with its JSON-RPC answer as "application/json",
// unless the call sends the client something first (a progress
// notification, an elicitation request) and the client's Accept names
// "text/event-stream": then the answer becomes an event stream carrying
// those messages and, last, the answer. The client answers a request of
// the server's in a POST of its own; that, and any notification, gets 202.
// A client that takes no event streams is offered no elicitation, and a
// request to it fails at once. A request whose id another request of the
// session in flight has is refused (400, -32600 naming the id, id null);
// the first goes on. A request's "MCP-Protocol-Version" header must name
// one of the revisions this server knows (else 400); one without it is
// taken as speaking the revision its session negotiated (2025-03-26 where
// none was). Under 2024-11-05 and 2025-03-26 a POSTed JSON array is a
// batch: its requests are answered together, one JSON array of their
// answers (and the refusals of its ill-formed members) once the last has
// come, notifications and answers get none (202 when nothing else came);
// under later revisions an array is refused (400, -32600). DELETE ends the session (its calls are
// cancelled and waited for); GET opens no stream here (405). Each call's
// context carries its request (shared_ptr<const Request>, whose hang_up
// tells that the client went).
//
// Sessions do not live for ever: one that has had no request in flight for
// `idle_limit` (30 minutes; an answer streaming counts as a request in
// flight, a request the client cancelled no longer does, even while its
// call winds down) ends the next time the endpoint serves anything, and when
// `max_sessions` are open an initialize ends the session idle longest first
// (none idle: 503). Every session's calls run on two shared pools, one of
// `call_threads` threads for calls that may hold the line and one of
// `reading_threads` for calls that only read, so a server's threads do not
// grow with its sessions and a read never queues behind the line; a quick
// call (Service::quick) runs at once on the thread of the connection that
// brought it, which writes its answer itself. A call that may hold the line
// keeps its connection while it waits: at most `max_line_calls` wait at
// once, and one more is refused at once (503) with its connection closed,
// so that the server's connections keep room for the rest. Answers are
// handed to their Replies with no lock of the endpoint held.
//
// `close` (also the server's Services::stopping) ends every session: the
// questions they wait on fail, calls under way get `release_limit` to end
// and answer (a stopping server's live calls stop short and report what
// they did), then whatever still runs is answered with an error that says the server
// stopped before it ended, and cancelled.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "veltrix/mcp/http/server.hpp"
#include "veltrix/mcp/protocol/call_pool.hpp"
#include "veltrix/mcp/protocol/service.hpp"
#include "veltrix/rdm/clock.hpp"

namespace veltrix::mcp::http {

// The settings of one endpoint.
struct EndpointSettings {
  // A session with nothing in flight for this long ends.
  std::chrono::milliseconds idle_limit{30 * 60 * 1000};
  // Most sessions open at once (at least one).
  std::size_t max_sessions = 256;
  // Threads every session's calls that may hold the line share (at least one).
  std::size_t call_threads = 16;
  // Threads every session's reading calls share (at least one): a read
  // never waits behind calls that wait for the line.
  std::size_t reading_threads = 4;
  // Most calls that may hold the line waiting at once, over every session
  // (at least one). Each keeps its connection until it is answered, so this
  // stays below the server's `max_connections` (64): the rest is kept for
  // reads and new sessions. One more is refused at once (503, naming the
  // limit) and its connection closes.
  std::size_t max_line_calls = 48;
  // How long `close` lets calls under way finish: the five seconds the
  // application gives the engine to release its lines when it quits.
  std::chrono::milliseconds release_limit{5000};
  // The clock idle times are measured on; the system's when none.
  std::shared_ptr<rdm::Clock> clock = {};
};

class McpEndpoint : public std::enable_shared_from_this<McpEndpoint> {
 public:
  using MakeService = std::function<std::unique_ptr<protocol::Service>()>;

  using Settings = EndpointSettings;

  static std::shared_ptr<McpEndpoint> make(MakeService make_service, Settings settings = {});
  ~McpEndpoint();  // ends every session

  // The handler for Services::service; it keeps the endpoint alive.
  Handler handler();
  // Ends every session, letting calls under way finish within
  // `release_limit` first; blocks for that long at most, plus whatever the
  // calls cancelled then take to end.
  void close();
  std::size_t sessions() const;
  // Sessions with a request still under way (its answer may already have
  // reached the client: a request ends when its reply is let go).
  std::size_t busy_sessions() const;
  // Calls that may hold the line waiting for their answers.
  std::size_t line_calls() const;

  struct Open;  // one session (private to the source)

 private:
  McpEndpoint(MakeService make_service, Settings settings);
  void serve(Request request, Reply reply);
  // A POSTed batch, under a revision that has batches; `in_flight` is the
  // session's mark of the request in flight (an Open::InFlight).
  void serve_batch(std::shared_ptr<Open> open, nlohmann::json batch,
                   std::shared_ptr<const Request> request, Reply reply,
                   std::shared_ptr<void> in_flight);
  // Takes out of the table, under mutex_, the sessions idle for
  // `idle_limit`; the caller ends them.
  void take_expired(std::vector<std::shared_ptr<Open>>& ending);
  struct LineSlot;
  // One of the `max_line_calls` places, or none when all are taken.
  std::shared_ptr<LineSlot> take_line_slot();

  MakeService make_service_;
  Settings settings_;
  std::shared_ptr<protocol::CallPool> pool_;
  std::shared_ptr<protocol::CallPool> reading_pool_;
  mutable std::mutex mutex_;
  std::unordered_map<std::string, std::shared_ptr<Open>> open_;
  bool closed_ = false;
  std::shared_ptr<std::atomic<std::size_t>> line_calls_ =
      std::make_shared<std::atomic<std::size_t>>(0);
};

}  // namespace veltrix::mcp::http
