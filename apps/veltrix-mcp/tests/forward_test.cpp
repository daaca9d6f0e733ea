// The forwarded line against the application's real routes, and against a
// small loopback server giving the answers the routes never give.
#include "veltrix/mcp/line/forward.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "veltrix/tasks/load/load_report.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/mcp/http/bench_routes.hpp"
#include "veltrix/mcp/http/server.hpp"
#include "veltrix/mcp/line/forward_line.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::mcp::line {
namespace forward_test {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// In request bodies this unit is written as 7FF1:00000042, four and then eight upper-case hex
// digits, which the body check in RelaysEveryRouteThroughTheApplicationsGate spells out.
const rdm::Uid kUnit{0x7FF1, 0x00000042};

// The error of a call that should fail. One that answered instead gives a
// text saying so, which fails the comparison rather than the whole program.
template <class T>
std::string error_of(const Result<T, std::string>& got) {
  return got ? std::string("(no error: the call succeeded)") : got.error();
}

void write_file(const fs::path& path, const std::string& text) {
  // The stream is a temporary, so the file is truncated, written and closed by the end of this
  // statement, and a reader called next finds the whole text.
  std::ofstream(path, std::ios::binary) << text;
}

// A file naming a live process of this user that is not this one.
std::string server_json(const std::string& url, std::int64_t pid, const std::string& token = "t",
                        const std::string& proof = "p") {
  return R"({"url":")" + url + R"(","pid":)" + std::to_string(pid) + R"(,"token":")" + token +
         R"(","proof":")" + proof + R"("})";
}

TEST(ReadServerFile, OnlyALiveProcessThatIsNotThisOne) {
  testing::TempDir dir;
  const auto file = dir.path() / "mcp-server.json";
  const pid_t child = ::fork();
  // The child leaves through _exit so that it runs none of the test program's exit handlers. It is
  // then reaped, because an ended but unreaped process still holds its pid and could pass for a
  // live one.
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);  // a process that has ended
  // The parent outlives the test in the ordinary run, so its pid serves as a live process that is
  // not this one.
  const std::int64_t live = ::getppid();
  struct Case {
    std::string text;
    bool accepted;
  };
  // Accepted are an object, an array with the fields in the order url, pid, token, proof, and an
  // object with an unknown nested field to skip. Among the refused pids, 2147483648 is one past
  // the largest signed 32-bit value, and 4294967295 would become -1 if narrowed to one, which kill
  // takes to mean many processes. A quoted, missing or non-positive pid, a repeated field and a
  // byte that is not UTF-8 are refused too.
  const Case cases[] = {
      {server_json("http://127.0.0.1:1", live), true},
      {R"(["http://127.0.0.1:1",)" + std::to_string(live) + R"(,"t","p"])", true},
      {R"({"x":[1,{"y":2}],"url":"u","pid":)" + std::to_string(live) + R"(,"token":"t","proof":"p"})", true},
      {server_json("http://127.0.0.1:1", ::getpid()), false},
      {server_json("http://127.0.0.1:1", child), false},
      {server_json("http://127.0.0.1:1", 0), false},
      {server_json("http://127.0.0.1:1", 2147483648), false},
      {server_json("http://127.0.0.1:1", 4294967295), false},
      {server_json("http://127.0.0.1:1", -5), false},
      {R"({"url":"u","pid":"7","token":"t","proof":"p"})", false},
      {R"({"url":"u","token":"t","proof":"p"})", false},
      {R"({"url":"u","url":"v","pid":)" + std::to_string(live) + R"(,"token":"t","proof":"p"})", false},
      {"not json", false},
      {"{\"url\":\"\xff\",\"pid\":" + std::to_string(live) + ",\"token\":\"t\",\"proof\":\"p\"}", false},
  };
  for (const auto& c : cases) {
    write_file(file, c.text);
    EXPECT_EQ(read_server_file(file).has_value(), c.accepted) << c.text;
  }
  EXPECT_FALSE(read_server_file(dir.path() / "missing.json"));
  const Stop never = [] { return false; };
  // With no file path at all the call ends in the same error as with no application running.
  EXPECT_EQ(error_of(forward(std::nullopt, "/bench/scan", "{}", never)), kNotConnected);
}

// A loopback server answering each connection as a test says, recording
// what it was sent.
class RawServer {
 public:
  using Answer = std::function<std::string(const std::string& request)>;
  // The address is zeroed, so the socket binds to port 0 and the kernel picks a free port, which
  // getsockname then reads back. Listening starts before the constructor returns, so a client may
  // connect at once and wait in the queue until run accepts it.
  explicit RawServer(Answer answer) : answer_(std::move(answer)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 8);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    // Started last, when the socket and port are set and the members declared below thread_ are
    // constructed too, since run uses them.
    thread_ = std::thread([this] { run(); });
  }
  // The order matters: the flag lets run leave its loops, the join waits for that, and only then
  // is the socket closed, so the thread never polls a descriptor that has been closed and perhaps
  // reused.
  ~RawServer() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // Returns a copy taken under the lock, since the server thread replaces the text at each
  // connection.
  std::string last_request() {
    std::lock_guard lock(mutex_);
    return last_;
  }
  bool peer_closed() const { return peer_closed_; }

 private:
  // Serves one connection at a time. Waits are cut into 10 ms polls so that stop_ is noticed soon,
  // both between connections and during a stall.
  void run() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 10) <= 0) continue;
      const int c = ::accept(fd_, nullptr, nullptr);
      std::string got;
      char buf[65536];
      for (;;) {
        const auto head_end = got.find("\r\n\r\n");
        if (head_end != std::string::npos) {
          const auto cl = got.find("Content-Length: ");
          // The 16 skips the name, colon and space of "Content-Length: ". With the blank line
          // found at offset 150 and a length of 12, the request is complete at 150 + 4 + 12 = 166
          // bytes. Without the header the length counts as 0 and reading ends with the head.
          const std::size_t length = cl == std::string::npos ? 0 : std::stoul(got.substr(cl + 16));
          if (got.size() >= head_end + 4 + length) break;
        }
        const ssize_t n = ::read(c, buf, sizeof buf);
        if (n <= 0) break;
        got.append(buf, static_cast<std::size_t>(n));
      }
      {
        // Recorded before the answer is made, so a test whose call has been answered finds that
        // call's request in last_request.
        std::lock_guard lock(mutex_);
        last_ = got;
      }
      const std::string out = answer_(got);
      if (out.empty()) {  // stall until the client hangs up or the test ends
        while (!stop_) {
          pollfd q{c, POLLIN, 0};
          // Readable with nothing to read, or a read error, means the client has gone. Bytes that
          // do arrive are read and dropped, and the stall goes on.
          if (::poll(&q, 1, 10) > 0 && ::read(c, buf, sizeof buf) <= 0) {
            peer_closed_ = true;
            break;
          }
        }
      }
      std::size_t done = 0;
      while (done < out.size()) {
        // One send may take only part of a large answer, hence the loop. MSG_NOSIGNAL turns a
        // client that hung up early into an error return, where SIGPIPE would end the whole test
        // program.
        const ssize_t n = ::send(c, out.data() + done, out.size() - done, MSG_NOSIGNAL);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
      }
      ::close(c);
    }
  }
  Answer answer_;
  int fd_ = -1;
  std::uint16_t port_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false}, peer_closed_{false};
  std::mutex mutex_;
  std::string last_;
};

// Each line in headers must bring its own \r\n, as the text is joined straight onto
// Content-Length. The length is that of body, so a case needing a false length writes its answer
// out by hand.
std::string response(int status, const std::string& headers, const std::string& body) {
  return "HTTP/1.1 " + std::to_string(status) + " X\r\n" + headers +
         "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

TEST(Forward, StatusProofAndBodyRules) {
  testing::TempDir dir;
  const auto file = dir.path() / "mcp-server.json";
  const Stop never = [] { return false; };
  struct Case {
    std::string answer;
    std::string want;  // the text, or the error text
    bool ok;
  };
  const std::string big(kMostAnswerBytes, 'a');
  // The proof header's name matches in either case but its value must match exactly: P for p
  // counts as gone, like no proof at all. A 401 is a refusal without any proof, while a 404 is not
  // connected even with the right one. A body of exactly kMostAnswerBytes passes and one byte more
  // fails. The byte \xc3 opens a two-byte UTF-8 sequence that the quote does not complete, and a
  // promised 10 bytes of which 3 come is a partial message.
  const Case cases[] = {
      {response(200, "X-Veltrix-Proof: p\r\n", "{\"report\":{}}"), "{\"report\":{}}", true},
      {response(200, "", "{}"), std::string(kGone), false},
      {response(200, "x-veltrix-proof: P\r\n", "{}"), std::string(kGone), false},
      {response(401, "", ""), std::string(kRefused), false},
      {response(403, "", ""), std::string(kNotConnected), false},
      {response(404, "x-veltrix-proof: p\r\n", ""), std::string(kNotConnected), false},
      {response(429, "", ""), std::string(kNotConnected), false},
      {response(500, "", ""), std::string(kNotConnected), false},
      {response(200, "x-veltrix-proof: p\r\n", big), big, true},
      {response(200, "x-veltrix-proof: p\r\n", big + "a"),
       "reading Veltrix's answer: body limit exceeded", false},
      {response(200, "x-veltrix-proof: p\r\n", "\"\xc3\""),
       "reading Veltrix's answer: stream did not contain valid UTF-8", false},
      {"HTTP/1.1 200 OK\r\nx-veltrix-proof: p\r\nContent-Length: 10\r\n\r\nabc",
       "reading Veltrix's answer: partial message", false},
      {"garbage\r\n\r\n", std::string(kNotConnected), false},
  };
  for (const auto& c : cases) {
    RawServer server([&](const std::string&) { return c.answer; });
    // The three trailing slashes must be dropped when the route is joined on, as the request line
    // checked below has a single slash.
    write_file(file, server_json(server.url() + "///", ::getppid()));
    auto got = forward(file, "/bench/scan", "{\"all\":true}", never);
    // Only the first 40 characters are shown on failure, since some answers are as large as the
    // body limit.
    EXPECT_EQ(got.ok(), c.ok) << c.answer.substr(0, 40);
    EXPECT_EQ(got.ok() ? *got : got.error(), c.want) << c.answer.substr(0, 40);
    const std::string sent = server.last_request();
    EXPECT_EQ(sent.rfind("POST /bench/scan HTTP/1.1\r\n", 0), 0u) << sent;
    EXPECT_NE(sent.find("\r\nAuthorization: Bearer t\r\n"), std::string::npos);
    EXPECT_NE(sent.find("\r\nContent-Type: application/json\r\n"), std::string::npos);
    EXPECT_NE(sent.find("\r\nHost: 127.0.0.1:"), std::string::npos);
    // The body is 12 characters long and must end the request unchanged.
    EXPECT_EQ(sent.substr(sent.size() - 12), "{\"all\":true}");
  }
}

TEST(Forward, AddressesThatAreNotPlainHttpAndTokensNoHeaderTakes) {
  testing::TempDir dir;
  const auto file = dir.path() / "mcp-server.json";
  const Stop never = [] { return false; };
  RawServer server([](const std::string&) { return response(200, "x-veltrix-proof: p\r\n", "x"); });
  const std::string port = server.url().substr(server.url().rfind(':') + 1);
  // Three of these carry the port of a server that is listening and would answer, so they fail for
  // their form: the wrong scheme, no scheme and no host. The others lack a port or name port 1,
  // where no server is expected.
  for (const std::string& url : {"https://127.0.0.1:" + port, std::string("http://127.0.0.1"),
                                std::string("127.0.0.1:") + port, std::string("http://:") + port,
                                std::string("http://127.0.0.1:1")}) {
    write_file(file, server_json(url, ::getppid()));
    EXPECT_EQ(error_of(forward(file, "/bench/scan", "{}", never)), kNotConnected) << url;
  }
  // A path in the address is kept in front of the route, and the Host header repeats the name as
  // written, not the number it resolves to.
  write_file(file, server_json("http://localhost:" + port + "/x", ::getppid()));
  const auto loaded = forward(file, "/bench/load", "{}", never);
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_EQ(*loaded, "x");
  EXPECT_EQ(server.last_request().rfind("POST /x/bench/load HTTP/1.1\r\n", 0), 0u);
  EXPECT_NE(server.last_request().find("\r\nHost: localhost:" + port + "\r\n"), std::string::npos);
  // The address is good here, but the token decodes to one with a newline, which a header cannot
  // carry. That gives an error of its own rather than kNotConnected.
  write_file(file, server_json(server.url(), ::getppid(), "a\\nb"));
  EXPECT_EQ(error_of(forward(file, "/bench/scan", "{}", never)),
            "asking Veltrix: failed to parse header value");
}

TEST(Forward, CancelledAtOnceOrWhileWaiting) {
  testing::TempDir dir;
  const auto file = dir.path() / "mcp-server.json";
  RawServer server([](const std::string&) { return std::string(); });  // never answers
  write_file(file, server_json(server.url(), ::getppid()));
  EXPECT_EQ(error_of(forward(file, "/bench/scan", "{}", [] { return true; })), kCancelled);

  const auto start = std::chrono::steady_clock::now();
  const auto cancel_at = start + 200ms;
  auto got = forward(file, "/bench/monitor", "{}",
                     [&] { return std::chrono::steady_clock::now() >= cancel_at; });
  EXPECT_EQ(error_of(got), kCancelled);
  // Measured from the moment stop turns true, so the wait for an answer has to look at stop more
  // often than every 150 ms.
  EXPECT_LT(std::chrono::steady_clock::now() - cancel_at, 150ms);
  // The server's thread sees the hang-up a little after the client returns, so it is given up to
  // 200 x 5 ms, one second.
  for (int i = 0; i < 200 && !server.peer_closed(); ++i) std::this_thread::sleep_for(5ms);
  EXPECT_TRUE(server.peer_closed());
}

TEST(ForwardAnswer, ReadStrictlyIntoTheReport) {
  using tasks::load::LoadReport;
  using tasks::scan::ScanReport;
  struct Case {
    std::string text;
    std::string error;  // empty: a report
  };
  const std::string u = "Veltrix answered something unreadable: ";
  // A report with nothing in it, and where reading stops after it.
  const std::string empty = json::write(ScanReport{});
  // The opening {"report": is 10 characters, so this column is the last character of the report
  // itself, just before the comma that should not be there.
  const std::string after = std::to_string(10 + empty.size());
  // Takes off the report's closing brace and adds an unknown field with nested values, which
  // reading must skip.
  const std::string later = empty.substr(0, empty.size() - 1) + ",\"later\":[1,{\"x\":null}]}";
  // Columns count from 1. In {"report":{}} the inner closing brace is column 12, where the missing
  // field is noticed, and in {"error":7} the 7 is column 10. For trailing characters the outer
  // brace, the space and the x follow the report, which puts x at 10 + size + 3.
  const Case cases[] = {
      {"{\"report\":" + empty + "}", ""},
      {" \n{\"report\":" + later + "}\t", ""},
      {"{\"report\":{}}", u + "missing field `scanned_at_unix_ms` at line 1 column 12"},
      {"{\"error\":\"the technician holds DMX levels on this line\"}",
       "the technician holds DMX levels on this line"},
      {"\"report\"", u + "invalid type: unit variant, expected struct variant at line 1 column 8"},
      {"{\"reports\":{}}", u + "unknown variant `reports`, expected `report` or `error` at line 1 column 10"},
      {"{}", u + "expected value at line 1 column 2"},
      {"{\"report\":" + empty + ",\"error\":\"x\"}", u + "expected value at line 1 column " + after},
      {"[]", u + "expected value at line 1 column 1"},
      {"null", u + "expected value at line 1 column 1"},
      {"{\"report\":" + empty + "} x",
       u + "trailing characters at line 1 column " + std::to_string(10 + empty.size() + 3)},
      {"", u + "EOF while parsing a value at line 1 column 0"},
      {"{\"error\":7}", u + "invalid type: integer `7`, expected a string at line 1 column 10"},
  };
  for (const auto& c : cases) {
    auto got = read_answer<ScanReport>(c.text);
    if (c.error.empty()) {
      // The message is evaluated only when the check fails, so error() is not asked of a result
      // that holds a report.
      EXPECT_TRUE(got) << c.text << ": " << got.error();
    } else {
      ASSERT_FALSE(got) << c.text;
      EXPECT_EQ(got.error(), c.error) << c.text;
    }
  }
  EXPECT_FALSE(read_answer<LoadReport>("{\"report\":{}}"));
}

// The application's server: a widget line whose watch holds until stopped.
class AppLine : public Line {
 public:
  // Atomic because the watch runs on a thread other than the one on which the test polls it.
  std::atomic<bool> watching{false};
  std::optional<tasks::sweep::SweepRequest> swept;
  std::string describe() const override { return "a USB DMX widget on /dev/ttyUSB0"; }
  Answer<tasks::scan::ScanReport> scan(const tasks::scan::ScanRequest&,
                                             const Stop&) override {
    return tasks::scan::ScanReport{};
  }
  bool can_monitor() const override { return true; }
  Answer<tasks::watch::WatchReport> monitor(const tasks::watch::WatchRequest&,
                                                  const Stop& stop) override {
    // The flag falls only once stop answers true, so seeing it fall shows that the cancellation
    // reached this loop.
    watching = true;
    while (!stop()) std::this_thread::sleep_for(5ms);
    watching = false;
    return tasks::watch::WatchReport{};
  }
  Answer<tasks::watch::LineWatchReport> monitor_line(const tasks::watch::LineWatchRequest&,
                                                           const Stop&) override {
    return tasks::watch::LineWatchReport{};
  }
  bool can_drive() const override { return true; }
  Answer<tasks::load::LoadReport> load(const tasks::load::LoadRequest&,
                                             const Stop&) override {
    // Refuses each load with a fixed text, so the test can see a line's own error come back word
    // for word.
    return err(std::string("the technician holds DMX levels on this line"));
  }
  Answer<tasks::sweep::SweepRecord> sweep(const tasks::sweep::SweepRequest& r,
                                                const Stop&) override {
    swept = r;
    return tasks::sweep::SweepRecord{};
  }
  std::optional<std::uint16_t> universe() const override { return std::nullopt; }
};

// The application serving its line; its running-server file is made to name
// another live process, since this one is never forwarded to.
struct App {
  std::shared_ptr<AppLine> line = std::make_shared<AppLine>();
  std::optional<http::Handle> handle;
  // The server writes its file first; the file is then read back and rewritten with only the pid
  // changed, so the address, token and proof stay those of the running server.
  App(const fs::path& file) {
    http::HttpConfig config;
    config.password = "abcd-efgh-jkmn-pqrs";
    config.server_file = file;
    auto h = http::serve_http(line, config, {nullptr, http::bench_routes});
    // Thrown because a fatal gtest assertion returns from its function and cannot be used in a
    // constructor.
    if (!h) throw std::runtime_error(h.error().message());
    handle.emplace(std::move(*h));
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto server = json::read<RunningServer>(text);
    server->pid = static_cast<std::uint32_t>(::getppid());
    write_file(file, json::write(*server));
  }
};

TEST(ForwardLine, RelaysEveryRouteThroughTheApplicationsGate) {
  testing::TempDir dir;
  const auto file = dir.path() / "mcp-server.json";
  // Made before the file exists and kept while the application starts, stops and starts again, so
  // it has to look the file up at each call and keep no address or token from an earlier one.
  ForwardLine line(file);
  EXPECT_EQ(line.describe(), "the Veltrix app");
  EXPECT_EQ(line.universe(), std::nullopt);
  const Stop never = [] { return false; };
  EXPECT_EQ(error_of(line.scan({}, never)), kNotConnected);  // no application yet

  {
    App app(file);
    auto scanned = line.scan({}, never);
    EXPECT_TRUE(scanned) << scanned.error();
    EXPECT_TRUE(line.monitor_line({}, never));
    tasks::load::LoadRequest load;
    load.uid = kUnit;
    EXPECT_EQ(error_of(line.load(load, never)), "the technician holds DMX levels on this line");
    // A load naming no unit is turned away before it reaches AppLine, whose load would have given
    // the technician's text instead.
    EXPECT_EQ(error_of(line.load({}, never)), http::kNameTheUnit);
    tasks::sweep::SweepRequest sweep;
    sweep.uid = kUnit;
    EXPECT_TRUE(line.sweep(sweep, never));
    ASSERT_TRUE(app.line->swept);
    EXPECT_EQ(app.line->swept->uid, kUnit);

    auto on3 = line.on(3);
    // Two checks: that the call succeeded, and that it gave a line at all.
    ASSERT_TRUE(on3 && *on3);
    // The cast is needed for body, which is called on ForwardLine rather than through Line.
    const auto& three = static_cast<const ForwardLine&>(***on3);
    EXPECT_EQ(three.describe(), "universe 3 through the Veltrix app");
    EXPECT_EQ(three.universe(), 3);
    // Asking a line already on universe 3 for 5 replaces the universe.
    auto on5 = three.on(5);
    ASSERT_TRUE(on5 && *on5);
    EXPECT_EQ(static_cast<const ForwardLine&>(***on5).universe(), 5);
    tasks::scan::ScanRequest scan;
    scan.uid = kUnit;
    // The universe comes first in the body when one is chosen and is left out otherwise, as the
    // next check on line shows.
    EXPECT_EQ(three.body(scan).rfind("{\"universe\":3,\"uid\":\"7FF1:00000042\"", 0), 0u)
        << three.body(scan);
    EXPECT_EQ(line.body(scan).rfind("{\"uid\":", 0), 0u);
    auto refused = (**on3)->scan({}, never);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().find("3"), std::string::npos) << refused.error();

    // Cancelled while the application's line works: the call ends at once,
    // and the hang-up stops the application's watch.
    std::atomic<bool> cancel{false};
    std::thread canceller([&] {
      // Waits up to 400 x 5 ms, two seconds, for the watch to begin, so the cancel lands while the
      // application is working. It cancels even if the watch never starts, so the monitor call
      // below cannot wait for ever.
      for (int i = 0; i < 400 && !app.line->watching; ++i) std::this_thread::sleep_for(5ms);
      cancel = true;
    });
    EXPECT_EQ(error_of(line.monitor({}, [&] { return cancel.load(); })), kCancelled);
    canceller.join();
    // The forwarded call returns before the application has noticed the hang-up, so the watch gets
    // up to two seconds to stop.
    for (int i = 0; i < 400 && app.line->watching; ++i) std::this_thread::sleep_for(5ms);
    EXPECT_FALSE(app.line->watching);
  }
  EXPECT_EQ(error_of(line.scan({}, never)), kNotConnected);  // the application went away
  App again(file);  // back, on another port with another token
  EXPECT_TRUE(line.scan({}, never));
}

}  // namespace forward_test
}  // namespace veltrix::mcp::line
