// The protocol session in process: framing errors, the methods answered at
// once, revision negotiation, calls running concurrently, cancellation by the
// client and by the end of input, and requests to the client routed back.

#include "veltrix/mcp/protocol/session.hpp"

#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <condition_variable>
#include <thread>

#include "protocol/ill_formed_envelopes.hpp"

namespace protocol = veltrix::mcp::protocol;

namespace session_test {

using nlohmann::json;

// A service whose "block" tool runs until its call is cancelled or released,
// and whose "ask" tool puts one question to the client.
class FakeService : public protocol::Service {
 public:
  json server_info() const override {
    return {{"capabilities", {{"tools", json::object()}}}, {"serverInfo", {{"name", "fake"}}}};
  }
  std::string list_tools() const override { return R"({"tools":[]})"; }
  veltrix::Result<std::string, protocol::RpcError> call_tool(
      std::string_view name, const json& arguments, protocol::CallContext& context) override {
    if (name == "block") {
      {
        std::lock_guard lock(mutex);
        ++started;
      }
      changed.notify_all();
      std::unique_lock lock(mutex);
      while (!context.token.cancelled() && !released.load())
        changed.wait_for(lock, std::chrono::milliseconds(1));
      ++ended;
      if (context.token.cancelled()) ++saw_cancel;
      return std::string(R"({"blocked":true})");
    }
    if (name == "ask") {
      auto answer = context.peer->request("elicitation/create", {{"message", "Drive it?"}}).get();
      if (!answer) return veltrix::err(answer.error());
      return json{{"asked", *answer}}.dump();
    }
    if (name == "echo" || name == "glance") return json{{"arguments", arguments}}.dump();
    if (name == "carried" || name == "carried-here") {
      // What the transport handed in with the message (an int here).
      const int* request = std::any_cast<int>(&context.http_request);
      return std::to_string(request ? *request : -1);
    }
    return veltrix::err(protocol::RpcError{protocol::kInvalidParams, "tool not found"});
  }
  // "block" stands for a call that waits for the line, "glance" for a quick one.
  bool holds_line(std::string_view name) const override { return name == "block"; }
  bool quick(std::string_view name) const override { return name == "glance" || name == "carried-here"; }
  void wait_started(int n) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return started >= n; });
  }

  std::mutex mutex;
  std::condition_variable changed;
  int started = 0, ended = 0, saw_cancel = 0;
  std::atomic<bool> released{false};
};

struct Harness {
  FakeService service;
  std::mutex mutex;
  std::condition_variable arrived;
  std::vector<json> out;
  protocol::Session session{service, [this](std::string m) {
                              std::lock_guard lock(mutex);
                              out.push_back(json::parse(m));
                              arrived.notify_all();
                            }};
  // The next message the session wrote. A call counts as running until its
  // answer has reached the writer, so once nothing waits here and no call
  // runs, nothing more can come: that is a failure (null), not a hang.
  json next() {
    std::unique_lock lock(mutex);
    while (out.empty()) {
      if (session.calls() == 0) {
        ADD_FAILURE() << "no message came, and no call is left to send one";
        return nullptr;
      }
      arrived.wait_for(lock, std::chrono::milliseconds(1));
    }
    json m = out.front();
    out.erase(out.begin());
    return m;
  }
  json ask(const std::string& message) {
    session.receive(message);
    return next();
  }
  std::size_t waiting() {
    std::lock_guard lock(mutex);
    return out.size();
  }
};

TEST(Session, AnswersAndErrors) {
  Harness h;
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {R"({"jsonrpc":"2.0","id":1,"method":"ping"})", R"({"jsonrpc":"2.0","id":1,"result":{}})"},
      {R"({"jsonrpc":"2.0","id":"a-7","method":"ping","params":{}})",
       R"({"jsonrpc":"2.0","id":"a-7","result":{}})"},
      {R"({"jsonrpc":"2.0","id":2,"method":"resources/templates/list"})",
       R"({"jsonrpc":"2.0","id":2,"result":{"resourceTemplates":[]}})"},
      {R"({"jsonrpc":"2.0","id":3,"method":"tools/list"})",
       R"({"jsonrpc":"2.0","id":3,"result":{"tools":[]}})"},
      {R"({"jsonrpc":"2.0","id":4,"method":"prompts/list"})",
       R"({"jsonrpc":"2.0","id":4,"error":{"code":-32601,"message":"Method not found"}})"},
      {R"({"jsonrpc":"2.0","id":5,"method":"resources/subscribe","params":{"uri":"x"}})",
       R"({"jsonrpc":"2.0","id":5,"error":{"code":-32601,"message":"Method not found"}})"},
      {R"({"jsonrpc":"2.0","id":6,"method":"skills/list"})",
       R"({"jsonrpc":"2.0","id":6,"error":{"code":-32601,"message":"Method not found"}})"},
      {R"({"jsonrpc":"2.0","id":7,"method":"logging/setLevel"})",
       R"({"jsonrpc":"2.0","id":7,"error":{"code":-32601,"message":"Method not found"}})"},
      {R"([{"jsonrpc":"2.0","id":8,"method":"ping"}])",
       R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"Invalid Request"}})"},
      {R"({"id":9,"method":"ping"})",
       R"({"jsonrpc":"2.0","id":9,"error":{"code":-32600,"message":"Invalid Request"}})"},
      {R"({"jsonrpc":"2.0","id":[1],"method":"ping"})",
       R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"Invalid Request"}})"},
      {R"({"jsonrpc":"2.0","id":10})",
       R"({"jsonrpc":"2.0","id":10,"error":{"code":-32600,"message":"Invalid Request"}})"},
      {R"({"jsonrpc":"2.0","id":11,"method":"tools/call","params":{"name":"nope"}})",
       R"({"jsonrpc":"2.0","id":11,"error":{"code":-32602,"message":"tool not found"}})"},
      // A key repeated anywhere makes no message: read one way here and
      // another way by a gateway, it would be two different requests.
      {R"({"jsonrpc":"2.0","id":12,"method":"tools/call","params":{"name":"echo","arguments":{"k":1,"k":2}}})",
       R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"Parse error: duplicate field `k` at line 1 column 94"}})"},
  };
  for (const Case& c : cases) EXPECT_EQ(h.ask(c.in), json::parse(c.out)) << c.in;
  const json bad = h.ask("{\"jsonrpc\":");
  EXPECT_EQ(bad["error"]["code"], -32700);
  EXPECT_TRUE(bad["id"].is_null());
  EXPECT_EQ(bad.size(), 3u);
  // Notifications get no answer.
  h.session.receive(R"({"jsonrpc":"2.0","method":"notifications/initialized"})");
  h.session.receive(
      R"({"jsonrpc":"2.0","method":"notifications/cancelled","params":{"requestId":99}})");
  EXPECT_EQ(h.ask(R"({"jsonrpc":"2.0","id":13,"method":"ping"})")["id"], 13);
}

TEST(Session, InitializeNegotiatesTheRevisionAndKeepsTheClient) {
  const std::pair<const char*, const char*> revisions[] = {{"2024-11-05", "2024-11-05"},
                                                           {"2025-03-26", "2025-03-26"},
                                                           {"2025-06-18", "2025-06-18"},
                                                           {"2025-11-25", "2025-11-25"},
                                                           {"2026-07-28", "2025-11-25"},
                                                           {"1999-01-01", "2025-11-25"},
                                                           {"", "2025-11-25"}};
  for (const auto& [asked, answered] : revisions) {
    Harness h;
    const json params = {{"protocolVersion", asked},
                         {"capabilities", {{"elicitation", json::object()}}},
                         {"clientInfo", {{"name", "c"}, {"version", "1"}}}};
    const json reply = h.ask(
        json{{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", params}}.dump());
    EXPECT_EQ(reply["result"]["protocolVersion"], answered) << asked;
    EXPECT_EQ(reply["result"]["serverInfo"]["name"], "fake");
    EXPECT_EQ(h.session.peer()->client_params(), params);
  }
  Harness h;
  const json discover = h.ask(R"({"jsonrpc":"2.0","id":1,"method":"server/discover"})");
  EXPECT_EQ(discover["result"]["supportedVersions"],
            json({"2024-11-05", "2025-03-26", "2025-06-18", "2025-11-25", "2026-07-28"}));

  const std::pair<const char*, bool> forms[] = {
      {R"({"capabilities":{"elicitation":{}}})", true},
      {R"({"capabilities":{"elicitation":{"form":{}}}})", true},
      {R"({"capabilities":{"elicitation":{"form":{},"url":{}}}})", true},
      {R"({"capabilities":{"elicitation":{"url":{}}}})", false},
      {R"({"capabilities":{}})", false},
      {"null", false}};
  for (const auto& [params, form] : forms)
    EXPECT_EQ(protocol::declares_form_elicitation(json::parse(params)), form) << params;
}

TEST(Session, CallsRunTogetherAndACancelledCallIsNotAnswered) {
  Harness h;
  h.session.receive(R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"block"}})");
  h.session.receive(
      R"({"jsonrpc":"2.0","id":"two","method":"tools/call","params":{"name":"block"}})");
  h.service.wait_started(2);
  // The reader goes on while both calls run.
  EXPECT_EQ(h.ask(R"({"jsonrpc":"2.0","id":3,"method":"ping"})")["id"], 3);
  h.session.receive(
      R"({"jsonrpc":"2.0","method":"notifications/cancelled","params":{"requestId":"two","reason":"x"}})");
  h.service.released = true;
  const json first = h.next();
  EXPECT_EQ(first["id"], 1);
  EXPECT_EQ(first["result"], json({{"blocked", true}}));
  h.session.finish();
  EXPECT_EQ(h.service.ended, 2);
  EXPECT_EQ(h.waiting(), 0u);  // nothing for the cancelled call
}

// A number and the string of its digits are two ids: cancelling the one
// leaves the other's call to answer.
TEST(Session, ANumberIdAndItsStringAreTwoCalls) {
  for (const std::string number : {"1", "-1", "18446744073709551615"}) {
    SCOPED_TRACE(number);
    Harness h;
    const std::string text = "\"" + number + "\"";
    for (const std::string& id : {number, text})
      h.session.receive(R"({"jsonrpc":"2.0","id":)" + id +
                        R"(,"method":"tools/call","params":{"name":"block"}})");
    h.service.wait_started(2);
    h.session.receive(R"({"jsonrpc":"2.0","method":"notifications/cancelled","params":{"requestId":)" +
                      text + "}}");
    h.service.released = true;
    const json answer = h.next();
    ASSERT_TRUE(answer.is_object());
    EXPECT_EQ(answer["id"], json::parse(number));
    EXPECT_EQ(answer["result"], json({{"blocked", true}}));
    h.session.finish();
    EXPECT_EQ(h.service.saw_cancel, 1);
    EXPECT_EQ(h.waiting(), 0u);
  }
}

TEST(Session, EndOfInputCancelsEveryCall) {
  Harness h;
  for (int id = 1; id <= 3; ++id)
    h.session.receive(json{
        {"jsonrpc", "2.0"}, {"id", id}, {"method", "tools/call"}, {"params", {{"name", "block"}}}}
                          .dump());
  h.service.wait_started(3);
  h.session.finish();
  EXPECT_EQ(h.service.ended, 3);
  EXPECT_EQ(h.service.saw_cancel, 3);
  EXPECT_EQ(h.waiting(), 0u);
  h.session.receive(R"({"jsonrpc":"2.0","id":4,"method":"tools/call","params":{"name":"block"}})");
  EXPECT_EQ(h.service.started, 3);  // nothing new starts after the end
}

TEST(Session, RequestsToTheClientAreRoutedBack) {
  Harness h;
  // The client's own id 1 may look like ours; the answer still finds its call.
  h.session.receive(R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"ask"}})");
  const json question = h.next();
  EXPECT_EQ(question["method"], "elicitation/create");
  EXPECT_EQ(question["params"]["message"], "Drive it?");
  ASSERT_TRUE(question["id"].is_string());
  EXPECT_EQ(question["id"].get<std::string>().rfind("veltrix-", 0), 0u);
  h.session.receive(
      json{{"jsonrpc", "2.0"}, {"id", question["id"]}, {"result", {{"action", "accept"}}}}.dump());
  const json answer = h.next();
  EXPECT_EQ(answer["id"], 1);
  EXPECT_EQ(answer["result"]["asked"]["action"], "accept");

  // A question still open when the input ends is answered "the session ended".
  h.session.receive(R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"ask"}})");
  EXPECT_EQ(h.next()["method"], "elicitation/create");
  h.session.finish();
  EXPECT_EQ(h.waiting(), 0u);
}

// A read never waits behind calls that may hold the line: 24 of them on a
// line lane of 16 threads shared as a server shares it (16 running, 8
// queued), and a reading call is answered meanwhile, on its own lane.
TEST(Session, AReadIsAnsweredWhileLongCallsWaitForTheLine) {
  FakeService service;
  std::mutex mutex;
  std::condition_variable arrived;
  std::vector<json> out;
  protocol::Session session(
      service,
      protocol::Session::RoutedWriter([&](std::string m, const json&, bool) {
        std::lock_guard lock(mutex);
        out.push_back(json::parse(m));
        arrived.notify_all();
      }),
      std::make_shared<protocol::CallPool>(16), std::make_shared<protocol::CallPool>(2));
  for (int id = 1; id <= 24; ++id)
    session.receive(json{{"jsonrpc", "2.0"}, {"id", id}, {"method", "tools/call"},
                         {"params", {{"name", "block"}}}}
                        .dump());
  service.wait_started(16);
  session.receive(
      R"({"jsonrpc":"2.0","id":"read","method":"tools/call","params":{"name":"echo","arguments":{}}})");
  {
    std::unique_lock lock(mutex);
    // The bound only keeps a broken build from hanging; the answer comes
    // while every line call still waits.
    ASSERT_TRUE(arrived.wait_for(lock, std::chrono::minutes(1), [&] { return !out.empty(); }));
    EXPECT_EQ(out.front()["id"], "read");
    EXPECT_EQ(out.size(), 1u);
  }
  {
    std::lock_guard lock(service.mutex);
    EXPECT_EQ(service.started, 16);
    EXPECT_EQ(service.ended, 0);
  }
  service.released = true;
  std::unique_lock lock(mutex);
  arrived.wait(lock, [&] { return out.size() == 25; });
}

// What the transport hands in with a message (over HTTP, its request)
// reaches the call's context however the message comes: as text, as JSON,
// as JSON whose envelope the transport has read already, or in a batch,
// for a call run on the caller's thread and for one run on a lane. A
// message whose envelope was read already is answered as though it came
// whole.
TEST(Session, TheTransportsRequestReachesEveryCall) {
  Harness h;
  h.session.receive(
      R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"protocolVersion":"2025-03-26"}})");
  ASSERT_EQ(h.next()["id"], 0);  // a revision that takes batches
  for (const char* tool : {"carried", "carried-here"}) {
    SCOPED_TRACE(tool);
    const json call = {{"jsonrpc", "2.0"}, {"id", 1}, {"method", "tools/call"}, {"params", {{"name", tool}}}};
    h.session.receive(call.dump(), 7);
    EXPECT_EQ(h.next()["result"], 7);
    h.session.receive_json(call, 8);
    EXPECT_EQ(h.next()["result"], 8);
    h.session.receive_read(call, protocol::read_envelope(call), 9);
    EXPECT_EQ(h.next()["result"], 9);
    json second = call;
    second["id"] = 2;
    h.session.receive_json(json::array({call, second}), 10);
    const json a = h.next(), b = h.next();
    EXPECT_EQ(a["result"], 10);
    EXPECT_EQ(b["result"], 10);
    EXPECT_NE(a["id"], b["id"]);
  }
  std::vector<std::string> messages = {
      R"({"jsonrpc":"2.0","id":20,"method":"ping"})",
      R"({"jsonrpc":"2.0","id":"t","method":"tools/call","params":{"name":"glance","arguments":{"k":1}}})",
      R"({"jsonrpc":"2.0","id":21,"method":"tools/call","params":{"name":"nope"}})",
      R"({"jsonrpc":"2.0","id":22,"method":"prompts/list"})",
  };
  for (const auto& c : protocol::testing::ill_formed_envelopes()) messages.emplace_back(c.message);
  for (const auto& m : messages) {
    const json message = json::parse(m);
    const json whole = h.ask(m);
    h.session.receive_read(message, protocol::read_envelope(message));
    EXPECT_EQ(h.next(), whole) << m;
  }
}

// A quick call takes no lane: it runs within `receive` and its answer is
// written on the caller's thread before `receive` returns, while every
// thread of the line lane is taken; any other read is answered on its lane.
TEST(Session, AQuickCallIsAnsweredWithinReceive) {
  FakeService service;
  std::mutex mutex;
  std::vector<std::pair<json, std::thread::id>> out;
  std::condition_variable arrived;
  protocol::Session session(
      service,
      protocol::Session::RoutedWriter([&](std::string m, const json&, bool) {
        std::lock_guard lock(mutex);
        out.emplace_back(json::parse(m), std::this_thread::get_id());
        arrived.notify_all();
      }),
      std::make_shared<protocol::CallPool>(2), std::make_shared<protocol::CallPool>(2));
  for (int id = 1; id <= 3; ++id)
    session.receive(json{{"jsonrpc", "2.0"}, {"id", id}, {"method", "tools/call"},
                         {"params", {{"name", "block"}}}}
                        .dump());
  service.wait_started(2);
  session.receive(
      R"({"jsonrpc":"2.0","id":"glance","method":"tools/call","params":{"name":"glance","arguments":{"k":1}}})");
  {
    std::lock_guard lock(mutex);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].first, json::parse(R"({"jsonrpc":"2.0","id":"glance","result":{"arguments":{"k":1}}})"));
    EXPECT_EQ(out[0].second, std::this_thread::get_id());
  }
  session.receive(
      R"({"jsonrpc":"2.0","id":"echo","method":"tools/call","params":{"name":"echo","arguments":{}}})");
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(arrived.wait_for(lock, std::chrono::minutes(1), [&] { return out.size() == 2; }));
    EXPECT_EQ(out[1].first["id"], "echo");
    EXPECT_NE(out[1].second, std::this_thread::get_id());
  }
  service.released = true;
  std::unique_lock lock(mutex);
  arrived.wait(lock, [&] { return out.size() == 5; });
}

}  // namespace session_test
