#include <gtest/gtest.h>

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "http/http_client.hpp"
#include "line/stub_line.hpp"
#include "veltrix/state/atomic/file.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/mcp/http/server.hpp"
#include "veltrix/mcp/line/running_server.hpp"
#include "veltrix/testing/fake_clock.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::mcp::http {
namespace server_test {

using namespace std::chrono_literals;
using testing::curl;
using testing::quoted;
using testing::RawClient;

const std::string kPassword = "abcd-efgh-jkmn-pqrs";

std::string bearer(const std::string& p) { return "-H " + quoted("Authorization: Bearer " + p); }

// A protocol service that echoes what it saw: the path below the endpoint,
// whether the connection is authorised, the hang-up flag.
Handler echo_service() {
  return [](Request request, Reply reply) {
    reply(Response::text(200, "path=" + request.path +
                                  " authorised=" + std::to_string(request.conn->authorised.load()) +
                                  " hangup=" + std::to_string(request.hang_up->gone.load()) +
                                  " body=" + std::to_string(request.body.size())));
  };
}

std::map<std::string, Handler> stub_bench_routes(const Routes&) {
  std::map<std::string, Handler> routes;
  for (const char* path :
       {"/bench/scan", "/bench/monitor", "/bench/monitor-line", "/bench/load", "/bench/sweep"}) {
    routes[path] = [path](Request, Reply reply) {
      reply(Response::json(200, std::string("{\"route\":\"") + path + "\"}"));
    };
  }
  return routes;
}

line::SharedLine stub_line() {
  return std::make_shared<mcp::testing::StubLine>("a stub line", std::nullopt);
}

std::uint16_t free_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

bool port_free(std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(fd);
  return ok;
}

TEST(HttpServer, TheGateOverRealSockets) {
  veltrix::testing::TempDir dir;
  HttpConfig config;
  config.password = kPassword;
  config.server_file = dir.path() / "mcp-server.json";
  auto handle = serve_http(stub_line(), config, {echo_service(), stub_bench_routes});
  ASSERT_TRUE(handle) << handle.error().message();
  const std::string base = handle->local_url();
  EXPECT_EQ(base, "http://127.0.0.1:" + std::to_string(handle->port()));
  EXPECT_EQ(handle->url(), base + "/mcp");

  auto text = state::atomic::read_file(*config.server_file);
  ASSERT_TRUE(text);
  auto file = json::read<line::RunningServer>(*text);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->url, base);
  EXPECT_EQ(file->pid, static_cast<std::uint32_t>(::getpid()));

  const std::string big = (dir.path() / "big").string();
  {
    std::string body(kServiceBodyLimit + 1, 'x');
    std::ofstream(big) << body;
  }
  const std::string over_bench = (dir.path() / "over-bench").string();
  {
    std::string body(kBenchBodyLimit + 1, 'x');
    std::ofstream(over_bench) << body;
  }

  struct Case {
    const char* name;
    std::string args;
    std::string path;
    unsigned status;
    std::string body;  // empty: not checked
    std::vector<std::pair<std::string, std::string>> headers = {};
  };
  const std::string pw = bearer(kPassword);
  const std::string token = bearer(file->token);
  const std::vector<Case> cases = {
      {"origin null", pw + " -H 'Origin: null'", "/mcp", 403,
       "Veltrix does not answer web pages; connect an assistant instead.",
       {{"content-type", "text/plain; charset=utf-8"}}},
      {"wrong host", pw + " -H 'Host: bench.example'", "/mcp", 403,
       "This is not a name Veltrix answers to. Use the address the bench's Settings show."},
      {"basic", "-u veltrix:" + kPassword, "/mcp", 401,
       "Veltrix needs its password: send `Authorization: Bearer <password>`, with the password the "
       "bench's Settings show.",
       {{"www-authenticate", "Bearer realm=\"Veltrix\""}}},
      {"password", pw, "/mcp", 200, "path= authorised=1 hangup=0 body=0"},
      {"password, other grouping", bearer("ABCDEFGHJKMNPQRS"), "/mcp/", 200,
       "path=/ authorised=1 hangup=0 body=0"},
      {"below the endpoint", pw + " -d x=1", "/mcp/a/b?q=1", 200,
       "path=/a/b authorised=1 hangup=0 body=3"},
      {"token carries the proof", token, "/mcp", 200, "",
       {{"x-veltrix-proof", file->proof}}},
      {"oversized body", pw + " --data-binary @" + quoted(big), "/mcp", 413, ""},
      {"bench with the password", pw + " -d {}", "/bench/scan", 403,
       "These routes are for the veltrix-mcp Veltrix's own assistants start. Connect a client to "
       "/mcp instead."},
      {"bench with the token", token + " -d {}", "/bench/sweep", 200, "{\"route\":\"/bench/sweep\"}",
       {{"x-veltrix-proof", file->proof}}},
      {"bench GET", token, "/bench/scan", 405, "", {{"allow", "POST"}}},
      {"bench oversized", token + " --data-binary @" + quoted(over_bench), "/bench/load", 413, ""},
      {"no route", pw, "/elsewhere", 404, ""},
      {"no route, no password", "", "/elsewhere", 401, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto a = curl(c.args, base + c.path);
    EXPECT_EQ(a.status, c.status) << a.raw.substr(0, 600);
    if (!c.body.empty()) {
      EXPECT_EQ(a.body, c.body);
    }
    for (const auto& [name, value] : c.headers) EXPECT_EQ(a.headers[name], value) << name;
    if (std::string(c.name) == "password") {
      EXPECT_FALSE(a.headers.contains("x-veltrix-proof"));
    }
  }

  handle->shutdown();
  EXPECT_FALSE(std::filesystem::exists(*config.server_file));
}

// Request heads and bodies as clients and hostile peers send them: a target
// in absolute form is served like its path (and judged by the host it
// names); a head or body that is not HTTP/1.1, or a head too large, is
// answered with its status and the connection then closes.
TEST(HttpServer, MalformedRequestsAreAnsweredThenClosed) {
  HttpConfig config;
  config.password = kPassword;
  auto handle = serve_http(nullptr, config, {echo_service(), {}});
  ASSERT_TRUE(handle);
  const std::string port = std::to_string(handle->port());
  const std::string auth = "Host: localhost\r\nAuthorization: Bearer " + kPassword + "\r\n";
  struct Case {
    const char* name;
    std::string request;
    unsigned status;
    bool closes;
    std::string body = {};  // empty: not checked
  };
  const std::vector<Case> cases = {
      {"absolute form", "POST http://127.0.0.1:" + port + "/mcp/a?q=1 HTTP/1.1\r\n" + auth +
                            "Content-Length: 2\r\n\r\n{}",
       200, false, "path=/a authorised=1 hangup=0 body=2"},
      {"absolute form, no path", "GET http://localhost:" + port + " HTTP/1.1\r\n" + auth + "\r\n",
       404, false},
      {"absolute form names another host",
       "POST http://bench.example/mcp HTTP/1.1\r\n" + auth + "Content-Length: 0\r\n\r\n", 403, false,
       "This is not a name Veltrix answers to. Use the address the bench's Settings show."},
      {"negative length", "POST /mcp HTTP/1.1\r\n" + auth + "Content-Length: -1\r\n\r\n", 400, true},
      {"two lengths", "POST /mcp HTTP/1.1\r\n" + auth + "Content-Length: 2\r\nContent-Length: 2\r\n\r\n{}",
       400, true},
      {"two differing lengths",
       "POST /mcp HTTP/1.1\r\n" + auth + "Content-Length: 2\r\nContent-Length: 3\r\n\r\n{}", 400, true},
      {"a list of lengths", "POST /mcp HTTP/1.1\r\n" + auth + "Content-Length: 2, 2\r\n\r\n{}", 400, true},
      {"chunked and a length",
       "POST /mcp HTTP/1.1\r\n" + auth +
           "Transfer-Encoding: chunked\r\nContent-Length: 2\r\n\r\n2\r\n{}\r\n0\r\n\r\n",
       400, true},
      {"a length and chunked",
       "POST /mcp HTTP/1.1\r\n" + auth +
           "Content-Length: 2\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n",
       400, true},
      {"bad chunk size", "POST /mcp HTTP/1.1\r\n" + auth + "Transfer-Encoding: chunked\r\n\r\nzz\r\n{}\r\n",
       400, true},
      {"a 200 kB header", "GET /mcp HTTP/1.1\r\n" + auth + "X-Big: " + std::string(200'000, 'a') + "\r\n\r\n",
       431, true, "This request's head is over the 8192 bytes this server reads."},
      // Transfer codings (RFC 9112 §6): a body whose end is not known is
      // never read as the next request.
      {"gzip alone, a request as its body",
       "POST /mcp HTTP/1.1\r\n" + auth + "Transfer-Encoding: gzip\r\n\r\nGET /mcp HTTP/1.1\r\n" + auth +
           "\r\n",
       400, true, "Bad Request: a Transfer-Encoding that does not end in chunked"},
      {"identity", "POST /mcp HTTP/1.1\r\n" + auth + "Transfer-Encoding: identity\r\n\r\n", 400, true},
      {"chunked, gzip", "POST /mcp HTTP/1.1\r\n" + auth + "Transfer-Encoding: chunked, gzip\r\n\r\n", 400, true},
      {"chunked, chunked", "POST /mcp HTTP/1.1\r\n" + auth + "Transfer-Encoding: chunked, chunked\r\n\r\n",
       400, true},
      {"gzip beside a length",
       "POST /mcp HTTP/1.1\r\n" + auth + "Transfer-Encoding: gzip\r\nContent-Length: 2\r\n\r\n{}", 400, true},
      {"a coding not known", "POST /mcp HTTP/1.1\r\n" + auth +
                                 "Transfer-Encoding: gzip, chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n",
       501, true},
      {"two Host fields", "GET /mcp HTTP/1.1\r\n" + auth + "Host: elsewhere\r\n\r\n", 400, true},
      {"HTTP/1.0 chunked closes after",
       "POST /mcp HTTP/1.0\r\n" + auth + "Connection: keep-alive\r\nTransfer-Encoding: chunked\r\n\r\n"
                                           "2\r\n{}\r\n0\r\n\r\n",
       200, true, "path= authorised=1 hangup=0 body=2"},
      {"Connection fields read together",
       "GET /mcp HTTP/1.1\r\n" + auth + "Connection: foo\r\nConnection: close\r\n\r\n", 200, true},
      {"an extension over 8 KiB",
       "POST /mcp HTTP/1.1\r\n" + auth + "Transfer-Encoding: chunked\r\n\r\n2;e=" + std::string(100'000, 'e') +
           "\r\n{}\r\n0\r\n\r\n",
       431, true},
      {"trailers over 8 KiB",
       "POST /mcp HTTP/1.1\r\n" + auth + "Transfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\nX-T: " +
           std::string(100'000, 't') + "\r\n\r\n",
       431, true},
      {"trailers read and dropped",
       "POST /mcp HTTP/1.1\r\n" + auth + "Transfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\nX-T: t\r\n\r\n",
       200, false, "path= authorised=1 hangup=0 body=2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RawClient client(handle->port());
    client.send(c.request);
    bool closed = false;
    const auto got = client.receive(10s, &closed, c.closes);
    auto answer = testing::read_answer(got);
    EXPECT_EQ(answer.status, c.status) << got.substr(0, 300);
    if (!c.body.empty()) {
      EXPECT_EQ(answer.body, c.body);
    }
    EXPECT_EQ(closed, c.closes);
    if (c.closes) {
      EXPECT_EQ(answer.headers["connection"], "close");
    }
  }
  // An empty chunked body whose end comes in three writes (the last chunk's
  // line, its CR, its LF): answered.
  RawClient client(handle->port());
  client.no_delay();
  client.send("POST /mcp HTTP/1.1\r\n" + auth + "Transfer-Encoding: chunked\r\n\r\n0\r\n");
  client.send("\r");
  client.send("\n");
  EXPECT_NE(client.receive_until("body=0", 10s).find("HTTP/1.1 200"), std::string::npos);
}

TEST(HttpServer, WrongPasswordsAreHeldOff) {
  veltrix::testing::FakeClock clock;  // stands still: the hold-off never runs out
  HttpConfig config;
  config.password = kPassword;
  config.clock = &clock;
  auto handle = serve_http(nullptr, config, {echo_service(), {}});
  ASSERT_TRUE(handle) << handle.error().message();
  const std::string url = handle->url();
  for (int i = 0; i < 6; ++i) EXPECT_EQ(curl(bearer("wrong-password-guess"), url).status, 401u);
  auto held = curl(bearer(kPassword), url);
  EXPECT_EQ(held.status, 429u);
  EXPECT_EQ(held.headers["retry-after"], "1");
  EXPECT_EQ(held.body,
            "Too many wrong passwords from here: wait 1 s, then use the password the bench's "
            "Settings show.");
  EXPECT_EQ(curl("", url).status, 401u);  // nothing presented is never held off
  clock.advance(1s);
  EXPECT_EQ(curl(bearer(kPassword), url).status, 200u);
}

TEST(HttpServer, ConnectionsWithoutAPassedRequestCloseAtTheAuthTimeout) {
  HttpConfig config;
  config.password = kPassword;
  config.auth_timeout = 300ms;
  auto handle = serve_http(nullptr, config, {echo_service(), {}});
  ASSERT_TRUE(handle);

  RawClient silent(handle->port());
  RawClient refused(handle->port());
  RawClient good(handle->port());
  refused.send("GET /mcp HTTP/1.1\r\nHost: localhost\r\nAuthorization: Bearer nope\r\n\r\n");
  EXPECT_NE(refused.receive(2s).find("HTTP/1.1 401"), std::string::npos);
  good.send("GET /mcp HTTP/1.1\r\nHost: localhost\r\nAuthorization: Bearer " + kPassword +
            "\r\n\r\n");
  EXPECT_NE(good.receive(2s).find("HTTP/1.1 200"), std::string::npos);

  const auto start = std::chrono::steady_clock::now();
  bool closed = false;
  silent.receive(5s, &closed, true);
  EXPECT_TRUE(closed);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);  // well before the 10 s header time-out
  refused.receive(5s, &closed, true);
  EXPECT_TRUE(closed);
  good.receive(800ms, &closed, true);
  EXPECT_FALSE(closed);  // authorised: never closed by the server's own rules
}

TEST(HttpServer, ShutdownLetsAnExchangeUnderWayFinishAndClosesIdleConnections) {
  HttpConfig config;
  config.password = kPassword;
  std::atomic<bool> started{false};
  Handler slow = [&](Request, Reply reply) {
    started = true;
    run_blocking([reply] {
      std::this_thread::sleep_for(400ms);
      reply(Response::text(200, "finished"));
    });
  };
  auto handle = serve_http(nullptr, config, {slow, {}});
  ASSERT_TRUE(handle);
  const std::string url = handle->url();

  RawClient idle(handle->port());
  idle.send("GET /elsewhere HTTP/1.1\r\nHost: localhost\r\nAuthorization: Bearer " + kPassword +
            "\r\n\r\n");
  EXPECT_NE(idle.receive(2s).find("HTTP/1.1 404"), std::string::npos);

  auto answer = std::async(std::launch::async, [&] { return curl(bearer(kPassword), url); });
  while (!started) std::this_thread::sleep_for(5ms);
  const auto start = std::chrono::steady_clock::now();
  handle->shutdown();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  const auto a = answer.get();
  EXPECT_EQ(a.status, 200u);
  EXPECT_EQ(a.body, "finished");
  bool closed = false;
  idle.receive(1s, &closed, true);
  EXPECT_TRUE(closed);
}

// A stop with more calls under way than the server has threads, each
// answer larger than a socket takes at once: every client that sent its
// request whole gets its answer whole (or a refusal), none a reset or an
// answer cut short, the requests waiting unread behind a call on their
// thread included.
TEST(HttpServer, AStopAnswersEveryRequestSentWhole) {
  HttpConfig config;
  config.password = kPassword;
  constexpr std::size_t kLarge = 8u << 20;
  std::mutex mutex;
  std::condition_variable cv;
  bool stopping = false;
  std::size_t began = 0;
  Handler service = [&](Request, Reply reply) {
    {
      std::unique_lock lock(mutex);
      ++began;
      cv.notify_all();
      cv.wait(lock, [&] { return stopping; });  // on the connection's thread, until the stop
    }
    std::string body(kLarge, 'x');
    body.back() = '!';
    reply(Response::text(200, std::move(body)));
  };
  const auto stop_began = [&] {
    std::lock_guard lock(mutex);
    stopping = true;
    cv.notify_all();
  };
  auto handle = serve_http(nullptr, config, {.service = service, .stopping = stop_began});
  ASSERT_TRUE(handle);
  const std::size_t clients = std::max(2u, std::thread::hardware_concurrency()) + 6;
  std::vector<std::unique_ptr<RawClient>> sent;
  for (std::size_t i = 0; i < clients; ++i) {
    sent.push_back(std::make_unique<RawClient>(handle->port()));
    sent.back()->send("GET /mcp HTTP/1.1\r\nHost: localhost\r\nAuthorization: Bearer " + kPassword +
                      "\r\n\r\n");
  }
  {
    // Some calls are under way (the rest wait behind them, unread).
    std::unique_lock lock(mutex);
    ASSERT_TRUE(cv.wait_for(lock, 10s, [&] { return began >= 2; }));
  }
  std::vector<std::future<std::string>> answers;
  for (auto& client : sent) {
    answers.push_back(std::async(std::launch::async, [&client] { return client->receive(60s, nullptr, true); }));
  }
  const auto stop_at = std::chrono::steady_clock::now();
  auto stopped = std::async(std::launch::async, [&] { handle->shutdown(); });
  for (std::size_t i = 0; i < answers.size(); ++i) {
    SCOPED_TRACE("client " + std::to_string(i));
    const std::string got = answers[i].get();
    auto answer = testing::read_answer(got);
    ASSERT_NE(answer.status, 0u) << "nothing answered: " << got.size() << " bytes, after "
                                 << std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - stop_at).count() << " ms";
    if (answer.status == 200) {
      EXPECT_EQ(answer.body.size(), kLarge);
      EXPECT_EQ(answer.body.back(), '!');
    } else {
      EXPECT_EQ(std::to_string(answer.body.size()), answer.headers["content-length"]);
    }
  }
  stopped.get();
  stop_began();
}

TEST(HttpServer, AHangUpRaisesTheFlag) {
  HttpConfig config;
  config.password = kPassword;
  std::promise<std::shared_ptr<HangUp>> seen;
  Handler waiting = [&](Request request, Reply reply) {
    seen.set_value(request.hang_up);
    run_blocking([reply, flag = request.hang_up] {
      while (!flag->gone) std::this_thread::sleep_for(5ms);
      reply(Response::text(200, "too late"));
    });
  };
  auto handle = serve_http(nullptr, config, {waiting, {}});
  ASSERT_TRUE(handle);
  {
    RawClient client(handle->port());
    client.send("POST /mcp HTTP/1.1\r\nHost: localhost\r\nAuthorization: Bearer " + kPassword +
                "\r\nContent-Length: 2\r\n\r\n{}");
    auto flag = seen.get_future().get();
    EXPECT_FALSE(flag->gone);
    client.close();
    for (int i = 0; i < 400 && !flag->gone; ++i) std::this_thread::sleep_for(5ms);
    EXPECT_TRUE(flag->gone);
  }
}

// Requests sent together on one connection are answered in their order,
// whether a route answers before it returns (written at once, on the
// connection's thread) or later from a thread of its own; the connection
// stays open for the next one. A route that lets its Reply go unanswered
// ends the connection.
TEST(HttpServer, PipelinedRequestsAnsweredAtOnceAndLaterKeepTheirOrder) {
  HttpConfig config;
  config.password = kPassword;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  Handler mixed = [released](Request request, Reply reply) {
    if (request.path == "/drop") return;
    if (request.path == "/second") {
      run_blocking([reply, released] {
        released.wait();
        reply(Response::text(200, "answer-second"));
      });
      return;
    }
    reply(Response::text(200, "answer-" + request.path.substr(1)));
  };
  auto handle = serve_http(nullptr, config, {mixed, {}});
  ASSERT_TRUE(handle);
  const auto get = [](const std::string& path) {
    return "GET /mcp" + path + " HTTP/1.1\r\nHost: localhost\r\nAuthorization: Bearer " +
           kPassword + "\r\n\r\n";
  };
  RawClient client(handle->port());
  client.send(get("/first") + get("/second") + get("/third"));
  std::string got = client.receive_until("answer-first", 10s);
  EXPECT_NE(got.find("answer-first"), std::string::npos);
  release.set_value();
  got += client.receive_until("answer-third", 10s);
  const auto first = got.find("answer-first"), second = got.find("answer-second"),
             third = got.find("answer-third");
  ASSERT_NE(third, std::string::npos) << got;
  EXPECT_LT(first, second);
  EXPECT_LT(second, third);
  client.send(get("/fourth"));
  EXPECT_NE(client.receive_until("answer-fourth", 10s).find("HTTP/1.1 200"), std::string::npos);
  client.send(get("/drop"));
  bool closed = false;
  EXPECT_EQ(client.receive(10s, &closed, true), "");
  EXPECT_TRUE(closed);
}

// A request body read with its head, after it, in parts or byte by byte,
// sized or chunked, and requests that came together in one write: each
// route gets its whole body, and what follows a body is the next request.
TEST(HttpServer, BodiesThatCameWithTheirHeadsOrInParts) {
  HttpConfig config;
  config.password = kPassword;
  Handler echo = [](Request request, Reply reply) {
    reply(Response::text(200, "[" + request.path + " " + request.body + "]"));
  };
  auto handle = serve_http(nullptr, config, {echo, {}});
  ASSERT_TRUE(handle);
  const auto post = [](const std::string& path, const std::string& body) {
    return "POST /mcp" + path + " HTTP/1.1\r\nHost: localhost\r\nAuthorization: Bearer " +
           kPassword + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  };
  const auto chunked = [](const std::string& path, const std::vector<std::string>& chunks) {
    std::string out = "POST /mcp" + path + " HTTP/1.1\r\nHost: localhost\r\nAuthorization: Bearer " +
                      kPassword + "\r\nTransfer-Encoding: chunked\r\n\r\n";
    for (const std::string& c : chunks) {
      char size[16];
      std::snprintf(size, sizeof size, "%zx", c.size());
      out += std::string(size) + "\r\n" + c + "\r\n";
    }
    return out + "0\r\n\r\n";
  };
  const std::string body = R"({"jsonrpc":"2.0","id":1,"method":"tools/call"})";
  const std::string sized = post("/a", body);
  const std::string head = sized.substr(0, sized.size() - body.size());
  // Where each write ends, counted from the start of the request.
  const auto split = [](const std::string& text, std::vector<std::size_t> ends) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    ends.push_back(text.size());
    for (std::size_t end : ends) {
      if (end > at) parts.push_back(text.substr(at, end - at));
      at = std::max(at, end);
    }
    return parts;
  };
  const auto bytes = [](const std::string& text) {
    std::vector<std::string> parts;
    for (char c : text) parts.emplace_back(1, c);
    return parts;
  };
  const std::string chunks = chunked("/c", {"{\"jsonrpc\":", "\"2.0\"", "}"});
  struct Case {
    const char* name;
    std::vector<std::string> writes;
    std::vector<std::string> answers;
  };
  const std::vector<Case> cases = {
      {"the body in the head's write", {sized}, {"[/a " + body + "]"}},
      {"the head alone, then the body in three parts",
       split(sized, {head.size(), head.size() + 5, head.size() + 20}),
       {"[/a " + body + "]"}},
      {"the body's first bytes with the head, the rest after",
       split(sized, {head.size() + 7}),
       {"[/a " + body + "]"}},
      {"byte by byte", bytes(sized), {"[/a " + body + "]"}},
      {"chunked, in the head's write", {chunks}, {R"([/c {"jsonrpc":"2.0"}])"}},
      {"chunked, byte by byte", bytes(chunks), {R"([/c {"jsonrpc":"2.0"}])"}},
      {"three requests in one write, the last with no body",
       {post("/a", body) + chunks + post("/e", "")},
       {"[/a " + body + "]", R"([/c {"jsonrpc":"2.0"}])", "[/e ]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawClient client(handle->port());
    client.no_delay();
    for (const std::string& w : c.writes) client.send(w);
    // The last answer's body ends with its marker.
    const std::string got = client.receive_until(c.answers.back(), 10s);
    std::size_t at = 0;
    for (const std::string& answer : c.answers) {
      const auto found = got.find(answer, at);
      ASSERT_NE(found, std::string::npos) << answer << " in " << got;
      at = found + answer.size();
    }
    EXPECT_EQ(got.size(), at) << got;  // nothing more than the answers
    // The connection goes on: the next request is answered too.
    client.send(post("/next", "{}"));
    EXPECT_NE(client.receive_until("[/next {}]", 10s).find("[/next {}]"), std::string::npos);
  }
}

// What a route gets of a request is what was sent: the method and target as
// they came, the fields in order (names in lower case, values without the
// blanks around them, a repeated name's fields together where it first
// came; a chunked body's trailer fields dropped, so that none stands in for
// a header), the body whole; and the connection stays open after an
// HTTP/1.1 request unless a Connection field says close, after an HTTP/1.0
// one only when one asks to keep it alive.
TEST(HttpServer, TheRouteSeesTheRequestAsSent) {
  HttpConfig config;
  config.password = kPassword;
  Handler echo = [](Request request, Reply reply) {
    std::string seen = "<" + request.method + " " + request.target + " " + request.path + " |";
    for (const auto& [name, value] : request.headers) seen += " " + name + "=" + value + ";";
    reply(Response::text(200, seen + " | " + request.body + ">"));
  };
  auto handle = serve_http(nullptr, config, {echo, {}});
  ASSERT_TRUE(handle);
  const std::string auth = "Authorization: Bearer " + kPassword + "\r\n";
  const std::string auth_seen = " authorization=Bearer " + kPassword + ";";
  struct Case {
    const char* name;
    std::string request;
    std::string seen;
    bool stays_open;
  };
  const std::vector<Case> cases = {
      {"fields in order, repeated, trimmed",
       "POST /mcp/x?q=1 HTTP/1.1\r\nHost: localhost\r\n" + auth +
           "X-One:  a b \r\nACCEPT: text/plain\r\nx-one: c\r\nContent-Length: 2\r\n\r\nhi",
       "<POST /mcp/x?q=1 /x | host=localhost;" + auth_seen +
           " x-one=a b; x-one=c; accept=text/plain; content-length=2; | hi>",
       true},
      {"the target in absolute form",
       "GET http://localhost/mcp HTTP/1.1\r\nHost: elsewhere\r\n" + auth + "\r\n",
       "<GET http://localhost/mcp  | host=elsewhere;" + auth_seen + " | >", true},
      {"a chunked body and its trailer",
       "POST /mcp HTTP/1.1\r\nHost: localhost\r\n" + auth +
           "Transfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n2\r\nde\r\n0\r\nX-After: z\r\n\r\n",
       "<POST /mcp  | host=localhost;" + auth_seen + " transfer-encoding=chunked; | abcde>", true},
      {"a later Connection field says close",
       "GET /mcp HTTP/1.1\r\nHost: localhost\r\n" + auth + "Connection: keep-alive\r\nConnection: close\r\n\r\n",
       "<GET /mcp  | host=localhost;" + auth_seen + " connection=keep-alive; connection=close; | >", false},
      {"the first Connection field says close",
       "GET /mcp HTTP/1.1\r\nHost: localhost\r\n" + auth + "Connection: close\r\nConnection: keep-alive\r\n\r\n",
       "<GET /mcp  | host=localhost;" + auth_seen + " connection=close; connection=keep-alive; | >", false},
      {"HTTP/1.0 without keep-alive", "GET /mcp HTTP/1.0\r\nHost: localhost\r\n" + auth + "\r\n",
       "<GET /mcp  | host=localhost;" + auth_seen + " | >", false},
      {"HTTP/1.0 asking to keep the connection",
       "GET /mcp HTTP/1.0\r\nHost: localhost\r\n" + auth + "Connection: Keep-Alive\r\n\r\n",
       "<GET /mcp  | host=localhost;" + auth_seen + " connection=Keep-Alive; | >", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawClient client(handle->port());
    client.send(c.request);
    bool closed = false;
    const std::string got = client.receive_until(">", 10s, &closed);
    EXPECT_NE(got.find(c.seen), std::string::npos) << got;
    EXPECT_EQ(got.find("connection: close") == std::string::npos, c.stays_open) << got;
  }
}

// An answer larger than the socket takes at once goes out whole as the
// client reads it, and the connection serves the next request after it.
TEST(HttpServer, AnAnswerLargerThanTheSocketTakesAtOnce) {
  HttpConfig config;
  config.password = kPassword;
  constexpr std::size_t kLarge = 32u << 20;
  Handler sized = [](Request request, Reply reply) {
    std::string body(request.path == "/large" ? kLarge : 5, 'x');
    body.back() = '!';
    reply(Response::text(200, std::move(body)));
  };
  auto handle = serve_http(nullptr, config, {sized, {}});
  ASSERT_TRUE(handle);
  const auto get = [](const std::string& path) {
    return "GET /mcp" + path + " HTTP/1.1\r\nHost: localhost\r\nAuthorization: Bearer " +
           kPassword + "\r\n\r\n";
  };
  RawClient client(handle->port());
  client.send(get("/large"));
  const std::string got = client.receive(30s);
  const auto head_end = got.find("\r\n\r\n");
  ASSERT_NE(head_end, std::string::npos);
  ASSERT_EQ(got.size() - head_end - 4, kLarge);
  EXPECT_EQ(got.back(), '!');
  client.send(get("/small"));
  EXPECT_NE(client.receive_until("xxxx!", 10s).find("content-length: 5"), std::string::npos);
}

// A route that answers at once does its work on its connection's thread: a
// few such calls taking their time never keep a newcomer from being taken
// and answered.
TEST(HttpServer, ANewConnectionIsAnsweredWhileCallsTakeTheirTime) {
  HttpConfig config;
  config.password = kPassword;
  std::mutex mutex;
  std::condition_variable cv;
  bool released = false;
  std::size_t held = 0;
  Handler service = [&](Request request, Reply reply) {
    if (request.path == "/slow") {
      std::unique_lock lock(mutex);
      ++held;
      cv.notify_all();
      cv.wait(lock, [&] { return released; });
    }
    reply(Response::text(200, "done" + request.path));
  };
  auto handle = serve_http(nullptr, config, {service, {}});
  ASSERT_TRUE(handle);
  const auto get = [](const std::string& path) {
    return "GET /mcp" + path + " HTTP/1.1\r\nHost: localhost\r\nAuthorization: Bearer " +
           kPassword + "\r\n\r\n";
  };
  const auto release = [&] {
    std::lock_guard lock(mutex);
    released = true;
    cv.notify_all();
  };
  struct Releaser {
    std::function<void()> release;
    ~Releaser() { release(); }
  } releaser{release};

  constexpr std::size_t kSlow = 3;
  std::vector<std::unique_ptr<RawClient>> slow;
  for (std::size_t i = 0; i < kSlow; ++i) {
    slow.push_back(std::make_unique<RawClient>(handle->port()));
    slow.back()->send(get("/slow"));
    std::unique_lock lock(mutex);
    ASSERT_TRUE(cv.wait_for(lock, 10s, [&] { return held == i + 1; })) << "call " << i << " never began";
  }
  // Each newcomer in turn, while every slow call still holds its thread.
  for (int i = 0; i < 4; ++i) {
    RawClient newcomer(handle->port());
    newcomer.send(get("/ping"));
    EXPECT_NE(newcomer.receive_until("done/ping", 10s).find("HTTP/1.1 200"), std::string::npos)
        << "newcomer " << i;
  }
  release();
  for (auto& client : slow) {
    EXPECT_NE(client->receive_until("done/slow", 10s).find("HTTP/1.1 200"), std::string::npos);
  }
}

// Answers as they go out on the wire, whatever headers the route set: its
// own in order (a later one of a name replacing an earlier in any case,
// blanks around values dropped), then the real content-length, and
// "connection: close" when the client asked to close (a route's own
// Connection header naming "close" closes it too). Request header names reach the route in
// lower case whatever case the client wrote them in.
TEST(HttpServer, AnswerHeadsAsTheyGoOut) {
  HttpConfig config;
  config.password = kPassword;
  Handler heads = [](Request request, Reply reply) {
    if (request.path == "/plain") return reply(Response::text(200, "ok"));
    if (request.path == "/missing") return reply(Response::empty(404));
    if (request.path == "/odd") return reply(Response::empty(299));
    if (request.path == "/echo") {
      const std::string* accept = request.header("accept");
      const std::string* note = request.header("x-note");
      return reply(Response::text(200, (accept ? *accept : "-") + "|" + (note ? *note : "-")));
    }
    Response r = Response::json(201, "{}");
    r.set_header("x-pad", "\t padded ");
    r.set_header("x-note", "first");
    r.set_header("content-length", "999");
    r.set_header("X-Note", "second");
    if (request.path == "/closing") r.set_header("connection", "keep-alive, Close");
    reply(std::move(r));
  };
  auto handle = serve_http(nullptr, config, {heads, {}});
  ASSERT_TRUE(handle);
  struct Case {
    const char* path;
    std::string extra;  // further request headers
    std::string answer;
    bool closes;
  };
  const std::vector<Case> cases = {
      {"/plain", "",
       "HTTP/1.1 200 OK\r\ncontent-type: text/plain; charset=utf-8\r\ncontent-length: 2\r\n\r\nok",
       false},
      {"/missing", "", "HTTP/1.1 404 Not Found\r\ncontent-length: 0\r\n\r\n", false},
      {"/odd", "", "HTTP/1.1 299 <unknown-status>\r\ncontent-length: 0\r\n\r\n", false},
      {"/set", "",
       "HTTP/1.1 201 Created\r\ncontent-type: application/json\r\nx-pad: padded\r\n"
       "X-Note: second\r\ncontent-length: 2\r\n\r\n{}",
       false},
      {"/closing", "",
       "HTTP/1.1 201 Created\r\ncontent-type: application/json\r\nx-pad: padded\r\n"
       "X-Note: second\r\nconnection: keep-alive, Close\r\ncontent-length: 2\r\n\r\n{}",
       true},
      {"/plain", "Connection: close\r\n",
       "HTTP/1.1 200 OK\r\ncontent-type: text/plain; charset=utf-8\r\ncontent-length: 2\r\n"
       "connection: close\r\n\r\nok",
       true},
      {"/echo", "ACCEPT: Text/Event-Stream\r\nX-NoTe: mixed\r\n",
       "HTTP/1.1 200 OK\r\ncontent-type: text/plain; charset=utf-8\r\ncontent-length: 23\r\n"
       "\r\nText/Event-Stream|mixed",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + c.extra);
    RawClient client(handle->port());
    // Twice on one connection, the second in the same write as the first,
    // unless the first closes it.
    const std::string request = std::string("GET /mcp") + c.path +
                                " HTTP/1.1\r\nHost: localhost\r\nauthorization: BEARER " + kPassword +
                                "\r\n" + c.extra + "\r\n";
    client.send(c.closes ? request : request + request);
    const std::string expected = c.closes ? c.answer : c.answer + c.answer;
    bool closed = false;
    const std::string got =
        c.closes ? client.receive(10s, &closed, true) : client.receive_until(expected, 10s, &closed);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(closed, c.closes);
  }
}

// A table full of authorised kept-alive connections still serves a
// newcomer: the connection idle longest between requests is closed for it
// (HTTP/1.1 lets a server close such a connection at any time; its client
// reconnects). When every connection has a request under way, the newcomer
// is answered 503 at once, never left waiting or reset without a word.
TEST(HttpServer, AFullTableOfAuthorisedConnectionsMakesRoomOrRefusesAtOnce) {
  HttpConfig config;
  config.password = kPassword;
  config.max_connections = 2;
  // Far longer than any wait here: a kept connection that closes was closed
  // to make room, never at the end of its wait for a next head.
  config.header_timeout = 120s;
  std::mutex mutex;
  std::vector<Reply> held;
  Handler holding = [&](Request request, Reply reply) {
    if (request.path == "/hold") {
      std::lock_guard lock(mutex);
      held.push_back(std::move(reply));
      return;
    }
    reply(Response::text(200, "served"));
  };
  auto handle = serve_http(nullptr, config, {holding, {}});
  ASSERT_TRUE(handle);
  const auto request = [](const char* path) {
    return std::string("GET /mcp") + path + " HTTP/1.1\r\nHost: localhost\r\nAuthorization: Bearer " +
           kPassword + "\r\n\r\n";
  };
  // A client has its answer a moment before the server is done writing it
  // and waits between requests (on busy cores, a long moment); a newcomer
  // then finds every connection under way. Each step goes on once the
  // server waits on as many as it should.
  const auto waiting = [&](std::size_t count) {
    for (int i = 0; i < 10'000 && handle->waiting_between_requests() != count; ++i) {
      std::this_thread::sleep_for(1ms);
    }
    return handle->waiting_between_requests();
  };
  RawClient a(handle->port());
  a.send(request(""));
  ASSERT_NE(a.receive(10s).find("served"), std::string::npos);
  ASSERT_EQ(waiting(1), 1u);
  RawClient b(handle->port());
  b.send(request(""));
  ASSERT_NE(b.receive(10s).find("served"), std::string::npos);
  ASSERT_EQ(waiting(2), 2u);
  // Both wait between requests: each newcomer is served, and the one idle
  // longest goes for it.
  RawClient c(handle->port());
  c.send(request(""));
  EXPECT_NE(c.receive(10s).find("served"), std::string::npos);
  bool closed = false;
  a.receive(10s, &closed, true);
  EXPECT_TRUE(closed);
  ASSERT_EQ(waiting(2), 2u);
  RawClient d(handle->port());
  d.send(request(""));
  EXPECT_NE(d.receive(10s).find("served"), std::string::npos);
  b.receive(10s, &closed, true);
  EXPECT_TRUE(closed);
  // Both with a request under way: nothing can give way.
  c.send(request("/hold"));
  d.send(request("/hold"));
  for (int i = 0; i < 10'000; ++i) {
    {
      std::lock_guard lock(mutex);
      if (held.size() == 2) break;
    }
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(handle->waiting_between_requests(), 0u);
  RawClient e(handle->port());
  e.send(request(""));
  const std::string refused = e.receive(10s, &closed, true);
  EXPECT_EQ(refused.rfind("HTTP/1.1 503 Service Unavailable\r\n", 0), 0u) << refused;
  EXPECT_NE(refused.find("All 2 connections this server keeps have a request under way"),
            std::string::npos)
      << refused;
  EXPECT_TRUE(closed);
  {
    std::lock_guard lock(mutex);
    ASSERT_EQ(held.size(), 2u);
    for (auto& reply : held) reply(Response::text(200, "released"));
  }
  EXPECT_NE(c.receive(10s).find("released"), std::string::npos);
  EXPECT_NE(d.receive(10s).find("released"), std::string::npos);
}

// Uploads that stop: a body that stalls is closed when its time runs out
// (the header time limit again, as it declares little), and with the table
// full of authorised connections stalled in their bodies, a good request is
// still answered: the upload stalled longest makes room.
// Authorised connections each inside its next head, the head coming a
// byte at a time, hold no place: the one whose head has been on its way
// longest gives way to a newcomer, as an idle one would.
TEST(HttpServer, HeadsOnTheirWayGiveWayToANewcomer) {
  HttpConfig config;
  config.password = kPassword;
  auto handle = serve_http(nullptr, config, {echo_service(), {}});
  ASSERT_TRUE(handle);
  const std::string request =
      "GET /mcp HTTP/1.1\r\nHost: localhost\r\nAuthorization: Bearer " + kPassword + "\r\n\r\n";
  // A client has its answer a moment before the server is done writing it
  // and waits for the next head (on busy cores, a long moment): each holder
  // comes once the server waits on the one before, so the heads' order is
  // the holders' order.
  const auto waiting = [&](std::size_t count) {
    for (int i = 0; i < 10'000 && handle->waiting_between_requests() != count; ++i) {
      std::this_thread::sleep_for(1ms);
    }
    return handle->waiting_between_requests();
  };
  std::vector<std::unique_ptr<RawClient>> holders;
  for (std::size_t i = 0; i < config.max_connections; ++i) {
    holders.push_back(std::make_unique<RawClient>(handle->port()));
    // The first byte of the next head comes in the same segment as this
    // request: once this is answered, the server holds that byte.
    holders.back()->send(request + "G");
    ASSERT_NE(holders.back()->receive(10s).find("HTTP/1.1 200"), std::string::npos) << i;
    ASSERT_EQ(waiting(i + 1), i + 1);
  }
  for (auto& holder : holders) holder->send("E");  // the heads go on, a byte at a time
  RawClient newcomer(handle->port());
  newcomer.send(request);
  EXPECT_NE(newcomer.receive(10s).find("HTTP/1.1 200"), std::string::npos);
  bool closed = false;
  holders.front()->receive(5s, &closed, true);
  EXPECT_TRUE(closed);  // the head on its way longest
}

TEST(HttpServer, StalledBodies) {
  const std::string stalled_head = "POST /mcp HTTP/1.1\r\nHost: localhost\r\nAuthorization: Bearer " +
                                   kPassword + "\r\nContent-Length: 100\r\n\r\n{\"jsonrpc\":";
  {
    HttpConfig config;
    config.password = kPassword;
    config.header_timeout = 300ms;
    auto handle = serve_http(nullptr, config, {echo_service(), {}});
    ASSERT_TRUE(handle);
    RawClient stalled(handle->port());
    stalled.send(stalled_head);
    const auto start = std::chrono::steady_clock::now();
    bool closed = false;
    EXPECT_EQ(stalled.receive(5s, &closed, true), "");
    EXPECT_TRUE(closed);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  }
  HttpConfig config;
  config.password = kPassword;
  auto handle = serve_http(nullptr, config, {echo_service(), {}});
  ASSERT_TRUE(handle);
  // Each upload waits for leave to send its body, which comes once its head
  // has passed the gate; then it sends a little and stops.
  const std::string asking = "POST /mcp HTTP/1.1\r\nHost: localhost\r\nAuthorization: Bearer " +
                             kPassword + "\r\nExpect: 100-continue\r\nContent-Length: 100\r\n\r\n";
  std::vector<std::unique_ptr<RawClient>> stalled;
  for (std::size_t i = 0; i < config.max_connections; ++i) {
    stalled.push_back(std::make_unique<RawClient>(handle->port()));
    stalled.back()->send(asking);
    ASSERT_NE(stalled.back()->receive_until("100 Continue\r\n\r\n", 5s).find("100 Continue"),
              std::string::npos);
    stalled.back()->send("{\"jsonrpc\":");
  }
  const auto good = curl(bearer(kPassword) + " -d '{}'", handle->url());
  EXPECT_EQ(good.status, 200u) << good.raw;
  EXPECT_EQ(good.body, "path= authorised=1 hangup=0 body=2");
  std::size_t closed_ones = 0;
  for (auto& client : stalled) {
    bool closed = false;
    client->receive(20ms, &closed, true);
    closed_ones += closed ? 1 : 0;
  }
  EXPECT_EQ(closed_ones, 1u);  // one upload made room; the others wait on, within their time
}

// The header time limit runs from each request's start to its whole head:
// a kept connection whose requests come within it stays open past several
// limits in all, a head split across writes within it is answered, and one
// that stalls midway is closed.
TEST(HttpServer, TheHeaderTimeLimitRunsFromEachRequest) {
  HttpConfig config;
  config.password = kPassword;
  config.header_timeout = 1s;
  auto handle = serve_http(nullptr, config, {echo_service(), {}});
  ASSERT_TRUE(handle);
  const std::string get =
      "GET /mcp/x HTTP/1.1\r\nHost: localhost\r\nAuthorization: Bearer " + kPassword + "\r\n\r\n";
  RawClient client(handle->port());
  client.no_delay();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    if (i > 0) std::this_thread::sleep_for(300ms);
    if (i % 2 == 1) {
      // The head in two writes, the second a while after the first.
      client.send(get.substr(0, 20));
      std::this_thread::sleep_for(100ms);
      client.send(get.substr(20));
    } else {
      client.send(get);
    }
    bool closed = false;
    const std::string got = client.receive_until("hangup=0 body=0", 5s, &closed);
    ASSERT_NE(got.find("path=/x authorised=1"), std::string::npos) << got;
    ASSERT_FALSE(closed);
  }
  EXPECT_GT(std::chrono::steady_clock::now() - start, 2s);  // past two limits in all
  // A head that stops midway is closed at the limit.
  client.send(get.substr(0, 20));
  const auto stalled = std::chrono::steady_clock::now();
  bool closed = false;
  EXPECT_EQ(client.receive(10s, &closed, true), "");
  EXPECT_TRUE(closed);
  EXPECT_GE(std::chrono::steady_clock::now() - stalled, 900ms);
  EXPECT_LT(std::chrono::steady_clock::now() - stalled, 5s);
}

// Answers sent in parts: chunked on HTTP/1.1, the connection kept for the
// next request; close-delimited on HTTP/1.0; parts sent from another thread
// while the route still runs follow the route's own; a Reply dropped
// mid-stream ends the stream; a client going mid-stream raises the hang-up flag.
TEST(HttpServer, StreamedAnswers) {
  HttpConfig config;
  config.password = kPassword;
  std::promise<std::shared_ptr<HangUp>> hung;
  Handler streaming = [&](Request request, Reply reply) {
    if (request.path == "/plain") return reply(Response::text(200, "plain"));
    Response head = Response::empty(200);
    head.set_header("content-type", "text/event-stream");
    ASSERT_TRUE(reply.start_stream(std::move(head)));
    EXPECT_FALSE(reply.start_stream(Response::empty(200)));
    reply(Response::text(500, "ignored once streaming"));
    reply.send("one,");
    reply.send("");
    reply.send("two,");
    if (request.path == "/dropped") return;  // the Reply goes with the stream open
    if (request.path == "/hang-up") {
      hung.set_value(request.hang_up);
      run_blocking([reply, flag = request.hang_up] {
        while (!flag->gone) std::this_thread::sleep_for(5ms);
        reply.end();
      });
      return;
    }
    if (request.path == "/at-once") {
      // The rest is sent and ended before the route returns.
      std::thread([reply] {
        reply.send("three");
        reply.end();
      }).join();
      return;
    }
    run_blocking([reply] {
      reply.send("three");
      reply.end();
      reply.send("after the end");
    });
  };
  auto handle = serve_http(nullptr, config, {streaming, {}});
  ASSERT_TRUE(handle);
  auto request = [](const std::string& path, const char* version = "HTTP/1.1") {
    return "GET /mcp" + path + " " + version + "\r\nHost: localhost\r\nAuthorization: Bearer " +
           kPassword + "\r\n\r\n";
  };
  {
    RawClient client(handle->port());
    client.send(request(""));
    const std::string got = client.receive_until("0\r\n\r\n", 10s);
    const auto body_at = got.find("\r\n\r\n");
    ASSERT_NE(body_at, std::string::npos) << got;
    const std::string head = got.substr(0, body_at);
    EXPECT_EQ(head.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << head;
    EXPECT_NE(head.find("transfer-encoding: chunked"), std::string::npos) << head;
    EXPECT_NE(head.find("content-type: text/event-stream"), std::string::npos) << head;
    EXPECT_EQ(head.find("content-length"), std::string::npos) << head;
    EXPECT_EQ(got.substr(body_at + 4), "4\r\none,\r\n4\r\ntwo,\r\n5\r\nthree\r\n0\r\n\r\n");
    client.send(request("/plain"));
    EXPECT_NE(client.receive(10s).find("\r\n\r\nplain"), std::string::npos);
  }
  {
    RawClient client(handle->port());
    client.send(request("", "HTTP/1.0"));
    bool closed = false;
    const std::string got = client.receive(10s, &closed, true);
    EXPECT_TRUE(closed);
    EXPECT_EQ(got.find("transfer-encoding"), std::string::npos) << got;
    EXPECT_NE(got.find("\r\n\r\none,two,three"), std::string::npos) << got;
    EXPECT_TRUE(got.ends_with("one,two,three")) << got;
  }
  {
    RawClient client(handle->port());
    client.send(request("/at-once"));
    const std::string got = client.receive_until("0\r\n\r\n", 10s);
    EXPECT_TRUE(got.ends_with("\r\n\r\n4\r\none,\r\n4\r\ntwo,\r\n5\r\nthree\r\n0\r\n\r\n")) << got;
  }
  {
    RawClient client(handle->port());
    client.send(request("/dropped"));
    EXPECT_TRUE(client.receive_until("0\r\n\r\n", 10s).ends_with("4\r\ntwo,\r\n0\r\n\r\n"));
  }
  {
    RawClient client(handle->port());
    client.send(request("/hang-up"));
    auto flag = hung.get_future().get();
    EXPECT_NE(client.receive_until("two,\r\n", 10s).find("two,"), std::string::npos);
    EXPECT_FALSE(flag->gone);
    client.close();
    for (int i = 0; i < 2000 && !flag->gone; ++i) std::this_thread::sleep_for(5ms);
    EXPECT_TRUE(flag->gone);
  }
}

TEST(HttpServer, StartUpRefusalsInOrder) {
  const std::uint16_t taken_port = free_port();
  HttpConfig holder;
  holder.password = kPassword;
  holder.listen.port = taken_port;
  auto holding = serve_http(nullptr, holder, {});
  ASSERT_TRUE(holding);

  auto network = [](std::uint16_t port) {
    HttpConfig c;
    c.listen = SocketAddress{IpAddress::v4(0, 0, 0, 0), port};
    return c;
  };
  struct Case {
    const char* name;
    HttpConfig config;
    bool with_line;
    std::string error;
  };
  std::vector<Case> cases;
  {
    auto c = network(7);
    c.max_per_peer = 0;
    cases.push_back({"limits first", c, true, "a server that takes no connections"});
  }
  cases.push_back({"network without a password", network(7), false,
                   "listening on 0.0.0.0:7 needs a password: anyone on that network could "
                   "otherwise drive a fixture"});
  cases.push_back({"line without a password", HttpConfig{}, true,
                   "a server over a line needs a password, loopback included: any process on this "
                   "machine could otherwise drive a fixture"});
  {
    HttpConfig c;
    c.password = "abcd-efgh-ijkl-mno";
    cases.push_back({"short password", c, true,
                     "a password needs at least 16 letters and digits, not counting dashes and "
                     "spaces; this one has 15"});
  }
  {
    HttpConfig c;
    c.password = kPassword;
    c.listen.port = taken_port;
    cases.push_back({"port taken", c, true,
                     "binding 127.0.0.1:" + std::to_string(taken_port) +
                         ": Address already in use"});
  }
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = serve_http(c.with_line ? stub_line() : nullptr, c.config, {});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message(), c.error);
  }

  // A running-server file that cannot be written: refused, the port free again.
  veltrix::testing::TempDir dir;
  std::ofstream(dir.path() / "not-a-folder") << "x";
  HttpConfig c;
  c.password = kPassword;
  c.listen.port = free_port();
  c.server_file = dir.path() / "not-a-folder" / "mcp-server.json";
  auto r = serve_http(stub_line(), c, {});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().context, "announcing the server in " + c.server_file->string());
  EXPECT_TRUE(port_free(c.listen.port));

  // Loopback, no password, no line: starts, and has no password.
  auto open = serve_http(nullptr, HttpConfig{}, {echo_service(), {}});
  ASSERT_TRUE(open);
  EXPECT_EQ(open->password(), std::nullopt);
  EXPECT_EQ(curl("", open->url()).status, 200u);
}

TEST(HttpServer, AddressesAndPasswordChanges) {
  HttpConfig config;
  config.password = "ab-cd ef gh jk mn pq rs";
  auto handle = serve_http(stub_line(), config, {echo_service(), {}});
  ASSERT_TRUE(handle);
  EXPECT_EQ(handle->password(), "ab-cd ef gh jk mn pq rs");  // as configured
  EXPECT_EQ(curl(bearer("ABCDEFGHJKMNPQRS"), handle->url()).status, 200u);
  EXPECT_EQ(handle->set_password(std::nullopt).error(), "a server over a line needs a password");
  EXPECT_EQ(handle->set_password("short").error(),
            "a password needs at least 16 letters and digits, not counting dashes and spaces; "
            "this one has 5");
  ASSERT_TRUE(handle->set_password("qrst-vwxy-z012-3456"));
  EXPECT_EQ(curl(bearer("ABCDEFGHJKMNPQRS"), handle->url()).status, 401u);
  EXPECT_EQ(curl(bearer("qrstvwxyz0123456"), handle->url()).status, 200u);

  HttpConfig network;
  network.password = kPassword;
  network.listen.ip = IpAddress::v4(0, 0, 0, 0);
  auto wide = serve_http(nullptr, network, {echo_service(), {}});
  ASSERT_TRUE(wide) << wide.error().message();
  EXPECT_EQ(wide->local_url(), "http://127.0.0.1:" + std::to_string(wide->port()));
  EXPECT_TRUE(wide->url().ends_with(":" + std::to_string(wide->port()) + "/mcp")) << wide->url();
  EXPECT_EQ(wide->set_password(std::nullopt).error(),
            "a server listening on the network needs a password");
  // Without the machine's names or an address, a network server refuses other names.
  EXPECT_EQ(curl(bearer(kPassword) + " -H 'Host: bench.example'", wide->local_url() + "/mcp").status,
            403u);

  HttpConfig v6;
  v6.listen.ip = *IpAddress::parse("::1");
  if (auto six = serve_http(nullptr, v6, {echo_service(), {}})) {
    EXPECT_EQ(six->local_url(), "http://[::1]:" + std::to_string(six->port()));
    EXPECT_EQ(six->url(), six->local_url() + "/mcp");
  }
}

// The stop's limits in the child that blocks a worker: short, so that the
// stop going on without it is seen without waiting out the real ones.
constexpr std::chrono::milliseconds kChildSignalStopLimit{300};
constexpr std::chrono::milliseconds kChildWorkerStopLimit{200};

// The child side of the signal tests: serves until a signal stops it. With
// VELTRIX_SIGNAL_CHILD=block, a request to "/mcp/block" blocks the worker
// thread that runs it for good, against the rule for handlers.
TEST(HttpServer, SignalChild) {
  const char* mode = std::getenv("VELTRIX_SIGNAL_CHILD");
  if (!mode) GTEST_SKIP() << "run by SignalStopsTheServer";
  HttpConfig config;
  config.password = kPassword;
  config.stop_on_signal = true;
  Handler service = echo_service();
  if (std::string(mode) == "block") {
    config.signal_stop_limit = kChildSignalStopLimit;
    config.worker_stop_limit = kChildWorkerStopLimit;
    service = [echo = service](Request request, Reply reply) {
      if (request.path != "/block") return echo(std::move(request), std::move(reply));
      std::printf("blocked\n");
      std::fflush(stdout);
      std::promise<void>().get_future().wait();
    };
  }
  auto handle = serve_http(nullptr, config, {service, {}});
  ASSERT_TRUE(handle);
  std::printf("port %u\n", handle->port());
  std::fflush(stdout);
  handle->wait_done();
  std::printf("stopped, drives closed %d\n", handle->drives()->stopping() ? 1 : 0);
  std::fflush(stdout);
}

// Starts the signal test's child in `mode`; gives its pid, and the pipe of
// its output.
pid_t start_signal_child(const char* mode, FILE*& from_child) {
  int out[2];
  if (::pipe(out) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], 1);
    ::close(out[0]);
    ::setenv("VELTRIX_SIGNAL_CHILD", mode, 1);
    ::execl("/proc/self/exe", "veltrix_mcp_tests", "--gtest_filter=HttpServer.SignalChild",
            "--gtest_brief=1", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  from_child = ::fdopen(out[0], "r");
  return child;
}

// The line of the child's output that begins with `prefix`, or "".
std::string child_line(FILE* from_child, std::string_view prefix) {
  char line[256] = {};
  while (std::fgets(line, sizeof line, from_child)) {
    if (std::string_view(line).starts_with(prefix)) return line;
  }
  return "";
}

// Waits up to `limit` for the child to end (its output waits in the pipe);
// kills it when it does not. Whether it ended by itself, with its status.
bool child_ended(pid_t child, std::chrono::seconds limit, int& status) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (::waitpid(child, &status, WNOHANG) == child) return true;
    std::this_thread::sleep_for(20ms);
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, &status, 0);
  return false;
}

TEST(HttpServer, SignalStopsTheServer) {
  FILE* from_child = nullptr;
  const pid_t child = start_signal_child("serve", from_child);
  ASSERT_GT(child, 0);
  unsigned port = 0;
  std::sscanf(child_line(from_child, "port ").c_str(), "port %u", &port);
  ASSERT_NE(port, 0u);
  EXPECT_EQ(curl(bearer(kPassword), "http://127.0.0.1:" + std::to_string(port) + "/mcp").status,
            200u);
  ::kill(child, SIGTERM);
  int status = 0;
  EXPECT_TRUE(child_ended(child, 20s, status));
  const std::string rest = child_line(from_child, "stopped");
  std::fclose(from_child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_NE(rest.find("stopped, drives closed 1"), std::string::npos) << rest;
}

// A worker thread that never comes back (here the one that also runs the
// accept loop: the first connection's) does not keep a signal from ending
// the server: the stop goes on without it, and the process exits.
TEST(HttpServer, ASignalEndsTheServerWhateverItsWorkersDo) {
  FILE* from_child = nullptr;
  const pid_t child = start_signal_child("block", from_child);
  ASSERT_GT(child, 0);
  unsigned port = 0;
  std::sscanf(child_line(from_child, "port ").c_str(), "port %u", &port);
  ASSERT_NE(port, 0u);
  RawClient blocking(static_cast<std::uint16_t>(port));
  blocking.send("GET /mcp/block HTTP/1.1\r\nHost: localhost\r\nAuthorization: Bearer " + kPassword +
                "\r\n\r\n");
  ASSERT_EQ(child_line(from_child, "blocked"), "blocked\n");
  const auto start = std::chrono::steady_clock::now();
  ::kill(child, SIGTERM);
  int status = 0;
  EXPECT_TRUE(child_ended(child, 30s, status));
  const auto took = std::chrono::steady_clock::now() - start;
  const std::string rest = child_line(from_child, "stopped");
  std::fclose(from_child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_NE(rest.find("stopped, drives closed 1"), std::string::npos) << rest;
  // The limits the stop waits within: the serving's after the signal, then
  // the workers'; the serving is waited for first.
  EXPECT_GE(took, kChildSignalStopLimit);
  EXPECT_LT(took, kChildSignalStopLimit + kChildWorkerStopLimit + 7s);
}

}  // namespace server_test
}  // namespace veltrix::mcp::http
