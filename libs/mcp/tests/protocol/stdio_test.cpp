// The stdio transport end to end over pipes: every ill-formed envelope is
// answered with its id and nothing runs for it.

#include "veltrix/mcp/protocol/stdio.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <sstream>
#include <string>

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

}  // namespace stdio_test
