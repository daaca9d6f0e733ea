#include "veltrix/state/running/interrupted_scan.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>

#include "veltrix/state/running/marker.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::state::running {
namespace interrupted_scan_test {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::system_clock;

// A pid that belonged to a process that has exited and been reaped.
std::uint32_t dead_pid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return static_cast<std::uint32_t>(child);
}

// A child process that waits until it is killed.
struct Child {
  pid_t pid = ::fork();
  Child() {
    if (pid == 0) {
      for (;;) ::pause();
    }
  }
  void end() {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = 0;
  }
  ~Child() { end(); }
};

// A markers folder seen through a probe the test sets: its clock, its host
// name, and optionally file times that never move (a file system whose
// every change lands in the tick of the last one).
struct Folder {
  testing::TempDir dir;
  std::string host = "benchhost";
  Clock::time_point now = Clock::now() + 1h;
  std::optional<timespec> frozen_times;
  InterruptedScan scan{dir.path(), InterruptedScan::Probe{
                                       .now = [this] { return now; },
                                       .hostname = [this] { return std::optional(host); },
                                       .stat = [this](const char* path, struct ::stat* out) {
                                         const int r = ::stat(path, out);
                                         if (r == 0 && frozen_times) {
                                           out->st_mtim = out->st_ctim = *frozen_times;
                                           out->st_size = 0;
                                         }
                                         return r;
                                       }}};

  // Writes a marker in place, its file and the folder given modification
  // times of their own: a change made within a tick of the clock that
  // stamps files shows in the stamps all the same.
  fs::path marker(std::uint32_t pid, std::uint64_t started = 1, std::string on_host = "benchhost") {
    RunningFile file{on_host, pid, "app", started, {}};
    Task task;
    task.id = 1;
    task.kind = TaskKind::Output;
    task.port = "p";
    task.holds_output = true;
    file.tasks.push_back(task);
    const fs::path path = dir.path() / (slug(on_host) + "-" + std::to_string(pid) + ".json");
    const bool existed = fs::exists(path);
    std::ofstream(path, std::ios::trunc) << marker_text(file);
    touch(path);
    if (!existed) touch(dir.path());
    return path;
  }
  void remove(const fs::path& path) {
    fs::remove(path);
    touch(dir.path());
  }
  void touch(const fs::path& path) {
    const timespec times[2] = {{0, UTIME_OMIT}, {1'600'000'000 + ++touches, 123}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }
  int touches = 0;
  // The pids of the listed runs, in order.
  std::vector<std::uint32_t> pids() {
    std::vector<std::uint32_t> out;
    for (const Interrupted& run : *scan.runs()) out.push_back(run.run.pid);
    return out;
  }
};

using Pids = std::vector<std::uint32_t>;

TEST(InterruptedScan, ReadsTheFolderAgainOnlyWhenSomethingMayHaveChanged) {
  struct Case {
    const char* name;
    std::function<void(Folder&)> check;
  };
  const std::vector<Case> cases = {
      {"an unchanged folder is read once",
       [](Folder& f) {
         const std::uint32_t gone = dead_pid();
         f.marker(gone);
         f.marker(static_cast<std::uint32_t>(::getpid()));  // alive: not listed
         f.marker(dead_pid(), 1, "otherhost");              // not this host's
         std::ofstream(f.dir.path() / "notes.txt") << "x";
         const auto first = f.scan.runs();
         for (int i = 0; i < 3; ++i) EXPECT_EQ(f.scan.runs(), first);
         EXPECT_EQ(f.pids(), Pids{gone});
         EXPECT_EQ(f.scan.readings(), 1u);
       }},
      {"a marker added, rewritten or removed, a process gone and a new host name are seen at once",
       [](Folder& f) {
         EXPECT_EQ(f.pids(), Pids{});
         const std::uint32_t a = dead_pid(), b = dead_pid();
         f.marker(a, 10);
         EXPECT_EQ(f.pids(), Pids{a});
         const fs::path later = f.marker(b, 20);
         EXPECT_EQ(f.pids(), (Pids{a, b}));
         f.marker(b, 5);  // rewritten in place: the folder itself stays as it was
         EXPECT_EQ(f.pids(), (Pids{b, a}));
         f.remove(later);
         EXPECT_EQ(f.pids(), Pids{a});

         Child child;
         const auto running = static_cast<std::uint32_t>(child.pid);
         f.marker(running, 30);
         EXPECT_EQ(f.pids(), Pids{a});
         const auto readings = f.scan.readings();
         EXPECT_EQ(f.pids(), Pids{a});
         EXPECT_EQ(f.scan.readings(), readings);  // settled: not read again
         child.end();
         EXPECT_EQ(f.pids(), (Pids{a, running}));

         f.host = "otherhost";  // the markers are another host's now
         EXPECT_EQ(f.pids(), Pids{});
         f.host = "benchhost";
         EXPECT_EQ(f.pids(), (Pids{a, running}));
       }},
      {"a change within the settling margin is seen though the stamps do not move",
       [](Folder&) {
         // Stamps that never move: only the time of the reading decides. Read
         // within the margin after the last change, the next call reads
         // again and sees the new marker; read after it, the stamps are
         // trusted (and here they hide the change, as no real folder would).
         struct Row {
           long nanoseconds;  // of the last change time; 0: whole seconds
           std::chrono::milliseconds read_after;
           bool seen;
         };
         for (const Row row : {Row{250'000'000, 50ms, true}, Row{0, 1000ms, true},
                               Row{250'000'000, 1000ms, false}, Row{0, 3000ms, false}}) {
           SCOPED_TRACE(std::to_string(row.nanoseconds) + " ns, read after " +
                        std::to_string(row.read_after.count()) + " ms");
           Folder g;
           const timespec last{1'700'000'000, row.nanoseconds};
           g.frozen_times = last;
           g.now = Clock::time_point(std::chrono::seconds(last.tv_sec)) +
                   std::chrono::duration_cast<Clock::duration>(
                       std::chrono::nanoseconds(last.tv_nsec)) +
                   row.read_after;
           EXPECT_EQ(g.pids(), Pids{});
           const std::uint32_t gone = dead_pid();
           g.marker(gone);
           EXPECT_EQ(g.pids(), row.seen ? Pids{gone} : Pids{});
         }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folder folder;
    c.check(folder);
  }
}

// A markers folder below a parent of its own, scanned with the system's
// own stat, so that the scan watches it; files are written as any writer
// would, with no help for the stamps.
struct WatchedFolder {
  testing::TempDir dir;
  fs::path parent = dir.path() / "data";
  fs::path folder = parent / "running";
  bool made = fs::create_directories(folder);
  InterruptedScan scan{folder, InterruptedScan::Probe{
                                   .now = {},
                                   .hostname = [] { return std::optional<std::string>("benchhost"); },
                                   .stat = {}}};

  fs::path marker(std::uint32_t pid, std::uint64_t started = 1) {
    RunningFile file{"benchhost", pid, "app", started, {}};
    Task task;
    task.id = 1;
    task.kind = TaskKind::Output;
    task.port = "p";
    task.holds_output = true;
    file.tasks.push_back(task);
    const fs::path path = folder / (slug("benchhost") + "-" + std::to_string(pid) + ".json");
    std::ofstream(path, std::ios::trunc) << marker_text(file);
    return path;
  }
  std::vector<std::uint32_t> pids() {
    std::vector<std::uint32_t> out;
    for (const Interrupted& run : *scan.runs()) out.push_back(run.run.pid);
    return out;
  }
};

TEST(InterruptedScan, AWatchedFolderSaysEachChangeAtTheNextCall) {
  struct Case {
    const char* name;
    std::function<void(WatchedFolder&)> check;
  };
  const std::vector<Case> cases = {
      {"an unchanged folder is read once and held by the watch",
       [](WatchedFolder& f) {
         const std::uint32_t gone = dead_pid();
         f.marker(gone);
         std::ofstream(f.parent / "other.txt") << "x";  // beside the path: not a change of it
         const auto first = f.scan.runs();
         std::ofstream(f.parent / "more.txt") << "y";
         for (int i = 0; i < 3; ++i) EXPECT_EQ(f.scan.runs(), first);
         EXPECT_TRUE(f.scan.watching());
         EXPECT_EQ(f.pids(), Pids{gone});
         EXPECT_EQ(f.scan.readings(), 1u);
       }},
      {"a marker written, rewritten in place or removed and a process ended",
       [](WatchedFolder& f) {
         EXPECT_EQ(f.pids(), Pids{});
         EXPECT_TRUE(f.scan.watching());
         const std::uint32_t a = dead_pid(), b = dead_pid();
         f.marker(a, 10);
         EXPECT_EQ(f.pids(), Pids{a});
         const fs::path later = f.marker(b, 20);
         EXPECT_EQ(f.pids(), (Pids{a, b}));
         f.marker(b, 5);
         EXPECT_EQ(f.pids(), (Pids{b, a}));
         fs::remove(later);
         EXPECT_EQ(f.pids(), Pids{a});

         Child child;
         const auto running = static_cast<std::uint32_t>(child.pid);
         f.marker(running, 30);
         EXPECT_EQ(f.pids(), Pids{a});
         const auto readings = f.scan.readings();
         EXPECT_EQ(f.pids(), Pids{a});
         EXPECT_EQ(f.scan.readings(), readings);
         child.end();
         EXPECT_EQ(f.pids(), (Pids{a, running}));
         EXPECT_TRUE(f.scan.watching());
       }},
      {"the folder removed, then made again with a marker",
       [](WatchedFolder& f) {
         const std::uint32_t a = dead_pid();
         f.marker(a);
         EXPECT_EQ(f.pids(), Pids{a});
         fs::remove_all(f.folder);
         EXPECT_EQ(f.pids(), Pids{});
         EXPECT_FALSE(f.scan.watching());  // nothing to watch: the stamps decide
         fs::create_directories(f.folder);
         const std::uint32_t b = dead_pid();
         f.marker(b, 20);
         EXPECT_EQ(f.pids(), Pids{b});
         EXPECT_TRUE(f.scan.watching());
         f.marker(a, 10);
         EXPECT_EQ(f.pids(), (Pids{a, b}));
       }},
      {"a folder on the path moved away and another put in its place",
       [](WatchedFolder& f) {
         const std::uint32_t a = dead_pid();
         f.marker(a);
         EXPECT_EQ(f.pids(), Pids{a});
         fs::rename(f.parent, f.dir.path() / "old");
         fs::create_directories(f.folder);
         const std::uint32_t b = dead_pid();
         f.marker(b, 20);
         fs::remove(f.dir.path() / "old" / "running" /
                    (slug("benchhost") + "-" + std::to_string(a) + ".json"));
         EXPECT_EQ(f.pids(), Pids{b});
         EXPECT_TRUE(f.scan.watching());
         f.marker(a, 10);  // into the new folder: the watch follows the path
         EXPECT_EQ(f.pids(), (Pids{a, b}));
       }},
      {"a link on the path pointed at another folder",
       [](WatchedFolder& f) {
         // data -> first, then data -> second: only data's entry changes.
         const fs::path first = f.dir.path() / "first", second = f.dir.path() / "second";
         fs::rename(f.parent, first);
         fs::create_directory_symlink(first, f.parent);
         const std::uint32_t a = dead_pid(), b = dead_pid();
         f.marker(a);
         EXPECT_EQ(f.pids(), Pids{a});
         EXPECT_TRUE(f.scan.watching());
         fs::create_directories(second / "running");
         const fs::path next = f.dir.path() / "next";
         fs::create_directory_symlink(second, next);
         fs::rename(next, f.parent);
         f.marker(b);
         EXPECT_EQ(f.pids(), Pids{b});
         std::ofstream(first / "running" / "unrelated.json") << "{}";  // the old folder
         EXPECT_EQ(f.pids(), Pids{b});
       }},
      {"a marker that is a link is held by its stamps",
       [](WatchedFolder& f) {
         const std::uint32_t a = dead_pid();
         const fs::path path = f.marker(a);
         const fs::path elsewhere = f.dir.path() / "elsewhere.json";
         fs::rename(path, elsewhere);
         fs::create_hard_link(elsewhere, path);
         EXPECT_EQ(f.pids(), Pids{a});
         EXPECT_FALSE(f.scan.watching());
         RunningFile file{"benchhost", a, "app", 1, {}};  // every task done: no run
         std::ofstream(elsewhere, std::ios::trunc) << marker_text(file);
         EXPECT_EQ(f.pids(), Pids{});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WatchedFolder folder;
    c.check(folder);
  }
}

}  // namespace interrupted_scan_test
}  // namespace veltrix::state::running
