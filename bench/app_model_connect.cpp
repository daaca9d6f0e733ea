// The GUI thread's longest stall while the model connects the simulated
// bench, discovers it and reads every unit: the lateness of a 1 ms timer
// on the GUI thread's event loop. Goal: under 16 ms (one frame at 60 Hz).
// Reports "longest_stall_ms" (the worst over the runs) and "units".
//
// ModelReadsLine and EngineReadsLine read a line of 64, 256 and 1,024
// simulated units: the model on the GUI thread's event loop (its every
// step after each read included), and the engine alone, each unit's
// snapshot taken in turn on the session as the model's line takes it. Both
// report "read_s", the read of every unit after the discovery; the model's
// goal is within 1.5 times the engine's. EngineReadsRigLine reads the views
// bench's rig-patched line (rig_patched_line.hpp) alike, and
// ModelReadsRigLine the model alone on it.
//
// EngineReadEditLine and EngineReadEditRigLine read one unit of a line of
// 1,024 whose every unit was read, and ask the line's findings edit after
// it, as the model asks after each read (the session's
// line_findings_edit, on the line's thread): the units in turn, each read
// again ("first" 0) or read after it was forgotten, as the first read of a
// line meets it ("first" 1; the forgetting's own edit is not timed).
// Report "read_us" and "edit_us" per read, "changed" the share of edits
// that changed the findings, "rows" the rows an edit put in (new or worded
// again), "findings" the line's. Goal: "edit_us" about
// the same on any line, well below "read_us".

#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine_line_services.hpp"
#include "release_for_quit.hpp"
#include "rig_patched_line.hpp"
#include "run_folders.hpp"
#include "run_events_until.hpp"
#include "veltrix/appmodel/app_model.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/line_client_factory.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/findings/line/kept_line_findings.hpp"
#include "veltrix/session/session.hpp"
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
  veltrix::bench::run_events_until(done);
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
    release_for_quit(model);
  }
  state.counters["longest_stall_ms"] = longest_ms;
  state.counters["units"] = static_cast<double>(units);
}
BENCHMARK(ConnectDiscoverReadAll)->Unit(benchmark::kMillisecond)->Iterations(3);

// A line of `count` units of the bench's three kinds in turn.
std::string line_of(std::int64_t count) {
  static constexpr const char* kNames[] = {"aura", "dimmer", "rack"};
  std::string names;
  for (std::int64_t i = 0; i < count; ++i) {
    if (i > 0) names += ",";
    names += kNames[i % 3];
  }
  return names;
}

// The model reads every unit of a connected line through `factory` (the
// simulated line's when none): "read_s" per run.
void ModelReads(benchmark::State& state, const std::function<std::shared_ptr<LineClientFactory>()>& factory) {
  application();
  double read_s = 0;
  for (auto _ : state) {
    RunFolders folders;
    AppModel model(engine_line_services(folders.dir.path(), factory()));
    model.connect_model().connect_simulated();
    run_until([&] {
      return model.connection().kind == Connection::Kind::Connected && !model.fixtures().empty() &&
             !model.reading_model().discovering() && !model.busy();
    });
    const Clock::time_point start = Clock::now();
    model.reading_model().scan_all();
    run_until([&] { return !model.busy(); });
    read_s += std::chrono::duration<double>(Clock::now() - start).count();
    if (model.error_message() || model.readings().snapshots().size() != model.fixtures().size()) {
      state.SkipWithError(model.error_message().value_or("not every unit was read").c_str());
      return;
    }
    release_for_quit(model);
  }
  state.counters["read_s"] = read_s / static_cast<double>(state.iterations());
  state.counters["units"] = static_cast<double>(state.range(0));
}

void ModelReadsLine(benchmark::State& state) {
  veltrix::testing::EnvVar line{"VELTRIX_SIM_FIXTURES", line_of(state.range(0)).c_str()};
  ModelReads(state, [] { return nullptr; });
}
BENCHMARK(ModelReadsLine)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ModelReadsLine)->Arg(1024)->Unit(benchmark::kMillisecond)->Iterations(1);

// Each unit of the line `open` gives read in turn on its session, after the
// discovery: "read_s" per run.
void EngineReads(benchmark::State& state, const std::function<std::shared_ptr<veltrix::session::Session>()>& open) {
  double read_s = 0;
  for (auto _ : state) {
    RunFolders folders;
    auto session = open();
    const auto uids = session->discover();
    if (static_cast<std::int64_t>(uids.size()) != state.range(0)) {
      // How many it found, and what it could not settle.
      std::string said = "discovery found " + std::to_string(uids.size()) + " of " +
                         std::to_string(state.range(0)) + " units";
      for (const auto& left : session->discovery_unresolved()) said += "; " + left.finding.text;
      state.SkipWithError(said.c_str());
      return;
    }
    const Clock::time_point start = Clock::now();
    for (const auto& uid : uids) benchmark::DoNotOptimize(session->snapshot(uid));
    read_s += std::chrono::duration<double>(Clock::now() - start).count();
    session->release_line();
  }
  state.counters["read_s"] = read_s / static_cast<double>(state.iterations());
  state.counters["units"] = static_cast<double>(state.range(0));
}

void EngineReadsLine(benchmark::State& state) {
  veltrix::testing::EnvVar line{"VELTRIX_SIM_FIXTURES", line_of(state.range(0)).c_str()};
  EngineReads(state, [] { return veltrix::session::Session::simulated(); });
}
BENCHMARK(EngineReadsLine)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond)->Iterations(3);

// The engine alone on the line of the views bench's RigLineRead: the same
// units patched as a touring rig's are.
void EngineReadsRigLine(benchmark::State& state) {
  const veltrix::bench::RigPatchedLine line(static_cast<int>(state.range(0)));
  EngineReads(state, [&line] { return line.session(); });
}
BENCHMARK(EngineReadsRigLine)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond)->Iterations(3);

// The model alone on the same rig-patched line: what the window's read
// (the views bench's RigLineRead) costs beyond the model's.
void ModelReadsRigLine(benchmark::State& state) {
  auto line = std::make_shared<const veltrix::bench::RigPatchedLine>(static_cast<int>(state.range(0)));
  ModelReads(state, [line] { return std::make_shared<veltrix::bench::RigPatchedFactory>(line); });
}
BENCHMARK(ModelReadsRigLine)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond)->Iterations(3);

// One unit of the line `open` gives read after another, each followed by
// its line's findings edit (see above).
void EngineReadEdit(benchmark::State& state,
                    const std::function<std::shared_ptr<veltrix::session::Session>()>& open) {
  using veltrix::findings::line::KeptLineFindings;
  RunFolders folders;
  auto session = open();
  const auto uids = session->discover();
  if (static_cast<std::int64_t>(uids.size()) != state.range(0)) {
    state.SkipWithError(("discovery found " + std::to_string(uids.size()) + " units").c_str());
    return;
  }
  KeptLineFindings kept{veltrix::text::Locale{}};
  std::vector<KeptLineFindings::Unit> units(uids.size());
  std::uint64_t held = 0;
  for (std::size_t at = 0; at < uids.size(); ++at) {
    units[at] = session->snapshot(uids[at]);
    held = session->line_findings_edit(kept, units, held).version;
  }
  const bool first = state.range(1) != 0;
  double read_s = 0, edit_s = 0;
  std::size_t changed = 0, rows = 0, at = 0;
  for (auto _ : state) {
    at = (at + 1) % uids.size();
    if (first) {
      state.PauseTiming();
      units[at] = nullptr;
      held = session->line_findings_edit(kept, units, held).version;
      state.ResumeTiming();
    }
    const Clock::time_point start = Clock::now();
    units[at] = session->snapshot(uids[at]);
    const Clock::time_point read = Clock::now();
    auto edit = session->line_findings_edit(kept, units, held);
    const Clock::time_point edited = Clock::now();
    if (edit.whole || edit.version != held) ++changed;
    for (const auto& splice : edit.splices) rows += splice.inserted.size();
    held = edit.version;
    benchmark::DoNotOptimize(edit);
    read_s += std::chrono::duration<double>(read - start).count();
    edit_s += std::chrono::duration<double>(edited - read).count();
  }
  session->release_line();
  const auto per_read = [&](double s) { return s * 1e6 / static_cast<double>(state.iterations()); };
  state.counters["read_us"] = per_read(read_s);
  state.counters["edit_us"] = per_read(edit_s);
  state.counters["changed"] = static_cast<double>(changed) / static_cast<double>(state.iterations());
  state.counters["rows"] = static_cast<double>(rows) / static_cast<double>(state.iterations());
  state.counters["findings"] = static_cast<double>(kept.findings().size());
}

// The bench's own line: every aura on every rack and every other aura.
void EngineReadEditLine(benchmark::State& state) {
  veltrix::testing::EnvVar line{"VELTRIX_SIM_FIXTURES", line_of(state.range(0)).c_str()};
  EngineReadEdit(state, [] { return veltrix::session::Session::simulated(); });
}
BENCHMARK(EngineReadEditLine)
    ->ArgNames({"units", "first"})
    ->ArgsProduct({{1024}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(300);

void EngineReadEditRigLine(benchmark::State& state) {
  const veltrix::bench::RigPatchedLine line(static_cast<int>(state.range(0)));
  EngineReadEdit(state, [&line] { return line.session(); });
}
BENCHMARK(EngineReadEditRigLine)
    ->ArgNames({"units", "first"})
    ->ArgsProduct({{1024}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(300);

}  // namespace
