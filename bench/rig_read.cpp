// The simulated Art-Net rig read whole, in the window and in the engine, in
// the same round. The window: the program's main window with its views
// (offscreen), connected to the simulated rig, universe 1's report on
// screen, every unit read for the rig sheet as VELTRIX_AUTO_RIG=every
// starts it, timed from the start of the read until every unit's snapshot
// is in; the rig sheet is then built as the program builds it (not timed).
// The engine: the same rig opened by the engine alone (session::Rig), its
// discovery, then every line's units read in turn on the line's own
// thread, every line at once, as the window reads the rig's universes side
// by side.
//
// The rig (artnet/sim/sim_rig.hpp): universe 1 the bench line of
// VELTRIX_SIM_FIXTURES (aura, dimmer, rack in turn), universe 2 36 moving
// heads, universe 3 two dimmers, universe 4 the rack; 64, 256 and 1,024
// units put 25, 217 and 985 on universe 1. That line's further units are
// numbered on from the bench's, so at 256 units 2 of them and at 1,024 39
// share a UID with a unit of universes 2 to 4: the window lists such a unit
// once, on the first universe it was heard on, and reads it there, and so
// does the engine here; "units" counts the units read (254 and 985). "wait_ms" is the node's wait
// before each RDM answer (VELTRIX_SIM_RIG_WAIT): 0 leaves the program's own
// share of the read, the default 25 ms is the rig as the program shows it
// (a real node's turnaround: there the read is the node's pace, about a
// unit a second on universe 2), read at 64 units only.
//
// Reports "window_s" and "engine_s" (the read's wall time, the mean of the
// runs), "ratio" (window_s over engine_s; goal within 1.5), the GUI
// thread's "longest_gap_ms" and "gaps_over_16ms" over the window's read
// (the worst and the total of the runs; goal none over 16 ms on free
// cores), "gaps_over_33ms", "busiest_ms" (its most CPU time between two
// ticks) and "units". RigReadBusyCores reads the same with every core the
// program may run on kept busy by a spinning thread, the engine's read as
// well as the window's (busy_cores.hpp: run it under taskset onto a few
// cores; goal there none over 33 ms).
// With VELTRIX_BENCH_STALLS set, each run's figures go to stderr as well.

#include <benchmark/benchmark.h>

#include <QtWidgets/QApplication>
#include <chrono>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "busy_cores.hpp"
#include "engine_line_services.hpp"
#include "gui_ticks.hpp"
#include "release_for_quit.hpp"
#include "run_folders.hpp"
#include "run_events_until.hpp"
#include "views_bench_main.hpp"
#include "veltrix/appmodel/app_model.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/rig/rig_model.hpp"
#include "veltrix/client/services/rig_connection.hpp"
#include "veltrix/session/rig.hpp"
#include "veltrix/testing/env_var.hpp"
#include "veltrix/testing/temp_dir.hpp"
#include "veltrix/ui/app/app_windows.hpp"
#include "veltrix/ui/mainwindow/content_view.hpp"
#include "veltrix/ui/shell/quit_handshake.hpp"

namespace {

using namespace std::chrono_literals;
using namespace veltrix::appmodel;
using Clock = std::chrono::steady_clock;

// Units on the rig's universes 2 to 4.
constexpr int kBesideLineOne = 36 + 2 + 1;

bool run_until(const std::function<bool()>& done, std::chrono::seconds limit = 1800s) {
  return veltrix::bench::run_events_until(done, Clock::now() + limit);
}

// A line of `count` units of the bench's three kinds in turn.
std::string line_of(int count) {
  static constexpr const char* kNames[] = {"aura", "dimmer", "rack"};
  std::string names;
  for (int i = 0; i < count; ++i) names += std::string(i > 0 ? "," : "") + kNames[i % 3];
  return names;
}

// The engine's read of every unit of the rig: its wall time, or the
// failure's sentence.
struct EngineRead {
  double seconds = 0;
  std::size_t units = 0;
  std::string failure;
};

EngineRead engine_read_or_throw() {
  RunFolders folders;
  EngineRead read;
  auto rig = veltrix::session::Rig::simulated({});
  const veltrix::session::RigDiscovery found = rig->discover(false);
  if (found.universes.size() != rig->lines().size()) return {0, 0, "the discovery did not cover every line"};
  // A unit heard on several universes is read on the first, as the window lists it.
  std::set<veltrix::rdm::Uid> listed;
  std::vector<std::vector<veltrix::rdm::Uid>> to_read;
  for (const auto& line : found.universes) {
    if (line.error) return {0, 0, "universe " + std::to_string(line.universe) + ": " + *line.error};
    auto& uids = to_read.emplace_back();
    for (const auto& uid : line.uids)
      if (listed.insert(uid).second) uids.push_back(uid);
    read.units += uids.size();
  }
  const Clock::time_point start = Clock::now();
  const std::vector<bool> threw = rig->each_line([&to_read](std::size_t at, veltrix::session::Session& line) {
    for (const auto& uid : to_read[at]) benchmark::DoNotOptimize(line.snapshot(uid));
  });
  read.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  for (bool failed : threw)
    if (failed) read.failure = "a line's read failed";
  rig->release_line();
  return read;
}

// The engine's read; a rig that cannot be opened is the read's failure.
EngineRead engine_read() {
  try {
    return engine_read_or_throw();
  } catch (const std::exception& e) {
    return {0, 0, e.what()};
  }
}

// The window's read: its wall time, its gaps, or the failure's sentence.
struct WindowRead {
  double seconds = 0;
  std::size_t units = 0;
  double worst_ms = 0;
  int over_frame = 0;
  int over_two_frames = 0;
  double busiest_ms = 0;
  std::string failure;
};

WindowRead window_read() {
  RunFolders folders;
  WindowRead read;
  veltrix::testing::TempDir settings;
  auto model = std::make_unique<AppModel>(engine_line_services(settings.path()));
  veltrix::ui::QuitHandshake quit([](ConnectModel&) { return QtFuture::makeReadyFuture(); }, 100ms);
  auto windows = std::make_unique<veltrix::ui::AppWindows>(*model, quit, nullptr);
  windows->main_window().show();
  model->connect_model().connect_simulated_rig({});
  const bool listed = run_until([&] {
    return model->connection().kind == Connection::Kind::Connected && !model->universes().empty() &&
           !model->fixtures().empty() && !model->busy();
  });
  if (!listed) return {.failure = model->error_message().value_or("the rig was not listed")};
  // The rig's universes stay open after the model has gone, until the last
  // holder of its lines has (the background job that ends its clients): the
  // next round's engine read would find them "already open".
  const std::function<bool()> universes_closed = model->rig_connection()->lines_gone();
  model->select_universe(1);
  run_until([&] { return !model->busy(); });

  veltrix::bench::GuiTicks ticks;
  const Clock::time_point start = Clock::now();
  RigModel& sheet = model->rig_model();
  sheet.read_every_unit_for_rig_sheet();
  // The units the read counts: those of every universe, a unit on two counted on each.
  read.units = sheet.sheet_read() ? static_cast<std::size_t>(sheet.sheet_read()->second) : 0;
  const bool read_whole = run_until([&] { return !sheet.sheet_read() || model->error_message(); });
  read.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  ticks.stop();
  read.worst_ms = ticks.worst_ms();
  read.over_frame = ticks.over_frame();
  read.over_two_frames = ticks.over_two_frames();
  read.busiest_ms = ticks.busiest_ms();
  if (!read_whole || model->error_message() || model->readings().snapshots().size() != model->fixtures().size())
    read.failure = model->error_message().value_or("not every unit was read");
  // The sheet built, as the program shows it after the read.
  run_until([&] { return !model->busy(); });

  release_for_quit(*model, 60s);
  windows.reset();
  veltrix::bench::run_events_until([] { return true; });
  model.reset();
  if (!run_until(universes_closed, 60s) && read.failure.empty())
    read.failure = "the rig's universes were still open a minute after the window had gone";
  return read;
}

void RigReadOf(benchmark::State& state, bool busy) {
  std::unique_ptr<veltrix::bench::BusyCores> spinning;
  if (busy) {
    spinning = std::make_unique<veltrix::bench::BusyCores>();
    if (!spinning->why_not().empty()) return state.SkipWithError(spinning->why_not().c_str());
  }
  const int units = static_cast<int>(state.range(0));
  const std::string wait = std::to_string(state.range(1));
  const veltrix::testing::EnvVar line("VELTRIX_SIM_FIXTURES", line_of(units - kBesideLineOne).c_str());
  const veltrix::testing::EnvVar heads("VELTRIX_SIM_RIG_AURAS", "36");
  const veltrix::testing::EnvVar node_wait("VELTRIX_SIM_RIG_WAIT", wait.c_str());
  // A node of this rig and wait: the process's node is made on first use.
  veltrix::session::stop_simulated_node();
  const bool print = qEnvironmentVariableIsSet("VELTRIX_BENCH_STALLS");
  double engine_s = 0, window_s = 0, worst_ms = 0, busiest_ms = 0;
  int gaps = 0, long_gaps = 0, run = 0;
  std::size_t read_units = 0;
  for (auto _ : state) {
    const EngineRead engine = engine_read();
    if (!engine.failure.empty()) return state.SkipWithError(("engine: " + engine.failure).c_str());
    const WindowRead window = window_read();
    if (!window.failure.empty()) return state.SkipWithError(("window: " + window.failure).c_str());
    if (engine.units != window.units)
      return state.SkipWithError(("the engine read " + std::to_string(engine.units) + " units, the window " +
                                  std::to_string(window.units))
                                     .c_str());
    engine_s += engine.seconds;
    window_s += window.seconds;
    worst_ms = std::max(worst_ms, window.worst_ms);
    busiest_ms = std::max(busiest_ms, window.busiest_ms);
    gaps += window.over_frame;
    long_gaps += window.over_two_frames;
    read_units = window.units;
    if (print)
      std::fprintf(stderr,
                   "run %d: %zu units, window %.2f s, engine %.2f s, worst %.1f ms, %d over 16 ms, %d over 33 ms, "
                   "busiest %.1f ms\n",
                   ++run, window.units, window.seconds, engine.seconds, window.worst_ms, window.over_frame,
                   window.over_two_frames, window.busiest_ms);
  }
  veltrix::session::stop_simulated_node();
  const auto runs = static_cast<double>(state.iterations());
  state.counters["window_s"] = window_s / runs;
  state.counters["engine_s"] = engine_s / runs;
  state.counters["ratio"] = engine_s > 0 ? window_s / engine_s : 0;
  state.counters["longest_gap_ms"] = worst_ms;
  state.counters["gaps_over_16ms"] = gaps;
  state.counters["gaps_over_33ms"] = long_gaps;
  state.counters["busiest_ms"] = busiest_ms;
  state.counters["units"] = static_cast<double>(read_units);
}
void RigRead(benchmark::State& state) { RigReadOf(state, false); }
void RigReadBusyCores(benchmark::State& state) { RigReadOf(state, true); }
BENCHMARK(RigRead)
    ->ArgNames({"units", "wait_ms"})
    ->Args({64, 0})
    ->Args({256, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK(RigRead)
    ->ArgNames({"units", "wait_ms"})
    ->Args({1024, 0})
    ->Args({64, 25})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(RigReadBusyCores)
    ->ArgNames({"units", "wait_ms"})
    ->Args({64, 0})
    ->Args({256, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK(RigReadBusyCores)
    ->ArgNames({"units", "wait_ms"})
    ->Args({1024, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return run_view_benchmarks(argc, argv); }
