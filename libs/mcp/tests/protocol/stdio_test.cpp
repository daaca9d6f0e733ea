// The stdio transport end to end over pipes: every ill-formed envelope is
// answered with its id and nothing runs for it; the reader's own answers
// never wait for more input, and several requests read at once are all
// answered in order.

#include "veltrix/mcp/protocol/stdio.hpp"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "protocol/ill_formed_envelopes.hpp"

namespace protocol = veltrix::mcp::protocol;

namespace stdio_test {

using nlohmann::json;

// Counts the calls that reached it.
class CountingCalls : public protocol::Service {
 public:
  json server_info() const override { return {{"capabilities", json::object()}}; }
  std::string list_tools() const override { return R"({"tools":[]})"; }
  veltrix::Result<std::string, protocol::RpcError> call_tool(std::string_view, const json&,
                                                             protocol::CallContext&) override {
    ++calls;
    return std::string(R"({"content":[]})");
  }
  std::atomic<int> calls{0};
};

// Serves `input` (closed after it) and gives the lines written.
std::vector<json> serve_lines(protocol::Service& service, const std::string& input) {
  int in[2], out[2];
  EXPECT_EQ(::pipe(in), 0);
  EXPECT_EQ(::pipe(out), 0);
  EXPECT_EQ(::write(in[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  ::close(in[1]);
  protocol::serve_stdio(service, in[0], out[1]);
  ::close(in[0]);
  ::close(out[1]);
  std::string text;
  char chunk[4096];
  for (ssize_t n; (n = ::read(out[0], chunk, sizeof chunk)) > 0;) text.append(chunk, n);
  ::close(out[0]);
  std::vector<json> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(json::parse(line));
  return lines;
}

TEST(Stdio, EveryIllFormedEnvelopeIsAnsweredWithItsId) {
  CountingCalls service;
  std::string input;
  for (const auto& c : protocol::testing::ill_formed_envelopes()) input += std::string(c.message) + "\n";
  input += R"({"jsonrpc":"2.0","id":"last","method":"ping"})" "\n";
  const auto lines = serve_lines(service, input);
  const auto& cases = protocol::testing::ill_formed_envelopes();
  ASSERT_EQ(lines.size(), cases.size() + 1);
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(lines[i], protocol::testing::invalid_request_answer(cases[i].id)) << cases[i].message;
  EXPECT_EQ(lines.back()["id"], "last");
  EXPECT_EQ(service.calls, 0);
}

// A client that writes its requests and closes its input still gets every
// answer: the calls under way are told the input ended (a server stops its
// line work then) and answer before the transport returns.
TEST(Stdio, CallsUnderWayAtTheEndOfInputStillAnswer) {
  class UntilInputEnds : public CountingCalls {
   public:
    veltrix::Result<std::string, protocol::RpcError> call_tool(std::string_view, const json&,
                                                               protocol::CallContext& context) override {
      std::unique_lock lock(mutex);
      ended.wait(lock, [&] { return input_ended || context.token.cancelled(); });
      return std::string(R"({"content":[],"ended_early":true})");
    }
    std::mutex mutex;
    std::condition_variable ended;
    bool input_ended = false;
  } service;
  std::string input;
  for (int id = 1; id <= 10; ++id)
    input += json{{"jsonrpc", "2.0"}, {"id", id}, {"method", "tools/call"},
                  {"params", {{"name", "watch"}}}}.dump() + "\n";
  int in[2], out[2];
  ASSERT_EQ(::pipe(in), 0);
  ASSERT_EQ(::pipe(out), 0);
  ASSERT_EQ(::write(in[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  ::close(in[1]);
  protocol::serve_stdio(service, in[0], out[1], {.input_ended = [&] {
                          std::lock_guard lock(service.mutex);
                          service.input_ended = true;
                          service.ended.notify_all();
                        }});
  ::close(in[0]);
  ::close(out[1]);
  std::string text;
  char chunk[4096];
  for (ssize_t n; (n = ::read(out[0], chunk, sizeof chunk)) > 0;) text.append(chunk, n);
  ::close(out[0]);
  std::set<int> answered;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    const json m = json::parse(line);
    EXPECT_EQ(m["result"]["ended_early"], true) << line;
    answered.insert(m["id"].get<int>());
  }
  EXPECT_EQ(answered.size(), 10u) << text;
}

// A service whose calls of "quick" run on the reader and whose other calls
// run in a lane.
class QuickAndLaneCalls : public CountingCalls {
 public:
  bool holds_line(std::string_view) const override { return false; }
  bool quick(std::string_view name) const override { return name == "quick"; }
};

// The next line the server writes on `fd`, waiting at most ten seconds for
// it; empty when none came.
std::string next_line(int fd, std::string& pending) {
  for (;;) {
    if (const auto nl = pending.find('\n'); nl != std::string::npos) {
      std::string line = pending.substr(0, nl);
      pending.erase(0, nl + 1);
      return line;
    }
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 10'000) != 1) return {};
    char chunk[4096];
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n <= 0) return {};
    pending.append(chunk, static_cast<std::size_t>(n));
  }
}

// A client that waits for each answer before it sends on gets it while the
// server's input stays open: nothing the reader answers itself is kept back
// while it waits for the next line. Requests sent together are answered in
// the order they came.
TEST(Stdio, AnswersLeaveBeforeTheReaderWaitsForMoreInput) {
  QuickAndLaneCalls service;
  int in[2], out[2];
  ASSERT_EQ(::pipe(in), 0);
  ASSERT_EQ(::pipe(out), 0);
  std::thread server([&] { protocol::serve_stdio(service, in[0], out[1]); });
  const auto request = [](const json& id, const std::string& method, const std::string& tool = {}) {
    json m = {{"jsonrpc", "2.0"}, {"id", id}, {"method", method}};
    if (!tool.empty()) m["params"] = {{"name", tool}};
    return m.dump() + "\n";
  };
  const auto send = [&](const std::string& text) {
    ASSERT_EQ(::write(in[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  };
  std::string pending;
  // One at a time: answered at once (ping), on the reader (a quick call), in a lane.
  const struct {
    const char* method;
    const char* tool;
  } one_at_a_time[] = {{"ping", ""}, {"tools/call", "quick"}, {"tools/call", "lane"}, {"ping", ""}};
  int id = 0;
  for (const auto& c : one_at_a_time) {
    send(request(++id, c.method, c.tool));
    const std::string line = next_line(out[0], pending);
    ASSERT_FALSE(line.empty()) << "no answer to " << c.method << " " << c.tool;
    EXPECT_EQ(json::parse(line)["id"], id) << line;
  }
  // Several in one write, the reader's own answers among them.
  std::string together;
  for (int i = 0; i < 6; ++i) together += request(100 + i, i % 2 ? "ping" : "tools/call", "quick");
  send(together);
  for (int i = 0; i < 6; ++i) {
    const std::string line = next_line(out[0], pending);
    ASSERT_FALSE(line.empty()) << "no answer to request " << 100 + i;
    EXPECT_EQ(json::parse(line)["id"], 100 + i) << line;
  }
  ::close(in[1]);
  server.join();
  ::close(in[0]);
  ::close(out[1]);
  ::close(out[0]);
  EXPECT_EQ(service.calls, 5);
}

}  // namespace stdio_test
