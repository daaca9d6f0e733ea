// Requests per second and 99th-percentile latency through the assistant
// server's gate to a trivial route on loopback, over one kept-alive
// connection and with one connection per request, while the gate holds 4096
// strike records; `server_cpu_us` and `server_switches` are what one request
// costs the server's threads (the process's CPU time and context switches
// less those of the thread that plays the client).

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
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

// The server's threads' usage so far: the process's less this thread's.
struct ServerUsage {
  double cpu_us = 0;
  double switches = 0;
};

ServerUsage server_usage() {
  rusage process{}, client{};
  ::getrusage(RUSAGE_SELF, &process);
  ::getrusage(RUSAGE_THREAD, &client);
  const auto cpu = [](const rusage& u) {
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e6 + u.ru_utime.tv_usec + u.ru_stime.tv_usec;
  };
  const auto switches = [](const rusage& u) { return static_cast<double>(u.ru_nvcsw + u.ru_nivcsw); };
  return {cpu(process) - cpu(client), switches(process) - switches(client)};
}

void report(benchmark::State& state, std::vector<double>& micros, const ServerUsage& before) {
  const ServerUsage after = server_usage();
  const double n = static_cast<double>(std::max<std::size_t>(1, micros.size()));
  state.counters["server_cpu_us"] = (after.cpu_us - before.cpu_us) / n;
  state.counters["server_switches"] = (after.switches - before.switches) / n;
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
  const ServerUsage before = server_usage();
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    exchange(fd, request);
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  ::close(fd);
  report(state, micros, before);
}
BENCHMARK(BM_GateKeepAlive)->UseRealTime();

void BM_GateConnectionPerRequest(benchmark::State& state) {
  auto handle = start();
  const std::string request = "GET /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                              "Authorization: Bearer " + kPassword + "\r\n\r\n";
  std::vector<double> micros;
  const ServerUsage before = server_usage();
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const int fd = connect_to(handle.port());
    exchange(fd, request);
    ::close(fd);
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  report(state, micros, before);
}
BENCHMARK(BM_GateConnectionPerRequest)->UseRealTime();

}  // namespace
