// A trivial tool call (`interrupted` over an empty markers folder) over the
// streamable HTTP transport on loopback, timed by the official TypeScript
// client (tools/mcp-client/bench.mjs --http): calls per second and p99
// latency of the bench's server (serve_http with one protocol session per
// client, behind its password), beside the TypeScript SDK's own HTTP server
// (sdk-http-server.mjs, JSON answers) with the same client; `ratio` is ours
// over theirs (above 1 is faster). BM_TrivialCallOverHttp makes its calls
// one after the other; BM_ConcurrentCallsOverHttp has 8 clients at once,
// each with its own session and one call in flight. Each runs the clients
// in 8 turns, one run on each server a turn, ours first in every other
// turn, and counts the medians; `ratio_min` and `ratio_max` are the spread
// of ours over theirs turn by turn. `server_cpu_us` and `server_switches`
// are what one call costs our server: this process's CPU time and context
// switches while the clients run (they are child processes and not
// counted), over the calls they make, warm-up included;
// `sdk_server_cpu_us` the same CPU time of the SDK's server process, from
// the moment it has started to its end, and `canned_server_cpu_us` this
// process's while the canned server serves. The official client fetches
// through the project's lean-fetch.mjs; the benchmarks named ...StockClient
// make the same calls with Node's own fetch (bench.mjs --stock-fetch), the
// client assistants built on the SDK run, and those named ...LeanClient
// through lean-client.mjs (bench.mjs --lean), a plain MCP client whose own
// cost per call is small beside the servers'. The benchmarks named
// ...CannedServer time the client against a server that does nothing
// (canned_http_server.hpp: our answer's bytes, canned) instead of the SDK's:
// their `ratio` is how near ours comes to a server of no cost (1 is as
// fast), and `canned_calls_per_s` over the matching benchmark's
// `sdk_calls_per_s` the most any server could reach over the SDK's with
// that client. With VELTRIX_BENCH_CLIENT_CPUS set the clients run on those
// cores and the servers where this process runs:
//   VELTRIX_BENCH_CLIENT_CPUS=14 taskset -c 13 bench_mcp_http
// The stdio counterpart is bench/mcp_stdio.cpp. Skipped when the client is
// not installed.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/mcp/http/mcp_endpoint.hpp"
#include "veltrix/mcp/http/server.hpp"
#include "veltrix/mcp/server/bench_server.hpp"
#include "veltrix/testing/temp_dir.hpp"
#include "canned_http_server.hpp"
#include "sdk_client_runs.hpp"

namespace fs = std::filesystem;

namespace {

// How one run drives both servers: each client's calls, the clients at once
// and each one's calls in flight.
struct Load {
  int calls = 2000;
  int clients = 1;
  int in_flight = 1;
  veltrix::bench::PeerClient client = veltrix::bench::PeerClient::official;
  static constexpr int kWarmUpCalls = 50;  // bench.mjs's, per client, before it times

  int all_calls() const { return clients * (calls + kWarmUpCalls); }
  std::string options() const {
    return std::to_string(calls) + " --clients " + std::to_string(clients) + " --in-flight " +
           std::to_string(in_flight) + veltrix::bench::client_option(client);
  }
};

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
// Turns, each one client run on each server.
constexpr int kTurns = 8;
// How long the reference server may take to print its address: Node loading
// the SDK takes a second on an idle machine and far longer on a loaded one,
// so the wait ends as soon as the address is there, or the server has ended.
constexpr int kSdkStartLimitS = 120;

// What a client's command starts with to run it on the cores named in
// VELTRIX_BENCH_CLIENT_CPUS ("14", "12-14"), apart from the servers (the
// cores this process runs on, `taskset -c 13 bench_mcp_http`); empty
// without it, the clients then running wherever the servers may.
std::string client_cpus() {
  const char* cpus = std::getenv("VELTRIX_BENCH_CLIENT_CPUS");
  if (!cpus || !*cpus) return {};
  for (const char* c = cpus; *c; ++c) {
    if (!((*c >= '0' && *c <= '9') || *c == '-' || *c == ',')) return {};
  }
  return std::string("taskset -c ") + cpus + " ";
}

// The server our own is timed against.
enum class Peer { sdk, canned };

// Times `load` on our server, then on the peer, and counts both.
void time_against(benchmark::State& state, const Load& load, Peer peer) {
  if (!veltrix::bench::sdk_client_installed(state)) return;
  const fs::path tool = veltrix::bench::sdk_client_dir();
  veltrix::testing::TempDir markers;
  // The reference server's address and CPU ticks, in a folder of this run's
  // own (never the checkout's: two runs at once would share them).
  veltrix::testing::TempDir scratch;
  const std::string url_file = (scratch.path() / "sdk-url").string();
  const std::string cpu_file = (scratch.path() / "sdk-cpu").string();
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
  const std::string client = client_cpus();
  const std::string bench = "cd '" + tool.string() + "' && " + client + "node bench.mjs " + load.options();
  std::optional<veltrix::bench::CannedHttpServer> canned;
  if (peer == Peer::canned && canned.emplace().url().empty()) {
    state.SkipWithError("the canned server did not start");
    return;
  }
  // Each turn times one client run on our server and one on the peer, the
  // two in the order of the turn: ours first in one, the peer's in the next,
  // so that neither side always follows the other's run (a run warms the
  // machine's caches and frequency for the next). A run that fails says
  // which server it ran on in `failure`.
  std::string failure;
  const auto fail = [&failure](const std::string& why) {
    if (failure.empty()) failure = why;
  };
  const auto time_ours = [&]() -> std::optional<nlohmann::json> {
    rusage before{}, after{};
    ::getrusage(RUSAGE_SELF, &before);
    auto mine = veltrix::bench::client_figures(bench + " --http '" + handle->url() + "' " + kPassword);
    ::getrusage(RUSAGE_SELF, &after);
    if (mine) {
      (*mine)["server_cpu_us"] = (cpu_us(after) - cpu_us(before)) / load.all_calls();
      (*mine)["server_switches"] = (switches(after) - switches(before)) / load.all_calls();
    } else {
      fail("a client run on our server (" + handle->url() + ") failed");
    }
    return mine;
  };
  const auto time_theirs = [&]() -> std::optional<nlohmann::json> {
    if (peer == Peer::canned) {
      // The same password goes along, for the same request bytes; it is not checked.
      rusage before{}, after{};
      ::getrusage(RUSAGE_SELF, &before);
      auto theirs = veltrix::bench::client_figures(bench + " --http '" + canned->url() + "' " + kPassword);
      ::getrusage(RUSAGE_SELF, &after);
      if (theirs)
        (*theirs)["server_cpu_us"] = (cpu_us(after) - cpu_us(before)) / load.all_calls();
      else
        fail("a client run on the canned server (" + canned->url() + ") failed");
      return theirs;
    }
    // The reference server's CPU ticks (user, system) once it serves and
    // again after the clients' run, in the scratch folder. It runs where
    // this process may, the client where the clients are put; the client
    // runs only once the server has printed its address.
    std::error_code ec;
    fs::remove(url_file, ec);
    auto sdk = veltrix::bench::client_figures(
        "cd '" + tool.string() + "' && { node sdk-http-server.mjs > '" + url_file + "' & pid=$!; " +
        "for i in $(seq " + std::to_string(kSdkStartLimitS * 10) + "); do [ -s '" + url_file +
        "' ] && break; kill -0 $pid 2>/dev/null || break; sleep 0.1; done; "
        "if [ -s '" + url_file + "' ]; then "
        "cut -d' ' -f14,15 /proc/$pid/stat > '" + cpu_file + "'; " + client + "node bench.mjs " +
        load.options() + " --http \"$(cat '" + url_file + "')\"; cut -d' ' -f14,15 /proc/$pid/stat >> '" +
        cpu_file + "'; fi; kill $pid 2>/dev/null; wait $pid 2>/dev/null; }");
    if (!fs::exists(url_file, ec) || fs::file_size(url_file, ec) == 0) {
      fail("the SDK's reference server (tools/mcp-client/sdk-http-server.mjs) did not start: no "
           "address within " + std::to_string(kSdkStartLimitS) +
           " s, or it ended first (what it said is above)");
      return std::nullopt;
    }
    const auto sdk_ticks = sdk_server_ticks(cpu_file);
    if (sdk && sdk_ticks) (*sdk)["server_cpu_us"] = *sdk_ticks * 1e6 / ::sysconf(_SC_CLK_TCK) / load.all_calls();
    if (!sdk) fail("a client run on the SDK's reference server failed");
    return sdk;
  };
  for (auto _ : state) {
    std::vector<nlohmann::json> ours, theirs;
    for (int turn = 0; turn < kTurns; ++turn) {
      std::optional<nlohmann::json> mine, other;
      if (turn % 2 == 0) {
        mine = time_ours();
        other = time_theirs();
      } else {
        other = time_theirs();
        mine = time_ours();
      }
      if (!mine || !other) {
        state.SkipWithError(("turn " + std::to_string(turn + 1) + ": " + failure).c_str());
        return;
      }
      ours.push_back(std::move(*mine));
      theirs.push_back(std::move(*other));
    }
    veltrix::bench::count_against_sdk(state, ours, theirs, peer == Peer::canned ? "canned_" : "sdk_");
  }
  endpoint->close();
  handle->shutdown();
}

void BM_TrivialCallOverHttp(benchmark::State& state) { time_against(state, Load{}, Peer::sdk); }
BENCHMARK(BM_TrivialCallOverHttp)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ConcurrentCallsOverHttp(benchmark::State& state) {
  time_against(state, Load{.calls = 500, .clients = 8, .in_flight = 1}, Peer::sdk);
}
BENCHMARK(BM_ConcurrentCallsOverHttp)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TrivialCallOverHttpLeanClient(benchmark::State& state) {
  time_against(state, Load{.client = veltrix::bench::PeerClient::lean}, Peer::sdk);
}
BENCHMARK(BM_TrivialCallOverHttpLeanClient)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ConcurrentCallsOverHttpLeanClient(benchmark::State& state) {
  time_against(
      state, Load{.calls = 500, .clients = 8, .in_flight = 1, .client = veltrix::bench::PeerClient::lean},
      Peer::sdk);
}
BENCHMARK(BM_ConcurrentCallsOverHttpLeanClient)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TrivialCallOverHttpStockClient(benchmark::State& state) {
  time_against(state, Load{.client = veltrix::bench::PeerClient::stock}, Peer::sdk);
}
BENCHMARK(BM_TrivialCallOverHttpStockClient)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ConcurrentCallsOverHttpStockClient(benchmark::State& state) {
  time_against(
      state, Load{.calls = 500, .clients = 8, .in_flight = 1, .client = veltrix::bench::PeerClient::stock},
      Peer::sdk);
}
BENCHMARK(BM_ConcurrentCallsOverHttpStockClient)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TrivialCallOverHttpCannedServer(benchmark::State& state) {
  time_against(state, Load{}, Peer::canned);
}
BENCHMARK(BM_TrivialCallOverHttpCannedServer)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TrivialCallOverHttpStockClientCannedServer(benchmark::State& state) {
  time_against(state, Load{.client = veltrix::bench::PeerClient::stock}, Peer::canned);
}
BENCHMARK(BM_TrivialCallOverHttpStockClientCannedServer)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TrivialCallOverHttpLeanClientCannedServer(benchmark::State& state) {
  time_against(state, Load{.client = veltrix::bench::PeerClient::lean}, Peer::canned);
}
BENCHMARK(BM_TrivialCallOverHttpLeanClientCannedServer)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
