#pragma once
// The assistant HTTP server. `serve_http` checks its settings against the
// password rules, builds a runtime of its own (worker threads "veltrix-mcp"),
// binds, works out the addresses under which it is reached, puts the request
// gate in front of everything it routes, starts serving, announces itself in
// the running-server file when asked to, and returns the Handle that owns it.
//
//   HttpConfig config;
//   config.password = "abcd-efgh-jkmn-pqrs";
//   auto handle = serve_http(line, std::move(config), {service, bench_routes});
//   if (!handle) return handle.error().message();
//   ... handle->url() ...
//   handle->stop();    // or let the handle go
//
// Routes and the protocol service are Handlers: called on the worker thread
// of the request's connection with the request and a Reply, they must not
// block (every connection of that worker waits meanwhile); long work runs
// on a thread of its own (`run_blocking`, or a pool) and answers through the
// Reply, from any thread, once, whole or as a stream of parts. A Handler
// that answers before it returns has its answer written at once, on its own
// thread; the connection's next request is read on a later turn, once the
// Handler has returned. A Reply dropped without an answer ends the connection.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/mcp/drives/drives.hpp"
#include "veltrix/mcp/http/address.hpp"
#include "veltrix/mcp/http/gate.hpp"
#include "veltrix/mcp/http/response.hpp"
#include "veltrix/mcp/http/routes.hpp"
#include "veltrix/mcp/line/line.hpp"
#include "veltrix/rdm/clock.hpp"

namespace veltrix::mcp::http {

// Body limits: larger bodies are answered 413 before any handler sees them.
inline constexpr std::size_t kBenchBodyLimit = 1u << 20;
inline constexpr std::size_t kServiceBodyLimit = 4u << 20;

struct HttpConfig {
  std::string path = "/mcp";  // the protocol endpoint
  std::vector<std::string> allow_hosts;
  std::optional<std::string> password;
  std::optional<std::filesystem::path> server_file;
  std::optional<std::filesystem::path> gdtf_dir;
  std::chrono::milliseconds header_timeout{10'000};
  std::chrono::milliseconds auth_timeout{2'000};
  SocketAddress listen;  // 127.0.0.1 port 0
  std::size_t max_connections = 64;
  std::size_t max_per_peer = 16;
  bool stop_on_signal = false;
  // Once a signal has begun the stop, how long the serving is waited for
  // before the stop goes on without it: the release limit the calls under
  // way are given, and a second.
  std::chrono::milliseconds signal_stop_limit{6'000};
  // How long a stop waits for the workers to leave their contexts before it
  // lets go of one that does not (a handler that blocks, against the rule).
  std::chrono::milliseconds worker_stop_limit{2'000};
  // The instants of the gate's hold-off; null: the system's clock.
  rdm::Clock* clock = nullptr;
};

struct Request {
  std::string method;
  std::string target;  // as sent
  // The path: below the protocol endpoint with the endpoint's path removed
  // ("" or "/..."); the whole path elsewhere.
  std::string path;
  std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
  std::string body;
  std::shared_ptr<Conn> conn;
  std::shared_ptr<HangUp> hang_up;  // protocol requests only

  const std::string* header(std::string_view name) const;
};

class Reply {
 public:
  struct State;
  explicit Reply(std::shared_ptr<State> state) : state_(std::move(state)) {}
  // Sends the answer; later calls do nothing.
  void operator()(Response response) const;

  // An answer whose body goes out in parts as they come: chunked, or ended
  // by closing the connection for an HTTP/1.0 client. `start_stream` sends
  // the status and headers of `head` (its body is ignored); false when an
  // answer was given or begun already. `send` adds a part (empty parts are
  // skipped), `end` ends the body; both do nothing on a stream not started
  // or ended. A Reply that goes with its stream open ends the stream.
  bool start_stream(Response head) const;
  void send(std::string part) const;
  void end() const;

 private:
  std::shared_ptr<State> state_;
};

using Handler = std::function<void(Request, Reply)>;

// Runs `work` on a thread of its own (the blocking pool: one thread per call).
void run_blocking(std::function<void()> work);
// Waits until every thread run_blocking started has ended, at most until
// `until`; true when none runs any more.
bool wait_blocking_work(std::chrono::steady_clock::time_point until);

// What the caller adds to the route table.
struct Services {
  // Answers at `path`, at `path` + "/" and below; none: those paths have no route.
  Handler service;
  // With a line: the POST routes under "/bench/" by path, given the routes' state.
  std::function<std::map<std::string, Handler>(const Routes&)> bench_routes = {};
  // The register of calls holding the line, shared with the caller's own
  // services; a new one when none is given.
  std::shared_ptr<drives::Drives> drives = {};
  // Called once as the server begins to stop (a signal, or shutdown), off
  // the workers, after the register of drives has closed: lets the calls
  // under way answer, then ends what the service holds open, its event
  // streams and the calls behind them, so that their connections can finish.
  std::function<void()> stopping = {};
};

// A failed start: one sentence of context over the underlying error.
struct ServeError {
  std::string context;
  std::optional<std::string> cause;
  std::string message() const { return cause ? context + ": " + *cause : context; }
};

class Handle {
 public:
  struct State;
  explicit Handle(std::unique_ptr<State> state);
  Handle(Handle&&) noexcept;
  Handle& operator=(Handle&&) noexcept;
  ~Handle();  // shuts the server down when it still runs

  const std::string& url() const;        // "http://" + host + path
  const std::string& local_url() const;  // for this machine, no path
  std::uint16_t port() const;
  const std::shared_ptr<drives::Drives>& drives() const;
  // The server's gate (its strikes, for inspection and benchmarks).
  Gate& gate() const;
  // The connections it keeps that wait between requests, for inspection:
  // a client has its answer a moment before the server has done writing it
  // and waits for its next request.
  std::size_t waiting_between_requests() const;

  std::optional<std::string> password() const;
  Status<std::string> set_password(std::optional<std::string> password);

  // Blocks until the server has stopped serving (a signal, or shutdown).
  void wait_done() const;
  // Stops the server and waits for it (at most about 40 s). True when
  // everything it ran has ended: every worker joined, the service's stop
  // done, no thread of run_blocking's still running. False when something
  // was still inside the program's code at the limits: the caller must then
  // not run static destructors under it (a program ends with _exit after
  // flushing what it writes). A later call gives the first one's answer.
  bool shutdown();
  void stop() { shutdown(); }

 private:
  std::unique_ptr<State> state_;
};

Result<Handle, ServeError> serve_http(line::SharedLine line, HttpConfig config, Services services);

}  // namespace veltrix::mcp::http
