#pragma once
// olad (the Open Lighting Architecture daemon) as an outside Art-Net peer for
// tests. Art-Net wants UDP port 6454 at both ends, so olad runs in a network
// namespace of its own, joined to the calling thread's (which must have
// unshared its own first) by a veth pair that carries only loopback-range
// addresses: v0 on olad's side (127.0.0.2), v1 on ours (127.0.0.3). v0 has no
// broadcast address: what olad broadcasts goes to 127.0.0.3. olad runs as its own user with a
// private configuration folder, no web server and no DNS-SD, logs at a low
// level into a capped file, and its whole process group ends with the object
// (or with the thread that made it). The namespaces are joined first and olad
// started after, so that what should be on our side when olad first polls is
// there already.
//
//   const std::string skipped = in_own_namespace([&]() -> std::string {
//     OladSide olad({.artnet = "enabled = true\nip = 127.0.0.2\n", ...});
//     auto node = sim::SimNode::start(NodeAddress::v4({127, 0, 0, 3}, 6454), ports);
//     if (!olad.start()) return olad.why();
//     auto uids = olad.run("ola_rdm_discover -u 1 -f");
//     return {};
//   });
//   if (!skipped.empty()) GTEST_SKIP() << skipped;

#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "veltrix/core/io_error.hpp"
#include "veltrix/testing/command_output.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::artnet::test {

// olad and the tools the namespaces need are installed.
inline bool olad_installed() {
  return std::system(
             "command -v olad >/dev/null 2>&1 && command -v unshare >/dev/null 2>&1 &&"
             " command -v runuser >/dev/null 2>&1 && command -v nsenter >/dev/null 2>&1 &&"
             " command -v ip >/dev/null 2>&1") == 0;
}

// Runs `body` on a thread of its own in a network namespace of its own (a
// namespace belongs to a thread, which ends with it). Gives why the test is
// to be skipped: olad or a namespace is missing, or what `body` gave.
inline std::string in_own_namespace(const std::function<std::string()>& body) {
  if (!olad_installed()) return "olad is not installed (scripts/setup installs the ola package)";
  std::string skipped;
  std::thread([&] {
    if (::unshare(CLONE_NEWNET) != 0) {
      skipped = "cannot make a network namespace: " + core::io_message(errno);
      return;
    }
    skipped = body();
  }).join();
  return skipped;
}

struct OladSetup {
  std::string artnet;  // ola-artnet.conf, "enabled = true" and what else is wanted
  std::string ports;   // ola-port.conf: which ports are patched to which universes
  bool dummy = false;  // the dummy plugin's device and its RDM responders stay on
};

class OladSide {
 public:
  explicit OladSide(const OladSetup& setup) {
    const passwd* user = ::getpwnam("olad");
    if (user == nullptr) {
      why_ = "the olad user does not exist";
      return;
    }
    configure(setup, user->pw_uid);
    // The universes the ports are patched to: "2-1-O-0 = 1", one a line.
    std::istringstream lines(setup.ports);
    for (std::string line; std::getline(lines, line);)
      if (const auto at = line.find('='); at != std::string::npos) universes_.push_back(trimmed(line.substr(at + 1)));
    join();
  }
  ~OladSide() { stop(); }
  OladSide(const OladSide&) = delete;
  OladSide& operator=(const OladSide&) = delete;

  // The namespaces are joined, olad not yet started.
  bool joined() const { return group_ != 0; }
  // Why the namespaces could not be joined or olad did not start.
  const std::string& why() const { return why_; }

  // Starts olad and waits for its RPC port to answer with its devices and
  // every patched universe: olad restores the patches after its devices
  // come up, and a question about a universe before then finds none. False
  // (see `why`) when that does not come within five seconds.
  bool start() {
    using namespace std::chrono_literals;
    if (!joined()) return false;
    write(dir_.path() / "go", "");
    for (int i = 0; i < 100; ++i) {
      if (run("ola_dev_info").find("Device") != std::string::npos && patched()) return true;
      std::this_thread::sleep_for(50ms);
    }
    why_ = "olad did not start: " + log();
    stop();
    return false;
  }

  // Ends olad at once (its side stays, the link with it) and starts it
  // again as start() does: it comes back with its patches and no levels.
  bool restart() {
    using namespace std::chrono_literals;
    const pid_t olad = olad_pid();
    if (olad == 0) {
      why_ = "olad is not running";
      return false;
    }
    ::kill(olad, SIGKILL);
    for (int i = 0; i < 200 && process_runs(olad); ++i) std::this_thread::sleep_for(20ms);
    return start();
  }

  // Cuts olad's link with our side (true) or mends it (false), from the
  // thread of our side's namespace: our end of the pair goes down, olad's
  // stays up without a carrier, so olad runs on, and starts again, with its
  // address.
  static bool cut(bool down) {
    return std::system((std::string("ip link set v1 ") + (down ? "down" : "up")).c_str()) == 0;
  }

  // Which ports olad patches when it next starts (ola-port.conf).
  void write_ports(const std::string& ports) {
    const auto path = dir_.path() / "ola-port.conf";
    write(path, ports);
    if (const passwd* user = ::getpwnam("olad")) (void)::chown(path.c_str(), user->pw_uid, static_cast<gid_t>(-1));
  }

  // The number ola_patch and ola_dev_info know olad's Art-Net device by
  // ("Device 1: ArtNet [...]"), empty when it lists none.
  std::string artnet_device() const {
    std::istringstream lines(run("ola_dev_info"));
    for (std::string line; std::getline(lines, line);) {
      if (!line.starts_with("Device ") || line.find("ArtNet") == std::string::npos) continue;
      return line.substr(7, line.find(':') - 7);
    }
    return {};
  }

  // olad's network namespace, for a thread that joins it (setns).
  std::string net_namespace() const { return "/proc/" + std::to_string(side_) + "/ns/net"; }

  // Runs a shell command (no single quotes) in olad's namespace, where its
  // RPC port is, and gives its standard output and errors; a command still
  // running after a minute is ended.
  std::string run(const std::string& command) const {
    return testing::command_output("nsenter --net=/proc/" + std::to_string(side_) +
                                   "/ns/net timeout 60 sh -c '" + command + "' 2>&1")
        .value_or("");
  }

  // What olad has logged so far (at most the cap).
  std::string log() const {
    std::ostringstream text;
    text << std::ifstream(dir_.path() / "olad.log").rdbuf();
    return text.str();
  }

 private:
  // At most this much of olad's log is kept.
  static constexpr int kLogCap = 1 << 20;

  static void write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path) << text;
  }

  static std::string trimmed(std::string text) {
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
  }

  // Whether olad lists every universe a port is patched to (ola_uni_info: a
  // universe a line, its id first).
  bool patched() const {
    if (universes_.empty()) return true;
    std::set<std::string> listed;
    std::istringstream lines(run("ola_uni_info"));
    for (std::string line; std::getline(lines, line);) listed.insert(trimmed(line.substr(0, line.find('\t'))));
    return std::all_of(universes_.begin(), universes_.end(), [&](const std::string& u) { return listed.count(u) > 0; });
  }

  // olad's configuration: Art-Net and the ports as given, every other plugin
  // off but the dummy one where asked.
  void configure(const OladSetup& setup, uid_t olad) {
    const auto& dir = dir_.path();
    write(dir / "ola-artnet.conf", setup.artnet);
    write(dir / "ola-port.conf", setup.ports);
    if (!setup.dummy) write(dir / "ola-dummy.conf", "enabled = false\n");
    for (const char* plugin : {"e131",       "espnet",   "kinet",
                               "osc",        "pathport", "sandnet",
                               "shownet",    "spi",      "usbdmx",
                               "usbserial",  "opendmx",  "uartdmx",
                               "dmx4linux",  "ftdidmx",  "gpio",
                               "karate",     "milinst",  "renard",
                               "stageprofi", "nanoleaf", "openpixelcontrol"}) {
      write(dir / ("ola-" + std::string(plugin) + ".conf"), "enabled = false\n");
    }
    ::chmod(dir.c_str(), 0755);
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      (void)::chown(entry.path().c_str(), olad, static_cast<gid_t>(-1));
    }
    (void)::chown(dir.c_str(), olad, static_cast<gid_t>(-1));
  }

  // Starts olad's side in a namespace of its own and a process group of its
  // own, a child of this thread, and joins its namespace to ours; olad
  // itself waits for the "go" file.
  void join() {
    using namespace std::chrono_literals;
    const auto& dir = dir_.path();
    const std::filesystem::path script = dir / "olad-side.sh";
    const std::filesystem::path pid_file = dir / "olad.pid";
    write(script,
          "echo $$ > '" + pid_file.string() +
              "'\n"
              // Ended, the shell ends the whole group with it.
              "trap 'trap - TERM; kill -TERM 0; exit 143' TERM\n"
              "for i in $(seq 200); do ip link show v0 >/dev/null 2>&1 && break; sleep 0.05; done\n"
              // lo carries only 127.0.0.1 (olad's RPC port), so that the rest of
              // 127.0.0.0/8, what olad broadcasts included, leaves by v0.
              "ip link set lo up && ip addr del 127.0.0.1/8 dev lo && ip addr add 127.0.0.1/32 dev "
              "lo &&\n"
              "ip addr add 127.0.0.2/8 brd 127.0.0.3 dev v0 && ip link set v0 up &&\n"
              "sysctl -qw net.ipv4.conf.all.route_localnet=1 || exit 1\n"
              // olad starts at each "go" (restart() ends it and asks again).
              "while :; do\n"
              "while [ ! -e '" +
              (dir / "go").string() +
              "' ]; do sleep 0.02; done\n"
              "rm -f '" +
              (dir / "go").string() +
              "'\n"
              "runuser -u olad -- olad -c '" +
              dir.string() + "' --no-http --no-register-with-dns-sd -l 1 2>&1 | head -c " +
              std::to_string(kLogCap) + " >> '" + (dir / "olad.log").string() +
              "' &\n"
              "wait\n"
              "done\n");
    const pid_t group = ::fork();
    if (group < 0) {
      why_ = "cannot start olad's side";
      return;
    }
    if (group == 0) {
      ::setpgid(0, 0);
      // olad's side ends with the thread that started it, however it ends.
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      ::execlp("unshare", "unshare", "--net", "bash", script.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    group_ = group;
    for (int i = 0; i < 200 && side_ == 0; ++i) {
      std::this_thread::sleep_for(20ms);
      std::ifstream(pid_file) >> side_;
    }
    const std::string join = "ip link add v1 type veth peer name v0 netns " +
                             std::to_string(side_) +
                             " && ip addr add 127.0.0.3/8 dev v1 && ip link set v1 up &&"
                             " sysctl -qw net.ipv4.conf.all.route_localnet=1 >/dev/null 2>&1";
    if (side_ == 0 || std::system(join.c_str()) != 0) {
      why_ = "olad's namespace could not be joined to ours";
      stop();
    }
  }

  // The fields of /proc/<pid>/stat after the name: "state ppid pgrp ...".
  static std::string stat_after_name(const std::filesystem::path& proc) {
    std::string stat;
    std::getline(std::ifstream(proc / "stat"), stat);
    // "pid (name) state ppid pgrp ...": the name may hold anything.
    const auto after = stat.rfind(')');
    return after == std::string::npos ? std::string() : stat.substr(after + 1);
  }

  // Whether the process runs (an ended one waiting to be reaped does not).
  static bool process_runs(pid_t pid) {
    std::istringstream fields(stat_after_name("/proc/" + std::to_string(pid)));
    char state = 0;
    return fields >> state && state != 'Z' && state != 'X';
  }

  // The processes of `group` that still run, those named `comm` alone when
  // given: one that has ended but waits to be reaped (olad and its helpers
  // are reaped by whichever process adopts orphans, which may take its time)
  // runs no more.
  static std::vector<pid_t> running_in(pid_t group, const std::string& comm = {}) {
    std::vector<pid_t> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
      const std::string name = entry.path().filename().string();
      if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
        continue;
      if (!comm.empty()) {
        std::string its;
        std::getline(std::ifstream(entry.path() / "comm"), its);
        if (its != comm) continue;
      }
      std::istringstream fields(stat_after_name(entry.path()));
      char state = 0;
      long parent = 0, pgrp = 0;
      if (fields >> state >> parent >> pgrp && pgrp == group && state != 'Z' && state != 'X')
        found.push_back(static_cast<pid_t>(std::stol(name)));
    }
    return found;
  }

  // The olad process of our side's group, 0 when none runs.
  pid_t olad_pid() const {
    const auto olad = running_in(group_, "olad");
    return olad.empty() ? 0 : olad.front();
  }

  // Ends olad's process group at once (olad's orderly shutdown takes about
  // two seconds, and nothing of what it would keep is read), waits for its
  // leader, then for the rest of the group to end.
  void stop() {
    using namespace std::chrono_literals;
    if (group_ == 0) return;
    ::kill(-group_, SIGKILL);
    int status = 0;
    ::waitpid(group_, &status, 0);
    for (int i = 0; i < 100 && !running_in(group_).empty(); ++i) std::this_thread::sleep_for(20ms);
    group_ = 0;
  }

  testing::TempDir dir_;
  pid_t group_ = 0;  // olad's side's process group
  pid_t side_ = 0;   // the shell that runs olad's side, in olad's namespace
  std::vector<std::string> universes_;  // the universes the ports are patched to
  std::string why_;
};

}  // namespace veltrix::artnet::test
