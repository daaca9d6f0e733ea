// Requests per second and 99th-percentile latency through the assistant
// server's gate to a trivial route on loopback, over one kept-alive
// connection and with one connection per request, while the gate holds 4096
// strike records.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "veltrix/mcp/http/server.hpp"

namespace {

using namespace veltrix::mcp::http;

const std::string kPassword = "abcd-efgh-jkmn-pqrs";

Handle start() {
  HttpConfig config;
  config.password = kPassword;
  Handler ok = [](Request, Reply reply) { reply(Response::text(200, "ok")); };
  auto handle = serve_http(nullptr, config, {ok, {}});
  if (!handle) std::abort();
  handle->gate().fill_strikes(4096);
  return std::move(*handle);
}

int connect_to(std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) std::abort();
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return fd;
}

// Sends the request and reads one whole answer ("ok" is its body's end).
void exchange(int fd, const std::string& request) {
  if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) {
    std::abort();
  }
  std::string got;
  char buf[1024];
  while (got.size() < 4 || got.compare(got.size() - 4, 4, "\r\nok") != 0) {
    const auto n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) std::abort();
    got.append(buf, static_cast<std::size_t>(n));
    if (got.ends_with("\r\n\r\nok")) break;
  }
}

void report(benchmark::State& state, std::vector<double>& micros) {
  std::sort(micros.begin(), micros.end());
  state.counters["p99_us"] = micros.empty() ? 0 : micros[micros.size() * 99 / 100];
  state.counters["requests_per_s"] =
      benchmark::Counter(static_cast<double>(micros.size()), benchmark::Counter::kIsRate);
}

void BM_GateKeepAlive(benchmark::State& state) {
  auto handle = start();
  const std::string request = "GET /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " +
                              kPassword + "\r\n\r\n";
  const int fd = connect_to(handle.port());
  std::vector<double> micros;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    exchange(fd, request);
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  ::close(fd);
  report(state, micros);
}
BENCHMARK(BM_GateKeepAlive)->UseRealTime();

void BM_GateConnectionPerRequest(benchmark::State& state) {
  auto handle = start();
  const std::string request = "GET /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                              "Authorization: Bearer " + kPassword + "\r\n\r\n";
  std::vector<double> micros;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const int fd = connect_to(handle.port());
    exchange(fd, request);
    ::close(fd);
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  report(state, micros);
}
BENCHMARK(BM_GateConnectionPerRequest)->UseRealTime();

}  // namespace
