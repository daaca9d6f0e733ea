// summarise over a long session: eight hours at one poll a second with
// twenty sensors (ten on the root, ten on sub-devices) and two load holds.
// A summary is taken while a session runs, so it must stay well below one
// poll interval (a second).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "veltrix/tasks/monitor/session_summary.hpp"

namespace {

namespace monitor = veltrix::tasks::monitor;
namespace snapshot = veltrix::findings::snapshot;
namespace load = veltrix::tasks::load;
using veltrix::findings::assess::Severity;

constexpr std::uint64_t kStart = 1'700'000'000'000;
constexpr int kPolls = 8 * 3600;

snapshot::SensorReading reading(std::uint8_t number) {
  snapshot::SensorReading r;
  r.number = number;
  r.name = "Temp " + std::to_string(number);
  r.unit = "C";
  r.value = 30;
  return r;
}

struct Session {
  snapshot::DiagnosticSnapshot baseline;
  std::vector<veltrix::tasks::poll::LeanSample> polls;
  std::vector<load::LoadReport> loads;
};

Session long_session() {
  Session s;
  s.baseline.taken_at_unix_ms = kStart;
  for (std::uint8_t n = 0; n < 10; ++n) s.baseline.sensors.push_back(reading(n));
  for (std::uint16_t sub = 1; sub <= 10; ++sub) {
    snapshot::SubDeviceReport report;
    report.number = sub;
    report.sensors.push_back(reading(0));
    s.baseline.sub_devices.push_back(report);
  }
  s.polls.reserve(kPolls);
  for (int i = 0; i < kPolls; ++i) {
    veltrix::tasks::poll::LeanSample p;
    p.at_ms = kStart + 1000 * static_cast<std::uint64_t>(i + 1);
    p.responded = i % 500 != 0;
    if (p.responded) {
      p.round_trip_us = 800 + static_cast<std::uint64_t>(i % 700);
      for (std::uint8_t n = 0; n < 10; ++n) {
        p.sensors.push_back({0, n, 30.0 + (i % 50) * 0.1, 300, Severity::Ok});
      }
      for (std::uint16_t sub = 1; sub <= 10; ++sub) {
        p.sensors.push_back({sub, 0, 40.0 + (i % 30) * 0.2, 400, Severity::Ok});
      }
    }
    s.polls.push_back(std::move(p));
  }
  for (std::uint64_t h = 1; h <= 2; ++h) {
    load::LoadReport r;
    r.started_ms = kStart + h * 3'600'000;
    r.ended_ms = r.started_ms + 120'000;
    s.loads.push_back(r);
  }
  return s;
}

void BM_SummariseEightHours(benchmark::State& state) {
  const Session s = long_session();
  for (auto _ : state) {
    auto summary = monitor::summarise(s.baseline, true, s.polls, {}, {}, s.loads);
    benchmark::DoNotOptimize(summary);
  }
  state.counters["polls"] = kPolls;
}
BENCHMARK(BM_SummariseEightHours)->Unit(benchmark::kMillisecond);

}  // namespace
