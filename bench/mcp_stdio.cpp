// A trivial tool call (`interrupted` over an empty markers folder) over stdio,
// timed by the official TypeScript client (tools/mcp-client/bench.mjs):
// calls per second and p99 latency of the bench's server, beside the
// TypeScript SDK's own server answering the same tool with the same client;
// `ratio` is ours over theirs (above 1 is faster). BM_TrivialCallOverStdio
// makes its calls one after the other; BM_ConcurrentCallsOverStdio keeps 8
// of them in flight on the one connection. Each runs the client 3 times on
// each server, in turns, and counts the medians. `server_cpu_us` and
// `sdk_server_cpu_us` are the CPU time each server process spent per timed
// call, as the client read it, and `server_switches` and
// `sdk_server_switches` the context switches its threads made per timed
// call, which the machine's load changes little. The benchmarks named
// ...LeanClient make the same calls through lean-client.mjs (bench.mjs
// --lean), a plain MCP client whose own cost per call is small beside the
// servers', so that their ratio is the servers' and not Node's.
// This program is also the server measured: run with --serve it serves one
// BenchServer over stdio. Skipped when the client is not installed.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "veltrix/mcp/protocol/stdio.hpp"
#include "veltrix/mcp/server/bench_server.hpp"
#include "veltrix/testing/temp_dir.hpp"
#include "sdk_client_runs.hpp"

namespace fs = std::filesystem;

namespace {

// Client runs on each server, in turns.
constexpr int kRuns = 3;

fs::path self() {
  return fs::read_symlink("/proc/self/exe");
}

// One client run on `server`: `calls` calls, `in_flight` of them at once.
std::optional<nlohmann::json> timed(const fs::path& tool, const std::string& server,
                                    const fs::path& markers, int calls, int in_flight,
                                    veltrix::bench::PeerClient client) {
  return veltrix::bench::client_figures(
      "cd '" + tool.string() + "' && VELTRIX_RUNNING_DIR='" + markers.string() +
      "' node bench.mjs " + std::to_string(calls) + " --in-flight " + std::to_string(in_flight) +
      veltrix::bench::client_option(client) + " " + server);
}

// Times the calls on our server, then on the SDK's, and counts both.
void time_against_sdk(benchmark::State& state, int calls, int in_flight,
                      veltrix::bench::PeerClient client) {
  if (!veltrix::bench::sdk_client_installed(state)) return;
  const fs::path tool = veltrix::bench::sdk_client_dir();
  veltrix::testing::TempDir markers;
  for (auto _ : state) {
    std::vector<nlohmann::json> ours, theirs;
    for (int run = 0; run < kRuns; ++run) {
      const auto mine =
          timed(tool, "'" + self().string() + "' --serve", markers.path(), calls, in_flight, client);
      const auto sdk = timed(tool, "node sdk-server.mjs", markers.path(), calls, in_flight, client);
      if (!mine || !sdk) {
        state.SkipWithError("a client run failed");
        return;
      }
      ours.push_back(*mine);
      theirs.push_back(*sdk);
    }
    veltrix::bench::count_against_sdk(state, ours, theirs);
  }
}

using veltrix::bench::PeerClient;

void BM_TrivialCallOverStdio(benchmark::State& state) {
  time_against_sdk(state, 2000, 1, PeerClient::official);
}
BENCHMARK(BM_TrivialCallOverStdio)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ConcurrentCallsOverStdio(benchmark::State& state) {
  time_against_sdk(state, 8000, 8, PeerClient::official);
}
BENCHMARK(BM_ConcurrentCallsOverStdio)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TrivialCallOverStdioLeanClient(benchmark::State& state) {
  time_against_sdk(state, 2000, 1, PeerClient::lean);
}
BENCHMARK(BM_TrivialCallOverStdioLeanClient)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ConcurrentCallsOverStdioLeanClient(benchmark::State& state) {
  time_against_sdk(state, 8000, 8, PeerClient::lean);
}
BENCHMARK(BM_ConcurrentCallsOverStdioLeanClient)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--serve") == 0) {
    veltrix::mcp::server::BenchServer server({});
    veltrix::mcp::protocol::serve_stdio(server);
    server.setup().drives->stop_and_wait(std::chrono::seconds(30));
    return 0;
  }
  return veltrix::bench::run_benchmarks(argc, argv);
}
