// The program at the machine's limits, with DMX held on the simulated rig:
// memory that runs out ends it with the held output let go (a frame at zero
// reaches the node), by an exit rather than a signal, saying what failed;
// a window thread held on purpose does not keep a signal to end from being
// answered: the output goes and the process ends within the release limit.
// What reaches the node is read from a capture of the loopback interface
// (dumpcap, as root only).

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include "app_run.hpp"
#include "veltrix/artnet/sim/own_loopback.hpp"

namespace veltrix::e2e {
namespace limits_scenarios_test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kDimmer = "7FF1:00000042";
constexpr std::chrono::seconds kReleaseLimit{5};

// An ArtDmx datagram seen on the loopback interface.
struct DmxSeen {
  std::array<std::uint8_t, 4> source{};
  std::uint16_t universe = 0;
  std::vector<std::uint8_t> levels;
};

// dumpcap on the loopback interface, UDP only (the simulated node listens
// on a port of its own), into a classic
// pcap file; none when dumpcap is missing or this is not root.
class LoopbackCapture {
 public:
  explicit LoopbackCapture(fs::path file) : file_(std::move(file)) {
    if (::geteuid() != 0 || !fs::exists("/usr/bin/dumpcap")) return;
    std::error_code ec;
    fs::create_directories(file_.parent_path(), ec);
    fs::remove(file_, ec);
    pid_ = ::fork();
    if (pid_ == 0) {
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      ::dup2(null, 2);
      ::execl("/usr/bin/dumpcap", "dumpcap", "-i", "lo", "-q", "-P", "-B", "16", "-f", "udp", "-w", file_.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // The file's header is written once the capture runs.
    for (int i = 0; i < 100; ++i) {
      std::error_code ec;
      if (fs::file_size(file_, ec) >= 24 && !ec) {
        running_ = true;
        break;
      }
      std::this_thread::sleep_for(50ms);
    }
  }
  ~LoopbackCapture() { stop(); }
  bool running() const { return running_; }
  // Ends the capture and reads its ArtDmx datagrams, in order.
  std::vector<DmxSeen> stop() {
    if (pid_ > 0) {
      // What reached the interface last is in the kernel's buffer a moment longer.
      std::this_thread::sleep_for(300ms);
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
    return read();
  }

 private:
  std::vector<DmxSeen> read() const {
    std::vector<DmxSeen> seen;
    std::ifstream in(file_, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t at = 24;
    while (at + 16 <= bytes.size()) {
      const std::uint32_t length = bytes[at + 8] | bytes[at + 9] << 8 | bytes[at + 10] << 16 |
                                   static_cast<std::uint32_t>(bytes[at + 11]) << 24;
      at += 16;
      if (at + length > bytes.size()) break;
      const std::uint8_t* frame = bytes.data() + at;
      at += length;
      // Ethernet (14), IPv4 (IHL words), UDP (8), then Art-Net.
      if (length < 14 + 20 + 8 + 18 || frame[12] != 0x08 || frame[13] != 0x00) continue;
      const std::uint8_t* ip = frame + 14;
      const std::size_t ihl = (ip[0] & 0x0F) * 4u;
      const std::uint8_t* art = ip + ihl + 8;
      const std::size_t art_length = length - 14 - ihl - 8;
      if (art_length < 18 || std::memcmp(art, "Art-Net\0", 8) != 0 || art[8] != 0x00 || art[9] != 0x50) continue;
      DmxSeen dmx;
      std::copy(ip + 12, ip + 16, dmx.source.begin());
      dmx.universe = static_cast<std::uint16_t>(art[14] | art[15] << 8);
      const std::size_t slots = std::min<std::size_t>(art[16] << 8 | art[17], art_length - 18);
      dmx.levels.assign(art + 18, art + 18 + slots);
      seen.push_back(std::move(dmx));
    }
    return seen;
  }

  fs::path file_;
  pid_t pid_ = -1;
  bool running_ = false;
};

// The last ArtDmx datagram the program sent, none when it sent none.
std::optional<DmxSeen> last_sent_by(const std::vector<DmxSeen>& seen, pid_t pid) {
  const rdm::NodeAddress own = artnet::sim::loopback_for(pid);
  std::optional<DmxSeen> last;
  for (const DmxSeen& dmx : seen)
    if (own.ip_string() == std::to_string(dmx.source[0]) + "." + std::to_string(dmx.source[1]) + "." +
                               std::to_string(dmx.source[2]) + "." + std::to_string(dmx.source[3]))
      last = dmx;
  return last;
}

bool all_zero(const DmxSeen& dmx) {
  return std::all_of(dmx.levels.begin(), dmx.levels.end(), [](std::uint8_t level) { return level == 0; });
}

// Whether the program's running-task markers list held output.
bool holds_output(const AppRun& app) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(app.folder() / "running", ec))
    if (entry.path().extension() == ".json" && read_all(entry.path()).find("\"output\"") != std::string::npos)
      return true;
  return false;
}

std::string asan_beside_a_preload() {
  std::string sanitizer = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
  return sanitizer + (sanitizer.empty() ? "" : ":") + "verify_asan_link_order=0";
}

// Memory running out in the middle of a rig read, with DMX held on the
// rig's dimmer: every C++ allocation fails from a moment on. The program
// lets the output go (the last frame the node gets is at zero), exits with
// a status of its own rather than by a signal, and its panic record or its
// log says memory ran out.
TEST(EndToEnd, MemoryRunningOutDuringARigReadLetsHeldOutputGoAndExits) {
  const char* library = std::getenv("VELTRIX_NO_MEMORY_LIBRARY");
  if (library == nullptr || *library == '\0') GTEST_SKIP() << "VELTRIX_NO_MEMORY_LIBRARY is not set";
  const std::string scenario = "rig-no-memory";
  const fs::path gate = AppRun::folder_of(scenario) / "no-memory";
  LoopbackCapture capture(AppRun::folder_of(scenario).string() + ".pcap");
  AppRun app(scenario, {{"VELTRIX_AUTO_SIM", "rig"}, {"VELTRIX_SIM_RIG_AURAS", "12"}, {"VELTRIX_AUTO_RIG", "every"},
                        {"VELTRIX_AUTO_UID", kDimmer}, {"VELTRIX_AUTO_DMX", "1=255"}, {"LD_PRELOAD", library},
                        {"VELTRIX_TEST_NO_MEMORY", gate.string()}, {"ASAN_OPTIONS", asan_beside_a_preload()}});
  ASSERT_TRUE(app.wait_for("the held output's marker", [&] { return holds_output(app); }));
  const pid_t pid = app.pid();
  std::ofstream(gate).put('\n');
  const auto closed = std::chrono::steady_clock::now();
  const std::optional<int> status = app.wait_for_exit();
  ASSERT_TRUE(status);
  EXPECT_LT(*status, 128) << "ended by a signal\n" << app.output();
  EXPECT_LT(std::chrono::steady_clock::now() - closed, kReleaseLimit + 2s);
  const std::string record = read_all(app.logs() / "app-panic.json");
  const std::string log = read_all(app.logs() / "app.log");
  EXPECT_TRUE(record.find("memory ran out") != std::string::npos || log.find("memory ran out") != std::string::npos)
      << "nothing says what failed\n" << record << "\n" << log << "\n" << app.output();
  if (!capture.running()) GTEST_SKIP() << "no capture of the loopback interface (dumpcap, as root)";
  const std::optional<DmxSeen> last = last_sent_by(capture.stop(), pid);
  ASSERT_TRUE(last) << "the program sent no ArtDmx at all";
  EXPECT_TRUE(all_zero(*last)) << "the node was left lit at level " << int(last->levels.front());
}

// The window's thread held for good (as by a paint waiting for a thread
// never made) while DMX is held: SIGTERM still lets the output go and ends
// the process within the release limit.
TEST(EndToEnd, ASignalWhileTheWindowThreadIsHeldReleasesTheOutputAndEnds) {
  const std::string scenario = "window-held-quit";
  const fs::path gate = AppRun::folder_of(scenario) / "hold-window";
  LoopbackCapture capture(AppRun::folder_of(scenario).string() + ".pcap");
  AppRun app(scenario, {{"VELTRIX_AUTO_SIM", "rig"}, {"VELTRIX_AUTO_UID", kDimmer}, {"VELTRIX_AUTO_DMX", "1=255"},
                        {"VELTRIX_TEST_HOLD_WINDOW", gate.string()}});
  ASSERT_TRUE(app.wait_for("the held output's marker", [&] { return holds_output(app); }));
  const pid_t pid = app.pid();
  std::ofstream(gate).put('\n');
  ASSERT_TRUE(app.wait_for("the window's thread held",
                           [&] { return app.output().find("the window's thread is held") != std::string::npos; }));
  ::kill(pid, SIGTERM);
  const auto signalled = std::chrono::steady_clock::now();
  const std::optional<int> status = app.wait_for_exit();
  ASSERT_TRUE(status);
  EXPECT_LT(*status, 128) << "ended by a signal\n" << app.output();
  EXPECT_LT(std::chrono::steady_clock::now() - signalled, kReleaseLimit + 1s);
  if (!capture.running()) GTEST_SKIP() << "no capture of the loopback interface (dumpcap, as root)";
  const std::optional<DmxSeen> last = last_sent_by(capture.stop(), pid);
  ASSERT_TRUE(last) << "the program sent no ArtDmx at all";
  EXPECT_TRUE(all_zero(*last)) << "the node was left lit at level " << int(last->levels.front());
}

}  // namespace limits_scenarios_test
}  // namespace veltrix::e2e
