// Sessions that assistant applications open over HTTP and never end (the
// official client's close() sends no DELETE): 300 of them, each with its
// initialize, tools/list and one trivial call, against one server that has
// seen such a round before. Counters:
// the process's threads and the heap it holds allocated, with the sessions
// open and after they have sat idle past the limit (a fake clock moved on)
// and a further request has swept them away, each over what they were
// before.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "mcp_raw_requests.hpp"
#include "peak_memory.hpp"
#include "veltrix/mcp/http/mcp_endpoint.hpp"
#include "veltrix/mcp/http/server.hpp"
#include "veltrix/mcp/server/bench_server.hpp"
#include "veltrix/testing/fake_clock.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace {

namespace http = veltrix::mcp::http;
using namespace std::chrono_literals;

constexpr int kSessions = 300;

double threads() {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& t : std::filesystem::directory_iterator("/proc/self/task")) ++n;
  return static_cast<double>(n);
}

// One session as an ordinary client leaves it: opened, listed, one call.
void leave_session(veltrix::mcp::testing::RawClient& client) {
  const std::string session = veltrix::bench::open_mcp_session(client);
  client.send(veltrix::bench::mcp_post(R"({"jsonrpc":"2.0","id":2,"method":"tools/list"})", session));
  client.receive(10s);
  client.send(veltrix::bench::mcp_post(
      R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"name":"interrupted","arguments":{}}})",
      session));
  client.receive(10s);
}

void BM_IdleSessionsComeBack(benchmark::State& state) {
  veltrix::testing::TempDir markers;
  auto clock = std::make_shared<veltrix::testing::FakeClock>();
  const veltrix::mcp::server::BenchServer::Setup setup{.running_dir = markers.path()};
  auto endpoint = http::McpEndpoint::make(
      [setup] { return std::make_unique<veltrix::mcp::server::BenchServer>(setup); },
      {.max_sessions = 1000, .clock = clock});
  http::HttpConfig config;
  config.password = veltrix::bench::kMcpPassword;
  auto handle = http::serve_http(nullptr, config,
                                 {.service = endpoint->handler(),
                                  .stopping = [endpoint] { endpoint->close(); }});
  if (!handle) {
    state.SkipWithError(handle.error().message().c_str());
    return;
  }
  for (auto _ : state) {
    veltrix::mcp::testing::RawClient client(handle->port());
    // A first round warms what the server keeps for good: each worker
    // thread's schemas, the pool, the tool list.
    for (int i = 0; i < kSessions; ++i) leave_session(client);
    clock->advance(31min);
    leave_session(client);
    clock->advance(31min);
    const double threads_before = threads();
    const double heap_before = veltrix::bench::heap_mib();
    for (int i = 0; i < kSessions; ++i) leave_session(client);
    state.counters["sessions_open"] = static_cast<double>(endpoint->sessions());
    state.counters["threads_open"] = threads() - threads_before;
    state.counters["heap_open_mib"] = veltrix::bench::heap_mib() - heap_before;
    clock->advance(31min);
    leave_session(client);  // sweeps the idle ones away
    state.counters["sessions_after"] = static_cast<double>(endpoint->sessions());
    state.counters["threads_after"] = threads() - threads_before;
    state.counters["heap_after_mib"] = veltrix::bench::heap_mib() - heap_before;
  }
  handle->shutdown();
}
BENCHMARK(BM_IdleSessionsComeBack)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
