// The assistant server over a captures folder of 10,000 snapshots.
//
// BM_ListSnapshotsMemory: list_snapshots (every one listed, some 8 MB of
// answer), 100 times over HTTP, each call on a connection of its own as
// clients that come and go make them (so the calls land on every worker
// thread of the server). Counters: the process's resident memory before the
// first call, after the first 10 and after all 100 (MB), and the answer's
// size; flat is right: what one large answer took to build goes back to the
// system once it has gone.
//
// BM_InitializeOverTenThousand: the program itself (veltrix-mcp over the
// folder, on standard input and output), timed from its spawn to the answer
// to initialize, which needs nothing of the store; `first_list_s` is the
// first list_snapshots after it, which reads every file.
//
// BM_ListSnapshots/cold and /warm: one list_snapshots call in this process,
// on a new store (every file read and parsed) and on one that has read them
// (only stamps checked): time per call, the answer's size and the peak
// resident memory the call added (`peak_growth_mib`), against which
// `answer_mib` is the measure; `store_mib` is what the warm store holds.
//
// BM_RefusedFilesMemory: a store over 100,000 files named like snapshots
// (unit folders of "{ms}.json") that are none, listed once and then six
// times more, each listing on a thread of its own as calls land on the
// server's threads: `store_mib` is the heap the store holds after the
// first listing, `rss_after_first_mb` and `rss_after_six_mb` the process's
// resident memory after the first and the seventh; what the store keeps of
// a file it refused is small and the listings' own memory goes back.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "capture_folders.hpp"
#include "mcp_raw_requests.hpp"
#include "peak_memory.hpp"
#include "read_until.hpp"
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

using Clock = std::chrono::steady_clock;

bool write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t put = ::write(fd, text.data(), text.size());
    if (put <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

// Whether `output` holds a whole answer to the request of id `id`.
bool answered(const std::string& output, int id) {
  const auto at = output.find("\"id\":" + std::to_string(id) + ",");
  return at != std::string::npos && output.find('\n', at) != std::string::npos;
}

void BM_InitializeOverTenThousand(benchmark::State& state) {
  bench::Folder& f = ten_thousand();
  if (!f.ready) return state.SkipWithError("no snapshot of the simulated bench");
  testing::TempDir home;
  std::vector<std::string> environment = {"HOME=" + home.path().string(), "PATH=/usr/bin:/bin"};
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string program = VELTRIX_MCP;
  std::string folder = f.dir.path().string();
  char* argv[] = {program.data(), folder.data(), nullptr};
  const std::string initialize =
      R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18",)"
      R"("capabilities":{},"clientInfo":{"name":"b","version":"1"}}})"
      "\n"
      R"({"jsonrpc":"2.0","method":"notifications/initialized"})"
      "\n";
  const std::string list =
      R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"list_snapshots","arguments":{}}})"
      "\n";
  double first_list = 0;
  std::size_t answer = 0;
  for (auto _ : state) {
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
      return state.SkipWithError("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const auto start = Clock::now();
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    if (spawned != 0) {
      ::close(in[1]);
      ::close(out[0]);
      return state.SkipWithError(("cannot start " + program).c_str());
    }
    std::string output;
    const bool initialized = write_all(in[1], initialize) &&
                             bench::read_until(out[0], output, 60s, [](const std::string& o) { return answered(o, 1); });
    const auto at_initialize = Clock::now();
    const bool listed = initialized && write_all(in[1], list) &&
                        bench::read_until(out[0], output, 60s, [](const std::string& o) { return answered(o, 2); });
    first_list += std::chrono::duration<double>(Clock::now() - at_initialize).count();
    answer = output.size();
    ::close(in[1]);
    bench::read_until(out[0], output, 60s, [](const std::string&) { return false; });  // to the end of its output
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!initialized) return state.SkipWithError("initialize was not answered");
    if (!listed) return state.SkipWithError("list_snapshots was not answered");
    state.SetIterationTime(std::chrono::duration<double>(at_initialize - start).count());
  }
  state.counters["first_list_s"] = first_list / static_cast<double>(state.iterations());
  state.counters["output_mib"] = static_cast<double>(answer) / (1 << 20);
}
BENCHMARK(BM_InitializeOverTenThousand)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ListSnapshots(benchmark::State& state) {
  bench::Folder& f = ten_thousand();
  if (!f.ready) return state.SkipWithError("no snapshot of the simulated bench");
  const bool warm = state.range(0) != 0;
  const std::vector<fs::path> folders{f.dir.path()};
  auto server_over = [](std::shared_ptr<const mcp::captures::Store> store) {
    return std::make_unique<mcp::server::BenchServer>(mcp::server::BenchServer::Setup{
        .store = std::move(store), .gdtf_dir = std::nullopt, .models_dir = std::nullopt});
  };
  const double empty_heap = bench::heap_mib();
  auto store = std::make_shared<const mcp::captures::Store>(folders);
  auto server = server_over(store);
  mcp::protocol::CallContext context;
  const nlohmann::json no_arguments = nlohmann::json::object();
  if (warm) (void)server->call_tool("list_snapshots", no_arguments, context);
  const double store_heap = bench::heap_mib() - empty_heap;
  double growth = 0;
  std::size_t answer = 0;
  for (auto _ : state) {
    if (!warm) {
      state.PauseTiming();
      server.reset();
      store.reset();
      ::malloc_trim(0);
      store = std::make_shared<const mcp::captures::Store>(folders);
      server = server_over(store);
      state.ResumeTiming();
    }
    bench::reset_peak();
    const double before = bench::status_mib("VmRSS");
    auto listed = server->call_tool("list_snapshots", no_arguments, context);
    growth = std::max(growth, bench::status_mib("VmHWM") - before);
    if (!listed) return state.SkipWithError("list_snapshots failed");
    answer = listed->size();
  }
  state.counters["answer_mib"] = static_cast<double>(answer) / (1 << 20);
  state.counters["peak_growth_mib"] = growth;
  if (warm) state.counters["store_mib"] = store_heap;
}
BENCHMARK(BM_ListSnapshots)->ArgName("warm")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// 100,000 JSON files over 100 unit folders, named as snapshots are, each
// an object that is no capture.
bench::Folder& hundred_thousand_refused() {
  static bench::Folder f;
  if (f.ready) return f;
  for (std::uint64_t i = 0; i < 100'000; ++i) {
    const std::uint64_t at = bench::kStart + i * 600'000;
    bench::put(f.dir.path() / ("unit-" + std::to_string(i % 100)) / (std::to_string(at) + ".json"),
               R"({"taken_at_unix_ms":)" + std::to_string(at) + "}");
  }
  f.ready = true;
  return f;
}

void BM_RefusedFilesMemory(benchmark::State& state) {
  bench::Folder& f = hundred_thousand_refused();
  ::malloc_trim(0);
  const double empty_heap = bench::heap_mib();
  double store_mib = 0, after_first = 0, after_six = 0;
  std::size_t listed = 0;
  for (auto _ : state) {
    const mcp::captures::Store store(std::vector<fs::path>{f.dir.path()});
    listed = store.all().size();
    store_mib = bench::heap_mib() - empty_heap;
    after_first = resident_mb();
    for (int i = 0; i < 6; ++i) std::thread([&] { listed += store.all().size(); }).join();
    after_six = resident_mb();
  }
  state.counters["store_mib"] = store_mib;
  state.counters["rss_after_first_mb"] = after_first;
  state.counters["rss_after_six_mb"] = after_six;
  state.counters["listed"] = static_cast<double>(listed);
}
BENCHMARK(BM_RefusedFilesMemory)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
