// The GUI thread's longest stall in the real main window with its views,
// offscreen, on the simulated line: the lateness of a 1 ms timer on the GUI
// thread's event loop from before the main window first shows, while the
// program connects (at once, as its start-up does), discovers, reads every
// unit, monitors the first unit and then watches the whole line. Goal: under
// 16 ms (one frame at 60 Hz) and no stall over it.
//
// Runs on the 3-unit bench line and on a 64-unit line (VELTRIX_SIM_FIXTURES);
// LineRead reads lines of 64, 256 and 1,024 units and ends there, with the
// read's time and memory per unit (goals: no stall over 16 ms, the read
// within 1.5 times the engine's own read of the same line, and the memory
// within twice what the engine holds for the same snapshots and findings:
// each run reads the line with the engine alone first, as
// bench_app_model_connect's EngineReadsLine does, and reports both).
// Reports "longest_stall_ms" (the worst of the runs), "stalls_over_16ms" (their
// total), "ticks" (timer ticks seen, all runs), "units" and "line_findings"
// (the line's findings the watch held as the read ended) and "close_ms" (the
// longest the main window took to close at the end of a run, which the
// stalls count too, as a phase of its own). RigLineRead reads
// the same sizes of line patched as a touring rig's is. With
// VELTRIX_BENCH_STALLS set, each run's worst and count go to stderr as well;
// phase by phase (connect, read, report, monitor, line monitor, stop, close), with
// the GUI thread's longest stretch of CPU time between two ticks ("busiest",
// the stall less any wait for a core);
// with VELTRIX_BENCH_STALL_TIMES set, every stall over 16 ms (or over the
// number of ms it holds) goes there too, as its start and end on the
// monotonic clock in seconds (what `perf record -k CLOCK_MONOTONIC` stamps
// its samples with) and the GUI thread's CPU ms between them, to pick a
// profile's samples taken inside the stalls; so does each phase's start
// ("phase NAME T", and "phase end T" after the last). With
// VELTRIX_BENCH_STALLS set, each thread that spent 50 ms or more on a core
// in the read says how long, with its name (the GUI thread's is the
// program's; the line's executor and its findings' both say "line").
//
// With VELTRIX_BENCH_PAINTS set, each run lists the widgets painted in the
// first N ms (the number it holds, 100 without one) of the read phase: how
// many paints each had and the area they covered. VELTRIX_BENCH_PAINTS_AT=connect
// counts them in the connect phase's first N ms instead, from the window's
// first show.
//
// With VELTRIX_BENCH_STALLS set, each run also says where its stalls fell:
// the worst and the count over 16 ms in each phase (connect and discover,
// read every unit, the first unit's report, its monitor, the line monitor,
// its stop).
//
// SidebarOf64 times the fixture list alone, for one change of a 64-unit line
// whose units are all read: a unit read again just as it was, a unit left
// alone and chosen again (its row gains a line and loses it), and every
// unit's reading replaced by one with another rollup, as the line monitor's
// start replaces them all (every row's dot changes). One change is the
// model's change and the turn after it, the list laid out and drawn.
// SidebarReadAnew is one unit read anew (another rollup and patch, so its
// row moves) on lines of 64, 256 and 1,024 units; SidebarReadAnewLaidOutWhole
// the same with every row laid out anew after each change, as it was.
//
// LegendOf times the report's address legend alone (in a scroll area of
// the report's width, its first rows made as the report makes them), one
// refresh a turn on lines of 64, 256 and 1,024 units, every unit read with
// its patch from its snapshot: the legend told the units again and the turn
// after it (laid out and drawn). ReadAnew: one unit read anew with another
// start address (its row moves; those between it and where it was change
// their shade). SomeUnread: a quarter of the units not read yet (named on
// the line below the rows); each turn one more is read and one read goes
// unread. Scrolled: the area scrolled a page further each turn (back to the
// top at the end), the legend asked for more rows where its room of those
// not made yet comes into sight, as the report asks (60 turns: down to the
// end of a 1,024-unit legend and back). ReadAnewAllMade: ReadAnew with
// every row made first (scrolled to the end once); WidenedAllMade: every
// row made, the area 40 px narrower or wider each turn. Besides the mean,
// "worst_ms" is the longest refresh; the spans the legend is told are made
// outside the timing, their claims table (which the report makes once for
// the strip and the legend) inside it.
//
// LegendMade: a legend made anew, every row made, shown and drawn (below).
//
// FindingsRoomWidth times the universe report's room of the findings rows
// not made yet (FindingsRoom, in a scroll area of the report's width, its
// top in sight) with 1,000 findings waiting, one to five lines long: each
// iteration a new width (to and fro by 40 px) and the 40 turns after it,
// each turn timed alone. "worst_turn_ms" is the longest turn (the first
// show's included), "worst_turn_cpu_ms" the most GUI-thread CPU a turn
// took (the turn less any wait for a core), "turns_over_16ms" their count;
// "first_show_ms" and "first_show_cpu_ms" the first show's own turn (the
// findings told, the area shown and drawn), "first_show_worst_turn_ms" the
// longest of it and the 39 turns after it; the mean is the
// iteration's whole GUI-thread CPU (the room keeps the heights of the last
// few widths it was asked: to and fro, they are kept). FindingsRoomNewWidth:
// each width one not asked before (3 px further each time). With VELTRIX_BENCH_TURNS set, every
// turn's time (and every legend refresh's) goes to stderr, with its start on
// the monotonic clock in seconds (to pick a profile's samples inside it).

#include <benchmark/benchmark.h>

#include <QtCore/QEventLoop>
#include <QtGui/QPaintEvent>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <malloc.h>
#include <sys/statfs.h>
#include <linux/magic.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "busy_cores.hpp"
#include "engine_line_services.hpp"
#include "peak_memory.hpp"
#include "release_for_quit.hpp"
#include "resident_by_mapping.hpp"
#include "rig_patched_line.hpp"
#include "run_events_until.hpp"
#include "views_bench_main.hpp"
#include "veltrix/appmodel/app_model.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/line_client_factory.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/watch/watch_model.hpp"
#include "veltrix/findings/line/kept_line_findings.hpp"
#include "veltrix/session/session.hpp"
#include "veltrix/testing/env_var.hpp"
#include "veltrix/testing/qt/null_platform_services.hpp"
#include "veltrix/testing/qt/test_access.hpp"
#include "veltrix/testing/temp_dir.hpp"
#include "veltrix/ui/app/app_windows.hpp"
#include "veltrix/ui/mainwindow/content_view.hpp"
#include "veltrix/ui/mainwindow/fixture_list_model.hpp"
#include "veltrix/ui/mainwindow/fixture_row_delegate.hpp"
#include "veltrix/ui/mainwindow/sidebar_view.hpp"
#include "veltrix/ui/rig/address_legend.hpp"
#include "veltrix/ui/rig/address_strip.hpp"
#include "veltrix/ui/rig/findings_room.hpp"
#include "veltrix/ui/shell/quit_handshake.hpp"

namespace {

using namespace std::chrono_literals;
using namespace veltrix::appmodel;
using Clock = std::chrono::steady_clock;


// The program's application, made by main (below): one destroyed in the
// exit handlers, after Qt's own globals, crashed the program as it ended.
QApplication& application() {
  return *static_cast<QApplication*>(QCoreApplication::instance());
}

// Runs the GUI thread's event loop until `done` holds or `limit` passes;
// whether it held.
bool run_until(const std::function<bool()>& done, std::chrono::seconds limit = 600s) {
  return veltrix::bench::run_events_until(done, Clock::now() + limit);
}

// Runs the event loop for `span`.
void run_for(std::chrono::milliseconds span) {
  const Clock::time_point end = Clock::now() + span;
  run_until([&] { return Clock::now() >= end; });
}

// The 1 ms timer's lateness: the worst, and how many ticks came over a frame late;
// and the most CPU time the GUI thread spent between two ticks, which leaves
// out the time it waited for a core on a loaded machine.
// Also how many came over two frames late, and the longest the GUI thread
// was blocked between two ticks (neither on a core nor waiting for one: a
// lock, a wait on another thread).
struct Lateness {
  double worst_ms = 0;
  int over_frame = 0;
  int over_two_frames = 0;
  long ticks = 0;
  double worst_busy_ms = 0;
  double worst_blocked_ms = 0;
};

// Each of the process's threads' time on a core so far, in ms, by thread id.
std::map<long, double> threads_on_cpu_ms() {
  std::map<long, double> times;
  std::error_code failed;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", failed)) {
    if (std::FILE* file = std::fopen((task.path() / "schedstat").c_str(), "r")) {
      unsigned long long on = 0;
      if (std::fscanf(file, "%llu", &on) == 1)
        times[std::strtol(task.path().filename().c_str(), nullptr, 10)] = static_cast<double>(on) / 1e6;
      std::fclose(file);
    }
  }
  return times;
}

// A thread's name as the kernel holds it ("line" for a line's executor and
// for the one its findings are worked out on), or nothing once it has gone.
std::string thread_name(long thread) {
  std::string name;
  if (std::FILE* file = std::fopen(("/proc/self/task/" + std::to_string(thread) + "/comm").c_str(), "r")) {
    char line[64] = {};
    if (std::fgets(line, sizeof line, file)) name = line;
    std::fclose(file);
  }
  if (!name.empty() && name.back() == '\n') name.pop_back();
  return name;
}

// The calling thread's CPU time.
double thread_cpu_ms() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Counts the paints of each widget (by class and object name) while on.
class PaintCounter : public QObject {
 public:
  struct Count {
    int paints = 0;
    long long area = 0;
  };
  bool on = false;
  bool each = qEnvironmentVariableIsSet("VELTRIX_BENCH_PAINT_EACH");
  Clock::time_point start = Clock::now();
  std::map<std::string, Count> counts;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (on && event->type() == QEvent::Paint && watched->isWidgetType()) {
      const QRect rect = static_cast<QPaintEvent*>(event)->rect();
      std::string name = watched->metaObject()->className();
      if (!watched->objectName().isEmpty()) name += "#" + watched->objectName().toStdString();
      if (const QObject* parent = watched->parent())
        name += std::string(" in ") + parent->metaObject()->className();
      Count& count = counts[name];
      ++count.paints;
      count.area += static_cast<long long>(rect.width()) * rect.height();
      if (each) {
        // Where the widget stands in its window, and its size.
        const auto* widget = static_cast<const QWidget*>(watched);
        const QPoint at = widget->mapTo(widget->window(), QPoint(0, 0));
        std::fprintf(stderr, "painted %6.1f %4d,%4d %4dx%4d %s at %d,%d %dx%d\n",
                     std::chrono::duration<double, std::milli>(Clock::now() - start).count(), rect.x(), rect.y(),
                     rect.width(), rect.height(), name.c_str(), at.x(), at.y(), widget->width(), widget->height());
      }
    }
    return false;
  }
};

// A line of `count` units of the bench's three kinds in turn.
std::string line_of(int count) {
  static constexpr const char* kNames[] = {"aura", "dimmer", "rack"};
  std::string names;
  for (int i = 0; i < count; ++i) {
    if (i > 0) names += ",";
    names += kNames[i % 3];
  }
  return names;
}

// Where a read's folders go, both sides alike (the engine's and the window's
// captures, one new folder a snapshot): VELTRIX_BENCH_READ_FOLDER if set,
// else /dev/shm when it is a tmpfs this process may write, else the temporary
// folder. Made empty once for the program's life and removed as it ends. On
// a disk that others share, making the capture folders was up to half of
// each side's read, and varied with what else ran (ext4 looking for a free
// inode), so the ratio of the two reads said more about the disk than about
// the window; in memory both sides make them at a steady cost.
struct ReadFolder {
  std::filesystem::path path;
  bool on_tmpfs = false;

  ReadFolder() {
    std::string base = qEnvironmentVariable("VELTRIX_BENCH_READ_FOLDER").toStdString();
    struct statfs fs {};
    if (base.empty()) {
      base = ::statfs("/dev/shm", &fs) == 0 && fs.f_type == TMPFS_MAGIC && ::access("/dev/shm", W_OK) == 0
                 ? std::string("/dev/shm")
                 : std::filesystem::temp_directory_path().string();
    }
    std::string pattern = (std::filesystem::path(base) / "veltrix-bench-read-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed in " + base);
    path = pattern;
    on_tmpfs = ::statfs(pattern.c_str(), &fs) == 0 && fs.f_type == TMPFS_MAGIC;
  }
  ~ReadFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  ReadFolder(const ReadFolder&) = delete;
  ReadFolder& operator=(const ReadFolder&) = delete;
};

const ReadFolder& read_folder() {
  static const ReadFolder folder;
  return folder;
}

// The engine alone on the same line, as the reference of a window's read:
// each unit's snapshot taken in turn on the session after the discovery
// ("read_s"), then the line's findings of those snapshots worked out once
// and held as the engine keeps them (KeptLineFindings, "findings_s"); and
// the resident high-water mark's growth from before the session opened to
// the findings held, in KiB per unit.
struct EngineRead {
  double read_s = 0;
  double findings_s = 0;
  double peak_kib_per_unit = 0;
  // What the process's private (anonymous) resident memory grew by to the
  // findings held, per unit: unlike the peak's growth, without the code and
  // fonts mapped in for the first time.
  double private_kib_per_unit = 0;
  std::size_t findings = 0;
};

EngineRead engine_read(const std::filesystem::path& folder, const veltrix::bench::RigPatchedLine* rig) {
  using veltrix::findings::line::KeptLineFindings;
  veltrix::testing::EnvVar captures{"VELTRIX_CAPTURES_DIR", (folder / "captures").c_str()};
  ::malloc_trim(0);
  veltrix::bench::reset_peak();
  const double rss_before = veltrix::bench::status_mib("VmRSS");
  const double private_before = veltrix::bench::status_mib("RssAnon");
  const bool print_memory = qEnvironmentVariableIsSet("VELTRIX_BENCH_MEMORY");
  const veltrix::bench::ResidentByMapping resident_before =
      print_memory ? veltrix::bench::ResidentByMapping::now() : veltrix::bench::ResidentByMapping{};
  EngineRead read;
  {
    auto session = rig ? rig->session() : veltrix::session::Session::simulated();
    const auto uids = session->discover();
    std::vector<KeptLineFindings::Unit> units;
    units.reserve(uids.size());
    const Clock::time_point start = Clock::now();
    for (const auto& uid : uids) units.push_back(session->snapshot(uid));
    const Clock::time_point snapped = Clock::now();
    KeptLineFindings kept{veltrix::text::Locale{}};
    benchmark::DoNotOptimize(session->line_findings_edit(kept, units, 0));
    const Clock::time_point found = Clock::now();
    read.read_s = std::chrono::duration<double>(snapped - start).count();
    read.findings_s = std::chrono::duration<double>(found - snapped).count();
    read.findings = kept.findings().size();
    read.peak_kib_per_unit = (veltrix::bench::status_mib("VmHWM") - rss_before) * 1024.0 /
                             static_cast<double>(std::max<std::size_t>(uids.size(), 1));
    read.private_kib_per_unit = (veltrix::bench::status_mib("RssAnon") - private_before) * 1024.0 /
                                static_cast<double>(std::max<std::size_t>(uids.size(), 1));
    if (print_memory) {
      veltrix::bench::ResidentByMapping::now().print_growth_over(resident_before, "engine");
      std::fprintf(stderr, "engine peak %+.1f MiB, heap in use %.1f MiB\n",
                   veltrix::bench::status_mib("VmHWM") - rss_before, veltrix::bench::heap_mib());
    }
    session->release_line();
  }
  ::malloc_trim(0);
  return read;
}

// With `read_only` the runs end once every unit is read (a rig-sized line's
// report and monitors are timed by the smaller lines). Besides the stalls,
// reports "read_s" (the read phase's mean wall time), "read_gui_cpu_s" (the
// GUI thread's time on a core in it, the mean), "read_busiest_thread_cpu_s"
// (the most any other thread spent on a core in one read: a line's executor) and
// "read_peak_kib_per_unit" (the resident high-water mark's growth over the
// connect and read phases, per unit, the worst run). With `read_only` each
// run first reads the same line with the engine alone (engine_read), and
// reports it beside the window's: "engine_read_s", "engine_findings_s",
// "engine_peak_kib_per_unit" (means and the worst), "vs_engine" (the
// window's read_s over the engine's, of the runs' totals; goal at most 1.5;
// "vs_engine_read_and_findings" the same over the engine's read and its
// findings of the line worked out after it, which the window's read_s
// holds too: the window's read ends with every finding in)
// and "memory_vs_engine" (the window's worst peak over the engine's; goal
// at most 2), "read_phase_kib_per_unit" and "read_memory_vs_engine" the same
// from the read's start (the window shown and the line found: what the read
// itself holds), and "read_memory_vs_engine_later" the read's own over the
// engine's of the runs after the first (with two or more runs): the first
// engine read maps in the engine's code and data for the first time, which
// read_memory_vs_engine divides the read's growth by, and the window's start-up
// it leaves out. Both peaks count the code, fonts and data files mapped in
// for the first time as well (a first run's window touches some 20 MiB of
// the toolkit's and its own code); "read_private_kib_per_unit",
// "engine_private_kib_per_unit" and "private_memory_vs_engine" count only
// the private (anonymous) memory each side holds as it ends (RssAnon's
// growth: heap, images, stacks). Both sides' captures go to one folder
// (ReadFolder); "read_folder_on_tmpfs" says whether it was in memory.
// With VELTRIX_BENCH_MEMORY set, each run says where its resident memory
// went, mapping by mapping (resident_by_mapping.hpp), over the engine's
// read, the window's connect and its read, and the heap in use. With
// VELTRIX_BENCH_NO_LIBRARY_CHECK set, the window's connect does not look for
// a newer PID library online (the engine's read never does): what that
// check costs, apart.
// Without `library_check` the same as with VELTRIX_BENCH_NO_LIBRARY_CHECK.
// With `rig` the simulated line is that one (its units patched as a rig's
// are), not the one `fixtures` names.
// With `busy` every core the program may run on is kept busy by a spinning
// thread (busy_cores.hpp: run it under taskset onto a few cores).
void ConnectReadMonitor(benchmark::State& state, const std::string& fixtures, bool read_only = false,
                        std::shared_ptr<const veltrix::bench::RigPatchedLine> rig = nullptr, bool busy = false,
                        bool library_check = true) {
  application();
  std::unique_ptr<veltrix::bench::BusyCores> spinning;
  if (busy) {
    spinning = std::make_unique<veltrix::bench::BusyCores>();
    if (!spinning->why_not().empty()) {
      state.SkipWithError(spinning->why_not().c_str());
      return;
    }
  }
  // Each run's folders in a folder kept for the program's life: the
  // process's running-task marker keeps its folder's path and writes there
  // once more as the program ends.
  static const veltrix::testing::TempDir runs;
  static int run_number = 0;
  const std::filesystem::path data = runs.path() / ("run-" + std::to_string(++run_number));
  veltrix::testing::EnvVar data_home{"XDG_DATA_HOME", (data / "data").c_str()};
  veltrix::testing::EnvVar logs{"VELTRIX_LOG_DIR", (data / "logs").c_str()};
  veltrix::testing::EnvVar running{"VELTRIX_RUNNING_DIR", (data / "running").c_str()};
  // A read's captures where the engine's reference puts its own (ReadFolder).
  const std::filesystem::path captures_folder =
      read_only ? read_folder().path / ("run-" + std::to_string(run_number) + "-captures") : data / "captures";
  veltrix::testing::EnvVar captures{"VELTRIX_CAPTURES_DIR", captures_folder.c_str()};
  std::unique_ptr<veltrix::testing::EnvVar> line;
  if (!fixtures.empty())
    line = std::make_unique<veltrix::testing::EnvVar>("VELTRIX_SIM_FIXTURES", fixtures.c_str());
  const bool print = qEnvironmentVariableIsSet("VELTRIX_BENCH_STALLS");
  const bool print_times = qEnvironmentVariableIsSet("VELTRIX_BENCH_STALL_TIMES");
  // A number there prints the ticks later than that many ms instead.
  bool given = false;
  const double print_over = qEnvironmentVariable("VELTRIX_BENCH_STALL_TIMES").toDouble(&given);
  const double print_over_ms = given ? print_over : 16.0;

  double worst_ms = 0;
  int stalls = 0;
  int long_stalls = 0;
  double busiest_ms = 0;
  double blocked_ms = 0;
  long ticks = 0;
  std::size_t units = 0;
  std::size_t line_findings = 0;
  int run = 0;
  double read_s = 0;
  double peak_kib_per_unit = 0;
  double read_phase_kib_per_unit = 0;
  // The same peaks, of the runs after the first.
  double read_phase_later_kib_per_unit = 0;
  double engine_later_kib_per_unit = 0;
  double private_kib_per_unit = 0;
  double gui_cpu_s = 0;
  double busiest_thread_cpu_s = 0;
  double close_ms = 0;
  EngineRead engine;
  int iteration = 0;
  for (auto _ : state) {
    const bool later = iteration++ > 0;
    if (read_only) {
      static int engine_number = 0;
      static int engine_folders = 0;
      const std::filesystem::path engine_folder = read_folder().path / ("engine-" + std::to_string(++engine_folders));
      const EngineRead alone = engine_read(engine_folder, rig.get());
      std::error_code ignored;
      std::filesystem::remove_all(engine_folder, ignored);
      engine.read_s += alone.read_s;
      engine.findings_s += alone.findings_s;
      engine.findings = alone.findings;
      engine.peak_kib_per_unit = std::max(engine.peak_kib_per_unit, alone.peak_kib_per_unit);
      if (later) engine_later_kib_per_unit = std::max(engine_later_kib_per_unit, alone.peak_kib_per_unit);
      engine.private_kib_per_unit = std::max(engine.private_kib_per_unit, alone.private_kib_per_unit);
      if (print)
        std::fprintf(stderr, "engine %d: read %.3f s, findings %.3f s (%zu), peak %.0f KiB per unit\n",
                     ++engine_number, alone.read_s, alone.findings_s, alone.findings, alone.peak_kib_per_unit);
    }
    veltrix::bench::reset_peak();
    const double rss_before = veltrix::bench::status_mib("VmRSS");
    const bool print_memory = qEnvironmentVariableIsSet("VELTRIX_BENCH_MEMORY");
    const veltrix::bench::ResidentByMapping resident_before =
        print_memory ? veltrix::bench::ResidentByMapping::now() : veltrix::bench::ResidentByMapping{};
    const double private_before = veltrix::bench::status_mib("RssAnon");
    if (print_memory) std::fprintf(stderr, "heap in use before the window %.1f MiB\n", veltrix::bench::heap_mib());
    veltrix::testing::TempDir dir;
    ModelServices services = engine_line_services(
        dir.path(), rig ? std::make_shared<veltrix::bench::RigPatchedFactory>(rig) : nullptr);
    if (!library_check || qEnvironmentVariableIsSet("VELTRIX_BENCH_NO_LIBRARY_CHECK"))
      services.pid_library_check = [](const veltrix::client::PidLibrary&) {
        return QtFuture::makeReadyFuture(std::optional<veltrix::client::PidLibrary::Update>{});
      };
    auto model = std::make_unique<AppModel>(std::move(services));
    veltrix::ui::QuitHandshake quit([](veltrix::appmodel::ConnectModel&) { return QtFuture::makeReadyFuture(); }, 100ms);
    auto windows = std::make_unique<veltrix::ui::AppWindows>(*model, quit, nullptr);
    // At the program's own size, fitted to the screen as the program fits it.
    veltrix::ui::ContentView& window = windows->main_window();

    Lateness late;
    // The same, phase by phase, in the order they ran.
    std::vector<std::pair<const char*, Lateness>> phases;
    auto phase = [&](const char* name) {
      phases.emplace_back(name, Lateness{});
      if (print_times)
        std::fprintf(stderr, "phase %s %.6f\n", name,
                     std::chrono::duration<double>(Clock::now().time_since_epoch()).count());
    };
    phase("connect");
    const bool paints = qEnvironmentVariableIsSet("VELTRIX_BENCH_PAINTS");
    const bool paints_at_connect = qEnvironmentVariable("VELTRIX_BENCH_PAINTS_AT") == QStringLiteral("connect");
    PaintCounter counter;
    auto count_paints = [&] {
      application().installEventFilter(&counter);
      counter.on = true;
      counter.start = Clock::now();
      const int paint_ms = qEnvironmentVariableIntValue("VELTRIX_BENCH_PAINTS");
      QTimer::singleShot(paint_ms > 0 ? paint_ms : 100, &counter, [&counter] { counter.on = false; });
    };
    auto print_paints = [&] {
      application().removeEventFilter(&counter);
      for (const auto& [name, count] : counter.counts)
        std::fprintf(stderr, "paint %4d %9lld %s\n", count.paints, count.area, name.c_str());
    };
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    Clock::time_point last = Clock::now();
    double last_cpu = thread_cpu_ms();
    veltrix::bench::ThreadTimes last_times = veltrix::bench::ThreadTimes::now();
    QObject::connect(&tick, &QTimer::timeout, [&] {
      Clock::time_point now = Clock::now();
      const double cpu = thread_cpu_ms();
      const veltrix::bench::ThreadTimes times = veltrix::bench::ThreadTimes::now();
      const double span = std::chrono::duration<double, std::milli>(now - last).count();
      double ms = span - 1.0;
      const double blocked = span - (times.on_cpu_ms - last_times.on_cpu_ms) -
                             (times.run_delay_ms - last_times.run_delay_ms) - 1.0;
      for (Lateness* each : {&late, &phases.back().second}) {
        each->worst_ms = std::max(each->worst_ms, ms);
        each->worst_busy_ms = std::max(each->worst_busy_ms, cpu - last_cpu);
        each->worst_blocked_ms = std::max(each->worst_blocked_ms, blocked);
        if (ms > 16.0) ++each->over_frame;
        if (ms > 33.0) ++each->over_two_frames;
        ++each->ticks;
      }
      if (print_times && ms > print_over_ms)
        std::fprintf(stderr, "stall %.6f %.6f %.1f blocked %.1f\n",
                     std::chrono::duration<double>(last.time_since_epoch()).count(),
                     std::chrono::duration<double>(now.time_since_epoch()).count(), cpu - last_cpu, blocked);
      last = now;
      last_cpu = cpu;
      last_times = times;
    });
    tick.start();
    // Timed from before the window first shows, connected at once, as the
    // program's start-up connects the simulated bench once its window shows:
    // the first paint, the first units listed and the first report meet here.
    if (paints && paints_at_connect) count_paints();
    window.show();
    model->connect_model().connect_simulated();
    const bool listed = run_until([&] {
      return model->connection().kind == Connection::Kind::Connected &&
             !model->fixtures().empty() && !model->reading_model().discovering() && !model->busy();
    });
    if (paints && paints_at_connect) print_paints();
    phase("read");
    if (paints && !paints_at_connect) count_paints();
    // The read's own growth, the window already shown and the line found.
    const veltrix::bench::ResidentByMapping resident_at_read =
        print_memory ? veltrix::bench::ResidentByMapping::now() : veltrix::bench::ResidentByMapping{};
    if (print_memory) {
      std::fprintf(stderr, "heap in use after the connect %.1f MiB\n", veltrix::bench::heap_mib());
      resident_at_read.print_growth_over(resident_before, "connect");
      std::fprintf(stderr, "peak over the connect %+.1f MiB\n",
                   veltrix::bench::status_mib("VmHWM") - rss_before);
    }
    veltrix::bench::reset_peak();
    const double rss_at_read = veltrix::bench::status_mib("VmRSS");
    const std::map<long, double> cpu_at_read = threads_on_cpu_ms();
    const Clock::time_point read_start = Clock::now();
    model->reading_model().scan_all();
    const bool read = listed && run_until([&] {
                        if (model->busy() || model->readings().scanning() ||
                            !model->readings().reading().empty())
                          return false;
                        for (const auto& fixture : model->fixtures())
                          if (!model->readings().snapshots().contains(fixture.uid))
                            return false;
                        return true;
                      });
    if (!read || model->error_message()) {
      tick.stop();
      state.SkipWithError(model->error_message().value_or("not every unit was read").c_str());
      return;
    }
    if (paints && !paints_at_connect) print_paints();
    units = model->fixtures().size();
    line_findings = model->watch_model().line_findings().size();
    read_s += std::chrono::duration<double>(Clock::now() - read_start).count();
    {
      // What each thread spent on a core in the read: the GUI thread's, and
      // the busiest other's (a line's executor).
      const long gui = static_cast<long>(::getpid());
      for (const auto& [thread, ms] : threads_on_cpu_ms()) {
        const auto was = cpu_at_read.find(thread);
        const double spent = (ms - (was == cpu_at_read.end() ? 0.0 : was->second)) / 1e3;
        if (thread == gui)
          gui_cpu_s += spent;
        else
          busiest_thread_cpu_s = std::max(busiest_thread_cpu_s, spent);
        if (print && spent >= 0.05)
          std::fprintf(stderr, "thread %ld %-16s %.3f s on a core in the read\n", thread,
                       thread_name(thread).c_str(), spent);
      }
    }
    const double peak_mib = veltrix::bench::status_mib("VmHWM");
    if (print_memory) {
      veltrix::bench::ResidentByMapping::now().print_growth_over(resident_at_read, "read");
      std::fprintf(stderr, "peak over the read %+.1f MiB, heap in use %.1f MiB\n", peak_mib - rss_at_read,
                   veltrix::bench::heap_mib());
    }
    peak_kib_per_unit = std::max(peak_kib_per_unit,
                                 (peak_mib - rss_before) * 1024.0 / static_cast<double>(std::max<std::size_t>(units, 1)));
    private_kib_per_unit =
        std::max(private_kib_per_unit, (veltrix::bench::status_mib("RssAnon") - private_before) * 1024.0 /
                                           static_cast<double>(std::max<std::size_t>(units, 1)));
    const double read_phase_now =
        (peak_mib - rss_at_read) * 1024.0 / static_cast<double>(std::max<std::size_t>(units, 1));
    read_phase_kib_per_unit = std::max(read_phase_kib_per_unit, read_phase_now);
    if (later) read_phase_later_kib_per_unit = std::max(read_phase_later_kib_per_unit, read_phase_now);
    if (read_only) {
      phase("stop");
    } else {
      // The first unit's report, then its monitor for a few polls.
      phase("report");
      model->select(model->fixtures().front().uid);
      run_for(300ms);
      phase("monitor");
      model->show_detail(DetailMode::Monitor);
      model->monitor_model().start_monitor(250ms);
      run_until(
          [&] {
            return model->monitor_model().monitor() && model->monitor_model().monitor()->polls() >= 8;
          },
          60s);
      model->monitor_model().stop_monitor();
      run_until([&] { return !model->busy(); }, 60s);
      // The whole line watched, sensors included, for a few rounds.
      phase("line monitor");
      model->monitor_model().start_line_monitor(250ms, true);
      run_until(
          [&] {
            return model->monitor_model().line_monitor() &&
                   model->monitor_model().line_monitor()->polls() >= 4;
          },
          120s);
      phase("stop");
      model->monitor_model().stop_monitor();
      run_until([&] { return !model->busy(); }, 60s);
    }
    // The window closed as the program quits: its lists let go of the focus
    // with the window's activation.
    phase("close");
    const Clock::time_point close_start = Clock::now();
    window.close();
    close_ms = std::max(close_ms, std::chrono::duration<double, std::milli>(Clock::now() - close_start).count());
    run_for(50ms);
    tick.stop();
    if (print_times)
      std::fprintf(stderr, "phase end %.6f\n", std::chrono::duration<double>(Clock::now().time_since_epoch()).count());

    worst_ms = std::max(worst_ms, late.worst_ms);
    stalls += late.over_frame;
    long_stalls += late.over_two_frames;
    busiest_ms = std::max(busiest_ms, late.worst_busy_ms);
    blocked_ms = std::max(blocked_ms, late.worst_blocked_ms);
    ticks += late.ticks;
    if (print) {
      std::fprintf(stderr,
                   "run %d: %zu units, worst %.1f ms, %d over 16 ms, %d over 33 ms, %ld ticks, busiest %.1f ms, "
                   "blocked %.1f ms\n",
                   ++run, units, late.worst_ms, late.over_frame, late.over_two_frames, late.ticks, late.worst_busy_ms,
                   late.worst_blocked_ms);
      for (const auto& [name, part] : phases)
        std::fprintf(stderr,
                     "  %-12s worst %6.1f ms, %3d over 16 ms, %3d over 33 ms, %6ld ticks, busiest %6.1f ms, "
                     "blocked %6.1f ms\n",
                     name, part.worst_ms, part.over_frame, part.over_two_frames, part.ticks, part.worst_busy_ms,
                     part.worst_blocked_ms);
    }

    release_for_quit(*model, 60s);
    windows.reset();
    run_for(50ms);
    model.reset();
    if (read_only) {
      std::error_code ignored;
      std::filesystem::remove_all(captures_folder, ignored);
    }
  }
  state.counters["longest_stall_ms"] = worst_ms;
  state.counters["stalls_over_16ms"] = stalls;
  state.counters["stalls_over_33ms"] = long_stalls;
  state.counters["busiest_ms"] = busiest_ms;
  state.counters["close_ms"] = close_ms;
  state.counters["blocked_ms"] = blocked_ms;
  state.counters["ticks"] = static_cast<double>(ticks);
  state.counters["units"] = static_cast<double>(units);
  state.counters["line_findings"] = static_cast<double>(line_findings);
  state.counters["read_s"] = read_s / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["read_peak_kib_per_unit"] = peak_kib_per_unit;
  state.counters["read_gui_cpu_s"] =
      gui_cpu_s / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["read_busiest_thread_cpu_s"] = busiest_thread_cpu_s;
  if (read_only && engine.read_s > 0) {
    const auto iterations = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["engine_read_s"] = engine.read_s / iterations;
    state.counters["engine_findings_s"] = engine.findings_s / iterations;
    state.counters["engine_findings"] = static_cast<double>(engine.findings);
    state.counters["engine_peak_kib_per_unit"] = engine.peak_kib_per_unit;
    state.counters["vs_engine"] = read_s / engine.read_s;
    state.counters["vs_engine_read_and_findings"] = read_s / (engine.read_s + engine.findings_s);
    state.counters["read_folder_on_tmpfs"] = read_folder().on_tmpfs ? 1 : 0;
    state.counters["memory_vs_engine"] =
        engine.peak_kib_per_unit > 0 ? peak_kib_per_unit / engine.peak_kib_per_unit : 0;
    state.counters["read_phase_kib_per_unit"] = read_phase_kib_per_unit;
    state.counters["read_memory_vs_engine"] =
        engine.peak_kib_per_unit > 0 ? read_phase_kib_per_unit / engine.peak_kib_per_unit : 0;
    if (engine_later_kib_per_unit > 0)
      state.counters["read_memory_vs_engine_later"] = read_phase_later_kib_per_unit / engine_later_kib_per_unit;
    state.counters["read_private_kib_per_unit"] = private_kib_per_unit;
    state.counters["engine_private_kib_per_unit"] = engine.private_kib_per_unit;
    state.counters["private_memory_vs_engine"] =
        engine.private_kib_per_unit > 0 ? private_kib_per_unit / engine.private_kib_per_unit : 0;
  }
}

void BenchLine(benchmark::State& state) {
  ConnectReadMonitor(state, "");
}
BENCHMARK(BenchLine)->Unit(benchmark::kMillisecond)->Iterations(5);

void LineOf64(benchmark::State& state) { ConnectReadMonitor(state, line_of(64)); }
BENCHMARK(LineOf64)->Unit(benchmark::kMillisecond)->Iterations(5);

// A rig's size of line read in the window: 64 units read alone to set the
// memory per unit against, then 256 and 1,024.
void LineRead(benchmark::State& state) {
  ConnectReadMonitor(state, line_of(static_cast<int>(state.range(0))), true);
}
BENCHMARK(LineRead)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LineRead)->Arg(1024)->Unit(benchmark::kMillisecond)->Iterations(1);

// LineRead without the window's look for a newer PID library online, which
// the engine's read never makes: on a short line the look's code (libcurl's,
// OpenSSL's and the program's own for it, mapped in for the first time) is a
// good part of the window's peak. LineRead keeps it, as the program runs;
// this row shows the read's memory apart from it. A process's first window
// maps the code in, so set the two side by side each in a process of its
// own (--benchmark_filter='^LineRead/64' and '^LineReadNoLibraryCheck/64').
void LineReadNoLibraryCheck(benchmark::State& state) {
  ConnectReadMonitor(state, line_of(static_cast<int>(state.range(0))), true, nullptr, false, false);
}
BENCHMARK(LineReadNoLibraryCheck)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same sizes patched as a touring rig's are (rig_patched_line.hpp):
// each unit overlaps only the few of other universes on its channels, where
// LineRead's line puts every head on every other. Reports "line_findings"
// too, as the sidebar lists them at the end.
void RigLineRead(benchmark::State& state) {
  auto line = std::make_shared<const veltrix::bench::RigPatchedLine>(static_cast<int>(state.range(0)));
  ConnectReadMonitor(state, "", true, line);
}
BENCHMARK(RigLineRead)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RigLineRead)->Arg(1024)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same reads with every core kept busy (busy_cores.hpp): run the
// program under taskset onto a few cores, `taskset -c 12-14 bench_app_views
// --benchmark_filter=Busy`; skipped on more. Goal: no stall over 33 ms and
// the GUI thread's longest stretch ("busiest_ms") under one frame.
void LineReadBusyCores(benchmark::State& state) {
  ConnectReadMonitor(state, line_of(static_cast<int>(state.range(0))), true, nullptr, true);
}
BENCHMARK(LineReadBusyCores)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LineReadBusyCores)->Arg(1024)->Unit(benchmark::kMillisecond)->Iterations(1);
void RigLineReadBusyCores(benchmark::State& state) {
  auto line = std::make_shared<const veltrix::bench::RigPatchedLine>(static_cast<int>(state.range(0)));
  ConnectReadMonitor(state, "", true, line, true);
}
BENCHMARK(RigLineReadBusyCores)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RigLineReadBusyCores)->Arg(1024)->Unit(benchmark::kMillisecond)->Iterations(1);

enum class SidebarChange { ReadAgain, ReadAnew, RowChanges, EveryRowChanges, Drag };

void SidebarOfLine(benchmark::State& state, SidebarChange change, int count = 64, bool whole = false) {
  application();
  veltrix::testing::TempDir dir;
  ModelServices services = engine_line_services(dir.path());
  AppModel model(std::move(services));
  veltrix::ui::SidebarView sidebar(veltrix::ui::SidebarView::Models::of(model));
  sidebar.resize(280, 800);
  sidebar.show();
  TestAccess::set_connection(model, Connection::connected("Simulator"));
  std::vector<Fixture> units;
  SnapshotsByUid readings;
  for (int i = 0; i < count; ++i) {
    char uid[16];
    std::snprintf(uid, sizeof uid, "7FF1:%08X", i + 1);
    Fixture unit;
    unit.uid = uid;
    units.push_back(unit);
    auto reading = std::make_shared<veltrix::findings::snapshot::DiagnosticSnapshot>();
    reading->uid = veltrix::rdm::Uid::parse(uid).value();
    reading->taken_at_unix_ms = 1772461800000;
    reading->manufacturer = "Robe";
    reading->config.start_address = static_cast<std::uint16_t>(1 + 8 * (i % 64));
    reading->config.footprint = 8;
    readings[uid] = reading;
  }
  TestAccess::set_snapshots(model.readings(), readings);
  TestAccess::set_fixtures(model, units);
  run_for(100ms);
  int at = 0;
  // A drag: the GUI thread's time of each step, its worst, and the steps over a frame.
  double drag_ms = 0, drag_worst_ms = 0;
  int drag_over_frame = 0, width = sidebar.width(), step = 2;
  const int measured_before = sidebar.delegate()->heights_worked_out();
  for (auto _ : state) {
    if (change == SidebarChange::Drag) {
      // The splitter a little further each step, to and fro between 260 and 360 wide, as the mouse moves it.
      if (width + step > 360 || width + step < 260) step = -step;
      width += step;
      const double before = thread_cpu_ms();
      sidebar.resize(width, sidebar.height());
      // The tree's delayed layout, then its paint.
      QCoreApplication::processEvents();
      QCoreApplication::processEvents();
      const double spent = thread_cpu_ms() - before;
      drag_ms += spent;
      drag_worst_ms = std::max(drag_worst_ms, spent);
      if (spent > 16.0) ++drag_over_frame;
      ++at;
      continue;
    }
    switch (change) {
      case SidebarChange::RowChanges: {
        const std::string& uid = units[static_cast<std::size_t>(at / 2 % count)].uid;
        TestAccess::set_left_alone(model.readings(), at % 2 == 0 ? std::set<std::string>{uid} : std::set<std::string>{});
        break;
      }
      case SidebarChange::ReadAgain: {
        Snapshot& reading = readings[units[static_cast<std::size_t>(at % count)].uid];
        reading = std::make_shared<veltrix::findings::snapshot::DiagnosticSnapshot>(*reading);
        TestAccess::set_snapshots(model.readings(), readings);
        break;
      }
      case SidebarChange::ReadAnew: {
        // Another rollup, and a patch elsewhere on the line: its row moves.
        using veltrix::findings::assess::Severity;
        Snapshot& reading = readings[units[static_cast<std::size_t>(at * 37 % count)].uid];
        auto again = std::make_shared<veltrix::findings::snapshot::DiagnosticSnapshot>(*reading);
        again->rollup = again->rollup == Severity::Ok ? Severity::Warning : Severity::Ok;
        again->config.start_address = static_cast<std::uint16_t>(1 + 8 * (at * 11 % 64));
        again->taken_at_unix_ms += 1000;
        reading = again;
        TestAccess::set_snapshots(model.readings(), readings);
        break;
      }
      case SidebarChange::Drag:
        break;
      case SidebarChange::EveryRowChanges: {
        using veltrix::findings::assess::Severity;
        for (auto& [uid, reading] : readings) {
          auto again = std::make_shared<veltrix::findings::snapshot::DiagnosticSnapshot>(*reading);
          again->rollup = at % 2 == 0 ? Severity::Warning : Severity::Ok;
          again->taken_at_unix_ms += 1000;
          reading = again;
        }
        TestAccess::set_snapshots(model.readings(), readings);
        break;
      }
    }
    // As the list was laid out before it was brought up to date in place: every row anew.
    if (whole) sidebar.rows()->rebuild();
    QCoreApplication::processEvents();
    ++at;
  }
  if (change == SidebarChange::Drag && at > 0) {
    state.counters["step_cpu_ms"] = drag_ms / at;
    state.counters["worst_step_cpu_ms"] = drag_worst_ms;
    state.counters["steps_over_16ms"] = drag_over_frame;
    // Rows whose height was worked out (not kept) a step.
    state.counters["rows_measured_a_step"] =
        static_cast<double>(sidebar.delegate()->heights_worked_out() - measured_before) / at;
  }
}

void SidebarOf64ReadAgain(benchmark::State& state) { SidebarOfLine(state, SidebarChange::ReadAgain); }
BENCHMARK(SidebarOf64ReadAgain)->Unit(benchmark::kMillisecond);
void SidebarOf64RowChanges(benchmark::State& state) { SidebarOfLine(state, SidebarChange::RowChanges); }
BENCHMARK(SidebarOf64RowChanges)->Unit(benchmark::kMillisecond);
void SidebarOf64EveryRowChanges(benchmark::State& state) { SidebarOfLine(state, SidebarChange::EveryRowChanges); }
BENCHMARK(SidebarOf64EveryRowChanges)->Unit(benchmark::kMillisecond);
// One unit read anew on lines of 64, 256 and 1,024 units: about the same on any.
void SidebarReadAnew(benchmark::State& state) {
  SidebarOfLine(state, SidebarChange::ReadAnew, static_cast<int>(state.range(0)));
}
BENCHMARK(SidebarReadAnew)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);
// The same with every row laid out anew, for reference.
void SidebarReadAnewLaidOutWhole(benchmark::State& state) {
  SidebarOfLine(state, SidebarChange::ReadAnew, static_cast<int>(state.range(0)), true);
}
BENCHMARK(SidebarReadAnewLaidOutWhole)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);
// The sidebar's splitter dragged over a line of 1,024 units: each step a
// new width for the tree's column, every row's text wrapped at it.
void SidebarDrag(benchmark::State& state) {
  SidebarOfLine(state, SidebarChange::Drag, static_cast<int>(state.range(0)));
}
BENCHMARK(SidebarDrag)->Arg(1024)->Iterations(100)->Unit(benchmark::kMillisecond);

enum class LegendChange { ReadAnew, ReadAnewAllMade, SomeUnread, Scrolled, WidenedAllMade };

void LegendOf(benchmark::State& state, LegendChange change) {
  using veltrix::ui::AddressLegend;
  using veltrix::ui::AddressStrip;
  using veltrix::ui::UnitSpans;
  application();
  veltrix::testing::TempDir dir;
  AppModel model(engine_line_services(dir.path()));
  const int count = static_cast<int>(state.range(0));
  // Each unit's start address; 0: not read yet.
  std::vector<std::string> uids;
  std::map<std::string, int> starts;
  SnapshotsByUid readings;
  const auto reading_at = [](const std::string& uid, int start, int turn) {
    auto reading = std::make_shared<veltrix::findings::snapshot::DiagnosticSnapshot>();
    reading->uid = veltrix::rdm::Uid::parse(uid).value();
    reading->taken_at_unix_ms = 1772461800000 + turn;
    reading->config.start_address = static_cast<std::uint16_t>(start);
    reading->config.footprint = 8;
    // Every seventh placed by its personality's footprint: its range has a note.
    if (start % 7 == 0) reading->config.personality_footprint = 6;
    return Snapshot(reading);
  };
  for (int i = 0; i < count; ++i) {
    char uid[16];
    std::snprintf(uid, sizeof uid, "7FF1:%08X", i + 1);
    uids.push_back(uid);
    const bool unread = change == LegendChange::SomeUnread && i % 4 == 3;
    starts[uid] = unread ? 0 : 1 + 8 * (i % 64);
    if (!unread) readings[uid] = reading_at(uid, starts[uid], 0);
  }
  TestAccess::set_snapshots(model.readings(), readings);
  // The units in line order (patched by first slot, then UID; unread last), with their spans.
  std::vector<Fixture> units;
  std::vector<UnitSpans> spans;
  const auto order = [&] {
    std::vector<std::string> sorted = uids;
    std::stable_sort(sorted.begin(), sorted.end(), [&](const std::string& a, const std::string& b) {
      const int ka = starts[a] == 0 ? 1000 : starts[a], kb = starts[b] == 0 ? 1000 : starts[b];
      return ka != kb ? ka < kb : a < b;
    });
    units.clear();
    spans.clear();
    for (const auto& uid : sorted) {
      Fixture unit;
      unit.uid = uid;
      units.push_back(unit);
      spans.push_back(model.watch_model().patch(unit));
    }
  };
  order();
  const veltrix::ui::OnPurpose none = [](const std::vector<int>&) { return false; };
  QScrollArea area;
  area.setWidgetResizable(true);
  auto* legend = new AddressLegend(model.watch_model(), model.readings(), units, none, {});
  area.setWidget(legend);
  area.resize(740, 700);
  area.show();
  const auto tell = [&] { legend->set_units(units, spans, AddressStrip::claims(spans), none); };
  const auto room_seen = [&] {
    const QWidget* room = legend->further();
    return !room->isHidden() &&
           QRect(room->mapTo(area.viewport(), QPoint(0, 0)), room->size()).intersects(area.viewport()->rect());
  };
  run_for(100ms);
  if (change == LegendChange::ReadAnewAllMade || change == LegendChange::WidenedAllMade) {
    while (!legend->further()->isHidden()) {
      legend->want_more();
      tell();
    }
    run_for(100ms);
  }
  int turn = 0;
  double worst_ms = 0;
  for (auto _ : state) {
    ++turn;
    state.PauseTiming();
    bool told = true;
    switch (change) {
      case LegendChange::ReadAnew:
      case LegendChange::ReadAnewAllMade: {
        const std::string& uid = uids[static_cast<std::size_t>(turn * 37 % count)];
        starts[uid] = 1 + 8 * (turn * 11 % 64);
        TestAccess::set_snapshot(model.readings(), uid, reading_at(uid, starts[uid], turn));
        break;
      }
      case LegendChange::SomeUnread: {
        // One unread unit read, one read unit unread: a quarter stays unread.
        const std::size_t from = static_cast<std::size_t>(turn * 4 % count) | 3u;
        std::size_t read = from % static_cast<std::size_t>(count), gone = read;
        while (starts[uids[read]] != 0) read = (read + 1) % static_cast<std::size_t>(count);
        while (starts[uids[gone]] == 0) gone = (gone + 5) % static_cast<std::size_t>(count);
        starts[uids[read]] = 1 + 8 * (turn % 64);
        readings[uids[read]] = reading_at(uids[read], starts[uids[read]], turn);
        starts[uids[gone]] = 0;
        readings.erase(uids[gone]);
        TestAccess::set_snapshots(model.readings(), readings);
        break;
      }
      case LegendChange::WidenedAllMade:
        told = false;
        break;
      case LegendChange::Scrolled: {
        QScrollBar* bar = area.verticalScrollBar();
        bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + bar->pageStep());
        told = room_seen();
        if (told) legend->want_more();
        break;
      }
    }
    if (change != LegendChange::Scrolled && change != LegendChange::WidenedAllMade) order();
    state.ResumeTiming();
    const Clock::time_point start = Clock::now();
    if (told) tell();
    if (change == LegendChange::WidenedAllMade) area.resize(turn % 2 == 1 ? 700 : 740, 700);
    QCoreApplication::processEvents();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    worst_ms = std::max(worst_ms, ms);
    if (qEnvironmentVariableIsSet("VELTRIX_BENCH_TURNS"))
      std::fprintf(stderr, "refresh %d %.2f ms at %.6f\n", turn, ms,
                   std::chrono::duration<double>(start.time_since_epoch()).count());
  }
  state.counters["worst_ms"] = worst_ms;
  state.counters["rows_made"] = static_cast<double>(legend->rows_made());
}

void LegendReadAnew(benchmark::State& state) { LegendOf(state, LegendChange::ReadAnew); }
BENCHMARK(LegendReadAnew)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);
void LegendSomeUnread(benchmark::State& state) { LegendOf(state, LegendChange::SomeUnread); }
BENCHMARK(LegendSomeUnread)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);
void LegendScrolled(benchmark::State& state) { LegendOf(state, LegendChange::Scrolled); }
BENCHMARK(LegendScrolled)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond)->Iterations(60);
void LegendReadAnewAllMade(benchmark::State& state) { LegendOf(state, LegendChange::ReadAnewAllMade); }
BENCHMARK(LegendReadAnewAllMade)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);
void LegendWidenedAllMade(benchmark::State& state) { LegendOf(state, LegendChange::WidenedAllMade); }
BENCHMARK(LegendWidenedAllMade)->Arg(1024)->Iterations(40)->Unit(benchmark::kMillisecond);

// LegendMade times a legend made anew over `count` units, every unit read
// (every seventh range with a note, every ninth unit sharing a slot with the
// one before), in a scroll area of the report's width: made, every row made
// (asked for more until none is left), shown, laid out and drawn. Its end,
// outside the timing, is "gone_ms".
void LegendMade(benchmark::State& state) {
  using veltrix::ui::AddressLegend;
  using veltrix::ui::AddressStrip;
  using veltrix::ui::UnitSpans;
  application();
  veltrix::testing::TempDir dir;
  AppModel model(engine_line_services(dir.path()));
  const int count = static_cast<int>(state.range(0));
  SnapshotsByUid readings;
  std::vector<Fixture> units;
  for (int i = 0; i < count; ++i) {
    char uid[16];
    std::snprintf(uid, sizeof uid, "7FF1:%08X", i + 1);
    auto reading = std::make_shared<veltrix::findings::snapshot::DiagnosticSnapshot>();
    reading->uid = veltrix::rdm::Uid::parse(uid).value();
    reading->taken_at_unix_ms = 1772461800000;
    const int start = i % 9 == 8 ? 1 + 8 * (i - 1) % 512 : 1 + 8 * i % 512;
    reading->config.start_address = static_cast<std::uint16_t>(start);
    reading->config.footprint = 8;
    if (i % 7 == 0) reading->config.personality_footprint = 6;
    readings[uid] = Snapshot(reading);
    Fixture unit;
    unit.uid = uid;
    units.push_back(unit);
  }
  TestAccess::set_snapshots(model.readings(), readings);
  std::vector<UnitSpans> spans;
  for (const Fixture& unit : units) spans.push_back(model.watch_model().patch(unit));
  const veltrix::ui::OnPurpose none = [](const std::vector<int>&) { return false; };
  QScrollArea area;
  area.setWidgetResizable(true);
  area.resize(740, 700);
  area.show();
  run_for(100ms);
  double gone_ms = 0;
  std::size_t rows = 0;
  for (auto _ : state) {
    auto* legend = new AddressLegend(model.watch_model(), model.readings(), units, none, {});
    area.setWidget(legend);
    while (!legend->further()->isHidden()) {
      legend->want_more();
      legend->set_units(units, spans, AddressStrip::claims(spans), none);
    }
    QCoreApplication::processEvents();
    rows = legend->rows_made();
    state.PauseTiming();
    const Clock::time_point start = Clock::now();
    delete area.takeWidget();
    QCoreApplication::processEvents();
    gone_ms += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    state.ResumeTiming();
  }
  state.counters["gone_ms"] = gone_ms / static_cast<double>(state.iterations());
  state.counters["rows_made"] = static_cast<double>(rows);
}
BENCHMARK(LegendMade)->Arg(60)->Arg(240)->Unit(benchmark::kMillisecond);

void FindingsRoomOf(benchmark::State& state, bool every_width_new) {
  using veltrix::findings::assess::Finding;
  using veltrix::findings::assess::Severity;
  application();
  const int count = static_cast<int>(state.range(0));
  std::vector<Finding> findings;
  const std::string words = " shares slots with the next unit on the universe, so both answer the same channels";
  for (int n = 0; n < count; ++n) {
    Finding finding;
    finding.severity = n % 3 == 0 ? Severity::Error : n % 3 == 1 ? Severity::Warning : Severity::Ok;
    finding.id = n % 4 == 0 ? "line-address-overlap" : "line-bench-note";
    finding.text = "Unit " + std::to_string(n);
    for (int more = 0; more < n % 5; ++more) finding.text += words;
    findings.push_back(std::move(finding));
  }
  std::vector<const Finding*> shown;
  for (const auto& finding : findings) shown.push_back(&finding);
  QScrollArea area;
  area.setWidgetResizable(true);
  auto* room = new veltrix::ui::FindingsRoom({}, 8);
  area.setWidget(room);
  double worst_ms = 0, worst_cpu_ms = 0, first_show_ms = -1, first_show_cpu_ms = 0, first_turns_ms = 0;
  int over = 0;
  // `change` done at the start of the first turn, in its time.
  const auto turns = [&](int many, const std::function<void()>& change) {
    for (int turn = 0; turn < many; ++turn) {
      const Clock::time_point start = Clock::now();
      const double cpu_start = thread_cpu_ms();
      if (turn == 0) change();
      QCoreApplication::processEvents();
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      const double cpu_ms = thread_cpu_ms() - cpu_start;
      if (first_show_ms < 0) {
        first_show_ms = ms;
        first_show_cpu_ms = cpu_ms;
      }
      worst_ms = std::max(worst_ms, ms);
      worst_cpu_ms = std::max(worst_cpu_ms, cpu_ms);
      over += ms > 16.0 ? 1 : 0;
      if (qEnvironmentVariableIsSet("VELTRIX_BENCH_TURNS"))
        std::fprintf(stderr, "turn %d %.2f ms (cpu %.2f ms) at %.6f\n", turn, ms, cpu_ms,
                     std::chrono::duration<double>(start.time_since_epoch()).count());
    }
  };
  // The first show: the findings told, the area shown.
  turns(40, [&] {
    room->set_findings(shown);
    area.resize(740, 700);
    area.show();
  });
  first_turns_ms = worst_ms;
  int width = 740, iteration = 0;
  for (auto _ : state) {
    ++iteration;
    width = width >= 740 ? 700 : 740;
    // A width not asked before: none of its heights kept.
    const int now = every_width_new ? width + 3 * iteration : width;
    turns(40, [&] { area.resize(now, 700); });
  }
  state.counters["worst_turn_ms"] = worst_ms;
  state.counters["worst_turn_cpu_ms"] = worst_cpu_ms;
  state.counters["turns_over_16ms"] = over;
  state.counters["first_show_ms"] = first_show_ms;
  state.counters["first_show_cpu_ms"] = first_show_cpu_ms;
  state.counters["first_show_worst_turn_ms"] = first_turns_ms;
}

void FindingsRoomWidth(benchmark::State& state) { FindingsRoomOf(state, false); }
BENCHMARK(FindingsRoomWidth)->Arg(1000)->Iterations(20)->Unit(benchmark::kMillisecond);
void FindingsRoomNewWidth(benchmark::State& state) { FindingsRoomOf(state, true); }
BENCHMARK(FindingsRoomNewWidth)->Arg(1000)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return run_view_benchmarks(argc, argv); }
