// One poll of a monitor session on the rack (six sub-devices, thirteen
// sensors read through two packed questions) on the simulated line. Reports
// CPU time per poll and "requests" (messages sent per poll). A poll is
// taken about once a second, so it must stay well below that.

#include <benchmark/benchmark.h>

#include <memory>

#include "counting_line.hpp"
#include "veltrix/tasks/monitor/monitor_session.hpp"
#include "veltrix/rdm/sim/sim_responder.hpp"
#include "veltrix/testing/fake_clock.hpp"

namespace {

using namespace veltrix;

constexpr rdm::Uid kController{0x7FF0, 0x00000001};
constexpr rdm::Uid kRack{0x7FF1, 0x100};

void BM_PollRack(benchmark::State& state) {
  auto transport = std::make_unique<veltrix::bench::CountingLine>(rdm::sim::bench());
  auto* counting = transport.get();
  rdm::Controller controller(std::move(transport), kController,
                             std::make_unique<testing::FakeClock>());
  const knowledge::quirks::ProfileLibrary library;
  auto session = tasks::monitor::MonitorSession::start_with(controller, kRack, {}, {},
                                                                  library);
  if (!session) {
    state.SkipWithError(session.error().message().c_str());
    return;
  }
  const std::size_t before = counting->messages;
  for (auto _ : state) {
    auto events = session->poll(controller);
    if (!events) {
      state.SkipWithError(events.error().message().c_str());
      return;
    }
    benchmark::DoNotOptimize(events->size());
  }
  state.counters["requests"] = benchmark::Counter(
      static_cast<double>(counting->messages - before), benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_PollRack)->Unit(benchmark::kMicrosecond);

}  // namespace
