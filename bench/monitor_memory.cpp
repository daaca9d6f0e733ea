// What the program keeps while it monitors one unit for a working day: the
// model on the simulated bench, the rack (thirteen sensors) polled every
// 2 s for 8 hours of the model's clock (14,400 polls), the engine's time
// moved on with it. After each hour it notes the heap in use, the resident
// memory, the samples and events the model's record keeps (and has
// dropped) and the exchanges on the line's wire tape. Goal: the record's
// lists stop at their caps, and nothing grows after that: the engine's
// session keeps its newest polls and running figures for its summary.
// Reports, per hour h: "heap_mib_<h>h", "rss_mib_<h>h", "kept_samples_<h>h",
// "kept_events_<h>h", "tape_<h>h"; "heap_kib_per_hour_late" (the growth
// of the heap in use from hour 4 to hour 8, per hour) and
// "heap_kib_per_hour_capped" (from hour 5, every cap reached, to hour 8).

#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QPromise>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "peak_memory.hpp"
#include "veltrix/appmodel/app_model.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/settings.hpp"
#include "veltrix/appmodel/timings.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/appmodel/states/monitor_state.hpp"
#include "veltrix/testing/fake_clock.hpp"
#include "veltrix/testing/qt/fake_time_lines.hpp"
#include "veltrix/testing/qt/settable_clock.hpp"
#include "veltrix/testing/qt/test_access.hpp"
#include "veltrix/testing/qt/null_platform_services.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace {

using namespace veltrix;
using namespace std::chrono_literals;

constexpr const char* kRack = "7FF1:00000100";
constexpr auto kInterval = 2s;
constexpr int kHours = 8;
constexpr int kPollsPerHour = 3600 / 2;

QCoreApplication& application() {
  static int argc = 1;
  static char name[] = "bench_monitor_memory";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  return app;
}

// The model's clock, moved by the benchmark (the tests' settable clock): a
// wait finishes once the time has been moved past its end.
using SteppedClock = testing::SettableClock;

// Runs the event loop until `done`, moving the model's time on by `step`
// each turn (the connection's progress polls wait on it); false after 60 s.
bool until(SteppedClock& clock, const std::function<bool()>& done,
           std::chrono::milliseconds step = 50ms) {
  const auto give_up = std::chrono::steady_clock::now() + 60s;
  while (!done()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    clock.advance(step);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  }
  return true;
}

void MonitorOneUnitForEightHours(benchmark::State& state) {
  application();
  for (auto _ : state) {
    testing::TempDir dir;
    // The engine's captures and journals go to the temporary folder.
    ::setenv("XDG_DATA_HOME", (dir.path() / "data").c_str(), 1);
    ::setenv("VELTRIX_SIM_FIXTURES", "rack", 1);
    auto clock = std::make_shared<SteppedClock>(std::chrono::system_clock::time_point(std::chrono::hours(24 * 365 * 56)));
    auto engine_time = std::make_shared<testing::FakeClock>();
    auto lines = std::make_shared<testing::FakeTimeLines>(engine_time);
    appmodel::ModelServices services{
        std::make_shared<testing::NullPlatformServices>(),
        std::make_shared<appmodel::Settings>(dir.path() / "Veltrix" / "settings.json"),
        clock,
        appmodel::Timings{},
        lines,
        {},
        [](const client::PidLibrary&) {
          return QtFuture::makeReadyFuture(std::optional<client::PidLibrary::Update>());
        }};
    auto model = std::make_unique<appmodel::AppModel>(std::move(services));

    model->connect_model().connect_simulated();
    if (!until(*clock, [&] { return !model->busy() && model->client(); }) ||
        model->error_message()) {
      state.SkipWithError(model->error_message() ? model->error_message()->c_str()
                                                 : "the simulated line did not connect");
      return;
    }
    appmodel::TestAccess::set_selected_uid(*model, kRack);
    model->monitor_model().start_monitor(kInterval);
    auto& monitors = model->monitor_model();
    // The start is done (its poll task waits out its first pause) once the
    // model is no longer busy.
    if (!until(*clock, [&] {
          return monitors.monitor() && monitors.monitor()->running() && !model->busy();
        })) {
      state.SkipWithError("the monitor did not start");
      return;
    }
    auto record = monitors.monitor();
    // The pause before the first poll began when the record was made.
    const int first = record->polls();

    std::printf("%5s %10s %10s %8s %8s %8s %8s %8s\n", "hour", "heap MiB", "RSS MiB", "samples",
                "dropped", "events", "dropped", "tape");
    std::vector<double> heap(kHours + 1);
    heap[0] = bench::heap_mib();
    for (int hour = 1; hour <= kHours; ++hour) {
      for (int i = 0; i < kPollsPerHour; ++i) {
        const int expected = record->polls() + 1;
        engine_time->advance(kInterval);
        clock->advance(kInterval);  // the pause before the next poll is over
        if (!until(*clock, [&] { return record->polls() >= expected || !record->running(); },
                   0ms)) {
          state.SkipWithError("a poll did not come back");
          return;
        }
        if (!record->running()) {
          state.SkipWithError(model->error_message() ? model->error_message()->c_str()
                                                     : "the monitor stopped");
          return;
        }
      }
      heap[hour] = bench::heap_mib();
      const double rss = bench::status_mib("VmRSS");
      const auto& tape = lines->session()->wire_log()->tape();
      const auto taped = static_cast<double>(tape.mark() - tape.dropped());
      const std::string h = std::to_string(hour) + "h";
      state.counters["heap_mib_" + h] = heap[hour];
      state.counters["rss_mib_" + h] = rss;
      state.counters["kept_samples_" + h] = static_cast<double>(record->history().size());
      state.counters["kept_events_" + h] = static_cast<double>(record->events().size());
      state.counters["tape_" + h] = taped;
      std::printf("%5d %10.1f %10.1f %8zu %8zu %8zu %8zu %8.0f\n", hour, heap[hour], rss,
                  record->history().size(), record->samples_dropped(), record->events().size(),
                  record->events_dropped(), taped);
      std::fflush(stdout);
    }
    state.counters["polls"] = record->polls() - first;
    state.counters["heap_kib_per_hour_late"] = (heap[kHours] - heap[4]) * 1024.0 / (kHours - 4);
    // From hour 5, once the wire tape is at its cap too: flat.
    state.counters["heap_kib_per_hour_capped"] = (heap[kHours] - heap[5]) * 1024.0 / (kHours - 5);

    monitors.stop_monitor();
    until(*clock, [&] { return record->ended() && !model->busy(); });
    model->connect_model().disconnect();
    for (int round = 0; round < 3; ++round) {
      clock->advance(1h);
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    model.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ::unsetenv("VELTRIX_SIM_FIXTURES");
  }
}

BENCHMARK(MonitorOneUnitForEightHours)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
