// The assistant server's schemas: the eleven tool descriptors built on a
// fresh thread (every schema generated) and on a warm one (cache lookups
// only), as every new tool server does; and every served schema document
// rendered, as every read of a schema resource does.

#include <benchmark/benchmark.h>

#include <thread>

#include "veltrix/mcp/schema/entry.hpp"
#include "veltrix/mcp/server/tool_descriptor.hpp"

namespace {

namespace server = veltrix::mcp::server;

std::size_t build_all() {
  std::size_t n = 0;
  for (const auto& d :
       {server::scan_tool_attr(), server::monitor_tool_attr(), server::monitor_line_tool_attr(),
        server::load_tool_attr(),
        server::list_snapshots_tool_attr(), server::list_sessions_tool_attr(),
        server::interrupted_tool_attr(), server::templates_tool_attr(),
        server::read_snapshot_tool_attr(), server::session_summary_tool_attr(),
        server::compare_tool_attr(), server::desk_mode_tool_attr(),
        server::history_tool_attr()})
    n += d.output_schema->size();
  return n;
}

void BM_DescriptorsFreshThread(benchmark::State& state) {
  for (auto _ : state) {
    std::size_t n = 0;
    std::thread([&] { n = build_all(); }).join();
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_DescriptorsFreshThread)->Unit(benchmark::kMillisecond);

void BM_DescriptorsWarmThread(benchmark::State& state) {
  build_all();
  for (auto _ : state) benchmark::DoNotOptimize(build_all());
}
BENCHMARK(BM_DescriptorsWarmThread)->Unit(benchmark::kMicrosecond);

void BM_RenderDocuments(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (const auto& e : veltrix::mcp::schema::entries()) bytes += e.render().size();
  }
  benchmark::DoNotOptimize(bytes);
  state.counters["documents"] = static_cast<double>(veltrix::mcp::schema::entries().size());
}
BENCHMARK(BM_RenderDocuments)->Unit(benchmark::kMillisecond);

}  // namespace
