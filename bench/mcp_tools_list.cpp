// The tools-list answer of the standalone server's tool server (a forwarded
// line: all fourteen tools), as every tools/list request gets it: the time to
// produce it and its size, and a whole tools/list request over HTTP in one
// session on a keep-alive connection. The list never changes while a server
// runs.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "mcp_raw_requests.hpp"
#include "veltrix/mcp/http/mcp_endpoint.hpp"
#include "veltrix/mcp/http/server.hpp"
#include "veltrix/mcp/line/forward_line.hpp"
#include "veltrix/mcp/server/bench_server.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace {

namespace mcp = veltrix::mcp;

void BM_ToolsListAnswer(benchmark::State& state) {
  veltrix::testing::TempDir dir;
  mcp::server::BenchServer server(
      {.line = std::make_shared<mcp::line::ForwardLine>(dir.path() / "mcp-server.json"),
       .running_dir = dir.path()});
  std::size_t bytes = server.list_tools().size();
  for (auto _ : state) benchmark::DoNotOptimize(bytes = server.list_tools().size());
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ToolsListAnswer)->Unit(benchmark::kMicrosecond);

void BM_ToolsListOverHttp(benchmark::State& state) {
  using namespace std::chrono_literals;
  veltrix::testing::TempDir dir;
  const mcp::server::BenchServer::Setup setup{
      .line = std::make_shared<mcp::line::ForwardLine>(dir.path() / "mcp-server.json"),
      .running_dir = dir.path()};
  auto endpoint = mcp::http::McpEndpoint::make(
      [setup] { return std::make_unique<mcp::server::BenchServer>(setup); });
  mcp::http::HttpConfig config;
  config.password = veltrix::bench::kMcpPassword;
  auto handle = mcp::http::serve_http(setup.line, config,
                                      {.service = endpoint->handler(),
                                       .stopping = [endpoint] { endpoint->close(); }});
  if (!handle) {
    state.SkipWithError(handle.error().message().c_str());
    return;
  }
  mcp::testing::RawClient client(handle->port());
  const std::string session = veltrix::bench::open_mcp_session(client);
  const std::string list =
      veltrix::bench::mcp_post(R"({"jsonrpc":"2.0","id":2,"method":"tools/list"})", session);
  std::size_t bytes = 0;
  for (auto _ : state) {
    client.send(list);
    bytes = client.receive(10s).size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  handle->shutdown();
}
BENCHMARK(BM_ToolsListOverHttp)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
