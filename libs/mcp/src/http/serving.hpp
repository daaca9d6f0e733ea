#pragma once
// The accept loop and the connections of one assistant server, on Boost.Beast
// over the server's own io_context. Internal to the http module.
//
// Serving: the loop admits every accepted connection to the connection table;
// one it has no room for (every connection has a request under way) is
// answered 503 at once and closed. At stop it takes the connections the
// system holds for it, closes the listener, closes idle connections at once,
// answers a request that has begun to come and lets an exchange under way
// finish, and reports done when the last connection has ended.
//
// Session: one connection. It reads a request head, asks the gate, reads the
// body within the route's limit and its time limit (the header time-out
// again, and a second more for every 64 KiB declared), hands the request to
// its route and writes the answer (a request pipelined behind it is read on
// a later turn, never from inside the route's call that gave the answer); a
// head or body that is not HTTP/1.1 is answered 400 (a head over 8 KiB 431)
// and the connection then closes; it is closed when no request has passed
// the gate within `auth_timeout`, when a later admission evicts it (an
// authorised one only while it waits inside a body or between requests), when its body's time
// runs out, when its peer goes, or at stop. While a route works, and while a streamed answer goes out, the
// socket is watched for the peer going away, which raises the exchange's
// HangUp flag.

// Boost 1.74's asio uses std::exchange without including <utility>.
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "veltrix/mcp/http/server.hpp"
#include "veltrix/mcp/http/table.hpp"

namespace veltrix::mcp::http {

namespace asio = boost::asio;
namespace beast = boost::beast;
using tcp = asio::ip::tcp;

// The server's runtime: worker threads named "veltrix-mcp", each running an
// io_context of its own. The first context runs the accept loop and nothing
// else of a connection, so that a new connection is taken whatever the calls
// of others do. A connection lives on one of the other contexts from its
// accept to its close, so that its reads, its route and its answer, when the
// route answers at once, stay on one thread. The first context's thread
// starts with the runtime, every other one the first time `next` hands its
// context out: `next` gives the context of fewest connections among those
// running whose thread is not inside a route's call (`working`), and starts
// another only when each of them has one, so that the threads a server holds
// follow the connections it has at once, and a newcomer is read at once
// beside a call that takes its time.
class Runtime {
 public:
  Runtime() = default;
  ~Runtime();
  // Makes `threads` contexts and starts the first one's worker; throws
  // std::system_error when its thread cannot start. A stop waits up to
  // `stop_limit` for the workers.
  void start(unsigned threads, std::chrono::milliseconds stop_limit);
  // Stops the contexts and joins the workers; a worker that has not left
  // its context within the stop limit is let go, and the contexts are then
  // kept for the rest of the process. True when every worker was joined.
  bool stop();
  // Whether the calling thread is one of the workers.
  static bool on_worker();

  // The accept loop's context (start first); never handed to a connection.
  asio::io_context& io() { return *contexts_.front(); }
  // A connection counted on its context while it lives.
  class Lease {
   public:
    Lease() = default;
    explicit Lease(std::shared_ptr<std::atomic<std::size_t>> count) : count_(std::move(count)) {
      if (count_) count_->fetch_add(1, std::memory_order_relaxed);
    }
    Lease(Lease&&) noexcept = default;
    Lease& operator=(Lease&&) noexcept = default;
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    ~Lease() {
      if (count_) count_->fetch_sub(1, std::memory_order_relaxed);
    }

   private:
    std::shared_ptr<std::atomic<std::size_t>> count_;
  };

  // The context for the next connection: among the running ones whose
  // thread is not inside a call the one with fewest connections; when every
  // one has some, or each is inside a call, one not running yet, its worker
  // started now (the least loaded running one when it cannot).
  asio::io_context& next();
  // Counts a connection on `io`, one of this runtime's contexts.
  Lease lease(asio::io_context& io);
  // Counts a route's call running on `io`'s thread while the lease lives.
  Lease working(asio::io_context& io);
  // The workers started so far.
  std::size_t started() const;

 private:
  // An io_context whose shutdown can come before its destruction: queued
  // handlers of one context may hold sockets of another, so every context
  // drops its handlers while all of them still stand, and only then do any go.
  class Context : public asio::io_context {
   public:
    using asio::io_context::io_context;
    using asio::io_context::shutdown;
  };
  std::vector<std::unique_ptr<Context>> contexts_;
  std::vector<asio::executor_work_guard<asio::io_context::executor_type>> work_;
  // Starts context `i`'s worker, unless it has started or the runtime has
  // stopped; under `workers_mutex_`.
  void start_worker(std::size_t i);
  mutable std::mutex workers_mutex_;
  std::vector<std::thread> workers_;  // one a context; not joinable before its start
  bool stopped_ = false;
  // The connections living on each context.
  std::vector<std::shared_ptr<std::atomic<std::size_t>>> connections_;
  // The routes' calls running on each context's thread.
  std::vector<std::shared_ptr<std::atomic<std::size_t>>> working_;
  // The counter of `io` in `counters`.
  Lease lease_of(asio::io_context& io,
                 const std::vector<std::shared_ptr<std::atomic<std::size_t>>>& counters);
  // Which workers have left their context's loop.
  struct Ended {
    std::mutex mutex;
    std::condition_variable cv;
    std::vector<bool> flags;
  };
  std::shared_ptr<Ended> ended_;
  // A worker did not end within the stop's limit: the contexts are kept.
  bool abandoned_ = false;
  std::chrono::milliseconds stop_limit_{};
};

// What routing one request needs, fixed for the life of the server.
struct Routing {
  std::shared_ptr<Gate> gate;
  std::string path;  // the protocol endpoint
  Handler service;
  std::map<std::string, Handler> bench;
};

struct Limits {
  std::size_t max_connections = 64;
  std::size_t max_per_peer = 16;
  std::chrono::milliseconds header_timeout{10'000};
  std::chrono::milliseconds auth_timeout{2'000};
};

class Session;

class Serving : public std::enable_shared_from_this<Serving> {
 public:
  Serving(const std::shared_ptr<Runtime>& runtime, tcp::acceptor acceptor,
          std::shared_ptr<const Routing> routing, Limits limits, std::function<void()> on_done);

  void start();
  // Stops accepting and shuts every connection down gracefully; thread-safe.
  void stop();

  // Called by a session as it ends.
  void ended(std::uint64_t id);
  // Called by a session as it begins to read a request body: marks its
  // Conn so.
  void reading_body(Conn& conn);

  std::shared_ptr<Runtime> runtime_share() const { return runtime_.lock(); }
  const std::shared_ptr<const Routing>& routing() const { return routing_; }
  const Limits& limits() const { return limits_; }
  // The connections kept that wait between requests (Table); thread-safe.
  std::size_t waiting_between_requests();

 private:
  void loop();
  void on_accept(const beast::error_code& ec, tcp::socket socket);
  // Admits an accepted connection and starts its session (or refuses it).
  void take(tcp::socket socket);
  void finish_if_done();
  // Answers a connection the table has no room for with 503, then closes it.
  void refuse(tcp::socket socket);

  std::weak_ptr<Runtime> runtime_;  // not owned: the contexts outlive their handlers' shares
  asio::io_context& io_;
  asio::strand<asio::io_context::executor_type> strand_;
  tcp::acceptor acceptor_;
  asio::steady_timer pause_;
  std::shared_ptr<const Routing> routing_;
  Limits limits_;
  std::function<void()> on_done_;

  std::mutex table_mutex_;
  Table table_;

  // On the strand:
  std::map<std::uint64_t, std::weak_ptr<Session>> sessions_;
  bool stopped_ = false;
  bool done_ = false;
  // Refused connections still being answered.
  std::shared_ptr<std::atomic<std::size_t>> refusing_ = std::make_shared<std::atomic<std::size_t>>(0);
};

struct Reply::State {
  ~State();
  // Keeps the context the session's socket belongs to until the session has gone.
  std::shared_ptr<Runtime> runtime;
  std::shared_ptr<Session> session;
  std::uint64_t exchange = 0;
  enum Phase : int { kNone, kStreaming, kDone };
  std::atomic<int> phase{kNone};
};

}  // namespace veltrix::mcp::http
