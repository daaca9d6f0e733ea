// The GUI thread's longest stall in the PID Library sheet, offscreen, with a
// brand's table as large as a table can be read: 30,000 parameters (the
// manufacturer range holds 32,736), named at the 32 characters a fixture's
// description may have. The sheet is shown, the table selected (its
// parameters laid out), the parameter grid scrolled to its end and back,
// the selection cleared and made again. The lateness of a 1 ms timer on the
// GUI thread's event loop is measured throughout. Goal: under 16 ms (one
// frame at 60 Hz).
//
// Reports "longest_stall_ms" (the worst of the runs), "stalls_over_16ms"
// (their total) and "parameters".

#include <benchmark/benchmark.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTableView>
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>

#include "engine_line_services.hpp"
#include "run_events_until.hpp"
#include "views_bench_main.hpp"
#include "veltrix/appmodel/app_model.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/testing/qt/test_access.hpp"
#include "veltrix/testing/temp_dir.hpp"
#include "veltrix/ui/library/pid_library_sheet.hpp"

namespace {

using namespace std::chrono_literals;
using namespace veltrix::appmodel;
using Clock = std::chrono::steady_clock;
namespace library = veltrix::knowledge::library;

// The GUI thread's lateness as a 1 ms timer sees it: the worst gap between
// two ticks past the timer's own millisecond, and how many were over a frame.
struct Lateness {
  double worst_ms = 0;
  int over_frame = 0;
};

// Runs `steps` one by one on the GUI thread's event loop, each after the
// turns before it have settled for 50 ms, with the timer ticking throughout.
Lateness measure(const std::vector<std::function<void()>>& steps) {
  Lateness late;
  QTimer tick;
  tick.setTimerType(Qt::PreciseTimer);
  QElapsedTimer since;
  since.start();
  qint64 last = since.nsecsElapsed();
  QObject::connect(&tick, &QTimer::timeout, [&] {
    const qint64 now = since.nsecsElapsed();
    const double gap = static_cast<double>(now - last) / 1e6 - 1.0;
    last = now;
    late.worst_ms = std::max(late.worst_ms, gap);
    if (gap > 16.0) ++late.over_frame;
  });
  tick.start(1);
  const auto settle = [] {
    const Clock::time_point end = Clock::now() + 50ms;
    veltrix::bench::run_events_until([&] { return Clock::now() >= end; });
  };
  settle();
  for (const auto& step : steps) {
    step();
    settle();
  }
  return late;
}

library::Inventory inventory_of(int parameters) {
  library::Inventory inv;
  inv.user_dir = "/home/tech/.local/share/Veltrix/manufacturer-pids";
  library::LoadedTable table;
  table.file = "acme.json";
  table.path = inv.user_dir + "/acme.json";
  table.origin = library::TableOrigin::Downloaded;
  table.manufacturer = "Acme";
  table.manufacturer_id = 0x4D50;
  for (int i = 0; i < parameters; ++i) {
    veltrix::findings::manufacturer_pids::PidEntry entry;
    entry.pid = static_cast<std::uint16_t>(0x8000 + i);
    entry.name = "VENDOR_PARAMETER_" + std::to_string(i);
    entry.name.resize(32, 'X');
    table.pids.push_back(std::move(entry));
    if (i % 7 == 0) table.overridden.push_back(static_cast<std::uint16_t>(0x8000 + i));
  }
  inv.tables.push_back(std::move(table));
  return inv;
}

void LargeTable(benchmark::State& state) {
  constexpr int kParameters = 30000;
  veltrix::testing::TempDir dir;
  AppModel model(engine_line_services(dir.path()));
  const library::Inventory inventory = inventory_of(kParameters);
  const std::string path = inventory.tables.front().path;
  PidLibraryState sheet_state;
  sheet_state.id = QUuid::createUuid();
  sheet_state.inventory = std::make_shared<const library::Inventory>(inventory);
  TestAccess::set_pid_library_sheet(model.library_model(), sheet_state);
  veltrix::ui::PidLibrarySheet sheet(model.facts(), model.library_model(), model.services(), [](const QString&) {});
  sheet.show();
  double worst = 0;
  int over = 0;
  for (auto _ : state) {
    const auto grid = [&sheet] { return sheet.findChild<QTableView*>(QStringLiteral("pidGrid")); };
    const auto scroll_to = [&](bool end) {
      if (QTableView* view = grid()) view->verticalScrollBar()->setValue(end ? view->verticalScrollBar()->maximum() : 0);
    };
    const Lateness late = measure({
        [&] { model.library_model().expand_pid_table(path); },
        [&] { scroll_to(true); },
        [&] { scroll_to(false); },
        [&] { model.library_model().expand_pid_table(std::nullopt); },
        [&] { model.library_model().expand_pid_table(path); },
    });
    if (!grid()) state.SkipWithError("the parameter grid never showed");
    worst = std::max(worst, late.worst_ms);
    over += late.over_frame;
    model.library_model().expand_pid_table(std::nullopt);
    QCoreApplication::processEvents();
  }
  state.counters["longest_stall_ms"] = worst;
  state.counters["stalls_over_16ms"] = over;
  state.counters["parameters"] = kParameters;
}
BENCHMARK(LargeTable)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return run_view_benchmarks(argc, argv); }
