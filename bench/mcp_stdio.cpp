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
// ...CannedServer time the same calls on our server beside one that costs
// nothing (run with --serve-canned: a loop that answers each line with the
// bytes our server gives it, canned at start, the id put in), in turns;
// `ratio` there is ours over the canned one's, the floor a call over stdio
// is held to (0.9). On a loaded machine the turns share its load alike
// (there are 9 of them, so that the median stands); `server_cpu_us` beside
// `canned_server_cpu_us` says what each server spent, and `cpu_ratio` is
// the canned one's CPU per call over ours (the median of the turns), which
// the machine's load moves less than the rate.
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

// Client runs on each server, in turns (against the canned server, which
// differs from ours by little, more of them).
constexpr int kRuns = 3;
constexpr int kCannedRuns = 9;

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

// Times the calls on our server, then on the SDK's (or the canned one),
// and counts both.
void time_against_sdk(benchmark::State& state, int calls, int in_flight,
                      veltrix::bench::PeerClient client, bool canned = false) {
  if (!veltrix::bench::sdk_client_installed(state)) return;
  const fs::path tool = veltrix::bench::sdk_client_dir();
  veltrix::testing::TempDir markers;
  for (auto _ : state) {
    std::vector<nlohmann::json> ours, theirs;
    for (int run = 0; run < (canned ? kCannedRuns : kRuns); ++run) {
      const auto mine =
          timed(tool, "'" + self().string() + "' --serve", markers.path(), calls, in_flight, client);
      const auto sdk = canned ? timed(tool, "'" + self().string() + "' --serve-canned", markers.path(),
                                      calls, in_flight, client)
                              : timed(tool, "node sdk-server.mjs", markers.path(), calls, in_flight, client);
      if (!mine || !sdk) {
        state.SkipWithError("a client run failed");
        return;
      }
      ours.push_back(*mine);
      theirs.push_back(*sdk);
    }
    veltrix::bench::count_against_sdk(state, ours, theirs, canned ? "canned_" : "sdk_");
    if (canned) {
      std::vector<double> cpu;
      for (std::size_t i = 0; i < ours.size(); ++i)
        if (ours[i].contains("server_cpu_us") && theirs[i].contains("server_cpu_us"))
          cpu.push_back(theirs[i]["server_cpu_us"].get<double>() / ours[i]["server_cpu_us"].get<double>());
      if (!cpu.empty()) state.counters["cpu_ratio"] = veltrix::bench::median_of(cpu);
    }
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

void BM_TrivialCallOverStdioCannedServer(benchmark::State& state) {
  time_against_sdk(state, 2000, 1, PeerClient::lean, true);
}
BENCHMARK(BM_TrivialCallOverStdioCannedServer)->Iterations(1)->Unit(benchmark::kMillisecond);

// The text of `id` in a message line ("" without one): what follows
// "\"id\":" up to the next comma or brace, as a client writes it.
std::string_view id_in(std::string_view line) {
  const auto at = line.find("\"id\":");
  if (at == std::string_view::npos) return {};
  const auto from = at + 5;
  const auto to = line.find_first_of(",}", from);
  return line.substr(from, to == std::string_view::npos ? std::string_view::npos : to - from);
}

// The server that costs nothing: our server's answers, made once at start
// (initialize, tools/list, the `interrupted` call), given back line by line
// with the request's id put in, without reading the request as JSON.
int serve_canned() {
  veltrix::mcp::server::BenchServer server({});
  veltrix::mcp::protocol::CallContext context;
  nlohmann::json info = server.server_info();
  info["protocolVersion"] = "2025-06-18";
  const std::string initialized = info.dump();
  const std::string tools = server.list_tools();
  const auto called = server.call_tool("interrupted", nlohmann::json::object(), context);
  if (!called) return 1;
  const std::string result = *called;
  std::string in, out;
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(0, chunk, sizeof chunk);
    if (n <= 0) break;
    in.append(chunk, static_cast<std::size_t>(n));
    std::size_t start = 0;
    for (std::size_t nl; (nl = in.find('\n', start)) != std::string::npos; start = nl + 1) {
      const std::string_view line(in.data() + start, nl - start);
      const std::string_view id = id_in(line);
      if (id.empty()) continue;  // a notification
      const std::string_view* answer = nullptr;
      const std::string_view kInit = initialized, kTools = tools, kResult = result, kEmpty = "{}";
      if (line.find("\"tools/call\"") != std::string_view::npos) answer = &kResult;
      else if (line.find("\"tools/list\"") != std::string_view::npos) answer = &kTools;
      else if (line.find("\"initialize\"") != std::string_view::npos) answer = &kInit;
      else answer = &kEmpty;
      out += R"({"jsonrpc":"2.0","id":)";
      out += id;
      out += R"(,"result":)";
      out += *answer;
      out += "}\n";
    }
    in.erase(0, start);
    for (std::size_t done = 0; done < out.size();) {
      const ssize_t w = ::write(1, out.data() + done, out.size() - done);
      if (w <= 0) return 0;
      done += static_cast<std::size_t>(w);
    }
    out.clear();
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--serve-canned") == 0) return serve_canned();
  if (argc > 1 && std::strcmp(argv[1], "--serve") == 0) {
    veltrix::mcp::server::BenchServer server({});
    veltrix::mcp::protocol::serve_stdio(server);
    server.setup().drives->stop_and_wait(std::chrono::seconds(30));
    return 0;
  }
  return veltrix::bench::run_benchmarks(argc, argv);
}
