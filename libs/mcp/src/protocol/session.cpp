#include "veltrix/mcp/protocol/session.hpp"

#include <malloc.h>

#include <any>
#include <atomic>
#include <condition_variable>
#include <optional>

#include "veltrix/json/json.hpp"
#include "veltrix/mcp/protocol/envelope.hpp"

namespace veltrix::mcp::protocol {

namespace {

const RpcError kSessionEnded{kInternalError, "the session ended"};

// An answer this long has its memory given back to the system once it has gone.
constexpr std::size_t kLargeAnswer = 1u << 20;

// One key per id: 1 and "1" are different ids. Numbers and strings, the
// ids requests carry, are keyed without the JSON writer; anything else by
// its text.
std::string key_of(const nlohmann::json& id) {
  if (id.is_number_unsigned()) return std::to_string(id.get<std::uint64_t>());
  if (id.is_number_integer()) return std::to_string(id.get<std::int64_t>());
  if (id.is_string()) return '"' + id.get_ref<const std::string&>();
  return json::write(id);
}

// A member of an object, null when it has none.
const nlohmann::json& member(const nlohmann::json& object, std::string_view name) {
  static const nlohmann::json kNull;
  const auto it = object.find(name);
  return it == object.end() ? kNull : *it;
}

}  // namespace

bool takes_batches(std::string_view revision) {
  return revision == "2024-11-05" || revision == "2025-03-26";
}

RpcError id_in_use(const nlohmann::json& id) {
  return {kInvalidRequest,
          "Invalid Request: the id " + json::write(id) + " is taken by a request still in flight"};
}

std::string result_message(const nlohmann::json& id, std::string_view result_text) {
  const std::string id_text = json::write(id);
  std::string out;
  // Room for the whole message and the line feed a transport may end it with.
  out.reserve(40 + id_text.size() + result_text.size());
  out += R"({"jsonrpc":"2.0","id":)";
  out += id_text;
  out += R"(,"result":)";
  out += result_text;
  out += '}';
  return out;
}

std::string error_message(const nlohmann::json& id, const RpcError& error) {
  std::string out = R"({"jsonrpc":"2.0","id":)";
  out += json::write(id);
  out += R"(,"error":{"code":)";
  out += std::to_string(error.code);
  out += R"(,"message":)";
  out += json::write(nlohmann::json(error.message));
  out += "}}";
  return out;
}

struct Session::State : std::enable_shared_from_this<Session::State> {
  State(Service& s, RoutedWriter w, std::shared_ptr<CallPool> line, std::shared_ptr<CallPool> reading)
      : service(s), writer(std::move(w)), line_lane(std::move(line)), reading_lane(std::move(reading)) {}

  Service& service;
  RoutedWriter writer;
  std::mutex write_mutex;
  std::shared_ptr<CallPool> line_lane;
  std::shared_ptr<CallPool> reading_lane;

  struct Call {
    CancellationToken token;
    nlohmann::json id;
    bool answer = true;  // false once the client cancelled it (or it was answered for)
  };
  std::mutex mutex;
  bool finished = false;
  // What the calls still running were told when the session finished, for
  // a request that comes later.
  std::optional<RpcError> ended_with;
  bool settling = false;  // requests to the client fail at once
  // Whether the lanes are the session's own, to be joined as it goes.
  bool owns_lanes = false;
  // Calls posted to the pool and not yet ended (their answers sent).
  std::size_t running = 0;
  std::condition_variable calls_ended;
  nlohmann::json client_params;
  bool initialized = false;  // an initialize request came
  std::string revision;      // the one initialize negotiated, empty before
  std::map<std::string, Call> calls;
  std::map<std::string, std::promise<Result<nlohmann::json, RpcError>>> pending;
  std::atomic<std::uint64_t> next_request{1};

  void write(std::string message, const nlohmann::json& related = nullptr, bool answer = false) {
    std::lock_guard lock(write_mutex);
    writer(std::move(message), related, answer);
  }
  // The answer to the client's request `id`.
  void reply(const nlohmann::json& id, std::string message) {
    write(std::move(message), id, true);
  }
  void answer(const nlohmann::json& id, const Result<std::string, RpcError>& r) {
    reply(id, r ? result_message(id, *r) : error_message(id, r.error()));
  }
  nlohmann::json info() const {
    nlohmann::json out = service.server_info();
    return out;
  }
  // The HTTP request goes along by value, moved from one step to the next
  // into the call's context: a copy of it allocates.
  void receive(std::string_view text, std::any http_request);
  void receive_json(const nlohmann::json& m, std::any http_request);
  void receive_one(const nlohmann::json& m, const Envelope& envelope, std::any http_request);
  void request(const nlohmann::json& id, const std::string& method, const nlohmann::json& params,
               std::any http_request);
  void tool_call(const nlohmann::json& id, const nlohmann::json& params, std::any http_request);
  void notification(const std::string& method, const nlohmann::json& params);
  void response(const nlohmann::json& message);
  // Where a call runs: on a lane's pool, or here, within `receive`. A call
  // run here may borrow from the message it came in; one posted to a pool
  // owns what it needs.
  enum class Lane { line, reading, here };
  template <class Work>
  void run_call(const nlohmann::json& id, const nlohmann::json& params, Lane lane, Work work,
                std::any http_request);
  // The client as seen by the call `related` (null: by no call).
  std::shared_ptr<Peer> peer(nlohmann::json related = nullptr);
};

namespace {

class SessionPeer final : public Peer {
 public:
  SessionPeer(std::weak_ptr<Session::State> state, nlohmann::json related)
      : state_(std::move(state)), related_(std::move(related)) {}
  std::future<Result<nlohmann::json, RpcError>> request(std::string method,
                                                        nlohmann::json params) override;
  void notify(std::string method, nlohmann::json params) override;
  nlohmann::json client_params() const override;

 private:
  std::weak_ptr<Session::State> state_;
  nlohmann::json related_;  // the id of the call this peer belongs to, or null
};

}  // namespace

std::shared_ptr<Peer> Session::State::peer(nlohmann::json related) {
  return std::make_shared<SessionPeer>(weak_from_this(), std::move(related));
}

std::future<Result<nlohmann::json, RpcError>> SessionPeer::request(std::string method,
                                                                   nlohmann::json params) {
  std::promise<Result<nlohmann::json, RpcError>> promise;
  auto future = promise.get_future();
  const auto state = state_.lock();
  if (!state) {
    promise.set_value(err(kSessionEnded));
    return future;
  }
  const nlohmann::json id = "veltrix-" + std::to_string(state->next_request++);
  {
    std::lock_guard lock(state->mutex);
    if (state->finished || state->settling) {
      promise.set_value(err(kSessionEnded));
      return future;
    }
    state->pending.emplace(key_of(id), std::move(promise));
  }
  nlohmann::json message = {{"jsonrpc", "2.0"}, {"id", id}, {"method", std::move(method)}};
  if (!params.is_null()) message["params"] = std::move(params);
  state->write(json::write(message), related_);
  return future;
}

void SessionPeer::notify(std::string method, nlohmann::json params) {
  const auto state = state_.lock();
  if (!state) return;
  {
    std::lock_guard lock(state->mutex);
    if (state->finished) return;
  }
  nlohmann::json message = {{"jsonrpc", "2.0"}, {"method", std::move(method)}};
  if (!params.is_null()) message["params"] = std::move(params);
  state->write(json::write(message), related_);
}

nlohmann::json SessionPeer::client_params() const {
  const auto state = state_.lock();
  if (!state) return nullptr;
  std::lock_guard lock(state->mutex);
  return state->client_params;
}

void Session::State::receive(std::string_view text, std::any http_request) {
  // A message that names a key twice is no message: read by the first of
  // them, as a gateway may, it would be another request than the one served.
  auto parsed = json::parse(text, json::RepeatedKeys::Refused);
  if (!parsed) {
    write(error_message(nullptr, {kParseError, "Parse error: " + parsed.error().message()}));
    return;
  }
  receive_json(*parsed, std::move(http_request));
}

void Session::State::receive_json(const nlohmann::json& m, std::any http_request) {
  if (m.is_array() && !m.empty()) {
    bool batches = false;
    {
      std::lock_guard lock(mutex);
      batches = takes_batches(revision);
    }
    // A batch, under the revisions that have them: each message is taken
    // as though it came alone, and each request answered on its own.
    if (batches) {
      for (const auto& element : m) {
        const Envelope envelope = read_envelope(element);
        if (envelope.kind == Envelope::Kind::request && member(element, "method") == "initialize") {
          const nlohmann::json& id = element["id"];
          reply(id, error_message(id, {kInvalidRequest,
                                       "Invalid Request: initialize is never part of a batch"}));
          continue;
        }
        receive_one(element, envelope, http_request);
      }
      return;
    }
  }
  receive_one(m, read_envelope(m), std::move(http_request));
}

void Session::State::receive_one(const nlohmann::json& m, const Envelope& envelope,
                                 std::any http_request) {
  switch (envelope.kind) {
    case Envelope::Kind::request:
      return request(envelope.id, member(m, "method").get_ref<const std::string&>(),
                     member(m, "params"), std::move(http_request));
    case Envelope::Kind::notification:
      return notification(member(m, "method").get_ref<const std::string&>(), member(m, "params"));
    case Envelope::Kind::answer:
      return response(m);
    case Envelope::Kind::dropped:
      return;
    case Envelope::Kind::invalid:
      // With an id, the refusal is that request's answer (a routed writer
      // sends it where the request waits).
      if (envelope.id.is_null()) return write(invalid_request(nullptr));
      return reply(envelope.id, invalid_request(envelope.id));
  }
}

void Session::State::request(const nlohmann::json& id, const std::string& method,
                             const nlohmann::json& params, std::any http_request) {
  {
    // Ids are unique among the requests in flight: one that comes again
    // while its first is under way is refused, and the first goes on.
    std::unique_lock lock(mutex);
    if (calls.contains(key_of(id))) {
      lock.unlock();
      // The refusal is this request's answer (over HTTP it goes where this
      // request waits), though it names no id: the first's is still to come.
      return reply(id, error_message(nullptr, id_in_use(id)));
    }
  }
  if (method == "initialize") {
    std::string requested;
    if (params.is_object() && params.contains("protocolVersion") &&
        params["protocolVersion"].is_string())
      requested = params["protocolVersion"].get<std::string>();
    {
      std::lock_guard lock(mutex);
      client_params = params;
      initialized = true;
      revision = std::string(negotiate(requested));
    }
    nlohmann::json out = info();
    out["protocolVersion"] = std::string(negotiate(requested));
    return reply(id, result_message(id, json::write(out)));
  }
  if (method == "ping") return reply(id, result_message(id, "{}"));
  if (method == "server/discover") {
    nlohmann::json out = info();
    out["supportedVersions"] = nlohmann::json::array();
    for (const auto v : kRevisions) out["supportedVersions"].push_back(std::string(v));
    return reply(id, result_message(id, json::write(out)));
  }
  if (method == "tools/list") return reply(id, result_message(id, service.list_tools()));
  if (method == "resources/list") {
    if (service.quick_resource_list()) return answer(id, service.list_resources());
    return run_call(
        id, params, Lane::reading, [this](CallContext&) { return service.list_resources(); },
        std::move(http_request));
  }
  if (method == "resources/templates/list")
    return reply(id, result_message(id, R"({"resourceTemplates":[]})"));
  if (method == "tools/call") return tool_call(id, params, std::move(http_request));
  if (method == "resources/read") {
    if (!params.is_object() || !params.contains("uri") || !params["uri"].is_string())
      return reply(id,
                   error_message(id, {kInvalidParams, "invalid params: a read names its uri"}));
    std::string uri = params["uri"].get<std::string>();
    return run_call(
        id, params, Lane::reading,
        [this, uri = std::move(uri)](CallContext&) { return service.read_resource(uri); },
        std::move(http_request));
  }
  reply(id, error_message(id, {kMethodNotFound, "Method not found"}));
}

void Session::State::tool_call(const nlohmann::json& id, const nlohmann::json& params,
                               std::any http_request) {
  const auto name_at = params.is_object() ? params.find("name") : params.end();
  if (name_at == params.end() || !name_at->is_string())
    return reply(id,
                 error_message(id, {kInvalidParams, "invalid params: a tool call names its tool"}));
  const std::string& name = name_at->get_ref<const std::string&>();
  const nlohmann::json& arguments = member(params, "arguments");
  if (!service.holds_line(name) && service.quick_call(name, arguments)) {
    // Runs before the message goes: it may borrow the name and arguments.
    return run_call(
        id, params, Lane::here,
        [this, &name, &arguments](CallContext& context) {
          return service.call_tool(name, arguments, context);
        },
        std::move(http_request));
  }
  const Lane lane = service.holds_line(name) ? Lane::line : Lane::reading;
  return run_call(
      id, params, lane,
      [this, name = name, arguments = arguments](CallContext& context) {
        return service.call_tool(name, arguments, context);
      },
      std::move(http_request));
}

void Session::State::notification(const std::string& method, const nlohmann::json& params) {
  if (method != "notifications/cancelled" || !params.is_object()) return;
  const auto id = params.find("requestId");
  if (id == params.end() || !usable_id(*id)) return;
  std::lock_guard lock(mutex);
  const auto it = calls.find(key_of(*id));
  if (it == calls.end()) return;
  it->second.answer = false;
  it->second.token.cancel();
}

void Session::State::response(const nlohmann::json& message) {
  std::promise<Result<nlohmann::json, RpcError>> promise;
  {
    std::lock_guard lock(mutex);
    const auto it = pending.find(key_of(message["id"]));
    if (it == pending.end()) return;
    promise = std::move(it->second);
    pending.erase(it);
  }
  if (message.contains("error")) {
    const auto& e = message["error"];
    RpcError error;
    if (e.is_object()) {
      if (e.contains("code") && e["code"].is_number_integer()) error.code = e["code"].get<int>();
      if (e.contains("message") && e["message"].is_string())
        error.message = e["message"].get<std::string>();
    }
    promise.set_value(err(std::move(error)));
  } else {
    promise.set_value(message["result"]);
  }
}

template <class Work>
void Session::State::run_call(const nlohmann::json& id, const nlohmann::json& params, Lane lane,
                              Work work, std::any http_request) {
  CallContext context;
  context.http_request = std::move(http_request);
  if (const auto meta = params.find("_meta"); meta != params.end() && meta->is_object()) {
    if (const auto token = meta->find("progressToken");
        token != meta->end() && (token->is_string() || token->is_number_integer()))
      context.progress_token = *token;
  }
  std::string key = key_of(id);
  {
    std::unique_lock lock(mutex);
    if (finished) {
      // A request that came as the session ended (pipelined behind a call
      // as the server stopped, say) is told so rather than left unanswered.
      const RpcError ended = ended_with.value_or(kSessionEnded);
      lock.unlock();
      return reply(id, error_message(id, ended));
    }
    calls[key] = Call{context.token, id, true};
    ++running;
  }
  context.peer = peer(id);
  auto job = [self = shared_from_this(), id, key = std::move(key), context = std::move(context),
              work = std::move(work)]() mutable {
    // A call whose session ended while it waited for a thread does not run.
    bool wanted = false;
    {
      std::lock_guard lock(self->mutex);
      wanted = !self->finished;
    }
    std::optional<Result<std::string, RpcError>> outcome;
    if (wanted) outcome.emplace(work(context));
    bool send = false;
    std::optional<RpcError> told;
    {
      std::lock_guard lock(self->mutex);
      const auto it = self->calls.find(key);
      if (it != self->calls.end()) {
        send = outcome && it->second.answer && !self->finished;
        // Begun as the server stopped, after the calls then running were
        // answered: told what they were told.
        if (it->second.answer && self->finished && self->ended_with) told = self->ended_with;
        self->calls.erase(it);
      }
    }
    // The call counts as running until its answer has gone to the writer.
    if (send) self->answer(id, *outcome);
    if (told) self->reply(id, error_message(id, *told));
    const std::size_t answered = outcome && *outcome ? (*outcome)->size() : 0;
    outcome.reset();
    // What a large answer took to build (its JSON, the records it came
    // from) is back with the allocator now, kept by the arena of whichever
    // thread built it: given back to the system, so that a server that
    // answered a few large listings on many threads does not stay as large
    // as all of them together.
    if (answered >= kLargeAnswer) ::malloc_trim(0);
    {
      std::lock_guard lock(self->mutex);
      --self->running;
    }
    self->calls_ended.notify_all();
  };
  switch (lane) {
    case Lane::here:
      return job();
    case Lane::line:
      return line_lane->post(std::move(job));
    case Lane::reading:
      return reading_lane->post(std::move(job));
  }
}

Session::Session(Service& service, Writer writer, std::size_t threads)
    : Session(service,
              RoutedWriter([writer = std::move(writer)](std::string message, const nlohmann::json&,
                                                        bool) { writer(std::move(message)); }),
              threads) {}

Session::Session(Service& service, RoutedWriter writer, std::size_t threads)
    : Session(service, std::move(writer), std::make_shared<CallPool>(threads),
              std::make_shared<CallPool>(kReadingThreads)) {
  state_->owns_lanes = true;
}

Session::Session(Service& service, RoutedWriter writer, std::shared_ptr<CallPool> line_lane,
                 std::shared_ptr<CallPool> reading_lane)
    : state_(std::make_shared<State>(service, std::move(writer), std::move(line_lane),
                                     std::move(reading_lane))) {}

Session::~Session() {
  finish();
  // The threads of lanes of its own end with the session, here rather than
  // on one of them as it lets go of the last share of the session's state.
  if (state_->owns_lanes) {
    state_->line_lane->join();
    state_->reading_lane->join();
  }
}

void Session::receive(std::string_view message, std::any http_request) {
  state_->receive(message, std::move(http_request));
}

void Session::receive_json(const nlohmann::json& message, std::any http_request) {
  state_->receive_json(message, std::move(http_request));
}

void Session::receive_read(const nlohmann::json& message, const Envelope& envelope,
                           std::any http_request) {
  state_->receive_one(message, envelope, std::move(http_request));
}

std::string Session::revision() const {
  std::lock_guard lock(state_->mutex);
  return state_->revision;
}

void Session::finish(const RpcError& unfinished) {
  std::vector<nlohmann::json> unanswered;
  {
    std::lock_guard lock(state_->mutex);
    if (state_->finished) return;
    state_->ended_with = unfinished;
    for (auto& [key, call] : state_->calls) {
      if (!call.answer) continue;
      call.answer = false;
      unanswered.push_back(call.id);
    }
  }
  for (const auto& id : unanswered) state_->reply(id, error_message(id, unfinished));
  finish();
}

bool Session::initialized() const {
  std::lock_guard lock(state_->mutex);
  return state_->initialized;
}

std::shared_ptr<Peer> Session::peer() const {
  return state_->peer();
}

void Session::finish() {
  std::map<std::string, std::promise<Result<nlohmann::json, RpcError>>> pending;
  {
    std::lock_guard lock(state_->mutex);
    if (state_->finished) return;
    state_->finished = true;
    for (auto& [key, call] : state_->calls) call.token.cancel();
    pending.swap(state_->pending);
  }
  for (auto& [key, promise] : pending) promise.set_value(err(kSessionEnded));
  std::unique_lock lock(state_->mutex);
  state_->calls_ended.wait(lock, [&] { return state_->running == 0; });
}

bool Session::settle(std::chrono::milliseconds limit) {
  std::map<std::string, std::promise<Result<nlohmann::json, RpcError>>> pending;
  {
    std::lock_guard lock(state_->mutex);
    state_->settling = true;
    pending.swap(state_->pending);
  }
  for (auto& [key, promise] : pending) promise.set_value(err(kSessionEnded));
  std::unique_lock lock(state_->mutex);
  return state_->calls_ended.wait_for(lock, limit, [&] { return state_->running == 0; });
}

std::size_t Session::calls() const {
  std::lock_guard lock(state_->mutex);
  return state_->running;
}

}  // namespace veltrix::mcp::protocol
