#include "veltrix/state/running/interrupted_scan.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <sched.h>
#include <sys/mount.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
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


// Runs `body` in a child process with a mount namespace of its own (and,
// when not root, a user namespace to make it in): what it gives back, or
// why it could not run, prefixed "skip: ".
std::string in_own_mounts(const std::function<std::string()>& body) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return "skip: no pipe";
  const uid_t uid = ::getuid();
  const gid_t gid = ::getgid();
  const pid_t child = ::fork();
  if (child < 0) return "skip: no child";
  if (child == 0) {
    ::close(pipe_fds[0]);
    std::string said;
    const auto write_file = [](const char* path, const std::string& text) {
      std::ofstream out(path);
      out << text;
      return static_cast<bool>(out.flush());
    };
    bool entered = uid == 0 ? ::unshare(CLONE_NEWNS) == 0 : ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0;
    if (entered && uid != 0) {
      entered = write_file("/proc/self/setgroups", "deny") &&
                write_file("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
                write_file("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
    }
    if (entered) entered = ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    said = entered ? body() : "skip: cannot make a mount namespace";
    (void)!::write(pipe_fds[1], said.data(), said.size());
    ::_exit(0);
  }
  ::close(pipe_fds[1]);
  std::string said;
  char buffer[512];
  for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
  ::close(pipe_fds[0]);
  ::waitpid(child, nullptr, 0);
  return said;
}

// A mount over the folder, its parent or the folder above that, which no
// watch reports, is seen at the next call; and so is its going.
TEST(InterruptedScan, AWatchedFolderSeesAMountOnItsPath) {
  struct Case {
    const char* name;
    std::function<fs::path(WatchedFolder&)> where;
    bool bind;  // a folder of one marker bound there, else an empty tmpfs
  };
  const std::vector<Case> cases = {
      {"tmpfs over the folder", [](WatchedFolder& f) { return f.folder; }, false},
      {"tmpfs over its parent", [](WatchedFolder& f) { return f.parent; }, false},
      {"tmpfs over the folder above", [](WatchedFolder& f) { return f.dir.path(); }, false},
      {"another folder bound over the folder", [](WatchedFolder& f) { return f.folder; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string said = in_own_mounts([&]() -> std::string {
      std::string wrong;
      {
        WatchedFolder f;
        const std::uint32_t a = dead_pid(), b = dead_pid();
        const testing::TempDir other;  // b's marker, in a folder of its own
        fs::rename(f.marker(b), other.path() / (slug("benchhost") + "-" + std::to_string(b) + ".json"));
        f.marker(a);
        if (f.pids() != Pids{a} || !f.scan.watching()) return "not watched before the mount";
        const fs::path target = c.where(f);
        const fs::path source = other.path();
        const int mounted = c.bind ? ::mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr)
                                   : ::mount("none", target.c_str(), "tmpfs", 0, nullptr);
        if (mounted != 0) return "skip: cannot mount: " + std::string(std::strerror(errno));
        const Pids mounted_pids = c.bind ? Pids{b} : Pids{};
        for (int call = 0; call < 3; ++call) {
          if (f.pids() != mounted_pids) wrong += "stale while mounted, call " + std::to_string(call) + "; ";
        }
        if (::umount(target.c_str()) != 0) return "cannot unmount";
        if (f.pids() != Pids{a}) wrong += "stale after the unmount; ";
      }
      return wrong;
    });
    if (said.starts_with("skip: ")) GTEST_SKIP() << said;
    EXPECT_EQ(said, "");
  }
}

}  // namespace interrupted_scan_test
}  // namespace veltrix::state::running
