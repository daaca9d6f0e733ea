// The trivial tool call (`interrupted` over an empty markers folder) over the
// streamable HTTP transport on loopback, sent by a raw keep-alive client in
// this process, one call after the other in one session: what a call costs
// the server without a Node.js client's own work around it (bench/mcp_http.cpp
// times the same call through the official client). `server_cpu_us` and
// `server_switches` are what one call costs the server's threads (the
// process's CPU time and context switches less those of the thread that
// plays the client).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "mcp_raw_requests.hpp"
#include "veltrix/mcp/http/mcp_endpoint.hpp"
#include "veltrix/mcp/http/server.hpp"
#include "veltrix/mcp/server/bench_server.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace {

namespace http = veltrix::mcp::http;
using namespace std::chrono_literals;

// The server's threads' CPU time and context switches so far.
struct RawCallUsage {
  double cpu_us = 0;
  double switches = 0;
};

RawCallUsage raw_call_server_usage() {
  rusage process{}, client{};
  ::getrusage(RUSAGE_SELF, &process);
  ::getrusage(RUSAGE_THREAD, &client);
  const auto cpu = [](const rusage& u) {
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e6 + u.ru_utime.tv_usec + u.ru_stime.tv_usec;
  };
  const auto switches = [](const rusage& u) { return static_cast<double>(u.ru_nvcsw + u.ru_nivcsw); };
  return {cpu(process) - cpu(client), switches(process) - switches(client)};
}

void BM_TrivialCallRawOverHttp(benchmark::State& state) {
  veltrix::testing::TempDir markers;
  const veltrix::mcp::server::BenchServer::Setup setup{.running_dir = markers.path()};
  auto endpoint = http::McpEndpoint::make(
      [setup] { return std::make_unique<veltrix::mcp::server::BenchServer>(setup); });
  http::HttpConfig config;
  config.password = veltrix::bench::kMcpPassword;
  auto handle = http::serve_http(nullptr, config,
                                 {.service = endpoint->handler(),
                                  .stopping = [endpoint] { endpoint->close(); }});
  if (!handle) {
    state.SkipWithError(handle.error().message().c_str());
    return;
  }
  veltrix::mcp::testing::RawClient client(handle->port());
  const std::string session = veltrix::bench::open_mcp_session(client);
  if (session.empty()) {
    state.SkipWithError("no session opened");
    return;
  }
  const std::string call = veltrix::bench::mcp_post(
      R"({"jsonrpc":"2.0","id":7,"method":"tools/call","params":{"name":"interrupted","arguments":{}}})",
      session);
  for (int i = 0; i < 50; ++i) {  // the first calls warm the server's caches
    client.send(call);
    client.receive(10s);
  }
  std::vector<double> micros;
  const RawCallUsage before = raw_call_server_usage();
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    client.send(call);
    const std::string answer = client.receive(10s);
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    if (answer.find(R"("runs":[])") == std::string::npos) {
      state.SkipWithError("a call was not answered");
      break;
    }
  }
  const RawCallUsage after = raw_call_server_usage();
  const double n = static_cast<double>(std::max<std::size_t>(1, micros.size()));
  state.counters["server_cpu_us"] = (after.cpu_us - before.cpu_us) / n;
  state.counters["server_switches"] = (after.switches - before.switches) / n;
  std::sort(micros.begin(), micros.end());
  state.counters["p99_us"] = micros.empty() ? 0 : micros[micros.size() * 99 / 100];
  state.counters["calls_per_s"] =
      benchmark::Counter(static_cast<double>(micros.size()), benchmark::Counter::kIsRate);
  handle->shutdown();
}
BENCHMARK(BM_TrivialCallRawOverHttp)->UseRealTime();

}  // namespace
