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

}  // namespace

struct McpEndpoint::Open {
  std::string id;
  std::unique_ptr<protocol::Service> service;
  std::unique_ptr<protocol::Session> session;
  std::mutex mutex;
  std::map<std::string, Reply> waiting;  // requests waiting for their answer, by id

  // Cancels the calls and waits for them; requests still waiting lose their
  // connections (their answers are dropped with the session).
  void end() {
    session->finish();
    std::lock_guard lock(mutex);
    waiting.clear();
  }

  // A message the session sends: the answer to a waiting request goes back
  // as that request's HTTP answer; a request to the client fails at once
  // (no stream carries it); anything else has nowhere to go.
  void sent(const std::string& message) {
    auto parsed = json::parse(message);
    if (!parsed || !parsed->is_object() || !parsed->contains("id")) return;
    const nlohmann::json& m = *parsed;
    if (m.contains("method")) {
      nlohmann::json refusal = {
          {"jsonrpc", "2.0"},
          {"id", m["id"]},
          {"error",
           {{"code", protocol::kMethodNotFound},
            {"message", "this client takes no requests over this connection"}}}};
      session->receive(refusal.dump());
      return;
    }
    std::optional<Reply> reply;
    {
      std::lock_guard lock(mutex);
      const auto it = waiting.find(key_of(m["id"]));
      if (it == waiting.end()) return;
      reply = std::move(it->second);
      waiting.erase(it);
    }
    Response answer = Response::json(200, message);
    answer.set_header(kSessionHeader, id);
    (*reply)(std::move(answer));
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
    fresh->session = std::make_unique<protocol::Session>(*fresh->service, [weak](std::string m) {
      if (auto o = weak.lock()) o->sent(m);
    });
    // Nothing can carry the server's own requests, so no elicitation is offered.
    if (message.contains("params") && message["params"].is_object() &&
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
  auto shared = std::make_shared<const Request>(std::move(request));
  if (!is_request) {
    open->session->receive(message.dump(), shared);
    Response accepted = Response::empty(202);
    accepted.set_header(kSessionHeader, open->id);
    return reply(std::move(accepted));
  }
  {
    std::lock_guard lock(open->mutex);
    open->waiting.insert_or_assign(key_of(message["id"]), reply);
  }
  open->session->receive(message.dump(), shared);
}

}  // namespace veltrix::mcp::http
