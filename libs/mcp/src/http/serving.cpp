#include "serving.hpp"

#include "request_reader.hpp"

#include <pthread.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <deque>
#include <limits>
#include <system_error>

namespace veltrix::mcp::http {

namespace bhttp = beast::http;

namespace {

thread_local bool tl_worker = false;

// The slowest upload a request body is given time for, beyond the header
// time limit.
constexpr std::uint64_t kBodyBytesPerSecond = 64 * 1024;

// The most a read for a request head takes from the socket at once.
constexpr std::size_t kHeadReadSize = 64 * 1024;

// The largest request head read (431 beyond).
constexpr std::uint32_t kHeadLimit = 8 * 1024;

IpAddress peer_address(const asio::ip::address& a) {
  if (a.is_v4()) {
    const auto b = a.to_v4().to_bytes();
    return IpAddress::v4(b[0], b[1], b[2], b[3]);
  }
  const auto v6 = a.to_v6();
  if (v6.is_v4_mapped()) {
    const auto b = asio::ip::make_address_v4(asio::ip::v4_mapped, v6).to_bytes();
    return IpAddress::v4(b[0], b[1], b[2], b[3]);
  }
  IpAddress ip;
  ip.v6 = true;
  const auto b = v6.to_bytes();
  std::copy(b.begin(), b.end(), ip.bytes.begin());
  return ip;
}


// A target in absolute form ("http://host:port/mcp?x"), which an HTTP/1.1
// server accepts as well as the usual origin form ("/mcp?x"): its authority
// ("host:port", without any user part) and the rest, from the path on.
struct AbsoluteTarget {
  std::string_view authority;
  std::string_view rest;
};

std::optional<AbsoluteTarget> absolute_target(std::string_view target) {
  const auto scheme_end = target.find("://");
  if (scheme_end == std::string_view::npos) return std::nullopt;
  const std::string_view scheme = target.substr(0, scheme_end);
  if (!beast::iequals(scheme, "http") && !beast::iequals(scheme, "https")) return std::nullopt;
  std::string_view after = target.substr(scheme_end + 3);
  const auto authority_end = after.find_first_of("/?#");
  std::string_view authority = after.substr(0, authority_end);
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  return AbsoluteTarget{authority, authority_end == std::string_view::npos
                                       ? std::string_view()
                                       : after.substr(authority_end)};
}

// The path of a request's target in either form; "/" when it has none.
std::string path_of(std::string_view target) {
  if (const auto absolute = absolute_target(target)) target = absolute->rest;
  const auto q = target.find_first_of("?#");
  std::string path(target.substr(0, q));
  return path.empty() ? "/" : path;
}

// Whether a failed read of a request is the request's own fault (a head or
// body that is not HTTP/1.1), which is answered before the connection
// closes, rather than the connection's end.
bool malformed(const beast::error_code& ec) {
  static const auto& category = bhttp::make_error_code(bhttp::error::bad_method).category();
  return ec.category() == category && ec != bhttp::error::end_of_stream &&
         ec != bhttp::error::partial_message && ec != bhttp::error::need_more &&
         ec != bhttp::error::body_limit;
}

// The answer to a malformed request: 431 for a head over the parser's
// limit, 400 for anything else.
Response malformed_answer(const beast::error_code& ec, std::uint32_t header_limit) {
  if (ec == bhttp::error::header_limit) {
    return Response::text(431, "This request's head is over the " + std::to_string(header_limit) +
                                   " bytes this server reads.");
  }
  return Response::text(400, "Bad Request: " + ec.message());
}

std::optional<std::string> copy_of(const std::string* value) {
  if (!value) return std::nullopt;
  return *value;
}

// One whole answer on its way out: its head, written here, and its body.
struct Outgoing {
  std::string head;
  std::string body;
};

std::string_view trimmed_value(std::string_view v) {
  while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
  while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
  return v;
}

// The status line and headers of an answer of HTTP/1.1, the way Beast's
// serializer writes a message built from it: the route's headers in order,
// a later one replacing an earlier of the same name in any case (it stands
// where the later one came), values without the blanks around them; then
// content-length and, when the connection is to end with this answer
// (`closing`), "connection: close". A route's own Connection header naming
// "close" ends it too (`closing` turns true). Written by hand, straight
// from the route's headers: building a Beast message costs an allocation
// per header, and a trivial call's answer is mostly head.
std::string answer_head(const Response& response, bool& closing) {
  const bool close_asked = closing;
  const auto& headers = response.headers;
  // Whether the route's header `i` is the one written of its name: no later
  // one has the name, nor do the fields written after the route's.
  const auto written = [&](std::size_t i) {
    const std::string_view name = headers[i].first;
    if (beast::iequals(name, "content-length") || (close_asked && beast::iequals(name, "connection")))
      return false;
    for (std::size_t j = i + 1; j < headers.size(); ++j) {
      if (beast::iequals(headers[j].first, name)) return false;
    }
    return true;
  };
  const std::string length = std::to_string(response.body.size());
  const unsigned code = response.status;
  const auto reason = bhttp::obsolete_reason(static_cast<bhttp::status>(code));
  std::size_t size = 17 + reason.size() + 18 + length.size() + (close_asked ? 21 : 0);
  for (std::size_t i = 0; i < headers.size(); ++i) {
    if (!written(i)) continue;
    const std::string_view value = trimmed_value(headers[i].second);
    if (beast::iequals(headers[i].first, "connection") && bhttp::token_list(value).exists("close"))
      closing = true;
    size += headers[i].first.size() + value.size() + 4;
  }
  std::string out;
  out.reserve(size);
  out += "HTTP/1.1 ";
  out += static_cast<char>('0' + code / 100 % 10);
  out += static_cast<char>('0' + code / 10 % 10);
  out += static_cast<char>('0' + code % 10);
  out += ' ';
  out.append(reason.data(), reason.size());
  out += "\r\n";
  const auto field = [&out](std::string_view name, std::string_view value) {
    out += name;
    out += ": ";
    out += value;
    out += "\r\n";
  };
  for (std::size_t i = 0; i < headers.size(); ++i) {
    if (written(i)) field(headers[i].first, trimmed_value(headers[i].second));
  }
  field("content-length", length);
  if (close_asked) field("connection", "close");
  out += "\r\n";
  return out;
}

}  // namespace

// --- Runtime ---------------------------------------------------------------

Runtime::~Runtime() {
  stop();
  if (abandoned_) {
    // A worker is still inside its context (a handler that never returned):
    // nothing of the contexts may go while it runs, so they are kept, and
    // left for the process's end.
    static std::mutex kept_mutex;
    static auto* kept = new std::vector<std::unique_ptr<Context>>();
    std::lock_guard lock(kept_mutex);
    for (auto& io : contexts_) kept->push_back(std::move(io));
    contexts_.clear();
    return;
  }
  // Connections on the other contexts hold the accept loop, whose acceptor
  // and timers belong to the first, and the accept loop's last completion
  // holds a socket of another context: every context drops its handlers
  // first, while all of them stand; then they go, the first last.
  for (auto& io : contexts_) io->shutdown();
  while (contexts_.size() > 1) contexts_.pop_back();
  contexts_.clear();
}

void Runtime::start(unsigned threads, std::chrono::milliseconds stop_limit) {
  threads = std::max(1u, threads);
  stop_limit_ = stop_limit;
  for (unsigned i = 0; i < threads; ++i) {
    // One thread runs each context.
    contexts_.push_back(std::make_unique<Context>(1));
    work_.push_back(asio::make_work_guard(*contexts_.back()));
  }
  ended_ = std::make_shared<Ended>();
  ended_->flags.assign(threads, false);
  for (unsigned i = 0; i < threads; ++i) {
    connections_.push_back(std::make_shared<std::atomic<std::size_t>>(0));
    working_.push_back(std::make_shared<std::atomic<std::size_t>>(0));
  }
  std::lock_guard lock(workers_mutex_);
  workers_.resize(threads);
  start_worker(0);
}

void Runtime::start_worker(std::size_t i) {
  if (stopped_ || workers_[i].joinable()) return;
  asio::io_context& io = *contexts_[i];
  workers_[i] = std::thread([&io, ended = ended_, i] {
    pthread_setname_np(pthread_self(), "veltrix-mcp");
    tl_worker = true;
    io.run();
    std::lock_guard lock(ended->mutex);
    ended->flags[i] = true;
    ended->cv.notify_all();
  });
}

bool Runtime::stop() {
  std::vector<std::thread> workers;
  {
    std::lock_guard lock(workers_mutex_);
    stopped_ = true;
    workers.swap(workers_);
  }
  for (auto& w : work_) w.reset();
  work_.clear();
  for (auto& io : contexts_) io->stop();
  if (workers.empty()) return !abandoned_;
  // A stopped context's worker returns as soon as the handler it runs does.
  // One that does not within the limit (a handler that blocks, against the
  // rule) is let go: the stop never waits on it. A context whose worker
  // never started has nothing to wait for.
  std::vector<bool> ended;
  {
    std::unique_lock lock(ended_->mutex);
    ended_->cv.wait_for(lock, stop_limit_, [&] {
      for (std::size_t i = 0; i < workers.size(); ++i) {
        if (workers[i].joinable() && !ended_->flags[i] && workers[i].get_id() != std::this_thread::get_id())
          return false;
      }
      return true;
    });
    ended = ended_->flags;
  }
  for (std::size_t i = 0; i < workers.size(); ++i) {
    auto& t = workers[i];
    if (!t.joinable()) continue;
    if (t.get_id() == std::this_thread::get_id()) {
      t.detach();
    } else if (ended[i]) {
      t.join();
    } else {
      t.detach();
      abandoned_ = true;
    }
  }
  return !abandoned_;
}

asio::io_context& Runtime::next() {
  std::lock_guard lock(workers_mutex_);
  // Context 0 is the accept loop's alone; with no other, connections share it.
  if (contexts_.size() < 2) return *contexts_.front();
  std::optional<std::size_t> least, free, idle;
  std::size_t least_count = 0, free_count = 0;
  for (std::size_t i = 1; i < contexts_.size(); ++i) {
    if (i >= workers_.size() || !workers_[i].joinable()) {
      if (!idle) idle = i;
      continue;
    }
    const std::size_t count = connections_[i]->load(std::memory_order_relaxed);
    if (!least || count < least_count) {
      least = i;
      least_count = count;
    }
    if (working_[i]->load(std::memory_order_acquire) == 0 && (!free || count < free_count)) {
      free = i;
      free_count = count;
    }
  }
  if (free && (free_count == 0 || !idle || stopped_)) return *contexts_[*free];
  if (idle && !stopped_) {
    try {
      start_worker(*idle);
      return *contexts_[*idle];
    } catch (const std::system_error&) {
      // No thread to be had: the connection shares a running context.
    }
  }
  if (free) return *contexts_[*free];
  return *contexts_[least.value_or(1)];
}

Runtime::Lease Runtime::lease_of(asio::io_context& io,
                                 const std::vector<std::shared_ptr<std::atomic<std::size_t>>>& counters) {
  for (std::size_t i = 0; i < contexts_.size() && i < counters.size(); ++i) {
    if (contexts_[i].get() == &io) return Lease(counters[i]);
  }
  return Lease();
}

Runtime::Lease Runtime::lease(asio::io_context& io) { return lease_of(io, connections_); }

Runtime::Lease Runtime::working(asio::io_context& io) { return lease_of(io, working_); }

std::size_t Runtime::started() const {
  std::lock_guard lock(workers_mutex_);
  return static_cast<std::size_t>(
      std::count_if(workers_.begin(), workers_.end(), [](const std::thread& t) { return t.joinable(); }));
}

bool Runtime::on_worker() { return tl_worker; }

namespace {

// The threads run_blocking started that have not ended yet. Never
// destroyed: one of them may still be ending as the process does.
struct BlockingWork {
  std::mutex mutex;
  std::condition_variable ended;
  std::size_t running = 0;
};

BlockingWork& blocking_work() {
  static auto* work = new BlockingWork();
  return *work;
}

}  // namespace

void run_blocking(std::function<void()> work) {
  BlockingWork& all = blocking_work();
  {
    std::lock_guard lock(all.mutex);
    ++all.running;
  }
  try {
    std::thread([work = std::move(work), &all]() mutable {
      pthread_setname_np(pthread_self(), "veltrix-mcp-run");
      {
        // What the work holds goes before it counts as ended.
        auto taken = std::move(work);
        taken();
      }
      std::lock_guard lock(all.mutex);
      --all.running;
      all.ended.notify_all();
    }).detach();
  } catch (...) {
    std::lock_guard lock(all.mutex);
    --all.running;
    all.ended.notify_all();
    throw;
  }
}

bool wait_blocking_work(std::chrono::steady_clock::time_point until) {
  BlockingWork& all = blocking_work();
  std::unique_lock lock(all.mutex);
  return all.ended.wait_until(lock, until, [&] { return all.running == 0; });
}

const std::string* Request::header(std::string_view name) const {
  for (const auto& [n, v] : headers) {
    if (n == name) return &v;
  }
  return nullptr;
}

// --- Session ---------------------------------------------------------------

namespace {

Runtime::Lease lease_on(const std::shared_ptr<Runtime>& runtime, asio::io_context& io) {
  return runtime ? runtime->lease(io) : Runtime::Lease();
}

}  // namespace

class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, std::shared_ptr<Serving> serving, std::shared_ptr<Conn> conn,
          Permit permit)
      : stream_(std::move(socket)),
        io_(static_cast<asio::io_context&>(
            asio::query(stream_.get_executor(), asio::execution::context))),
        replies_(asio::make_strand(stream_.get_executor())),
        auth_timer_(stream_.get_executor()),
        head_timer_(stream_.get_executor()),
        serving_(std::move(serving)),
        conn_(std::move(conn)),
        permit_(std::move(permit)),
        lease_(lease_on(serving_->runtime_share(), io_)) {
    // Answers are written straight to the socket as far as it takes them
    // (see write); the socket never blocks the connection's thread.
    beast::error_code ignored;
    stream_.socket().non_blocking(true, ignored);
  }

  void start() {
    auto self = shared_from_this();
    std::weak_ptr<Session> weak = self;
    permit_.eviction->on_fire([weak] {
      if (auto s = weak.lock()) asio::post(s->stream_.get_executor(), [s] { s->close(); });
    });
    auth_timer_.expires_after(serving_->limits().auth_timeout);
    auth_timer_.async_wait(asio::bind_executor(stream_.get_executor(), [self](beast::error_code ec) {
      if (!ec && !self->conn_->authorised.load(std::memory_order_acquire)) self->close();
    }));
    asio::dispatch(stream_.get_executor(), [self] { self->read_head(); });
  }

  // Graceful stop: an idle connection closes now; one whose request has
  // begun to come (waiting in the socket behind a call on this thread, say)
  // reads it and answers it; an exchange under way first finishes. Each
  // closes after that answer.
  void stop() {
    asio::post(stream_.get_executor(), [self = shared_from_this()] {
      self->stopping_ = true;
      if (self->state_ != State::Reading) return;
      if (self->head_read_pending_) {
        // What the read has taken already comes with its completion; the
        // completion decides (parse_head).
        beast::error_code ignored;
        self->stream_.socket().cancel(ignored);
      } else if (!self->request_begun()) {
        self->close();
      }
    });
  }

  // What a Reply says, from any thread, goes through `replies_`, which runs
  // it in the order it was said: the connection's context alone promises no
  // order between handlers posted from different threads (a handler posted
  // on its own thread waits until the running one returns, while one posted
  // from another thread meanwhile is queued at once), and a stream's part
  // or end that overtook its head would be dropped.

  // From a Reply: on the connection's own thread (a route that answers at
  // once) the answer goes out at once. Nothing else of the exchange can wait
  // in the queue before it: no part of a stream was sent.
  void deliver(std::uint64_t exchange, Response response) {
    if (io_.get_executor().running_in_this_thread()) {
      // The route answered on this connection's thread: straight out, past
      // the strand (which could only hold what came before this exchange).
      if (state_ == State::Busy && exchange == exchange_) write(std::move(response), keep_alive_);
      return;
    }
    asio::dispatch(replies_,
               [self = shared_from_this(), exchange, response = std::move(response)]() mutable {
                 if (self->state_ != State::Busy || exchange != self->exchange_) return;
                 self->write(std::move(response), self->keep_alive_);
               });
  }

  // A streamed answer, from a Reply on any thread; posted in order.
  void open_stream(std::uint64_t exchange, Response head) {
    asio::post(replies_,
               [self = shared_from_this(), exchange, head = std::move(head)]() mutable {
                 if (self->state_ != State::Busy || exchange != self->exchange_) return;
                 self->write_stream_head(std::move(head));
               });
  }

  void stream_part(std::uint64_t exchange, std::string part) {
    asio::post(replies_,
               [self = shared_from_this(), exchange, part = std::move(part)]() mutable {
                 if (self->state_ != State::Busy || exchange != self->exchange_ || !self->streaming_ ||
                     self->stream_ending_)
                   return;
                 self->parts_.push_back(std::move(part));
                 self->pump();
               });
  }

  void end_stream(std::uint64_t exchange) {
    asio::post(replies_, [self = shared_from_this(), exchange] {
      if (self->state_ != State::Busy || exchange != self->exchange_ || !self->streaming_) return;
      self->stream_ending_ = true;
      self->pump();
    });
  }

  void abandon(std::uint64_t exchange) {
    asio::dispatch(replies_, [self = shared_from_this(), exchange] {
      if (self->state_ == State::Busy && exchange == self->exchange_) self->close();
    });
  }

 private:
  enum class State { Reading, Busy, Closed };

  // Reads a request head within the header time limit. The head is parsed
  // here from what has come: what came after the last request is parsed at
  // once, and more is read straight into the buffer, so that a head costs
  // one read of the socket and no layers of composed operations.
  // Whether bytes of a request have come, read or waiting in the socket.
  bool request_begun() {
    if (buffer_.size() > 0) return true;
    beast::error_code ec;
    return stream_.socket().available(ec) > 0 && !ec;
  }

  void read_head() {
    if (state_ == State::Closed) return;
    if (stopping_ && !request_begun()) return close();
    state_ = State::Reading;
    // With nothing of the next request here yet, the connection waits
    // between requests, and may give way to a newcomer (Table::admit).
    conn_->idle_since.store(
        buffer_.size() == 0 ? std::chrono::steady_clock::now().time_since_epoch().count() : 0,
        std::memory_order_release);
    reader_.emplace();
    reader_->header_limit(kHeadLimit);
    // The route's own limit is applied once the gate has let the head through.
    reader_->limit_body(std::numeric_limits<std::uint64_t>::max());
    time_head();
    parse_head();
  }

  // Feeds the parser what has come; reads more while the head is not whole.
  void parse_head() {
    if (buffer_.size() > 0) {
      beast::error_code ec;
      const std::size_t used = reader_->feed(buffer_.data(), ec);
      buffer_.consume(used);
      if (reader_->is_header_done()) return on_head({});
      if (ec && ec != bhttp::error::need_more) return on_head(ec);
    }
    // A connection waiting for the rest of a head gives way to a newcomer as
    // an idle one does (Table::admit), by when the head began to be waited
    // for: one trickling its heads never holds its place.
    if (conn_->idle_since.load(std::memory_order_acquire) == 0) {
      conn_->idle_since.store(std::chrono::steady_clock::now().time_since_epoch().count(),
                              std::memory_order_release);
    }
    head_read_pending_ = true;
    stream_.socket().async_read_some(
        buffer_.prepare(beast::read_size(buffer_, kHeadReadSize)),
        asio::bind_executor(stream_.get_executor(),
                            [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                              self->head_read_pending_ = false;
                              if (self->state_ != State::Reading) return;
                              if (ec == asio::error::operation_aborted && self->stopping_) {
                                // Cut short by the stop: a request begun is read on.
                                if (self->request_begun()) return self->parse_head();
                                return self->close();
                              }
                              // The end of the stream too: the connection closes.
                              if (ec) return self->on_head(ec);
                              self->buffer_.commit(n);
                              self->parse_head();
                            }));
  }

  // The header time limit runs from each read_head to its head. One timer
  // serves every request of the connection: a new request only moves the
  // deadline, and the timer, when it fires before the deadline it now has,
  // waits on to it.
  void time_head() {
    head_deadline_ = std::chrono::steady_clock::now() + serving_->limits().header_timeout;
    awaiting_head_ = true;
    if (!head_timed_) arm_head_timer();
  }

  void arm_head_timer() {
    head_timed_ = true;
    head_timer_.expires_at(head_deadline_);
    head_timer_.async_wait(asio::bind_executor(
        stream_.get_executor(), [self = shared_from_this()](beast::error_code ec) {
          self->head_timed_ = false;
          if (ec || self->state_ == State::Closed || !self->awaiting_head_) return;
          if (std::chrono::steady_clock::now() >= self->head_deadline_) return self->close();
          self->arm_head_timer();
        }));
  }

  void on_head(beast::error_code ec) {
    if (state_ == State::Closed) return;
    awaiting_head_ = false;
    conn_->idle_since.store(0, std::memory_order_release);
    if (reader_ && reader_->refusal()) {
      // Framing HTTP/1.1 does not allow (a transfer coding that does not
      // end in chunked, beside a length, unknown; two Host fields): where
      // the body ends is not known, so the connection closes.
      state_ = State::Busy;
      ++exchange_;
      admitted_.reset();
      return write(Response::text(reader_->refusal()->status, reader_->refusal()->text), false);
    }
    if (ec && malformed(ec)) {
      // A head that is not HTTP/1.1 (a length that is no number or comes
      // twice, a length beside the chunked coding, a head over the limit):
      // answered, then the connection closes, since where the next request
      // would begin is unknown.
      state_ = State::Busy;
      ++exchange_;
      admitted_.reset();
      return write(malformed_answer(ec, kHeadLimit), false);
    }
    if (ec) return close();
    state_ = State::Busy;
    ++exchange_;
    admitted_.reset();
    const RequestReader& req = *reader_;
    if (const std::string* length = req.field("content-length");
        length && (length->find(',') != std::string::npos || req.count("content-length") > 1)) {
      // The parser takes a length repeated with the same value; a peer
      // between us and the client may have read another, so it is refused.
      return write(Response::text(400, "Bad Request: more than one Content-Length"), false);
    }
    keep_alive_ = req.keep_alive();
    const bool body_pending = req.chunked() || req.content_length().value_or(0) > 0;

    RequestHead gate_head;
    gate_head.path = path_of(req.target());
    gate_head.has_origin = req.field("origin") != nullptr;
    // A target in absolute form names the host itself, in place of any
    // Host header.
    if (const auto absolute = absolute_target(req.target())) {
      gate_head.host = std::string(absolute->authority);
    } else {
      gate_head.host = copy_of(req.field("host"));
    }
    gate_head.authorization = copy_of(req.field("authorization"));
    auto admission = serving_->routing()->gate->admit(gate_head, conn_.get());
    if (auto* refusal = std::get_if<Response>(&admission)) {
      // Refusals are not logged; a body not read ends the connection.
      return write(std::move(*refusal), keep_alive_ && !body_pending);
    }
    admitted_ = std::get<Admitted>(std::move(admission));

    const auto& routing = *serving_->routing();
    const bool at_service = gate_head.path.starts_with("/bench/") ? false : true;
    limit_ = at_service && routing.service ? kServiceBodyLimit : kBenchBodyLimit;
    if (req.content_length().value_or(0) > limit_) return too_large();
    const std::string* expect = req.field("expect");
    const bool continue_asked = expect && beast::iequals(*expect, "100-continue");
    const std::uint64_t declared = req.content_length().value_or(limit_);
    path_ = std::move(gate_head.path);
    reader_->limit_body(limit_);
    // The whole body, and the leave to send it, within the header time limit
    // again and a second more for every 64 KiB declared (the route's limit
    // for a chunked body): an upload that stalls is closed then. The clock
    // is set once the body is waited for: one that came with its head needs
    // none.
    body_time_ = serving_->limits().header_timeout +
                 std::chrono::seconds(declared / kBodyBytesPerSecond);
    body_timed_ = false;
    if (continue_asked) {
      time_body();
      // The client waits for leave to send its body.
      static const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
      asio::async_write(stream_, asio::buffer(kContinue),
                        [self = shared_from_this()](beast::error_code ec, std::size_t) {
                          if (ec) return self->close();
                          self->read_body();
                        });
      return;
    }
    read_body();
  }

  // Reads the body in parts, stamping the connection's `body_since` as
  // bytes come, so that the table can tell the upload that stalled longest.
  // What came in the head's own read is parsed at once: a body that came
  // whole with its head goes to its route without another turn of the loop,
  // and its connection never counts as waiting inside a body.
  void read_body() {
    if (state_ == State::Closed) return;
    if (buffer_.size() > 0 && !reader_->is_done()) {
      beast::error_code ec;
      const std::size_t used = reader_->feed(buffer_.data(), ec);
      buffer_.consume(used);
      if (ec && ec != bhttp::error::need_more) return body_read(ec);
    }
    if (reader_->is_done()) return body_read({});
    time_body();
    serving_->reading_body(*conn_);
    read_body_part();
  }

  void time_body() {
    if (body_timed_) return;
    body_timed_ = true;
    stream_.expires_after(body_time_);
  }

  // Reads what comes of the body into the buffer and feeds the parser; the
  // buffer holds at most a read beyond what the parser has yet to take
  // (RequestReader::feed bounds that).
  void read_body_part() {
    if (reader_->is_done()) return body_read({});
    stream_.async_read_some(
        buffer_.prepare(beast::read_size(buffer_, kHeadReadSize)),
        [self = shared_from_this()](beast::error_code ec, std::size_t n) {
          if (self->state_ == State::Closed) return;
          if (ec == asio::error::eof) ec = bhttp::error::partial_message;
          if (ec) return self->body_read(ec);
          self->buffer_.commit(n);
          if (n > 0) {
            self->conn_->body_since.store(std::chrono::steady_clock::now().time_since_epoch().count(),
                                          std::memory_order_release);
          }
          beast::error_code fed;
          const std::size_t used = self->reader_->feed(self->buffer_.data(), fed);
          self->buffer_.consume(used);
          if (fed && fed != bhttp::error::need_more) return self->body_read(fed);
          self->read_body_part();
        });
  }

  void body_read(beast::error_code ec) {
    conn_->body_since.store(0, std::memory_order_release);
    if (body_timed_) stream_.expires_never();
    body_timed_ = false;
    on_body(ec);
  }

  void too_large() {
    write(Response::text(413, "This request's body is over the " + std::to_string(limit_) +
                                  " bytes this address takes."),
          false);
  }

  void on_body(beast::error_code ec) {
    if (state_ == State::Closed) return;
    if (const auto& refusal = reader_->refusal()) return write(Response::text(refusal->status, refusal->text), false);
    if (ec == bhttp::error::body_limit) return too_large();
    // A body that is not HTTP/1.1 (a chunk size that is no number, say) is
    // answered, then the connection closes.
    if (ec && malformed(ec)) return write(malformed_answer(ec, kHeadLimit), false);
    if (ec) return close();
    RequestReader& req = *reader_;
    keep_alive_ = req.keep_alive();
    version_ = req.version();

    Request request;
    request.method = req.method();
    request.target = req.target();
    request.path = std::move(path_);
    request.headers = req.take_fields();
    request.body = req.take_body();
    request.conn = conn_;
    reader_.reset();

    // The route is called where the routing keeps it, which lives as long
    // as the server: a copy would cost an allocation a request.
    const auto& routing = *serving_->routing();
    const Handler* handler = nullptr;
    const std::string& base = routing.path;
    if (routing.service &&
        (request.path == base || (request.path.starts_with(base) && request.path[base.size()] == '/'))) {
      request.path.erase(0, base.size());
      handler = &routing.service;
    } else if (auto it = routing.bench.find(request.path); it != routing.bench.end()) {
      if (request.method != "POST") {
        auto refusal = Response::empty(405);
        refusal.set_header("allow", "POST");
        return write(std::move(refusal), keep_alive_);
      }
      handler = &it->second;
    } else {
      return write(Response::empty(404), keep_alive_);
    }
    hang_up_ = std::make_shared<HangUp>();
    request.hang_up = hang_up_;
    auto state = std::make_shared<Reply::State>();
    state->runtime = serving_->runtime_share();
    state->session = shared_from_this();
    state->exchange = exchange_;
    // While the route's call runs here, this thread takes no newcomer.
    const auto runtime = serving_->runtime_share();
    const Runtime::Lease working = runtime ? runtime->working(io_) : Runtime::Lease();
    try {
      (*handler)(std::move(request), Reply(std::move(state)));
    } catch (const std::exception&) {
      // A route that throws answers nothing; its Reply going closes the connection.
    }
    // A route that answered at once has its answer on the way or already
    // written (and the connection reading on, or closing), or closed the
    // connection; one that works on is watched.
    if (state_ == State::Busy && !writing_ && !final_ && !streaming_ && !lingering_) watch();
  }

  // Watches the socket while a route works: the peer closing or resetting it
  // raises the exchange's HangUp flag and ends the connection.
  void watch() {
    watching_ = true;
    stream_.socket().async_wait(
        tcp::socket::wait_read,
        asio::bind_executor(stream_.get_executor(), [self = shared_from_this()](beast::error_code ec) {
          self->on_readable(ec);
        }));
  }

  void on_readable(beast::error_code ec) {
    watching_ = false;
    if (state_ == State::Closed) return;
    if (!ec) {
      char c;
      const auto n = ::recv(stream_.socket().native_handle(), &c, 1, MSG_PEEK | MSG_DONTWAIT);
      if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
        return close();  // the peer went
      }
      if (n < 0 && state_ == State::Busy && !final_) return watch();
      // n > 0: the next request has begun; it waits in the socket.
    }
    if (resume_after_watch_) {
      resume_after_watch_ = false;
      read_head();
    }
  }

  void write(Response response, bool keep_alive) {
    if (admitted_) admitted_->finish(response);
    if (watching_) {
      beast::error_code ignored;
      stream_.socket().cancel(ignored);
    }
    // At a stop the connection closes after this answer unless a request
    // pipelined behind it has begun to come: that one is read and answered
    // too, and the last answer says the connection closes.
    bool closing = !keep_alive || (stopping_ && !request_begun());
    Outgoing now{answer_head(response, closing), std::move(response.body)};
    writing_ = true;
    final_ = true;
    // Head and body go out in one write, at once where the socket takes
    // them whole, as it mostly does: the exchange then ends here, without
    // another turn of the loop; what the socket cannot take yet goes out as
    // it drains, kept until then.
    beast::error_code ec;
    const std::size_t sent = stream_.socket().write_some(
        std::array<asio::const_buffer, 2>{asio::buffer(now.head), asio::buffer(now.body)}, ec);
    if (ec == asio::error::would_block || ec == asio::error::try_again) ec = {};
    if (ec || sent == now.head.size() + now.body.size()) return on_written(ec, !closing);
    auto out = std::make_shared<Outgoing>(std::move(now));
    beast::buffers_suffix<std::array<asio::const_buffer, 2>> rest(
        std::array<asio::const_buffer, 2>{asio::buffer(out->head), asio::buffer(out->body)});
    rest.consume(sent);
    asio::async_write(stream_, rest,
                      [self = shared_from_this(), out, closing](beast::error_code ec, std::size_t) {
                        self->on_written(ec, !closing);
                      });
  }

  // The head of a streamed answer. The watch stays on while the parts go
  // out: a client that goes mid-stream is seen at once.
  void write_stream_head(Response head) {
    if (admitted_) admitted_->finish(head);
    streaming_ = true;
    chunked_ = version_ >= 11;
    auto out = std::make_shared<bhttp::response<bhttp::empty_body>>(
        static_cast<bhttp::status>(head.status), version_ >= 11 ? 11 : 10);
    for (auto& [name, value] : head.headers) out->set(name, value);
    if (chunked_) {
      out->set("transfer-encoding", "chunked");
    } else {
      out->erase(bhttp::field::content_length);
    }
    stream_closes_ = !chunked_ || !keep_alive_ || stopping_;
    if (stream_closes_) out->set("connection", "close");
    auto serializer = std::make_shared<bhttp::response_serializer<bhttp::empty_body>>(*out);
    writing_ = true;
    bhttp::async_write_header(
        stream_, *serializer,
        [self = shared_from_this(), out, serializer](beast::error_code ec, std::size_t) {
          self->on_part_written(ec);
        });
  }

  // Writes the next part, or ends the stream once every part has gone.
  void pump() {
    if (writing_ || state_ != State::Busy) return;
    while (!parts_.empty() && parts_.front().empty()) parts_.pop_front();
    if (!parts_.empty()) {
      auto part = std::make_shared<std::string>(std::move(parts_.front()));
      parts_.pop_front();
      writing_ = true;
      auto done = [self = shared_from_this(), part](beast::error_code ec, std::size_t) {
        self->on_part_written(ec);
      };
      if (chunked_) {
        asio::async_write(stream_, bhttp::make_chunk(asio::buffer(*part)), std::move(done));
      } else {
        asio::async_write(stream_, asio::buffer(*part), std::move(done));
      }
      return;
    }
    if (!stream_ending_) return;
    // The last write of the exchange: the watch ends here, with no other
    // write under way for its cancel to catch.
    final_ = true;
    if (watching_) {
      beast::error_code ignored;
      stream_.socket().cancel(ignored);
    }
    if (!chunked_) return on_written({}, false);  // the close ends the body
    writing_ = true;
    asio::async_write(stream_, bhttp::make_chunk_last(),
                      [self = shared_from_this()](beast::error_code ec, std::size_t) {
                        self->on_written(ec, self->keep_alive_ && !self->stream_closes_);
                      });
  }

  void on_part_written(beast::error_code ec) {
    writing_ = false;
    if (state_ == State::Closed) return;
    if (ec) return close();
    pump();
  }

  void on_written(beast::error_code ec, bool keep_alive) {
    writing_ = false;
    final_ = false;
    streaming_ = false;
    stream_ending_ = false;
    parts_.clear();
    if (hang_up_) hang_up_->gone.store(true, std::memory_order_release);
    hang_up_.reset();
    if (state_ == State::Closed) return;
    if (ec) return close();
    // At a stop, an answer that did not say the connection closes has a
    // request behind it to read (read_head closes when none has come).
    if (!keep_alive) return linger();
    state_ = State::Reading;
    if (watching_) {
      resume_after_watch_ = true;
      return;
    }
    // A next request already here (pipelined behind this one) is read on a
    // later turn of the loop, never from inside this call: an answer may be
    // written from within its route's own call (a Reply given at once, under
    // whatever locks its caller holds), and that route must not be entered
    // again on this thread for the next request before it has returned. With
    // nothing buffered the read only waits for the socket, at once.
    if (buffer_.size() > 0) {
      asio::post(stream_.get_executor(), [self = shared_from_this()] {
        if (self->state_ == State::Reading) self->read_head();
      });
      return;
    }
    read_head();
  }

  // Closes after the answer has gone: the sending side first, then what the
  // client still sends is read and dropped for a moment, so that closing with
  // unread data does not reset the connection before the client has read the
  // answer.
  void linger() {
    lingering_ = true;
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    stream_.expires_after(std::chrono::seconds(2));
    drain_.resize(16 * 1024);
    drain();
  }

  void drain() {
    stream_.async_read_some(asio::buffer(drain_),
                            [self = shared_from_this()](beast::error_code ec, std::size_t) {
                              if (ec || self->state_ == State::Closed) return self->close();
                              self->drain();
                            });
  }

  void close() {
    if (state_ == State::Closed) return;
    state_ = State::Closed;
    if (hang_up_) hang_up_->gone.store(true, std::memory_order_release);
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream_.socket().close(ignored);
    auth_timer_.cancel();
    head_timer_.cancel();
    serving_->ended(permit_.id);
  }

  beast::tcp_stream stream_;
  asio::io_context& io_;  // the context the connection lives on
  // Orders what Replies say; runs on the connection's own thread.
  asio::strand<beast::tcp_stream::executor_type> replies_;
  beast::flat_buffer buffer_;
  asio::steady_timer auth_timer_;
  asio::steady_timer head_timer_;  // the header time limit (time_head)
  std::chrono::steady_clock::time_point head_deadline_{};
  bool head_timed_ = false;     // ... is waiting
  bool awaiting_head_ = false;  // a head is being read
  std::shared_ptr<Serving> serving_;
  std::shared_ptr<Conn> conn_;
  Permit permit_;
  Runtime::Lease lease_;  // this connection, counted on its context

  std::optional<RequestReader> reader_;  // the request being read
  std::string path_;                     // ... its target's path
  std::optional<Admitted> admitted_;
  std::shared_ptr<HangUp> hang_up_;
  std::vector<char> drain_;
  std::deque<std::string> parts_;  // of a streamed answer, not yet written
  std::size_t limit_ = kBenchBodyLimit;
  std::chrono::steady_clock::duration body_time_{};  // the body's time limit
  bool body_timed_ = false;                          // ... is running
  std::uint64_t exchange_ = 0;
  State state_ = State::Reading;
  bool keep_alive_ = true;
  bool stopping_ = false;
  bool watching_ = false;
  bool writing_ = false;
  bool resume_after_watch_ = false;
  unsigned version_ = 11;
  bool streaming_ = false;       // the exchange's answer goes out in parts
  bool chunked_ = true;          // ... with the chunked coding
  bool stream_closes_ = false;   // ... whose head said the connection closes
  bool stream_ending_ = false;   // ... and its last part has come
  bool final_ = false;           // the exchange's last write has begun
  bool lingering_ = false;       // the last answer has gone; closing
  bool head_read_pending_ = false;  // a read for a head is under way
};

// --- Reply -----------------------------------------------------------------

Reply::State::~State() {
  if (!session) return;
  switch (phase.load()) {
    case kNone:
      session->abandon(exchange);
      break;
    case kStreaming:
      session->end_stream(exchange);
      break;
    default:
      break;
  }
}

void Reply::operator()(Response response) const {
  int none = State::kNone;
  if (!state_ || !state_->phase.compare_exchange_strong(none, State::kDone)) return;
  state_->session->deliver(state_->exchange, std::move(response));
}

bool Reply::start_stream(Response head) const {
  int none = State::kNone;
  if (!state_ || !state_->phase.compare_exchange_strong(none, State::kStreaming)) return false;
  state_->session->open_stream(state_->exchange, std::move(head));
  return true;
}

void Reply::send(std::string part) const {
  if (!state_ || state_->phase.load() != State::kStreaming) return;
  state_->session->stream_part(state_->exchange, std::move(part));
}

void Reply::end() const {
  int streaming = State::kStreaming;
  if (!state_ || !state_->phase.compare_exchange_strong(streaming, State::kDone)) return;
  state_->session->end_stream(state_->exchange);
}

// --- Serving ---------------------------------------------------------------

Serving::Serving(const std::shared_ptr<Runtime>& runtime, tcp::acceptor acceptor,
                 std::shared_ptr<const Routing> routing, Limits limits,
                 std::function<void()> on_done)
    : runtime_(runtime),
      io_(runtime->io()),
      strand_(asio::make_strand(io_)),
      acceptor_(std::move(acceptor)),
      pause_(strand_),
      routing_(std::move(routing)),
      limits_(limits),
      on_done_(std::move(on_done)) {}

void Serving::start() {
  asio::post(strand_, [self = shared_from_this()] { self->loop(); });
}

void Serving::stop() {
  asio::post(strand_, [self = shared_from_this()] {
    if (self->stopped_) return;
    self->stopped_ = true;
    beast::error_code ignored;
    // The connections the system has taken already are taken too, so that
    // a request sent whole on one is answered (stop below); then the
    // listener closes.
    self->acceptor_.non_blocking(true, ignored);
    for (;;) {
      beast::error_code ec;
      tcp::socket socket(self->io_);
      self->acceptor_.accept(socket, ec);
      if (ec) break;
      self->take(std::move(socket));
    }
    self->acceptor_.close(ignored);
    self->pause_.cancel();
    for (auto& [id, weak] : self->sessions_) {
      if (auto s = weak.lock()) s->stop();
    }
    self->finish_if_done();
  });
}

void Serving::loop() {
  if (stopped_) return finish_if_done();
  const auto runtime = runtime_.lock();
  if (!runtime) return;
  // Taken on the loop's own context, which nothing of a connection holds;
  // the connection then moves to a context of its own (on_accept).
  acceptor_.async_accept(io_, asio::bind_executor(strand_, [self = shared_from_this()](
                                                               beast::error_code ec, tcp::socket socket) {
                           self->on_accept(ec, std::move(socket));
                         }));
}

void Serving::on_accept(const beast::error_code& ec, tcp::socket socket) {
  if (stopped_) {
    // Taken as the stop began: served as those the stop takes itself.
    if (!ec) take(std::move(socket));
    return finish_if_done();
  }
  if (ec) {
    if (ec == asio::error::connection_refused || ec == asio::error::connection_reset ||
        ec == asio::error::connection_aborted) {
      return loop();
    }
    // Out of file descriptors, say: pause before accepting again.
    pause_.expires_after(std::chrono::seconds(1));
    pause_.async_wait([self = shared_from_this()](beast::error_code) { self->loop(); });
    return;
  }
  take(std::move(socket));
  loop();
}

void Serving::take(tcp::socket socket) {
  beast::error_code peer_ec;
  const auto peer = socket.remote_endpoint(peer_ec);
  if (peer_ec) return;
  beast::error_code ignored;
  socket.set_option(tcp::no_delay(true), ignored);  // answers go out whole, at once
  auto conn = std::make_shared<Conn>(peer_address(peer.address()));
  std::optional<Permit> permit;
  {
    std::lock_guard lock(table_mutex_);
    permit = table_.admit(conn, limits_.max_connections, limits_.max_per_peer);
  }
  if (!permit) return refuse(std::move(socket));
  // The connection's own context, run by one thread: its handlers never run
  // at once, without a strand. Chosen now, so that it is one whose thread
  // is not inside a call.
  asio::io_context* home = &io_;
  if (const auto runtime = runtime_.lock()) home = &runtime->next();
  if (home != &io_) {
    beast::error_code moved_ec;
    const auto protocol = socket.local_endpoint(moved_ec).protocol();
    tcp::socket moved(*home);
    if (!moved_ec) {
      const auto fd = socket.release(moved_ec);
      if (!moved_ec) moved.assign(protocol, fd, moved_ec);
    }
    if (moved_ec) {
      std::lock_guard lock(table_mutex_);
      table_.remove(permit->id);
      return;
    }
    socket = std::move(moved);
  }
  const auto id = permit->id;
  auto session = std::make_shared<Session>(std::move(socket), shared_from_this(), std::move(conn),
                                           std::move(*permit));
  sessions_[id] = session;
  session->start();
  if (stopped_) session->stop();
}

void Serving::ended(std::uint64_t id) {
  {
    std::lock_guard lock(table_mutex_);
    table_.remove(id);
  }
  asio::post(strand_, [self = shared_from_this(), id] {
    self->sessions_.erase(id);
    self->finish_if_done();
  });
}

std::size_t Serving::waiting_between_requests() {
  std::lock_guard lock(table_mutex_);
  return table_.waiting_between_requests();
}

void Serving::reading_body(Conn& conn) {
  conn.body_since.store(std::chrono::steady_clock::now().time_since_epoch().count(),
                        std::memory_order_release);
}

namespace {

// A connection the table has no room for: told so in a 503, then closed
// once the client has had the answer (its request is read and dropped for
// a moment, so that the close does not reset the connection before the
// answer is read).
struct Refusal : std::enable_shared_from_this<Refusal> {
  Refusal(tcp::socket s, std::shared_ptr<std::atomic<std::size_t>> count, std::string text)
      : socket(std::move(s)), timer(socket.get_executor()), refusing(std::move(count)),
        answer(std::move(text)) {}
  ~Refusal() { refusing->fetch_sub(1, std::memory_order_acq_rel); }

  void start() {
    asio::async_write(socket, asio::buffer(answer),
                      [self = shared_from_this()](beast::error_code ec, std::size_t) {
                        beast::error_code ignored;
                        if (ec) {
                          self->socket.close(ignored);
                          return;
                        }
                        self->socket.shutdown(tcp::socket::shutdown_send, ignored);
                        self->timer.expires_after(std::chrono::seconds(1));
                        self->timer.async_wait([weak = std::weak_ptr<Refusal>(self)](beast::error_code) {
                          if (auto s = weak.lock()) {
                            beast::error_code ignored;
                            s->socket.close(ignored);
                          }
                        });
                        self->drain();
                      });
  }
  void drain() {
    socket.async_read_some(asio::buffer(dropped),
                           [self = shared_from_this()](beast::error_code ec, std::size_t) {
                             if (!ec) return self->drain();
                             beast::error_code ignored;
                             self->timer.cancel();
                             self->socket.close(ignored);
                           });
  }

  tcp::socket socket;
  asio::steady_timer timer;
  std::shared_ptr<std::atomic<std::size_t>> refusing;
  std::string answer;
  std::array<char, 4096> dropped{};
};

}  // namespace

void Serving::refuse(tcp::socket socket) {
  // Refusals in progress are bounded too: past that many, a newcomer is
  // closed without a word.
  if (refusing_->fetch_add(1, std::memory_order_acq_rel) >= limits_.max_connections) {
    refusing_->fetch_sub(1, std::memory_order_acq_rel);
    beast::error_code ignored;
    socket.close(ignored);
    return;
  }
  const std::string body = "All " + std::to_string(limits_.max_connections) +
                           " connections this server keeps have a request under way; try again "
                           "when one has been answered.";
  std::string text = "HTTP/1.1 503 Service Unavailable\r\ncontent-type: text/plain; charset=utf-8\r\n"
                     "retry-after: 1\r\nconnection: close\r\ncontent-length: " +
                     std::to_string(body.size()) + "\r\n\r\n" + body;
  auto refusal = std::make_shared<Refusal>(std::move(socket), refusing_, std::move(text));
  refusal->start();
}

void Serving::finish_if_done() {
  if (!stopped_ || !sessions_.empty() || done_) return;
  done_ = true;
  if (on_done_) on_done_();
}

}  // namespace veltrix::mcp::http
