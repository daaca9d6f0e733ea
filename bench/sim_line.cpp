// Discovery plus identity (DEVICE_INFO and the four labels) of every unit on
// the simulated line: the default bench of three fixtures, and a line of 256
// units named by VELTRIX_SIM_FIXTURES. Reports wall and CPU time per scan and
// "transactions_per_unit" (messages sent to the line per unit found, discovery
// and identity together).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "counting_line.hpp"
#include "veltrix/rdm/controller.hpp"
#include "veltrix/rdm/device_identity.hpp"
#include "veltrix/rdm/sim/sim_responder.hpp"
#include "veltrix/rdm/sub_device.hpp"

namespace {

using namespace veltrix::rdm;
using veltrix::Result;
using veltrix::Status;

constexpr Uid kController{0x7FF0, 0x00000001};

void scan(benchmark::State& state, const sim::SimEnv& env, std::size_t expected) {
  auto line = sim::bench_from(env);
  if (!line) {
    state.SkipWithError(line.error().message().c_str());
    return;
  }
  auto transport = std::make_unique<veltrix::bench::CountingLine>(std::move(*line));
  veltrix::bench::CountingLine* counting = transport.get();
  Controller controller(std::move(transport), kController);

  std::size_t units = 0;
  for (auto _ : state) {
    auto found = controller.discover();
    if (!found || found->size() != expected) {
      state.SkipWithError("discovery did not find every unit");
      return;
    }
    for (const Uid& uid : *found) {
      auto info = SubDevice(controller, uid).device_info();
      if (!info) {
        state.SkipWithError(info.error().message().c_str());
        return;
      }
      auto identity = controller.identity_with(uid, *info);
      if (!identity) {
        state.SkipWithError(identity.error().message().c_str());
        return;
      }
      benchmark::DoNotOptimize(identity);
    }
    units += found->size();
  }
  state.counters["units"] = static_cast<double>(expected);
  state.counters["transactions_per_unit"] =
      static_cast<double>(counting->messages) / static_cast<double>(units);
}

void BM_ScanDefaultBench(benchmark::State& state) {
  scan(state, sim::SimEnv{}, 3);
}
BENCHMARK(BM_ScanDefaultBench)->Unit(benchmark::kMicrosecond);

void BM_ScanLineOf256(benchmark::State& state) {
  static constexpr const char* kNames[] = {"aura", "dimmer", "rack"};
  std::string names;
  for (int i = 0; i < 256; ++i) {
    if (i > 0) names += ",";
    names += kNames[i % 3];
  }
  sim::SimEnv env;
  env.set("VELTRIX_SIM_FIXTURES", names);
  scan(state, env, 256);
}
BENCHMARK(BM_ScanLineOf256)->Unit(benchmark::kMillisecond);

}  // namespace
