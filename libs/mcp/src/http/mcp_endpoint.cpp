#include "veltrix/mcp/http/mcp_endpoint.hpp"

#include <sys/random.h>

#include <array>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>

#include "veltrix/json/json.hpp"
#include "veltrix/mcp/protocol/session.hpp"

namespace veltrix::mcp::http {

namespace {

constexpr const char* kSessionHeader = "mcp-session-id";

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

std::string key_of(const nlohmann::json& id) { return id.dump(); }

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
  std::string lower = *accept;
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower.find("text/event-stream") != std::string::npos;
}

}  // namespace

struct McpEndpoint::Open {
  // A request waiting for its answer.
  struct Waiting {
    Reply reply;
    bool streams = false;    // the client takes the answer as an event stream
    bool streaming = false;  // ... and the stream has begun
  };

  std::string id;
  std::unique_ptr<protocol::Service> service;
  std::unique_ptr<protocol::Session> session;
  std::mutex mutex;
  std::map<std::string, Waiting> waiting;  // by request id

  // Cancels the calls and waits for them; requests still waiting lose their
  // answers: an event stream under way ends, any other request's connection
  // closes.
  void end() {
    session->finish();
    std::map<std::string, Waiting> dropped;
    std::lock_guard lock(mutex);
    dropped.swap(waiting);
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
  void sent(const std::string& message, const nlohmann::json& related) {
    auto parsed = json::parse(message);
    if (!parsed || !parsed->is_object()) return;
    const nlohmann::json& m = *parsed;
    const bool from_server = m.contains("method");
    if (!from_server && m.contains("id")) {
      std::lock_guard lock(mutex);
      const auto it = waiting.find(key_of(m["id"]));
      if (it == waiting.end()) return;
      Waiting w = std::move(it->second);
      waiting.erase(it);
      if (w.streaming) {
        w.reply.send(event_of(message));
        w.reply.end();
      } else {
        w.reply(with_session(Response::json(200, message)));
      }
      return;
    }
    if (!from_server) return;
    if (!related.is_null()) {
      std::lock_guard lock(mutex);
      const auto it = waiting.find(key_of(related));
      if (it != waiting.end() && it->second.streams) {
        Waiting& w = it->second;
        if (!w.streaming) {
          Response head = with_session(Response::empty(200));
          head.set_header("content-type", "text/event-stream");
          head.set_header("cache-control", "no-cache");
          w.streaming = w.reply.start_stream(std::move(head));
        }
        if (w.streaming) {
          w.reply.send(event_of(message));
          return;
        }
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

std::shared_ptr<McpEndpoint> McpEndpoint::make(MakeService make_service) {
  return std::shared_ptr<McpEndpoint>(new McpEndpoint(std::move(make_service)));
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

void McpEndpoint::close() {
  std::unordered_map<std::string, std::shared_ptr<Open>> ending;
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    ending.swap(open_);
  }
  for (auto& [id, open] : ending) open->end();
}

void McpEndpoint::serve(Request request, Reply reply) {
  const std::string* named = request.header(kSessionHeader);
  std::shared_ptr<Open> open;
  if (named) {
    std::lock_guard lock(mutex_);
    if (auto it = open_.find(*named); it != open_.end()) open = it->second;
  }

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

  auto parsed = json::parse(request.body);
  if (!parsed) return reply(rpc_refusal(400, protocol::kParseError, "Parse error: " + parsed.error().message()));
  nlohmann::json message = std::move(*parsed);
  if (!message.is_object()) {
    return reply(rpc_refusal(400, protocol::kInvalidRequest, "Invalid Request: one message per request"));
  }
  const bool initialize = message.value("method", nlohmann::json()) == "initialize";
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
        protocol::Session::RoutedWriter([weak](std::string m, const nlohmann::json& related) {
          if (auto o = weak.lock()) o->sent(m, related);
        }));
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
      open_.emplace(fresh->id, fresh);
    }
    open = std::move(fresh);
  } else if (!named) {
    return reply(Response::text(400, "Bad Request: no Mcp-Session-Id header"));
  } else if (!open) {
    return reply(Response::empty(404));
  }

  const bool is_request = message.contains("method") && message.contains("id");
  if (is_request && !message["id"].is_string() && !message["id"].is_number_integer()) {
    return reply(rpc_refusal(400, protocol::kInvalidRequest, "Invalid Request"));
  }
  const bool streams = takes_event_streams(request);
  auto shared = std::make_shared<const Request>(std::move(request));
  if (!is_request) {
    open->session->receive(message.dump(), shared);
    return reply(open->with_session(Response::empty(202)));
  }
  {
    std::lock_guard lock(open->mutex);
    open->waiting.insert_or_assign(key_of(message["id"]), Open::Waiting{reply, streams});
  }
  open->session->receive(message.dump(), shared);
}

}  // namespace veltrix::mcp::http
