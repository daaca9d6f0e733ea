// A trivial tool call (`interrupted` over an empty markers folder) over the
// streamable HTTP transport on loopback, sequential calls timed by the
// official TypeScript client (tools/mcp-client/bench.mjs --http): calls per
// second and p99 latency of the bench's server (serve_http with one protocol
// session per client, behind its password), beside the TypeScript SDK's own
// HTTP server (sdk-http-server.mjs, JSON answers) with the same client;
// `ratio` is ours over theirs (above 1 is faster). The stdio counterpart is
// bench/mcp_stdio.cpp. Skipped when the client is not installed.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "veltrix/mcp/http/mcp_endpoint.hpp"
#include "veltrix/mcp/http/server.hpp"
#include "veltrix/mcp/server/bench_server.hpp"
#include "veltrix/testing/temp_dir.hpp"
#include "sdk_client_runs.hpp"

namespace fs = std::filesystem;

namespace {

constexpr int kCalls = 2000;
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
    const auto ours = veltrix::bench::client_figures(bench + " --http '" + handle->url() + "' " + kPassword);
    const auto theirs = veltrix::bench::client_figures("cd '" + tool.string() +
                              "' && { node sdk-http-server.mjs > .sdk-url & pid=$!; "
                              "for i in $(seq 100); do [ -s .sdk-url ] && break; sleep 0.1; done; "
                              "node bench.mjs " + std::to_string(kCalls) +
                              " --http \"$(cat .sdk-url)\"; kill $pid; rm -f .sdk-url; }");
    if (!ours || !theirs) {
      state.SkipWithError("a client run failed");
      return;
    }
    veltrix::bench::count_against_sdk(state, *ours, *theirs);
  }
  endpoint->close();
  handle->shutdown();
}
BENCHMARK(BM_TrivialCallOverHttp)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
