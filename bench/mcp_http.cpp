// A trivial tool call (`interrupted` over an empty markers folder) over the
// streamable HTTP transport on loopback, sequential calls timed by the
// official TypeScript client (tools/mcp-client/bench.mjs --http): calls per
// second and p99 latency of the bench's server (serve_http with one protocol
// session per client, behind its password), beside the TypeScript SDK's own
// HTTP server (sdk-http-server.mjs, JSON answers) with the same client;
// `ratio` is ours over theirs (above 1 is faster). `server_cpu_us` and
// `server_switches` are what one call costs our server: this process's CPU
// time and context switches while the client runs (the client is a child
// process and not counted), over the calls it makes; `sdk_server_cpu_us`
// the same CPU time of the SDK's server process, from the moment it has
// started to its end. The client's own work bounds both round trips. The
// stdio counterpart is bench/mcp_stdio.cpp. Skipped when the client is not
// installed.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "veltrix/mcp/http/mcp_endpoint.hpp"
#include "veltrix/mcp/http/server.hpp"
#include "veltrix/mcp/server/bench_server.hpp"
#include "veltrix/testing/temp_dir.hpp"
#include "sdk_client_runs.hpp"

namespace fs = std::filesystem;

namespace {

constexpr int kCalls = 2000;
constexpr int kWarmUpCalls = 50;  // bench.mjs's, before it times

double cpu_us(const rusage& u) {
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e6 + u.ru_utime.tv_usec + u.ru_stime.tv_usec;
}
double switches(const rusage& u) { return static_cast<double>(u.ru_nvcsw + u.ru_nivcsw); }

// The ticks the reference server spent between the two readings of `file`
// (two lines of user and system ticks); none when it holds no such two.
std::optional<double> sdk_server_ticks(const fs::path& file) {
  std::ifstream in(file);
  double user0 = 0, system0 = 0, user1 = 0, system1 = 0;
  if (!(in >> user0 >> system0 >> user1 >> system1)) return std::nullopt;
  return user1 + system1 - user0 - system0;
}
constexpr const char* kPassword = "abcd-efgh-jkmn-pqrs";

void BM_TrivialCallOverHttp(benchmark::State& state) {
  if (!veltrix::bench::sdk_client_installed(state)) return;
  const fs::path tool = veltrix::bench::sdk_client_dir();
  veltrix::testing::TempDir markers;
  const veltrix::mcp::server::BenchServer::Setup setup{.running_dir = markers.path()};
  auto endpoint = veltrix::mcp::http::McpEndpoint::make(
      [setup] { return std::make_unique<veltrix::mcp::server::BenchServer>(setup); });
  veltrix::mcp::http::HttpConfig config;
  config.password = kPassword;
  auto handle = veltrix::mcp::http::serve_http(nullptr, config, {.service = endpoint->handler(), .bench_routes = {}});
  if (!handle) {
    state.SkipWithError(handle.error().message().c_str());
    return;
  }
  const std::string bench = "cd '" + tool.string() + "' && node bench.mjs " + std::to_string(kCalls);
  for (auto _ : state) {
    rusage before{}, after{};
    ::getrusage(RUSAGE_SELF, &before);
    const auto ours = veltrix::bench::client_figures(bench + " --http '" + handle->url() + "' " + kPassword);
    ::getrusage(RUSAGE_SELF, &after);
    // The reference server's CPU ticks (user, system) once it serves and
    // again after the client's run, in .sdk-cpu.
    const auto theirs = veltrix::bench::client_figures("cd '" + tool.string() +
                              "' && { node sdk-http-server.mjs > .sdk-url & pid=$!; "
                              "for i in $(seq 100); do [ -s .sdk-url ] && break; sleep 0.1; done; "
                              "cut -d' ' -f14,15 /proc/$pid/stat > .sdk-cpu; "
                              "node bench.mjs " + std::to_string(kCalls) +
                              " --http \"$(cat .sdk-url)\"; cut -d' ' -f14,15 /proc/$pid/stat >> .sdk-cpu; "
                              "kill $pid; rm -f .sdk-url; }");
    const auto sdk_ticks = sdk_server_ticks(tool / ".sdk-cpu");
    fs::remove(tool / ".sdk-cpu");
    if (!ours || !theirs) {
      state.SkipWithError("a client run failed");
      return;
    }
    veltrix::bench::count_against_sdk(state, *ours, *theirs);
    state.counters["server_cpu_us"] = (cpu_us(after) - cpu_us(before)) / (kCalls + kWarmUpCalls);
    state.counters["server_switches"] = (switches(after) - switches(before)) / (kCalls + kWarmUpCalls);
    if (sdk_ticks)
      state.counters["sdk_server_cpu_us"] = *sdk_ticks * 1e6 / ::sysconf(_SC_CLK_TCK) / (kCalls + kWarmUpCalls);
  }
  endpoint->close();
  handle->shutdown();
}
BENCHMARK(BM_TrivialCallOverHttp)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
