// The stdio transport end to end over pipes: every ill-formed envelope is
// answered with its id and nothing runs for it; the reader's own answers
// never wait for more input nor for a long call, several requests read at
// once are all answered in order, and an answer written from a lane never
// cuts into one the reader held.

#include "veltrix/mcp/protocol/stdio.hpp"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "protocol/ill_formed_envelopes.hpp"
#include "protocol/next_line.hpp"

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

using protocol::testing::next_line;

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

// Calls of "lane" run in a lane and wait until the test lets them end;
// calls of "quick" run on the reader. Every answer carries `size` bytes of
// padding, so that a big one fills the pipe and its write takes several turns.
class HeldLaneCalls : public protocol::Service {
 public:
  explicit HeldLaneCalls(std::size_t size = 0) : padding_(size, 'x') {}
  json server_info() const override { return {{"capabilities", json::object()}}; }
  std::string list_tools() const override { return R"({"tools":[]})"; }
  bool holds_line(std::string_view name) const override { return name == "lane"; }
  bool quick(std::string_view name) const override { return name == "quick"; }
  veltrix::Result<std::string, protocol::RpcError> call_tool(std::string_view name, const json&,
                                                             protocol::CallContext&) override {
    if (name == "lane") {
      std::unique_lock lock(mutex_);
      released_.wait(lock, [&] { return let_go_; });
      ++lane_answers_;
      released_.notify_all();
    }
    return json{{"tool", std::string(name)}, {"padding", padding_}}.dump();
  }
  // Until a lane call has returned its answer to be written.
  void wait_until_answered() {
    std::unique_lock lock(mutex_);
    released_.wait(lock, [&] { return lane_answers_ > 0; });
  }
  void release() {
    std::lock_guard lock(mutex_);
    let_go_ = true;
    released_.notify_all();
  }

 private:
  std::string padding_;
  std::mutex mutex_;
  std::condition_variable released_;
  bool let_go_ = false;
  int lane_answers_ = 0;
};

std::string call(int id, const std::string& tool) {
  return json{{"jsonrpc", "2.0"}, {"id", id}, {"method", "tools/call"}, {"params", {{"name", tool}}}}
             .dump() +
         "\n";
}

// Requests sent in one write with a long call among them: what the reader
// answers itself leaves, in order and under its own ids, while the long
// call still runs; the long call answers once it ends, and a request sent
// after it is answered as well.
TEST(Stdio, ReaderAnswersLeaveWhileALongCallRuns) {
  HeldLaneCalls service;
  int in[2], out[2];
  ASSERT_EQ(::pipe(in), 0);
  ASSERT_EQ(::pipe(out), 0);
  std::thread server([&] { protocol::serve_stdio(service, in[0], out[1]); });
  std::string together = call(1, "lane") + call(2, "quick") +
                         R"({"jsonrpc":"2.0","id":3,"method":"ping"})" "\n" + "not json\n" +
                         call(4, "quick") + R"({"jsonrpc":"2.0","id":5,"method":"nope"})" "\n";
  ASSERT_EQ(::write(in[1], together.data(), together.size()),
            static_cast<ssize_t>(together.size()));
  std::string pending;
  const json expected_ids[] = {2, 3, nullptr, 4, 5};
  for (const json& id : expected_ids) {
    const std::string line = next_line(out[0], pending);
    ASSERT_FALSE(line.empty()) << "no answer to request " << id;
    EXPECT_EQ(json::parse(line)["id"], id) << line;
  }
  service.release();
  const std::string lane = next_line(out[0], pending);
  ASSERT_FALSE(lane.empty()) << "no answer to the long call";
  EXPECT_EQ(json::parse(lane)["id"], 1) << lane;
  const std::string after = call(6, "quick");
  ASSERT_EQ(::write(in[1], after.data(), after.size()), static_cast<ssize_t>(after.size()));
  const std::string last = next_line(out[0], pending);
  ASSERT_FALSE(last.empty()) << "no answer to the request sent after";
  EXPECT_EQ(json::parse(last)["id"], 6) << last;
  ::close(in[1]);
  server.join();
  ::close(in[0]);
  ::close(out[1]);
  ::close(out[0]);
}

// A lane's answer that comes while the reader is writing what it held, a
// write that waits in the middle for a full pipe: each line still comes
// whole. The pipe takes one page; the reader's answer is ten times that,
// so its write is under way when the test lets the lane call end, and the
// lane's answer is written while the test reads in small pieces, giving
// way between them.
TEST(Stdio, ALaneAnswerNeverCutsIntoAHeldOne) {
  HeldLaneCalls service(40 * 1024);
  int in[2], out[2];
  ASSERT_EQ(::pipe(in), 0);
  ASSERT_EQ(::pipe(out), 0);
  const int page = ::fcntl(out[1], F_SETPIPE_SZ, 4096);
  ASSERT_GT(page, 0);
  std::thread server([&] { protocol::serve_stdio(service, in[0], out[1]); });
  const std::string requests = call(1, "lane") + call(2, "quick");
  ASSERT_EQ(::write(in[1], requests.data(), requests.size()),
            static_cast<ssize_t>(requests.size()));
  // The reader's write has filled the pipe and waits.
  for (int queued = 0; queued < page;) {
    pollfd p{out[0], POLLIN, 0};
    if (::poll(&p, 1, 10'000) != 1 || ::ioctl(out[0], FIONREAD, &queued) != 0) break;
    if (queued < page) std::this_thread::yield();
  }
  service.release();
  service.wait_until_answered();
  std::string pending;
  std::vector<json> ids;
  for (std::string line; ids.size() < 2;) {
    if (const auto nl = pending.find('\n'); nl != std::string::npos) {
      line = pending.substr(0, nl);
      pending.erase(0, nl + 1);
      const json m = json::parse(line, nullptr, false);
      EXPECT_FALSE(m.is_discarded()) << "a torn line of " << line.size() << " bytes";
      ids.push_back(m.is_discarded() ? json() : m["id"]);
      continue;
    }
    pollfd p{out[0], POLLIN, 0};
    char chunk[64];
    const ssize_t n = ::poll(&p, 1, 10'000) == 1 ? ::read(out[0], chunk, sizeof chunk) : 0;
    if (n <= 0) break;
    pending.append(chunk, static_cast<std::size_t>(n));
    std::this_thread::yield();
  }
  EXPECT_EQ(ids, (std::vector<json>{2, 1}));
  ::close(in[1]);
  server.join();
  ::close(in[0]);
  ::close(out[1]);
  ::close(out[0]);
}

// A client that reads nothing more while the server's answers fill the
// pipe: a stop still ends serving within a few seconds, whether the write
// that waits is the reader's own (the answers to quick calls) or a lane's
// (a long call's answer, written once the call ends).
TEST(Stdio, AStopEndsServingWhenTheClientReadsNothingMore) {
  const struct {
    const char* what;
    std::size_t padding;
    std::string requests;
    bool lane_released;
  } cases[] = {
      {"the reader's own answers", 40 * 1024, call(1, "quick") + call(2, "quick") + call(3, "quick"),
       false},
      {"a lane's answer", 100 * 1024, call(1, "lane"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HeldLaneCalls service(c.padding);
    int in[2], out[2], stop[2];
    ASSERT_EQ(::pipe(in), 0);
    ASSERT_EQ(::pipe(out), 0);
    ASSERT_EQ(::pipe(stop), 0);
    const int size = ::fcntl(out[1], F_GETPIPE_SZ);
    ASSERT_GT(size, 0);
    std::promise<void> served;
    std::future<void> ended = served.get_future();
    std::thread server([&] {
      protocol::serve_stdio(service, in[0], out[1],
                            {.input_ended = [&] { service.release(); }, .stop_fd = stop[0]});
      served.set_value();
    });
    ASSERT_EQ(::write(in[1], c.requests.data(), c.requests.size()),
              static_cast<ssize_t>(c.requests.size()));
    if (c.lane_released) service.release();
    // The pipe is full: the server's write waits for a client that does not read.
    int queued = 0;
    for (int i = 0; i < 10'000 && queued < size; ++i) {
      if (::ioctl(out[0], FIONREAD, &queued) != 0) break;
      if (queued < size) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(queued, size);
    ASSERT_EQ(::write(stop[1], "x", 1), 1);
    EXPECT_EQ(ended.wait_for(std::chrono::seconds(10)), std::future_status::ready)
        << "serving did not end on the stop";
    // Reading again lets a server that waits end.
    char chunk[65536];
    while (ended.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      pollfd p{out[0], POLLIN, 0};
      if (::poll(&p, 1, 100) == 1) (void)!::read(out[0], chunk, sizeof chunk);
    }
    server.join();
    for (int fd : {in[0], in[1], out[0], out[1], stop[0], stop[1]}) ::close(fd);
  }
}


namespace long_lines {

// Serves what `pieces` hold, each written on its own from a thread of
// their own (the input closes after the last), and gives the lines
// written, read as they come.
std::vector<json> serve_pieces(protocol::Service& service, const std::vector<std::string>& pieces) {
  int in[2], out[2];
  EXPECT_EQ(::pipe(in), 0);
  EXPECT_EQ(::pipe(out), 0);
  std::thread writer([&] {
    for (const auto& piece : pieces) {
      for (std::size_t done = 0; done < piece.size();) {
        const ssize_t n = ::write(in[1], piece.data() + done, piece.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
      }
    }
    ::close(in[1]);
  });
  std::string text;
  std::thread reader([&] {
    char chunk[4096];
    for (ssize_t n; (n = ::read(out[0], chunk, sizeof chunk)) > 0;) text.append(chunk, n);
  });
  protocol::serve_stdio(service, in[0], out[1]);
  writer.join();
  ::close(in[0]);
  ::close(out[1]);
  reader.join();
  ::close(out[0]);
  std::vector<json> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(json::parse(line));
  return lines;
}

// `text` cut into pieces of `size` bytes.
std::vector<std::string> cut(const std::string& text, std::size_t size) {
  std::vector<std::string> out;
  for (std::size_t at = 0; at < text.size(); at += size) out.push_back(text.substr(at, size));
  return out;
}

// A ping with id 1 padded to `size` bytes.
std::string ping_of_size(std::size_t size) {
  const std::string head = R"({"jsonrpc":"2.0","id":1,"method":"ping","params":{"pad":")";
  const std::string tail = R"("}})";
  return head + std::string(size - head.size() - tail.size(), 'x') + tail;
}

}  // namespace long_lines

// A line up to the limit (4 MiB, a request body's over HTTP) is read,
// however it comes; a longer one is answered with a parse error (id null)
// without being kept whole, and the next line is read as usual. The reader keeps no more than the limit, and
// looks at each byte once.
TEST(Stdio, ALineOverTheLimitIsRefusedAndTheSessionGoesOn) {
  using namespace long_lines;
  constexpr std::size_t kLimit = 4u << 20;
  const std::string next = R"({"jsonrpc":"2.0","id":2,"method":"ping"})" "\n";
  struct Case {
    const char* name;
    std::size_t size;   // of the long line, its line feed aside
    std::size_t piece;  // written so many bytes at a time (0: at once)
    bool cr;            // the line ends with "\r\n"
    bool answered;      // read as a message
  };
  const Case cases[] = {
      {"at the limit", kLimit, 0, false, true},
      {"at the limit, in small pieces", kLimit, 1000, true, true},
      {"a byte over", kLimit + 1, 0, false, false},
      {"a byte over, in small pieces", kLimit + 1, 1000, false, false},
      {"far over, in small pieces", 3 * kLimit, 4096, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CountingCalls service;
    const std::string text = ping_of_size(c.size) + (c.cr ? "\r\n" : "\n") + next;
    const auto lines = serve_pieces(service, c.piece ? cut(text, c.piece) : std::vector{text});
    ASSERT_EQ(lines.size(), 2u);
    if (c.answered) {
      EXPECT_EQ(lines[0], json::parse(R"({"jsonrpc":"2.0","id":1,"result":{}})"));
    } else {
      EXPECT_EQ(lines[0], json::parse(R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,)"
                                      R"("message":"Parse error: a message over the 4194304 )"
                                      R"(bytes this server reads"}})"));
    }
    EXPECT_EQ(lines[1], json::parse(R"({"jsonrpc":"2.0","id":2,"result":{}})"));
  }
}

// An id is unique among the requests in flight: a request that comes with
// the id of a call still running is refused (id null, so that nothing
// takes it for the first call's answer), and the first goes on and answers.
TEST(Stdio, ARequestReusingTheIdOfACallInFlightIsRefused) {
  class Held : public CountingCalls {
   public:
    bool holds_line(std::string_view) const override { return false; }
    veltrix::Result<std::string, protocol::RpcError> call_tool(std::string_view, const json&,
                                                               protocol::CallContext& context) override {
      ++calls;
      std::unique_lock lock(mutex);
      released_cv.wait(lock, [&] { return released || context.token.cancelled(); });
      return std::string(R"({"content":[],"first":true})");
    }
    void release() {
      std::lock_guard lock(mutex);
      released = true;
      released_cv.notify_all();
    }
    std::mutex mutex;
    std::condition_variable released_cv;
    bool released = false;
  } service;
  int in[2], out[2];
  ASSERT_EQ(::pipe(in), 0);
  ASSERT_EQ(::pipe(out), 0);
  std::thread server([&] { protocol::serve_stdio(service, in[0], out[1]); });
  const auto send = [&](const std::string& line) {
    ASSERT_EQ(::write(in[1], (line + "\n").data(), line.size() + 1), static_cast<ssize_t>(line.size() + 1));
  };
  const std::string call = R"({"jsonrpc":"2.0","id":5,"method":"tools/call","params":{"name":"hold"}})";
  send(call);
  for (int i = 0; i < 10'000 && service.calls == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(service.calls, 1);
  send(call);
  send(R"({"jsonrpc":"2.0","id":5,"method":"ping"})");
  send(R"({"jsonrpc":"2.0","id":6,"method":"ping"})");
  std::string pending;
  const json refusal = json::parse(
      R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"Invalid Request: the id 5 is taken by a request still in flight"}})");
  EXPECT_EQ(json::parse(next_line(out[0], pending)), refusal);
  EXPECT_EQ(json::parse(next_line(out[0], pending)), refusal);
  EXPECT_EQ(json::parse(next_line(out[0], pending)), json::parse(R"({"jsonrpc":"2.0","id":6,"result":{}})"));
  service.release();
  EXPECT_EQ(json::parse(next_line(out[0], pending)),
            json::parse(R"({"jsonrpc":"2.0","id":5,"result":{"content":[],"first":true}})"));
  ::close(in[1]);
  server.join();
  ::close(in[0]);
  ::close(out[1]);
  ::close(out[0]);
  EXPECT_EQ(service.calls, 1);
}

// Under the revisions whose JSON-RPC has batches, each message of an array
// is taken as though it came alone: each request is answered on its own, a
// notification gets nothing, an ill-formed member and an initialize are
// refused; under the later revisions the array is refused whole.
TEST(Stdio, BatchesAreAnsweredUnderTheRevisionsThatHaveThem) {
  const std::string batch =
      R"([{"jsonrpc":"2.0","id":11,"method":"ping"},{"jsonrpc":"2.0","method":"notifications/initialized"},)"
      R"({"jsonrpc":"2.0","id":12,"method":"tools/list"},{"jsonrpc":"2.0","id":13},)"
      R"({"jsonrpc":"2.0","id":14,"method":"initialize","params":{}}])";
  const std::vector<json> element_answers = {
      json::parse(R"({"jsonrpc":"2.0","id":11,"result":{}})"),
      json::parse(R"({"jsonrpc":"2.0","id":12,"result":{"tools":[]}})"),
      json::parse(R"({"jsonrpc":"2.0","id":13,"error":{"code":-32600,"message":"Invalid Request"}})"),
      json::parse(R"({"jsonrpc":"2.0","id":14,"error":{"code":-32600,"message":"Invalid Request: initialize is never part of a batch"}})"),
  };
  const std::vector<json> refused = {
      json::parse(R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"Invalid Request"}})")};
  struct Case {
    const char* revision;
    const std::vector<json>& want;
  };
  const Case cases[] = {{"2024-11-05", element_answers},
                        {"2025-03-26", element_answers},
                        {"2025-06-18", refused},
                        {"2025-11-25", refused}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.revision);
    CountingCalls service;
    const std::string init = json{{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"},
                                  {"params", {{"protocolVersion", c.revision}}}}.dump();
    auto lines = serve_lines(service, init + "\n" + batch + "\n[]\n");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front()["result"]["protocolVersion"], c.revision);
    lines.erase(lines.begin());
    // An empty array is no batch under any revision.
    EXPECT_EQ(lines.back(), refused[0]);
    lines.pop_back();
    EXPECT_EQ(lines, c.want);
  }
}

}  // namespace stdio_test
