// The protocol over HTTP as the endpoint serves it: a call that tells the
// client how far it has come and asks it a question answers as an event
// stream carrying those messages before its result (driven by the official
// MCP TypeScript client, tools/mcp-client/stream.mjs); a client that takes
// no event streams is offered no question; sessions left idle end, and a
// full table makes room by ending the one idle longest; the server's stop
// fails a question under way and the call's answer still goes out.

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <filesystem>
#include <future>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "http/http_client.hpp"
#include "protocol/ill_formed_envelopes.hpp"
#include "veltrix/mcp/drives/drives.hpp"
#include "veltrix/mcp/http/mcp_endpoint.hpp"
#include "veltrix/mcp/protocol/service.hpp"
#include "veltrix/testing/command_output.hpp"
#include "veltrix/testing/fake_clock.hpp"

namespace veltrix::mcp::http {
namespace mcp_endpoint_test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using nlohmann::json;
using testing::quoted;
using testing::RawClient;

const std::string kPassword = "abcd-efgh-jkmn-pqrs";

// What the calls saw, shared by every session's service.
struct Seen {
  std::atomic<int> asked{0};
  std::atomic<int> ended{0};  // calls that returned
  std::atomic<int> held{0};   // "hold" calls begun
};

// One tool, "count": progress one and two of three, then (when the client
// declared form elicitation) the question whether to go on, then three.
class CountingService : public protocol::Service {
 public:
  explicit CountingService(std::shared_ptr<Seen> seen) : seen_(std::move(seen)) {}
  json server_info() const override {
    return {{"capabilities", {{"tools", json::object()}}},
            {"serverInfo", {{"name", "counting"}, {"version", "1.0.0"}}}};
  }
  std::string list_tools() const override {
    return R"({"tools":[{"name":"count","description":"Counts to three.","inputSchema":{"type":"object","properties":{}}}]})";
  }
  Result<std::string, protocol::RpcError> call_tool(std::string_view name, const json&,
                                                    protocol::CallContext& context) override {
    if (name == "hold") {
      // Runs until it is cancelled.
      ++seen_->held;
      while (!context.token.cancelled()) std::this_thread::sleep_for(5ms);
      ++seen_->ended;
      return text("cancelled");
    }
    auto outcome = count(context);
    ++seen_->ended;
    return outcome;
  }

 private:
  Result<std::string, protocol::RpcError> count(protocol::CallContext& context) {
    protocol::report_progress(context, 1, 3, "one");
    protocol::report_progress(context, 2, 3, "two");
    std::string how = "unasked";
    if (protocol::declares_form_elicitation(context.peer->client_params())) {
      ++seen_->asked;
      auto answer = context.peer->request(
          "elicitation/create",
          {{"message", "Go on counting?"},
           {"requestedSchema", {{"type", "object"}, {"properties", json::object()}}}});
      while (answer.wait_for(10ms) != std::future_status::ready) {
        if (context.token.cancelled())
          return err(protocol::RpcError{protocol::kInternalError, "cancelled"});
      }
      const auto got = answer.get();
      if (!got) {
        how = "not asked: " + got.error().message;
      } else {
        how = got->value("action", "none");
        if (how != "accept") return text("stopped at two (" + how + ")");
      }
    }
    protocol::report_progress(context, 3, 3);
    return text("counted to three (" + how + ")");
  }

  static std::string text(const std::string& t) {
    return json{{"content", {{{"type", "text"}, {"text", t}}}}}.dump();
  }
  std::shared_ptr<Seen> seen_;
};

struct Server {
  std::shared_ptr<Seen> seen = std::make_shared<Seen>();
  std::shared_ptr<McpEndpoint> endpoint;
  std::optional<Handle> handle;

  explicit Server(McpEndpoint::Settings settings = {}) {
    endpoint = McpEndpoint::make([seen = seen] { return std::make_unique<CountingService>(seen); },
                                 std::move(settings));
    HttpConfig config;
    config.password = kPassword;
    auto served = serve_http(nullptr, config,
                             {.service = endpoint->handler(),
                              .stopping = [endpoint = endpoint] { endpoint->close(); }});
    if (served) handle.emplace(std::move(*served));
  }
};

std::string post(const std::string& body, const std::string& session, const std::string& accept) {
  std::string out = "POST /mcp HTTP/1.1\r\nHost: localhost\r\nAuthorization: Bearer " + kPassword +
                    "\r\nContent-Type: application/json\r\nAccept: " + accept +
                    "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
  if (!session.empty()) out += "Mcp-Session-Id: " + session + "\r\n";
  return out + "\r\n" + body;
}

const std::string kInitialize =
    R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18",)"
    R"("capabilities":{"elicitation":{}},"clientInfo":{"name":"t","version":"1"}}})";
const std::string kCount =
    R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"count","arguments":{},)"
    R"("_meta":{"progressToken":"p"}}})";

// Opens a session on `client` and returns its id.
std::string open_session(RawClient& client, const std::string& accept) {
  client.send(post(kInitialize, "", accept));
  const std::string got = client.receive(10s);
  const auto at = got.find("mcp-session-id: ");
  if (at == std::string::npos) return "";
  return got.substr(at + 16, 32);
}

// The status of a ping in the session `session`.
std::string ping(RawClient& client, const std::string& session) {
  client.send(post(R"({"jsonrpc":"2.0","id":9,"method":"ping"})", session, "application/json"));
  const std::string got = client.receive(10s);
  return got.substr(0, got.find("\r\n"));
}

// The threads of this process.
std::size_t threads() {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& task : fs::directory_iterator("/proc/self/task")) ++n;
  return n;
}

TEST(McpEndpoint, TheOfficialClientGetsProgressAndTheQuestionBeforeTheResult) {
  const fs::path tool = fs::path(VELTRIX_SOURCE_DIR) / "tools" / "mcp-client";
  if (!fs::exists(tool / "node_modules" / "@modelcontextprotocol" / "sdk"))
    GTEST_SKIP() << "tools/mcp-client has no node_modules (run scripts/setup)";
  Server server;
  ASSERT_TRUE(server.handle);
  for (const char* answer : {"accept", "decline"}) {
    SCOPED_TRACE(answer);
    const auto out = veltrix::testing::command_output(
        "cd " + quoted(tool.string()) + " && node stream.mjs " + quoted(server.handle->url()) + " " +
        quoted(kPassword) + " " + answer + " 2>&1");
    ASSERT_TRUE(out);
    const json seen = json::parse(*out, nullptr, false);
    ASSERT_FALSE(seen.is_discarded()) << *out;
    json expected = json::parse(R"([{"progress":1,"total":3,"message":"one"},
                                    {"progress":2,"total":3,"message":"two"},
                                    {"question":"Go on counting?"}])");
    if (answer == std::string("accept")) {
      expected.push_back({{"progress", 3}, {"total", 3}, {"message", nullptr}});
      expected.push_back({{"result", "counted to three (accept)"}});
    } else {
      expected.push_back({{"result", "stopped at two (decline)"}});
    }
    EXPECT_EQ(seen["events"], expected) << *out;
  }
  EXPECT_EQ(server.seen->asked, 2);
  EXPECT_EQ(server.endpoint->sessions(), 0u);
}

// Without "text/event-stream" in Accept nothing can carry a question: the
// client is offered no elicitation and the call answers as plain JSON.
TEST(McpEndpoint, AClientWithoutEventStreamsIsNotAsked) {
  Server server;
  ASSERT_TRUE(server.handle);
  RawClient client(server.handle->port());
  const std::string session = open_session(client, "application/json");
  ASSERT_EQ(session.size(), 32u);
  client.send(post(kCount, session, "application/json"));
  const std::string got = client.receive(10s);
  EXPECT_NE(got.find("content-type: application/json"), std::string::npos) << got;
  EXPECT_NE(got.find(R"x({"jsonrpc":"2.0","id":2,"result":{"content":[{"text":"counted to three (unasked)")x"),
            std::string::npos)
      << got;
  EXPECT_EQ(server.seen->asked, 0);
}

// "text/event-stream" in Accept counts in any case: such a client is asked
// the call's question on the call's event stream, and its answer (POSTed
// on a connection of its own) lets the call end the stream with its result.
TEST(McpEndpoint, EventStreamsAreNamedInAnyCase) {
  for (const std::string accept :
       {"application/json, text/event-stream", "Application/JSON, TEXT/Event-Stream"}) {
    SCOPED_TRACE(accept);
    Server server;
    ASSERT_TRUE(server.handle);
    RawClient client(server.handle->port());
    const std::string session = open_session(client, accept);
    ASSERT_EQ(session.size(), 32u);
    client.send(post(kCount, session, accept));
    const std::string got = client.receive_until("elicitation/create", 10s);
    EXPECT_NE(got.find("content-type: text/event-stream"), std::string::npos) << got;
    const auto id_at = got.find(R"("id":"veltrix-)");
    ASSERT_NE(id_at, std::string::npos) << got;
    const std::string id = got.substr(id_at + 6, got.find('"', id_at + 6) - id_at - 6);
    RawClient answering(server.handle->port());
    answering.send(post(R"({"jsonrpc":"2.0","id":")" + id + R"(","result":{"action":"accept"}})",
                        session, accept));
    EXPECT_NE(answering.receive(10s).find("HTTP/1.1 202 Accepted"), std::string::npos);
    const std::string rest = client.receive_until("0\r\n\r\n", 10s);
    EXPECT_NE(rest.find("counted to three (accept)"), std::string::npos) << rest;
    EXPECT_EQ(server.seen->asked, 1);
  }
}

// The server's stop fails the question a call waits on; the call goes on
// without the answer, and its result ends the stream before the connection
// closes.
TEST(McpEndpoint, StoppingFailsTheQuestionAndTheCallStillAnswers) {
  Server server;
  ASSERT_TRUE(server.handle);
  RawClient client(server.handle->port());
  const std::string accept = "application/json, text/event-stream";
  const std::string session = open_session(client, accept);
  ASSERT_EQ(session.size(), 32u);
  client.send(post(kCount, session, accept));
  const std::string got = client.receive_until("elicitation/create", 10s);
  EXPECT_NE(got.find("content-type: text/event-stream"), std::string::npos) << got;
  EXPECT_NE(got.find("transfer-encoding: chunked"), std::string::npos) << got;
  EXPECT_NE(got.find("mcp-session-id: " + session), std::string::npos) << got;
  EXPECT_NE(got.find("event: message\ndata: {\"jsonrpc\":\"2.0\",\"method\":\"notifications/progress\","
                     "\"params\":{\"message\":\"one\",\"progress\":1.0,\"progressToken\":\"p\",\"total\":3.0}}\n\n"),
            std::string::npos)
      << got;
  ASSERT_NE(got.find("\"method\":\"elicitation/create\""), std::string::npos) << got;

  std::thread stop([&] { server.handle->shutdown(); });
  bool closed = false;
  const std::string rest = client.receive_until("0\r\n\r\n", 20s, &closed);
  EXPECT_TRUE(rest.ends_with("0\r\n\r\n")) << rest;
  EXPECT_NE(rest.find("\"id\":2,\"result\":{\"content\":[{\"text\":\"counted to three (not asked: the "
                      "session ended)\""),
            std::string::npos)
      << rest;
  client.receive(2s, &closed, true);
  EXPECT_TRUE(closed);
  // The client goes once it has read the end, as clients do: the server
  // lets an answered connection linger until its client closes (2 s at most).
  client.close();
  stop.join();
  EXPECT_EQ(server.seen->ended, 1);
  EXPECT_EQ(server.endpoint->sessions(), 0u);
}

// Waits until no session has a request under way: a client can read its
// answer a moment before the server lets the request go, and idle time is
// counted from then.
void wait_settled(const McpEndpoint& endpoint) {
  for (int i = 0; i < 10'000 && endpoint.busy_sessions() != 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(endpoint.busy_sessions(), 0u);
}

// Sessions that ordinary clients leave behind: each had one call, then the
// clients went without ending them. None holds a thread of its own; after
// the idle limit they end, all but the one still in use. The call pools
// have one thread each, started by the first call: a pool of more may
// rightly start another when a call comes in while the thread before is
// still on its way back from answering (a loaded machine), which is no
// thread a session holds.
TEST(McpEndpoint, IdleSessionsEndAndHoldNoThreads) {
  auto clock = std::make_shared<veltrix::testing::FakeClock>();
  Server server({.idle_limit = 30min,
                 .max_sessions = 1000,
                 .call_threads = 1,
                 .reading_threads = 1,
                 .clock = clock});
  ASSERT_TRUE(server.handle);
  RawClient client(server.handle->port());
  const std::string accept = "application/json";
  auto open_and_call = [&] {
    const std::string session = open_session(client, accept);
    client.send(post(kCount, session, accept));
    EXPECT_NE(client.receive(10s).find("counted to three (unasked)"), std::string::npos);
    return session;
  };
  const std::string kept = open_and_call();
  const std::size_t before = threads();
  std::vector<std::string> left;
  for (int i = 0; i < 300; ++i) left.push_back(open_and_call());
  EXPECT_EQ(server.endpoint->sessions(), 301u);
  EXPECT_LE(threads(), before);

  wait_settled(*server.endpoint);
  clock->advance(29min);
  EXPECT_EQ(ping(client, kept), "HTTP/1.1 200 OK");
  wait_settled(*server.endpoint);
  clock->advance(1min);  // 30 min since the others' calls; 1 min since the ping
  EXPECT_EQ(ping(client, left.back()), "HTTP/1.1 404 Not Found");
  EXPECT_EQ(server.endpoint->sessions(), 1u);
  EXPECT_EQ(ping(client, kept), "HTTP/1.1 200 OK");
  EXPECT_LE(threads(), before);
}

// A full table makes room for a new session by ending the one idle longest;
// a session whose call waits for the client is not idle, and when none is,
// the new session is refused.
TEST(McpEndpoint, AFullTableEndsTheSessionIdleLongest) {
  auto clock = std::make_shared<veltrix::testing::FakeClock>();
  Server server({.max_sessions = 2, .clock = clock});
  ASSERT_TRUE(server.handle);
  RawClient client(server.handle->port());
  const std::string streams = "application/json, text/event-stream";
  const std::string a = open_session(client, streams);
  wait_settled(*server.endpoint);
  clock->advance(1min);
  const std::string b = open_session(client, streams);
  wait_settled(*server.endpoint);
  clock->advance(1min);
  EXPECT_EQ(ping(client, a), "HTTP/1.1 200 OK");  // now b has been idle longest
  wait_settled(*server.endpoint);
  const std::string c = open_session(client, streams);
  ASSERT_EQ(c.size(), 32u);
  EXPECT_EQ(ping(client, b), "HTTP/1.1 404 Not Found");
  EXPECT_EQ(ping(client, a), "HTTP/1.1 200 OK");

  // Both sessions wait for their client's answer to a question.
  RawClient asked_a(server.handle->port()), asked_c(server.handle->port());
  asked_a.send(post(kCount, a, streams));
  asked_c.send(post(kCount, c, streams));
  ASSERT_NE(asked_a.receive_until("elicitation/create", 10s).find("elicitation/create"), std::string::npos);
  ASSERT_NE(asked_c.receive_until("elicitation/create", 10s).find("elicitation/create"), std::string::npos);
  clock->advance(1h);
  client.send(post(kInitialize, "", streams));
  const std::string refused = client.receive(10s);
  EXPECT_NE(refused.find("HTTP/1.1 503"), std::string::npos) << refused;
  EXPECT_NE(refused.find("All 2 sessions this server keeps are busy"), std::string::npos) << refused;
  EXPECT_EQ(server.endpoint->sessions(), 2u);
}

// Every ill-formed envelope with a usable id is answered 200 with -32600
// and that id, inside a session or before one; without an id, 400 with a
// null id. None reaches the session: nothing runs, nothing is left waiting,
// and no session is opened or kept busy by them.
TEST(McpEndpoint, EveryIllFormedEnvelopeIsAnsweredWithItsId) {
  Server server;
  ASSERT_TRUE(server.handle);
  RawClient client(server.handle->port());
  const std::string session = open_session(client, "application/json");
  ASSERT_EQ(session.size(), 32u);
  for (const std::string& in_session : {session, std::string()}) {
    for (const auto& c : protocol::testing::ill_formed_envelopes()) {
      client.send(post(c.message, in_session, "application/json, text/event-stream"));
      const auto answer = testing::read_answer(client.receive(10s));
      EXPECT_EQ(answer.status, c.id.is_null() ? 400u : 200u) << c.message;
      EXPECT_EQ(json::parse(answer.body, nullptr, false), protocol::testing::invalid_request_answer(c.id))
          << c.message << " " << answer.body;
      if (!in_session.empty()) {
        EXPECT_EQ(answer.headers.at("mcp-session-id"), session) << c.message;
      }
    }
  }
  wait_settled(*server.endpoint);
  EXPECT_EQ(server.endpoint->sessions(), 1u);
  EXPECT_EQ(server.seen->ended, 0);
  EXPECT_EQ(ping(client, session), "HTTP/1.1 200 OK");
}

// A call the client cancels no longer keeps its session busy: the session
// expires and is evicted like an idle one, so cancelled calls never fill the
// table (300 of them in a table of 256).
TEST(McpEndpoint, ACancelledCallLetsItsSessionEnd) {
  auto clock = std::make_shared<veltrix::testing::FakeClock>();
  Server server({.idle_limit = 30min, .max_sessions = 256, .clock = clock});
  ASSERT_TRUE(server.handle);
  RawClient client(server.handle->port());
  const std::string streams = "application/json, text/event-stream";
  const std::string cancel =
      R"({"jsonrpc":"2.0","method":"notifications/cancelled","params":{"requestId":2,"reason":"aborted"}})";
  std::string last;
  for (int i = 0; i < 300; ++i) {
    last = open_session(client, streams);
    ASSERT_EQ(last.size(), 32u) << "session " << i;
    RawClient caller(server.handle->port());
    caller.send(post(kCount, last, streams));
    ASSERT_NE(caller.receive_until("elicitation/create", 10s).find("elicitation/create"),
              std::string::npos);
    client.send(post(cancel, last, streams));
    ASSERT_EQ(testing::read_answer(client.receive(10s)).status, 202u);
    const std::string rest = caller.receive_until("0\r\n\r\n", 10s);
    EXPECT_TRUE(rest.ends_with("0\r\n\r\n")) << rest;  // the stream ends ...
    EXPECT_EQ(rest.find("\"result\""), std::string::npos) << rest;  // ... with no answer
  }
  EXPECT_LE(server.endpoint->sessions(), 256u);
  wait_settled(*server.endpoint);
  client.send(post(kInitialize, "", streams));
  EXPECT_EQ(testing::read_answer(client.receive(10s)).status, 200u);
  clock->advance(30min);
  EXPECT_EQ(ping(client, last), "HTTP/1.1 404 Not Found");
}

// The answers in `got`, in the order they came.
std::vector<testing::Answer> answers_in(const std::string& got) {
  std::vector<testing::Answer> out;
  std::size_t at = got.find("HTTP/1.1 ");
  while (at != std::string::npos) {
    const auto head_end = got.find("\r\n\r\n", at);
    if (head_end == std::string::npos) break;
    const auto length_at = got.find("content-length: ", at);
    const std::size_t length =
        length_at == std::string::npos || length_at > head_end ? 0 : std::stoul(got.substr(length_at + 16, 20));
    const std::size_t end = head_end + 4 + length;
    out.push_back(testing::read_answer(got.substr(at, end - at)));
    at = got.find("HTTP/1.1 ", end);
  }
  return out;
}

// Requests of one session written at once on one connection, the way a
// pipelining client sends them: each is answered, in the order they came,
// whether its answer is given at once (ping, tools/list, a notification) or
// from a call's own thread.
TEST(McpEndpoint, PipelinedRequestsOfOneSessionAreAllAnsweredInOrder) {
  Server server;
  ASSERT_TRUE(server.handle);
  RawClient opener(server.handle->port());
  const std::string session = open_session(opener, "application/json");
  ASSERT_EQ(session.size(), 32u);
  const auto ping_of = [](int id) {
    return R"({"jsonrpc":"2.0","id":)" + std::to_string(id) + R"(,"method":"ping"})";
  };
  const std::string initialized = R"({"jsonrpc":"2.0","method":"notifications/initialized"})";
  const std::string list = R"({"jsonrpc":"2.0","id":40,"method":"tools/list"})";
  const std::string count =
      R"({"jsonrpc":"2.0","id":41,"method":"tools/call","params":{"name":"count","arguments":{}}})";
  struct Case {
    std::vector<std::string> messages;
  };
  const std::vector<Case> cases = {
      {{ping_of(10), ping_of(11)}},
      {{ping_of(20), ping_of(21), ping_of(22)}},
      {{ping_of(30), initialized, list, ping_of(31), count, initialized, ping_of(32), ping_of(33)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.messages.size());
    RawClient client(server.handle->port());
    std::string written;
    for (const auto& m : c.messages) written += post(m, session, "application/json");
    client.send(written);
    const std::string last_id = "\"id\":" + std::to_string(json::parse(c.messages.back())["id"].get<int>());
    const auto got = answers_in(client.receive_until(last_id, 10s));
    ASSERT_EQ(got.size(), c.messages.size()) << testing::quoted(written);
    for (std::size_t i = 0; i < got.size(); ++i) {
      const json sent = json::parse(c.messages[i]);
      if (!sent.contains("id")) {
        EXPECT_EQ(got[i].status, 202u) << i;
        continue;
      }
      EXPECT_EQ(got[i].status, 200u) << i;
      const json answer = json::parse(got[i].body, nullptr, false);
      EXPECT_EQ(answer["id"], sent["id"]) << i << " " << got[i].body;
      EXPECT_TRUE(answer.contains("result")) << got[i].body;
    }
    // The session and the connection go on.
    EXPECT_EQ(ping(client, session), "HTTP/1.1 200 OK");
  }
  EXPECT_EQ(ping(opener, session), "HTTP/1.1 200 OK");
}

// A message that names a key twice is refused whole, wherever the key is
// repeated: a gateway that reads the first of them would see another
// request than the one the last would make.
TEST(McpEndpoint, AMessageWithARepeatedKeyIsRefused) {
  Server server;
  ASSERT_TRUE(server.handle);
  RawClient client(server.handle->port());
  const std::string session = open_session(client, "application/json");
  ASSERT_EQ(session.size(), 32u);
  const struct {
    std::string message;
    std::string error;
  } cases[] = {
      {R"({"jsonrpc":"2.0","id":5,"method":"ping","method":"tools/list"})",
       "Parse error: duplicate field `method` at line 1 column 49"},
      {R"({"jsonrpc":"2.0","id":6,"id":7,"method":"ping"})",
       "Parse error: duplicate field `id` at line 1 column 29"},
      {R"({"jsonrpc":"2.0","id":8,"method":"tools/call","params":{"name":"count","arguments":{},"name":"x"}})",
       "Parse error: duplicate field `name` at line 1 column 93"},
  };
  for (const auto& c : cases) {
    client.send(post(c.message, session, "application/json"));
    const auto answer = testing::read_answer(client.receive(10s));
    EXPECT_EQ(answer.status, 400u) << c.message;
    EXPECT_EQ(json::parse(answer.body, nullptr, false),
              json({{"jsonrpc", "2.0"}, {"id", nullptr}, {"error", {{"code", -32700}, {"message", c.error}}}}))
        << answer.body;
  }
  EXPECT_EQ(server.seen->ended, 0);
  EXPECT_EQ(ping(client, session), "HTTP/1.1 200 OK");
}

// Calls that wait for the line stand for a line that is slow: "hold" holds
// it until the server stops (as a live call does, asking its stop
// predicate), "read" only reads.
struct Holds {
  std::shared_ptr<drives::Drives> drives = drives::Drives::make();
  std::mutex mutex;
  std::condition_variable changed;
};

class HoldingService : public protocol::Service {
 public:
  explicit HoldingService(std::shared_ptr<Holds> holds) : holds_(std::move(holds)) {}
  json server_info() const override {
    return {{"capabilities", {{"tools", json::object()}}}, {"serverInfo", {{"name", "holding"}}}};
  }
  std::string list_tools() const override { return R"({"tools":[]})"; }
  bool holds_line(std::string_view name) const override { return name == "hold"; }
  Result<std::string, protocol::RpcError> call_tool(std::string_view name, const json&,
                                                    protocol::CallContext& context) override {
    if (name == "read") return text("read");
    std::unique_lock lock(holds_->mutex);
    while (!holds_->drives->stopping() && !context.token.cancelled())
      holds_->changed.wait_for(lock, 5ms);
    return text("stopped");
  }

 private:
  static std::string text(const std::string& t) {
    return json{{"content", {{{"type", "text"}, {"text", t}}}}}.dump();
  }
  std::shared_ptr<Holds> holds_;
};

// Each call that waits for the line keeps its connection, and the table
// keeps 64. However many such calls come (64, 80), no more than the
// endpoint's limit wait: the rest are refused at once and their
// connections close, so a read and a new session from new connections are
// answered at once; at the stop every call that waits is answered.
TEST(McpEndpoint, CallsWaitingForTheLineLeaveRoomForTheRest) {
  for (const int calls : {64, 80}) {
    SCOPED_TRACE(calls);
    auto holds = std::make_shared<Holds>();
    auto endpoint = McpEndpoint::make([holds] { return std::make_unique<HoldingService>(holds); });
    HttpConfig config;
    config.password = kPassword;
    auto handle = serve_http(nullptr, config,
                             {.service = endpoint->handler(), .drives = holds->drives,
                              .stopping = [endpoint] { endpoint->close(); }});
    ASSERT_TRUE(handle);
    ASSERT_EQ(config.max_connections, 64u);
    const std::size_t limit = EndpointSettings{}.max_line_calls;
    RawClient opener(handle->port());
    const std::string session = open_session(opener, "application/json");
    ASSERT_EQ(session.size(), 32u);
    const auto call = [&](int id, const char* tool) {
      return post(R"({"jsonrpc":"2.0","id":)" + std::to_string(id) +
                      R"(,"method":"tools/call","params":{"name":")" + tool + R"(","arguments":{}}})",
                  session, "application/json");
    };
    std::vector<std::unique_ptr<RawClient>> waiting;
    for (int i = 0; i < calls; ++i) {
      auto client = std::make_unique<RawClient>(handle->port());
      client->send(call(100 + i, "hold"));
      if (waiting.size() < limit) {
        for (int n = 0; n < 10'000 && endpoint->line_calls() <= waiting.size(); ++n)
          std::this_thread::sleep_for(1ms);
        ASSERT_EQ(endpoint->line_calls(), waiting.size() + 1) << "call " << i;
        waiting.push_back(std::move(client));
        continue;
      }
      bool closed = false;
      const auto refused = testing::read_answer(client->receive(10s, &closed, true));
      ASSERT_EQ(refused.status, 503u) << "call " << i << ": " << refused.raw;
      EXPECT_EQ(refused.body, std::to_string(limit) +
                                  " calls wait for the line already, the most this server keeps "
                                  "waiting; try again when one has ended.");
      EXPECT_TRUE(closed) << "call " << i;
    }
    RawClient reader(handle->port());
    reader.send(call(7, "read"));
    const auto read = testing::read_answer(reader.receive(10s));
    EXPECT_EQ(read.status, 200u) << read.raw;
    EXPECT_NE(read.body.find("\"text\":\"read\""), std::string::npos) << read.body;
    RawClient fresh(handle->port());
    EXPECT_EQ(open_session(fresh, "application/json").size(), 32u);

    std::thread stop([&] { handle->shutdown(); });
    int answered = 0;
    for (std::size_t i = 0; i < waiting.size(); ++i) {
      const auto got = testing::read_answer(waiting[i]->receive(20s));
      waiting[i]->close();  // the server, closing after the answer, need not wait for it
      const json answer = json::parse(got.body, nullptr, false);
      if (got.status == 200u && answer["id"] == 100 + static_cast<int>(i) &&
          answer["result"]["content"][0]["text"] == "stopped")
        ++answered;
      else
        ADD_FAILURE() << "call " << i << ": " << got.raw;
    }
    stop.join();
    EXPECT_EQ(answered, static_cast<int>(limit));
    EXPECT_EQ(endpoint->line_calls(), 0u);
  }
}


std::string post_with(const std::string& body, const std::string& session, const std::string& headers) {
  std::string out = "POST /mcp HTTP/1.1\r\nHost: localhost\r\nAuthorization: Bearer " + kPassword +
                    "\r\nContent-Type: application/json\r\nAccept: application/json\r\n" + headers +
                    "Content-Length: " + std::to_string(body.size()) + "\r\n";
  if (!session.empty()) out += "Mcp-Session-Id: " + session + "\r\n";
  return out + "\r\n" + body;
}

const std::string kHold =
    R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"hold","arguments":{}}})";

void wait_held(const Seen& seen, int calls) {
  for (int i = 0; i < 10'000 && seen.held < calls; ++i) std::this_thread::sleep_for(1ms);
  ASSERT_EQ(seen.held, calls);
}

// A request whose id a call of the same session still in flight has is
// refused on its own connection, naming the id; the first call is left
// alone, and still answered when the server stops (a call busy past the
// release limit is told the server stopped before it ended, never left
// without a word).
TEST(McpEndpoint, AReusedIdInFlightIsRefusedAndTheFirstStillAnswers) {
  Server server({.release_limit = 200ms});
  ASSERT_TRUE(server.handle);
  RawClient opener(server.handle->port());
  const std::string session = open_session(opener, "application/json");
  ASSERT_EQ(session.size(), 32u);
  RawClient first(server.handle->port()), second(server.handle->port());
  first.send(post(kHold, session, "application/json"));
  wait_held(*server.seen, 1);
  for (const std::string& again : {kHold, std::string(R"({"jsonrpc":"2.0","id":2,"method":"ping"})")}) {
    second.send(post(again, session, "application/json"));
    const auto refused = testing::read_answer(second.receive(10s));
    EXPECT_EQ(refused.status, 400u) << refused.body;
    EXPECT_EQ(json::parse(refused.body, nullptr, false),
              json::parse(R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":)"
                          R"("Invalid Request: the id 2 is taken by a request still in flight"}})"));
  }
  EXPECT_EQ(server.seen->held, 1);
  std::thread stop([&] { server.handle->shutdown(); });
  const auto answer = testing::read_answer(first.receive(20s));
  first.close();  // read: the client goes, and the server need not let its connection linger
  stop.join();
  EXPECT_EQ(answer.status, 200u);
  EXPECT_EQ(json::parse(answer.body, nullptr, false),
            json::parse(R"({"jsonrpc":"2.0","id":2,"error":{"code":-32603,"message":)"
                        R"("the server stopped before this call ended"}})"))
      << answer.body;
  EXPECT_EQ(server.seen->ended, 1);
}

// The revision a request speaks: the one its session negotiated, which its
// MCP-Protocol-Version header may name; a header naming another revision,
// served or not, is refused. Under 2024-11-05 and 2025-03-26 a JSON array is a batch,
// answered with the array of its requests' answers (the refusals of its
// ill-formed members first), 202 when it holds no request; under later
// revisions it is refused.
TEST(McpEndpoint, TheRevisionHeaderAndBatches) {
  Server server;
  ASSERT_TRUE(server.handle);
  RawClient client(server.handle->port());
  const std::string batch =
      R"([{"jsonrpc":"2.0","id":11,"method":"ping"},{"jsonrpc":"2.0","method":"notifications/initialized"},)"
      R"({"jsonrpc":"2.0","id":12,"method":"tools/call","params":{"name":"count","arguments":{}}},)"
      R"({"jsonrpc":"2.0","id":13},{"jsonrpc":"2.0","id":14,"method":"initialize","params":{}}])";
  const json answered = json::parse(
      R"([{"jsonrpc":"2.0","id":13,"error":{"code":-32600,"message":"Invalid Request"}},)"
      R"({"jsonrpc":"2.0","id":14,"error":{"code":-32600,"message":"Invalid Request: initialize is never part of a batch"}},)"
      R"({"jsonrpc":"2.0","id":11,"result":{}},)"
      R"J({"jsonrpc":"2.0","id":12,"result":{"content":[{"text":"counted to three (unasked)","type":"text"}]}}])J");
  const std::string a_ping = R"({"jsonrpc":"2.0","id":9,"method":"ping"})";
  const std::string notes = R"([{"jsonrpc":"2.0","method":"notifications/initialized"}])";
  const std::string refused_batch =
      R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"Invalid Request: one message per request"}})";
  const std::string unknown =
      "Bad Request: MCP-Protocol-Version names no revision this server serves; it serves "
      "2024-11-05, 2025-03-26, 2025-06-18, 2025-11-25 and 2026-07-28";
  struct Case {
    const char* negotiated;
    std::string header;  // the MCP-Protocol-Version line, if any
    const std::string& body;
    unsigned status;
    std::string want;  // the answer's body (JSON compared as JSON)
  };
  const std::string h0326 = "MCP-Protocol-Version: 2025-03-26\r\n";
  const Case cases[] = {
      {"2025-03-26", "", batch, 200, answered.dump()},
      {"2024-11-05", "", batch, 200, answered.dump()},
      {"2025-03-26", "", notes, 202, ""},
      {"2025-03-26", h0326, batch, 200, answered.dump()},
      {"2025-06-18", h0326, batch, 400, "Bad Request: MCP-Protocol-Version names 2025-03-26, but this session speaks 2025-06-18"},
      {"2025-06-18", "MCP-Protocol-Version: 2024-11-05\r\n", a_ping, 400,
       "Bad Request: MCP-Protocol-Version names 2024-11-05, but this session speaks 2025-06-18"},
      {"2025-11-25", "", batch, 400, refused_batch},
      {"2025-03-26", "MCP-Protocol-Version: 2025-11-25\r\n", batch, 400,
       "Bad Request: MCP-Protocol-Version names 2025-11-25, but this session speaks 2025-03-26"},
      {"2025-06-18", "MCP-Protocol-Version: 1999-01-01\r\n", a_ping, 400, unknown},
      {"2025-06-18", "MCP-Protocol-Version: \xff\xfe\r\n", a_ping, 400, unknown},
      {"2025-06-18", "MCP-Protocol-Version: 2025-06-18\r\n", a_ping, 200, R"({"jsonrpc":"2.0","id":9,"result":{}})"},
      {"2025-06-18", "", a_ping, 200, R"({"jsonrpc":"2.0","id":9,"result":{}})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.negotiated) + " " + testing::quoted(c.header) + " " + c.body.substr(0, 30));
    client.send(post_with(json{{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"},
                               {"params", {{"protocolVersion", c.negotiated}}}}.dump(), "", ""));
    const std::string opened = client.receive(10s);
    const auto at = opened.find("mcp-session-id: ");
    ASSERT_NE(at, std::string::npos) << opened;
    const std::string session = opened.substr(at + 16, 32);
    client.send(post_with(c.body, session, c.header));
    const auto got = testing::read_answer(client.receive(10s));
    EXPECT_EQ(got.status, c.status) << got.body;
    const json body = json::parse(got.body, nullptr, false);
    if (body.is_discarded()) {
      EXPECT_EQ(got.body, c.want);
    } else {
      EXPECT_EQ(body, json::parse(c.want)) << got.body;
    }
  }
}

}  // namespace mcp_endpoint_test
}  // namespace veltrix::mcp::http
