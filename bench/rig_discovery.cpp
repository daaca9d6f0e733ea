// Rig::discover_json over a rig of 512 simulated universes on loopback, one
// dimmer on each: the time of one discovery of every line (eight batches of
// 64 threads, each line's own discovery), the most threads the process ran
// meanwhile above those running before it ("threads_added_peak"; at most
// the batch's 64 and what each line's discovery starts) and the resident memory the discovery took at its peak
// ("peak_growth_mib").

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "peak_memory.hpp"
#include "veltrix/artnet/network.hpp"
#include "veltrix/artnet/sim/sim_node.hpp"
#include "veltrix/rdm/sim/sim_responder.hpp"
#include "veltrix/session/rig.hpp"
#include "veltrix/testing/env_var.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace {

using veltrix::rdm::NodeAddress;
using veltrix::rdm::PortAddress;

constexpr std::uint16_t kLines = 512;

// The process's thread count from /proc/self/status.
int threads_now() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.starts_with("Threads:")) return std::stoi(line.substr(8));
  }
  return 0;
}

void BM_RigDiscoverJson(benchmark::State& state) {
  veltrix::testing::TempDir home;  // the lines file their discoveries here
  veltrix::testing::EnvVar data_home("XDG_DATA_HOME", home.path().c_str());

  std::vector<veltrix::artnet::sim::SimPort> ports;
  const std::vector<std::string_view> one_dimmer = {"dimmer"};
  for (std::uint16_t u = 1; u <= kLines; ++u) {
    auto line = veltrix::rdm::sim::line_of(one_dimmer);
    if (!line) {
      state.SkipWithError(line.error().c_str());
      return;
    }
    ports.push_back({.line = std::move(*line), .universe = *PortAddress::from_value(u), .rdm = true});
  }
  auto node = veltrix::artnet::sim::SimNode::start(NodeAddress::v4({127, 0, 0, 1}, 0), std::move(ports),
                                                   {.rdm_delay = std::chrono::milliseconds(1)});
  if (!node) {
    state.SkipWithError(node.error().message().c_str());
    return;
  }
  auto network = veltrix::artnet::Network::bind(NodeAddress::v4({127, 0, 0, 1}, 0));
  if (!network) {
    state.SkipWithError(network.error().message().c_str());
    return;
  }
  veltrix::session::RigTarget target;
  target.destination = node->addr();
  target.network = *network;
  target.wait = std::chrono::seconds(2);
  target.simulated = true;
  auto rig = veltrix::session::Rig::open(target, {});
  if (rig->lines().size() != kLines) {
    state.SkipWithError("the poll did not open every universe");
    return;
  }

  int threads_added = 0;
  double peak_growth = 0;
  for (auto _ : state) {
    const int baseline = threads_now();
    std::atomic<bool> done{false};
    std::atomic<int> peak{0};
    std::thread sampler([&] {
      while (!done) {
        const int now = threads_now();
        if (now > peak) peak = now;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
    (void)veltrix::bench::reset_peak();
    const double before = veltrix::bench::status_mib("VmRSS");
    const std::string found = rig->discover_json(false);
    const double growth = veltrix::bench::status_mib("VmHWM") - before;
    done = true;
    sampler.join();
    if (found.find("\"error\"") != std::string::npos) {
      state.SkipWithError("a line's discovery failed");
      break;
    }
    benchmark::DoNotOptimize(found);
    threads_added = std::max(threads_added, peak.load() - 1 - baseline);  // less the sampler
    peak_growth = std::max(peak_growth, growth);
  }
  state.counters["lines"] = kLines;
  state.counters["threads_added_peak"] = threads_added;
  state.counters["peak_growth_mib"] = peak_growth;
  rig->release_line();
}

BENCHMARK(BM_RigDiscoverJson)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
