// The assistant server's memory over repeated large listings: list_snapshots
// of a folder of 10,000 snapshots (every one listed, some 8 MB of answer),
// 100 times over HTTP, each call on a connection of its own as clients
// that come and go make them (so the calls land on every worker thread of
// the server). Counters: the process's resident memory before the first
// call, after the first 10 and after all 100 (MB), and the answer's size;
// flat is right: what one large answer took to build goes back to the
// system once it has gone.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <fstream>

#include "capture_folders.hpp"
#include "mcp_raw_requests.hpp"
#include "veltrix/mcp/http/mcp_endpoint.hpp"
#include "veltrix/mcp/http/server.hpp"
#include "veltrix/mcp/server/bench_server.hpp"

namespace {

using namespace veltrix;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// 10,000 snapshots of the simulated moving light over 100 units.
bench::Folder& ten_thousand() {
  static bench::Folder f;
  if (f.ready) return f;
  auto snapshot = bench::aura();
  if (!snapshot) return f;
  for (std::uint64_t i = 0; i < 10'000; ++i) {
    const std::uint64_t at = bench::kStart + i * 600'000;
    snapshot->taken_at_unix_ms = at;
    bench::put(f.dir.path() / ("unit-" + std::to_string(i % 100)) / (std::to_string(at) + ".json"),
               json::write(*snapshot));
  }
  f.ready = true;
  return f;
}

double resident_mb() {
  std::ifstream statm("/proc/self/statm");
  std::size_t size = 0, resident = 0;
  statm >> size >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1 << 20);
}

void BM_ListSnapshotsMemory(benchmark::State& state) {
  bench::Folder& f = ten_thousand();
  if (!f.ready) return state.SkipWithError("no snapshot of the simulated bench");
  auto store = std::make_shared<const mcp::captures::Store>(std::vector<fs::path>{f.dir.path()});
  auto endpoint = mcp::http::McpEndpoint::make([store] {
    return std::make_unique<mcp::server::BenchServer>(mcp::server::BenchServer::Setup{
        .store = store, .gdtf_dir = std::nullopt, .models_dir = std::nullopt});
  });
  mcp::http::HttpConfig config;
  config.password = bench::kMcpPassword;
  auto handle = mcp::http::serve_http(nullptr, config,
                                      {.service = endpoint->handler(),
                                       .stopping = [endpoint] { endpoint->close(); }});
  if (!handle) return state.SkipWithError("the server did not start");
  std::string session;
  {
    mcp::testing::RawClient opener(handle->port());
    session = bench::open_mcp_session(opener);
  }
  const std::string call = bench::mcp_post(
      R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"list_snapshots","arguments":{}}})",
      session);
  double before = 0, after_ten = 0, after = 0;
  std::size_t answer = 0;
  for (auto _ : state) {
    before = resident_mb();
    for (int i = 0; i < 100; ++i) {
      mcp::testing::RawClient client(handle->port());
      client.send(call);
      answer = client.receive(60s).size();
      if (i == 9) after_ten = resident_mb();
    }
    after = resident_mb();
  }
  state.counters["rss_before_mb"] = before;
  state.counters["rss_after_10_mb"] = after_ten;
  state.counters["rss_after_100_mb"] = after;
  state.counters["answer_mb"] = static_cast<double>(answer) / (1 << 20);
  endpoint->close();
}
BENCHMARK(BM_ListSnapshotsMemory)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
