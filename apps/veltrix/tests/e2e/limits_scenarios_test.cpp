// The program at the machine's limits, with DMX held on the simulated rig:
// memory that runs out ends it with the held output let go (a frame at zero
// reaches the node), by an exit rather than a signal, saying what failed;
// a window thread held on purpose does not keep a signal to end from being
// answered: the output goes and the process ends within the release limit.
// What reaches the node is read from the loopback interface as it passes
// (a packet socket, as root only).

#include <arpa/inet.h>
#include <linux/if_packet.h>
#include <net/ethernet.h>
#include <net/if.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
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

// The ArtDmx datagrams on the loopback interface as they pass, read by a
// packet socket of the test's own (root only): a test can wait for the
// program's output to be on the wire before it plants its fault, and read
// what the node got last. None when this is not root.
class LoopbackCapture {
 public:
  LoopbackCapture() {
    if (::geteuid() != 0) return;
    fd_ = ::socket(AF_PACKET, SOCK_DGRAM | SOCK_CLOEXEC, htons(ETH_P_IP));
    if (fd_ < 0) return;
    const int buffer = 16 << 20;
    (void)::setsockopt(fd_, SOL_SOCKET, SO_RCVBUFFORCE, &buffer, sizeof buffer);
    sockaddr_ll on{};
    on.sll_family = AF_PACKET;
    on.sll_protocol = htons(ETH_P_IP);
    on.sll_ifindex = static_cast<int>(::if_nametoindex("lo"));
    if (on.sll_ifindex == 0 || ::bind(fd_, reinterpret_cast<const sockaddr*>(&on), sizeof on) != 0) {
      ::close(fd_);
      fd_ = -1;
      return;
    }
    reader_ = std::thread([this] { read(); });
  }
  ~LoopbackCapture() { stop(); }
  LoopbackCapture(const LoopbackCapture&) = delete;
  LoopbackCapture& operator=(const LoopbackCapture&) = delete;

  bool running() const { return fd_ >= 0; }
  // What has passed so far, in order.
  std::vector<DmxSeen> seen() const {
    std::lock_guard held(lock_);
    return seen_;
  }
  // Ends the capture (what reached the interface last is taken in first) and gives what passed.
  std::vector<DmxSeen> stop() {
    if (reader_.joinable()) {
      std::this_thread::sleep_for(300ms);
      stopping_.store(true);
      reader_.join();
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    return seen();
  }

 private:
  void read() {
    std::vector<std::uint8_t> packet(70000);
    while (!stopping_.load()) {
      pollfd ready{fd_, POLLIN, 0};
      if (::poll(&ready, 1, 50) <= 0) continue;
      sockaddr_ll from{};
      socklen_t from_size = sizeof from;
      const ssize_t got = ::recvfrom(fd_, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&from),
                                     &from_size);
      // Each datagram on the loopback interface passes twice: going out and coming in.
      if (got <= 0 || from.sll_pkttype == PACKET_OUTGOING) continue;
      if (auto dmx = art_dmx(packet.data(), static_cast<std::size_t>(got))) {
        std::lock_guard held(lock_);
        seen_.push_back(std::move(*dmx));
      }
    }
  }

  // An IPv4 datagram's ArtDmx: IPv4 (IHL words), UDP (8), then Art-Net.
  static std::optional<DmxSeen> art_dmx(const std::uint8_t* ip, std::size_t length) {
    if (length < 20 || (ip[0] >> 4) != 4 || ip[9] != 17) return std::nullopt;
    const std::size_t ihl = (ip[0] & 0x0F) * 4u;
    if (length < ihl + 8 + 18) return std::nullopt;
    const std::uint8_t* art = ip + ihl + 8;
    const std::size_t art_length = length - ihl - 8;
    if (std::memcmp(art, "Art-Net\0", 8) != 0 || art[8] != 0x00 || art[9] != 0x50) return std::nullopt;
    DmxSeen dmx;
    std::copy(ip + 12, ip + 16, dmx.source.begin());
    dmx.universe = static_cast<std::uint16_t>(art[14] | art[15] << 8);
    const std::size_t slots = std::min<std::size_t>(art[16] << 8 | art[17], art_length - 18);
    dmx.levels.assign(art + 18, art + 18 + slots);
    return dmx;
  }

  int fd_ = -1;
  std::thread reader_;
  std::atomic<bool> stopping_{false};
  mutable std::mutex lock_;
  std::vector<DmxSeen> seen_;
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
  LoopbackCapture capture;
  AppRun app(scenario, {{"VELTRIX_AUTO_SIM", "rig"}, {"VELTRIX_SIM_RIG_AURAS", "12"}, {"VELTRIX_AUTO_RIG", "every"},
                        {"VELTRIX_AUTO_UID", kDimmer}, {"VELTRIX_AUTO_DMX", "1=255"}, {"LD_PRELOAD", library},
                        {"VELTRIX_TEST_NO_MEMORY", gate.string()}, {"ASAN_OPTIONS", asan_beside_a_preload()}});
  ASSERT_TRUE(app.wait_for("the held output's marker", [&] { return holds_output(app); }));
  const pid_t pid = app.pid();
  if (capture.running()) {
    ASSERT_TRUE(app.wait_for("the held level on the wire", [&] {
      const std::optional<DmxSeen> last = last_sent_by(capture.seen(), pid);
      return last && !all_zero(*last);
    }));
  }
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
  if (!capture.running()) GTEST_SKIP() << "no capture of the loopback interface (a packet socket, as root)";
  const std::optional<DmxSeen> last = last_sent_by(capture.stop(), pid);
  ASSERT_TRUE(last) << "the program sent no ArtDmx at all";
  EXPECT_TRUE(all_zero(*last)) << "the node was left lit at level "
                               << int(*std::max_element(last->levels.begin(), last->levels.end()));
}

// The window's thread held for good (as by a paint waiting for a thread
// never made) while DMX is held: SIGTERM still lets the output go and ends
// the process within the release limit.
TEST(EndToEnd, ASignalWhileTheWindowThreadIsHeldReleasesTheOutputAndEnds) {
  const std::string scenario = "window-held-quit";
  const fs::path gate = AppRun::folder_of(scenario) / "hold-window";
  LoopbackCapture capture;
  AppRun app(scenario, {{"VELTRIX_AUTO_SIM", "rig"}, {"VELTRIX_AUTO_UID", kDimmer}, {"VELTRIX_AUTO_DMX", "1=255"},
                        {"VELTRIX_TEST_HOLD_WINDOW", gate.string()}});
  ASSERT_TRUE(app.wait_for("the held output's marker", [&] { return holds_output(app); }));
  const pid_t pid = app.pid();
  if (capture.running()) {
    ASSERT_TRUE(app.wait_for("the held level on the wire", [&] {
      const std::optional<DmxSeen> last = last_sent_by(capture.seen(), pid);
      return last && !all_zero(*last);
    }));
  }
  std::ofstream(gate).put('\n');
  ASSERT_TRUE(app.wait_for("the window's thread held",
                           [&] { return app.output().find("the window's thread is held") != std::string::npos; }));
  ::kill(pid, SIGTERM);
  const auto signalled = std::chrono::steady_clock::now();
  const std::optional<int> status = app.wait_for_exit();
  ASSERT_TRUE(status);
  EXPECT_LT(*status, 128) << "ended by a signal\n" << app.output();
  EXPECT_LT(std::chrono::steady_clock::now() - signalled, kReleaseLimit + 1s);
  if (!capture.running()) GTEST_SKIP() << "no capture of the loopback interface (a packet socket, as root)";
  const std::optional<DmxSeen> last = last_sent_by(capture.stop(), pid);
  ASSERT_TRUE(last) << "the program sent no ArtDmx at all";
  EXPECT_TRUE(all_zero(*last)) << "the node was left lit at level "
                               << int(*std::max_element(last->levels.begin(), last->levels.end()));
}

// Thread starts failing from a moment on (the machine at its thread limit)
// while the simulated rig's node is still discovering its ports: the node
// cannot start its threads, the window says why, naming the thread limit
// (not a fault of the line), and SIGTERM ends the program promptly: neither
// the quit's release nor the background work waits out its limit. The
// discovery is held, by the program's own word, until the failing thread
// starts are in place, so the moment is the same on any machine.
TEST(EndToEnd, NoThreadForTheRigsNodeIsNamedInTheWindowAndTheQuitIsPrompt) {
  const char* library = std::getenv("VELTRIX_NO_THREADS_LIBRARY");
  if (library == nullptr || *library == '\0') GTEST_SKIP() << "VELTRIX_NO_THREADS_LIBRARY is not set";
  const std::string scenario = "rig-no-threads";
  const fs::path gate = AppRun::folder_of(scenario) / "no-threads";
  const fs::path discovery = AppRun::folder_of(scenario) / "discovery-goes-on";
  AppRun app(scenario, {{"VELTRIX_AUTO_SIM", "rig"}, {"VELTRIX_TEST_HOLD_SIM_DISCOVERY", discovery.string()},
                        {"LD_PRELOAD", library}, {"VELTRIX_TEST_NO_THREADS", gate.string()},
                        {"VELTRIX_REPORT_START", "1"}, {"VELTRIX_GRAB_AFTER", "1"}, {"VELTRIX_GRAB_EVERY", "300"},
                        {"ASAN_OPTIONS", asan_beside_a_preload()}});
  ASSERT_TRUE(app.wait_for("the first picture and the held discovery", [&] {
    return fs::exists(app.folder() / "main-window.png") &&
           app.output().find("the simulated node's discovery is held") != std::string::npos;
  }));
  std::ofstream(gate).put('\n');
  std::ofstream(discovery).put('\n');
  const auto texts = [&] {
    std::string all;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(app.folder(), ec))
      if (entry.path().extension() == ".txt" && entry.path().filename().string().starts_with("main-window"))
        all += read_all(entry.path());
    return all;
  };
  ASSERT_TRUE(app.wait_for("the window naming the thread limit",
                           [&] { return texts().find("no thread could be started") != std::string::npos; }));
  EXPECT_EQ(texts().find("Check the DMX line"), std::string::npos) << texts();
  app.end({"no thread could be started"});
  const std::string said = app.output();
  EXPECT_NE(said.find("the quit's release ended in time"), std::string::npos) << said;
  EXPECT_NE(said.find("background work ended in time"), std::string::npos) << said;
}

}  // namespace limits_scenarios_test
}  // namespace veltrix::e2e
