// The GUI thread's longest stall while the model connects the simulated
// bench, discovers it and reads every unit: the lateness of a 1 ms timer
// on the GUI thread's event loop. Goal: under 16 ms (one frame at 60 Hz).
// Reports "longest_stall_ms" (the worst over the runs) and "units".

#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <algorithm>
#include <chrono>
#include <memory>

#include "engine_line_services.hpp"
#include "veltrix/appmodel/app_model.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/line_client_factory.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/testing/qt/null_platform_services.hpp"
#include "veltrix/testing/env_var.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace {

using namespace veltrix::appmodel;
using Clock = std::chrono::steady_clock;


QCoreApplication& application() {
  static int argc = 1;
  static char name[] = "bench_app_model_connect";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  return app;
}

// Runs the GUI thread's event loop until `done` holds.
void run_until(const std::function<bool()>& done) {
  while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

void ConnectDiscoverReadAll(benchmark::State& state) {
  application();
  double longest_ms = 0;
  std::size_t units = 0;
  for (auto _ : state) {
    // The visit's records, logs and markers in the run's own folder.
    veltrix::testing::TempDir dir;
    veltrix::testing::EnvVar data_home{"XDG_DATA_HOME", (dir.path() / "data").c_str()};
    veltrix::testing::EnvVar logs{"VELTRIX_LOG_DIR", (dir.path() / "logs").c_str()};
    veltrix::testing::EnvVar running{"VELTRIX_RUNNING_DIR", (dir.path() / "running").c_str()};
    veltrix::testing::EnvVar captures{"VELTRIX_CAPTURES_DIR", (dir.path() / "captures").c_str()};
    ModelServices services = engine_line_services(dir.path());
    AppModel model(std::move(services));

    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    Clock::time_point last = Clock::now();
    QObject::connect(&tick, &QTimer::timeout, [&] {
      Clock::time_point now = Clock::now();
      double late = std::chrono::duration<double, std::milli>(now - last).count() - 1.0;
      longest_ms = std::max(longest_ms, late);
      last = now;
    });
    tick.start();
    model.connect_model().connect_simulated();
    run_until([&] { return !model.busy(); });
    model.reading_model().scan_all();
    run_until([&] { return !model.busy(); });
    tick.stop();
    if (model.error_message()) {
      state.SkipWithError(model.error_message()->c_str());
      return;
    }
    units = model.readings().snapshots().size();
    if (units != model.fixtures().size() || units == 0) {
      state.SkipWithError("not every unit was read");
      return;
    }
    bool released = false;
    auto quit = [&]() -> QCoro::Task<> {
      co_await model.connect_model().release_line_for_quit();
      released = true;
    };
    quit();
    run_until([&] { return released; });
  }
  state.counters["longest_stall_ms"] = longest_ms;
  state.counters["units"] = static_cast<double>(units);
}
BENCHMARK(ConnectDiscoverReadAll)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
