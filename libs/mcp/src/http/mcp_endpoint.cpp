#include "veltrix/mcp/http/mcp_endpoint.hpp"

#include <sys/random.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <map>
#include <optional>
#include <nlohmann/json.hpp>

#include "veltrix/json/json.hpp"
#include "veltrix/mcp/protocol/envelope.hpp"
#include "veltrix/mcp/protocol/session.hpp"

namespace veltrix::mcp::http {

namespace {

constexpr const char* kSessionHeader = "mcp-session-id";
constexpr const char* kRevisionHeader = "mcp-protocol-version";
// What a request without the revision header is taken to speak when its
// session negotiated none.
constexpr const char* kUnnamedRevision = "2025-03-26";
constexpr const char* kServedList = "2024-11-05, 2025-03-26, 2025-06-18, 2025-11-25 and 2026-07-28";

bool served_revision(std::string_view named) {
  return std::find(protocol::kRevisions.begin(), protocol::kRevisions.end(), named) !=
         protocol::kRevisions.end();
}

std::string new_session_id() {
  std::array<unsigned char, 16> bytes{};
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::getrandom(bytes.data() + got, bytes.size() - got, 0);
    if (n > 0) got += static_cast<std::size_t>(n);
  }
  std::string out;
  char hex[3];
  for (unsigned char b : bytes) {
    std::snprintf(hex, sizeof hex, "%02x", b);
    out += hex;
  }
  return out;
}

// One key per id (1 and "1" are different ids). Ids a request can carry,
// numbers and strings, are keyed without the JSON writer, which costs more
// than the rest of a trivial call's bookkeeping; anything else by its text.
std::string request_key(const nlohmann::json& id) {
  if (id.is_number_unsigned()) return std::to_string(id.get<std::uint64_t>());
  if (id.is_number_integer()) return std::to_string(id.get<std::int64_t>());
  if (id.is_string()) return '"' + id.get_ref<const std::string&>();
  return id.dump();
}

Response rpc_refusal(unsigned status, int code, std::string message) {
  nlohmann::json body = {{"jsonrpc", "2.0"},
                         {"id", nullptr},
                         {"error", {{"code", code}, {"message", std::move(message)}}}};
  return Response::json(status, body.dump());
}

// One server message as an event of an event stream.
std::string event_of(std::string_view message) {
  std::string out = "event: message\n";
  std::size_t at = 0;
  for (;;) {
    const auto nl = message.find('\n', at);
    out += "data: ";
    out += message.substr(at, nl == std::string_view::npos ? std::string_view::npos : nl - at);
    out += '\n';
    if (nl == std::string_view::npos) break;
    at = nl + 1;
  }
  out += '\n';
  return out;
}

// Whether the request's Accept header names event streams.
bool takes_event_streams(const Request& request) {
  const std::string* accept = request.header("accept");
  if (!accept) return false;
  constexpr std::string_view kEventStream = "text/event-stream";
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return std::search(accept->begin(), accept->end(), kEventStream.begin(), kEventStream.end(),
                     [&](char a, char b) { return lower(a) == b; }) != accept->end();
}

}  // namespace

// One of the places the endpoint keeps for calls that may hold the line,
// given back when it goes.
struct McpEndpoint::LineSlot {
  explicit LineSlot(std::shared_ptr<std::atomic<std::size_t>> taken) : taken(std::move(taken)) {}
  LineSlot(const LineSlot&) = delete;
  LineSlot& operator=(const LineSlot&) = delete;
  ~LineSlot() { taken->fetch_sub(1, std::memory_order_acq_rel); }
  std::shared_ptr<std::atomic<std::size_t>> taken;
};

struct McpEndpoint::Open {
  // One request in flight on the session: while one lives the session is
  // not idle; the last to go stamps the time the idle stretch starts at.
  struct InFlight {
    InFlight(std::weak_ptr<Open> open, std::shared_ptr<rdm::Clock> clock)
        : open(std::move(open)), clock(std::move(clock)) {}
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;
    ~InFlight() {
      if (auto o = open.lock()) {
        o->last_active.store(clock->now().time_since_epoch().count(), std::memory_order_release);
        o->in_flight.fetch_sub(1, std::memory_order_acq_rel);
      }
    }
    std::weak_ptr<Open> open;
    std::shared_ptr<rdm::Clock> clock;
  };

  // The requests of one POSTed batch: their answers go back together, as
  // one JSON array, once the last has come (a request the client cancelled
  // has none).
  struct Batch {
    Batch(Reply reply, std::string session) : reply(std::move(reply)), session(std::move(session)) {}
    Reply reply;
    std::string session;
    std::mutex mutex;
    std::size_t left = 0;  // requests not yet answered
    std::string answers;   // those given, each after a comma

    void add(std::string answer) {
      std::lock_guard lock(mutex);
      answers += ',';
      answers += answer;
    }
    // One request of the batch is done, with `answer` or (cancelled) none.
    void done(std::optional<std::string> answer) {
      std::string out;
      {
        std::lock_guard lock(mutex);
        if (answer) {
          answers += ',';
          answers += *answer;
        }
        if (--left > 0) return;
        out = std::move(answers);
      }
      give(std::move(out));
    }
    void give(std::string joined) {
      if (joined.empty()) {
        Response accepted = Response::empty(202);
        accepted.set_header(kSessionHeader, session);
        return reply(std::move(accepted));
      }
      joined[0] = '[';
      joined += ']';
      Response response = Response::json(200, std::move(joined));
      response.set_header(kSessionHeader, session);
      reply(std::move(response));
    }
  };

  // A request waiting for its answer.
  struct Waiting {
    Reply reply;
    bool streams = false;    // the client takes the answer as an event stream
    bool streaming = false;  // ... and the stream has begun
    std::shared_ptr<InFlight> in_flight = {};
    // A call that may hold the line keeps one of the endpoint's places for
    // such calls until its answer has been handed out (or it was dropped).
    std::shared_ptr<LineSlot> line_slot = {};
    // The batch it came in, if it came in one.
    std::shared_ptr<Batch> batch = {};
  };

  std::string id;
  std::unique_ptr<protocol::Service> service;
  std::unique_ptr<protocol::Session> session;
  std::mutex mutex;
  std::map<std::string, Waiting> waiting;  // by request id
  // Requests in flight; raised only under the endpoint's mutex, so that a
  // session found idle there stays idle until it is taken out.
  std::atomic<std::size_t> in_flight{0};
  std::atomic<rdm::Instant::rep> last_active{0};  // when the last request ended

  bool idle() const { return in_flight.load(std::memory_order_acquire) == 0; }
  rdm::Instant idle_since() const {
    return rdm::Instant(rdm::Duration(last_active.load(std::memory_order_acquire)));
  }

  // Cancels the calls and waits for them. With `unfinished`, every request
  // still waiting is answered with it first; without, they lose their
  // answers: an event stream under way ends, any other request's
  // connection closes.
  void end(const protocol::RpcError* unfinished = nullptr) {
    if (unfinished) {
      session->finish(*unfinished);
    } else {
      session->finish();
    }
    std::map<std::string, Waiting> dropped;
    std::lock_guard lock(mutex);
    dropped.swap(waiting);
  }

  // The client cancelled one of its requests: it gets no answer, and the
  // request no longer keeps the session busy, whether or not its call has
  // ended yet. An event stream under way ends; any other request's
  // connection closes.
  void cancelled(const nlohmann::json& params) {
    if (!params.is_object() || !params.contains("requestId")) return;
    std::optional<Waiting> dropped;
    {
      std::lock_guard lock(mutex);
      const auto it = waiting.find(request_key(params["requestId"]));
      if (it == waiting.end()) return;
      dropped.emplace(std::move(it->second));
      waiting.erase(it);
    }
    if (dropped->batch) dropped->batch->done(std::nullopt);
    if (dropped->streaming) dropped->reply.end();
  }

  Response with_session(Response response) const {
    response.set_header(kSessionHeader, id);
    return response;
  }

  // A message the session sends (one at a time). The answer to a waiting
  // request goes back as that request's HTTP answer: JSON, or the last event
  // of its stream. A request or notification sent while a call ran goes on
  // that call's event stream, which opens with it, when the client takes
  // one; otherwise a request to the client fails at once and a notification
  // has nowhere to go.
  //
  // Replies are given with `mutex` released: a Reply given on the
  // connection's own thread writes at once, and the connection then goes
  // on with the client's next request, which may come to this session.
  void sent(std::string message, const nlohmann::json& related, bool answer) {
    if (answer) {
      std::optional<Waiting> w;
      {
        std::lock_guard lock(mutex);
        const auto it = waiting.find(request_key(related));
        if (it == waiting.end()) return;
        w.emplace(std::move(it->second));
        waiting.erase(it);
      }
      if (w->batch) return w->batch->done(std::move(message));
      if (w->streaming) {
        w->reply.send(event_of(message));
        w->reply.end();
      } else {
        w->reply(with_session(Response::json(200, std::move(message))));
      }
      return;
    }
    auto parsed = json::parse(message);
    if (!parsed || !parsed->is_object() || !parsed->contains("method")) return;
    const nlohmann::json& m = *parsed;
    if (!related.is_null()) {
      // The call's stream, open already or opened now. The session sends
      // one message at a time, so nothing else opens it meanwhile.
      std::optional<Reply> stream;
      bool opening = false;
      {
        std::lock_guard lock(mutex);
        const auto it = waiting.find(request_key(related));
        if (it != waiting.end() && it->second.streams) {
          stream = it->second.reply;
          opening = !it->second.streaming;
          it->second.streaming = true;
        }
      }
      if (stream && opening) {
        Response head = with_session(Response::empty(200));
        head.set_header("content-type", "text/event-stream");
        head.set_header("cache-control", "no-cache");
        if (!stream->start_stream(std::move(head))) stream.reset();
      }
      if (stream) {
        stream->send(event_of(message));
        return;
      }
    }
    if (!m.contains("id")) return;
    nlohmann::json refusal = {
        {"jsonrpc", "2.0"},
        {"id", m["id"]},
        {"error",
         {{"code", protocol::kMethodNotFound},
          {"message", "this client takes no requests over this connection"}}}};
    session->receive(refusal.dump());
  }
};

McpEndpoint::McpEndpoint(MakeService make_service, Settings settings)
    : make_service_(std::move(make_service)), settings_(std::move(settings)) {
  if (!settings_.clock) settings_.clock = std::make_shared<rdm::SystemClock>();
  settings_.max_sessions = std::max<std::size_t>(1, settings_.max_sessions);
  settings_.max_line_calls = std::max<std::size_t>(1, settings_.max_line_calls);
  pool_ = std::make_shared<protocol::CallPool>(settings_.call_threads);
  reading_pool_ = std::make_shared<protocol::CallPool>(settings_.reading_threads);
}

std::shared_ptr<McpEndpoint> McpEndpoint::make(MakeService make_service, Settings settings) {
  return std::shared_ptr<McpEndpoint>(new McpEndpoint(std::move(make_service), std::move(settings)));
}

McpEndpoint::~McpEndpoint() { close(); }

Handler McpEndpoint::handler() {
  return [self = shared_from_this()](Request request, Reply reply) {
    self->serve(std::move(request), std::move(reply));
  };
}

std::size_t McpEndpoint::sessions() const {
  std::lock_guard lock(mutex_);
  return open_.size();
}

std::size_t McpEndpoint::busy_sessions() const {
  std::lock_guard lock(mutex_);
  std::size_t busy = 0;
  for (const auto& [id, open] : open_) busy += open->idle() ? 0 : 1;
  return busy;
}

std::size_t McpEndpoint::line_calls() const { return line_calls_->load(std::memory_order_acquire); }

std::shared_ptr<McpEndpoint::LineSlot> McpEndpoint::take_line_slot() {
  std::size_t taken = line_calls_->load(std::memory_order_acquire);
  do {
    if (taken >= settings_.max_line_calls) return nullptr;
  } while (!line_calls_->compare_exchange_weak(taken, taken + 1, std::memory_order_acq_rel));
  return std::make_shared<LineSlot>(line_calls_);
}

void McpEndpoint::close() {
  std::unordered_map<std::string, std::shared_ptr<Open>> ending;
  {
    std::lock_guard lock(mutex_);
    // Once is enough: a second close (the program's, after the server's
    // own stop began it) does not wait on the first.
    if (closed_) return;
    closed_ = true;
    ending.swap(open_);
  }
  // All sessions settle within one release limit together, then end.
  const auto deadline = std::chrono::steady_clock::now() + settings_.release_limit;
  for (auto& [id, open] : ending) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    open->session->settle(std::max(left, std::chrono::milliseconds(0)));
  }
  // What still runs then is answered so, rather than left without a word.
  const protocol::RpcError unfinished{protocol::kInternalError, protocol::kStoppedBeforeTheEnd};
  for (auto& [id, open] : ending) open->end(&unfinished);
  // No session is left to post a call: the pools' threads end here.
  pool_->join();
  reading_pool_->join();
}

void McpEndpoint::take_expired(std::vector<std::shared_ptr<Open>>& ending) {
  const rdm::Instant now = settings_.clock->now();
  for (auto it = open_.begin(); it != open_.end();) {
    if (it->second->idle() && now - it->second->idle_since() >= settings_.idle_limit) {
      ending.push_back(std::move(it->second));
      it = open_.erase(it);
    } else {
      ++it;
    }
  }
}

namespace {

// Ends sessions taken out of the table. An idle session has no call to wait
// for; one that still has (a call the client cancelled) ends off the worker.
void end_all(std::vector<std::shared_ptr<McpEndpoint::Open>>& ending) {
  for (auto& open : ending) {
    if (open->session->calls() == 0) {
      open->end();
    } else {
      run_blocking([open] { open->end(); });
    }
  }
  ending.clear();
}

}  // namespace

void McpEndpoint::serve(Request request, Reply reply) {
  const std::string* named = request.header(kSessionHeader);
  std::shared_ptr<Open> open;
  std::shared_ptr<Open::InFlight> in_flight;
  std::vector<std::shared_ptr<Open>> ending;
  {
    std::lock_guard lock(mutex_);
    take_expired(ending);
    if (named) {
      if (auto it = open_.find(*named); it != open_.end()) {
        open = it->second;
        open->in_flight.fetch_add(1, std::memory_order_acq_rel);
        in_flight = std::make_shared<Open::InFlight>(open, settings_.clock);
      }
    }
  }
  end_all(ending);

  if (request.method == "DELETE") {
    if (!named) return reply(Response::text(400, "Bad Request: no Mcp-Session-Id header"));
    if (!open) return reply(Response::empty(404));
    {
      std::lock_guard lock(mutex_);
      open_.erase(open->id);
    }
    // Ending a session waits for its calls, which must not hold a worker.
    run_blocking([open, reply] {
      open->end();
      reply(Response::empty(200));
    });
    return;
  }
  if (request.method != "POST") {
    Response refusal = Response::empty(405);
    refusal.set_header("allow", "POST, DELETE");
    return reply(std::move(refusal));
  }

  // A message that names a key twice is refused: a gateway in front of this
  // server may take the first where the parser would take the last, and see
  // another request than the one served.
  // A session's request speaks the revision the session negotiated, and
  // may name it; one that names another is refused, served or not.
  const std::string* named_revision = open ? request.header(kRevisionHeader) : nullptr;
  if (named_revision && !served_revision(*named_revision)) {
    return reply(Response::text(400, "Bad Request: MCP-Protocol-Version names no revision this "
                                     "server serves; it serves " + std::string(kServedList)));
  }
  if (named_revision && !open->session->revision().empty() && *named_revision != open->session->revision()) {
    return reply(Response::text(400, "Bad Request: MCP-Protocol-Version names " + *named_revision +
                                     ", but this session speaks " + open->session->revision()));
  }
  auto parsed = json::parse(request.body, json::RepeatedKeys::Refused);
  if (!parsed) return reply(rpc_refusal(400, protocol::kParseError, "Parse error: " + parsed.error().message()));
  nlohmann::json message = std::move(*parsed);
  if (!message.is_object()) {
    if (open && message.is_array() && !message.empty()) {
      std::string revision = open->session->revision();
      if (revision.empty()) revision = kUnnamedRevision;
      if (protocol::takes_batches(revision)) {
        return serve_batch(std::move(open), std::move(message),
                           std::make_shared<const Request>(std::move(request)), std::move(reply),
                           std::move(in_flight));
      }
    }
    return reply(rpc_refusal(400, protocol::kInvalidRequest, "Invalid Request: one message per request"));
  }
  const protocol::Envelope envelope = protocol::read_envelope(message);
  if (envelope.kind == protocol::Envelope::Kind::invalid) {
    // Refused before any session sees it, so that nothing waits for an
    // answer the session would not route here; with an id, the refusal is
    // that request's JSON-RPC answer.
    if (named && !open) return reply(Response::empty(404));
    Response refusal = Response::json(envelope.id.is_null() ? 400 : 200,
                                      protocol::invalid_request(envelope.id));
    return reply(open ? open->with_session(std::move(refusal)) : std::move(refusal));
  }
  // A request's or notification's method is a string (read_envelope); an
  // answer to the server has none.
  static const std::string kNoMethod;
  const bool has_method = envelope.kind == protocol::Envelope::Kind::request ||
                          envelope.kind == protocol::Envelope::Kind::notification;
  const std::string& method =
      has_method ? message["method"].get_ref<const std::string&>() : kNoMethod;
  const bool initialize = envelope.kind == protocol::Envelope::Kind::request && method == "initialize";
  if (initialize) {
    if (named) return reply(rpc_refusal(400, protocol::kInvalidRequest,
                                        "Bad Request: initialize opens a new session; send it "
                                        "without Mcp-Session-Id"));
    auto fresh = std::make_shared<Open>();
    fresh->id = new_session_id();
    fresh->service = make_service_();
    std::weak_ptr<Open> weak = fresh;
    fresh->session = std::make_unique<protocol::Session>(
        *fresh->service,
        protocol::Session::RoutedWriter(
            [weak](std::string m, const nlohmann::json& related, bool answer) {
              if (auto o = weak.lock()) o->sent(std::move(m), related, answer);
            }),
        pool_, reading_pool_);
    // A client that takes no event streams cannot be asked anything: it is
    // offered no elicitation.
    if (!takes_event_streams(request) && message.contains("params") &&
        message["params"].is_object() &&
        message["params"].contains("capabilities") && message["params"]["capabilities"].is_object()) {
      message["params"]["capabilities"].erase("elicitation");
    }
    {
      std::lock_guard lock(mutex_);
      if (closed_) return reply(Response::empty(503));
      if (open_.size() >= settings_.max_sessions) {
        // Room for the new session: the one idle longest goes.
        auto oldest = open_.end();
        for (auto it = open_.begin(); it != open_.end(); ++it) {
          if (it->second->idle() &&
              (oldest == open_.end() || it->second->idle_since() < oldest->second->idle_since()))
            oldest = it;
        }
        if (oldest == open_.end()) {
          return reply(Response::text(
              503, "All " + std::to_string(settings_.max_sessions) +
                       " sessions this server keeps are busy; try again when a call has ended."));
        }
        ending.push_back(std::move(oldest->second));
        open_.erase(oldest);
      }
      fresh->in_flight.store(1, std::memory_order_release);
      in_flight = std::make_shared<Open::InFlight>(fresh, settings_.clock);
      open_.emplace(fresh->id, fresh);
    }
    end_all(ending);
    open = std::move(fresh);
  } else if (!named) {
    return reply(Response::text(400, "Bad Request: no Mcp-Session-Id header"));
  } else if (!open) {
    bool closed = false;
    {
      std::lock_guard lock(mutex_);
      closed = closed_;
    }
    // A request that came whole as the server stopped, its session ended
    // already: answered so, rather than as a session never heard of.
    if (closed && envelope.kind == protocol::Envelope::Kind::request) {
      return reply(Response::json(
          200, protocol::error_message(envelope.id, {protocol::kInternalError, protocol::kStoppedBeforeTheEnd})));
    }
    return reply(Response::empty(404));
  }

  const bool is_request = envelope.kind == protocol::Envelope::Kind::request;
  const bool streams = takes_event_streams(request);
  // A call that may hold the line waits, with its connection, for the line
  // and the calls before it. Only so many wait at once, so that the rest
  // (reads, new sessions) always find a connection: one more is refused at
  // once, and its connection closes.
  std::shared_ptr<LineSlot> line_slot;
  if (is_request && method == "tools/call") {
    const auto& params = message.contains("params") ? message["params"] : message;
    const auto name = params.is_object() ? params.find("name") : params.end();
    if (name != params.end() && name->is_string() &&
        open->service->holds_line(name->get_ref<const std::string&>())) {
      line_slot = take_line_slot();
      if (!line_slot) {
        Response refusal = Response::text(
            503, std::to_string(settings_.max_line_calls) +
                     " calls wait for the line already, the most this server keeps waiting; try "
                     "again when one has ended.");
        refusal.set_header("connection", "close");
        return reply(open->with_session(std::move(refusal)));
      }
    }
  }
  auto shared = std::make_shared<const Request>(std::move(request));
  if (!is_request) {
    open->session->receive_read(message, envelope, std::move(shared));
    if (method == "notifications/cancelled") open->cancelled(message["params"]);
    return reply(open->with_session(Response::empty(202)));
  }
  {
    // Ids are unique among a session's requests in flight: one that comes
    // again is refused, and the first is left alone.
    std::unique_lock lock(open->mutex);
    const auto [at, fresh] = open->waiting.try_emplace(
        request_key(message["id"]),
        Open::Waiting{reply, streams, false, std::move(in_flight), std::move(line_slot)});
    if (!fresh) {
      lock.unlock();
      return reply(open->with_session(Response::json(
          400, protocol::error_message(nullptr, protocol::id_in_use(message["id"])))));
    }
  }
  open->session->receive_read(message, envelope, std::move(shared));
}

void McpEndpoint::serve_batch(std::shared_ptr<Open> open, nlohmann::json batch,
                              std::shared_ptr<const Request> request, Reply reply,
                              std::shared_ptr<void> in_flight_share) {
  auto in_flight = std::static_pointer_cast<Open::InFlight>(std::move(in_flight_share));
  auto answers = std::make_shared<Open::Batch>(reply, open->id);
  // The messages the session gets, in order, once every request of them
  // waits; refusals are answers of the batch from the start.
  std::vector<const nlohmann::json*> taken;
  std::string refused;
  const auto refuse = [&refused](std::string answer) {
    refused += ',';
    refused += answer;
  };
  {
    std::lock_guard lock(open->mutex);
    for (const auto& element : batch) {
      const protocol::Envelope envelope = protocol::read_envelope(element);
      if (envelope.kind == protocol::Envelope::Kind::invalid) {
        refuse(protocol::invalid_request(envelope.id));
        continue;
      }
      if (envelope.kind != protocol::Envelope::Kind::request) {
        taken.push_back(&element);
        continue;
      }
      const auto& id = element["id"];
      const std::string& method = element["method"].get_ref<const std::string&>();
      if (method == "initialize") {
        refuse(protocol::error_message(
            id, {protocol::kInvalidRequest, "Invalid Request: initialize is never part of a batch"}));
        continue;
      }
      std::shared_ptr<LineSlot> line_slot;
      if (method == "tools/call") {
        static const nlohmann::json kNoParams = nlohmann::json::object();
        const auto params_at = element.find("params");
        const nlohmann::json& params =
            params_at != element.end() && params_at->is_object() ? *params_at : kNoParams;
        const auto name = params.find("name");
        if (name != params.end() && name->is_string() &&
            open->service->holds_line(name->get_ref<const std::string&>())) {
          line_slot = take_line_slot();
          if (!line_slot) {
            refuse(protocol::error_message(
                id, {protocol::kInternalError,
                     std::to_string(settings_.max_line_calls) +
                         " calls wait for the line already, the most this server keeps "
                         "waiting; try again when one has ended."}));
            continue;
          }
        }
      }
      const auto [at, fresh] = open->waiting.try_emplace(
          request_key(id), Open::Waiting{reply, false, false, in_flight, std::move(line_slot), answers});
      if (!fresh) {
        refuse(protocol::error_message(nullptr, protocol::id_in_use(id)));
        continue;
      }
      ++answers->left;
      taken.push_back(&element);
    }
    answers->answers = std::move(refused);
  }
  in_flight.reset();
  const bool waits = answers->left > 0;
  std::string joined = waits ? std::string() : std::move(answers->answers);
  for (const auto* message : taken) {
    open->session->receive_json(*message, request);
    const auto method = message->find("method");
    if (!message->contains("id") && method != message->end() && *method == "notifications/cancelled" &&
        message->contains("params"))
      open->cancelled((*message)["params"]);
  }
  // Nothing to wait for: the refusals, or 202 for notifications alone.
  if (!waits) answers->give(std::move(joined));
}

}  // namespace veltrix::mcp::http
