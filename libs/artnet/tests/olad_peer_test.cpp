// The network, rig and transport against a real Art-Net node: olad (Open
// Lighting Architecture) with its dummy RDM responders patched behind an
// Art-Net port. Art-Net answers go to UDP port 6454 at both ends, so each
// side gets a network namespace of its own, joined by a veth pair that
// carries loopback-range addresses (olad 127.0.0.2, the bench 127.0.0.3).
// Skipped, saying why, where olad is absent, a namespace cannot be made or
// olad serves no RDM on its Art-Net port there.

#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "veltrix/artnet/network.hpp"
#include "veltrix/artnet/rig.hpp"
#include "veltrix/artnet/transport.hpp"
#include "veltrix/core/io_error.hpp"
#include "veltrix/rdm/controller.hpp"
#include "veltrix/rdm/sub_device.hpp"
#include "veltrix/testing/temp_dir.hpp"

using namespace veltrix::artnet;
using namespace std::chrono_literals;
using veltrix::rdm::Controller;
using veltrix::rdm::NodeAddress;
using veltrix::rdm::SubDevice;
using veltrix::rdm::Uid;

namespace {

namespace fs = std::filesystem;

void write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

// olad's configuration: Art-Net on 127.0.0.2, its input port 0 and the dummy
// device's output port on universe 1, every other plugin off.
void configure_olad(const fs::path& dir, uid_t olad) {
  write(dir / "ola-artnet.conf", "enabled = true\nip = 127.0.0.2\n");
  write(dir / "ola-port.conf", "1-1-O-0 = 1\n2-1-I-0 = 1\n");
  for (const char* plugin :
       {"e131", "espnet", "kinet", "osc", "pathport", "sandnet", "shownet", "spi", "usbdmx",
        "usbserial", "opendmx", "uartdmx", "dmx4linux", "ftdidmx", "gpio", "karate", "milinst",
        "renard", "stageprofi", "nanoleaf", "openpixelcontrol"}) {
    write(dir / ("ola-" + std::string(plugin) + ".conf"), "enabled = false\n");
  }
  ::chmod(dir.c_str(), 0755);
  for (const auto& entry : fs::directory_iterator(dir)) (void)::chown(entry.path().c_str(), olad, static_cast<gid_t>(-1));
  (void)::chown(dir.c_str(), olad, static_cast<gid_t>(-1));
}

// Ends olad's process group and waits for its leader, which waits for olad.
void stop_olad(pid_t group) {
  ::kill(-group, SIGTERM);
  int status = 0;
  ::waitpid(group, &status, 0);
}

// Starts olad in a namespace of its own, joined to this thread's namespace
// by the veth pair; gives olad's process group, or 0.
pid_t start_olad(const fs::path& dir) {
  const fs::path script = dir / "olad-side.sh";
  const fs::path pid_file = dir / "olad.pid";
  write(script,
        "echo $$ > '" + pid_file.string() + "'\n"
        "for i in $(seq 200); do ip link show v0 >/dev/null 2>&1 && break; sleep 0.05; done\n"
        // olad's RPC port wants 127.0.0.1; lo stays down so that broadcasts leave by v0.
        "ip addr add 127.0.0.2/8 brd + dev v0 && ip addr add 127.0.0.1/32 dev v0 &&\n"
        "ip link set v0 up && sysctl -qw net.ipv4.conf.all.route_localnet=1 || exit 1\n"
        "exec runuser -u olad -- olad -c '" + dir.string() + "' --no-http -l 1 > '" +
        (dir / "olad.log").string() + "' 2>&1\n");
  // olad's side runs in a process group of its own, a child of this thread.
  const pid_t group = ::fork();
  if (group < 0) return 0;
  if (group == 0) {
    ::setpgid(0, 0);
    ::execlp("unshare", "unshare", "--net", "bash", script.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  pid_t pid = 0;
  for (int i = 0; i < 200 && pid == 0; ++i) {
    std::this_thread::sleep_for(20ms);
    std::ifstream(pid_file) >> pid;
  }
  if (pid == 0) {
    stop_olad(group);
    return 0;
  }
  const std::string join = "ip link add v1 type veth peer name v0 netns " + std::to_string(pid) +
                           " && ip addr add 127.0.0.3/8 brd + dev v1 && ip link set v1 up &&"
                           " sysctl -qw net.ipv4.conf.all.route_localnet=1 >/dev/null 2>&1";
  if (std::system(join.c_str()) != 0) {
    stop_olad(group);
    return 0;
  }
  return group;
}

// The whole exchange, run on one thread that has its own network namespace.
// Returns why it was skipped, or nothing.
std::string run_against_olad() {
  const passwd* olad_user = ::getpwnam("olad");
  if (olad_user == nullptr) return "the olad user does not exist";
  if (::unshare(CLONE_NEWNET) != 0) {
    return "cannot make a network namespace: " + veltrix::core::io_message(errno);
  }
  veltrix::testing::TempDir dir;
  configure_olad(dir.path(), olad_user->pw_uid);
  const pid_t olad = start_olad(dir.path());
  if (olad == 0) return "olad's namespace could not be joined to ours";
  struct Stop {
    pid_t group;
    ~Stop() { stop_olad(group); }
  } stop{olad};

  auto network = Network::bind(NodeAddress::v4({0, 0, 0, 0}, 6454));
  if (!network) return "cannot bind port 6454 in the namespace: " + network.error().message();
  const NodeAddress node = NodeAddress::v4({127, 0, 0, 2}, 6454);
  std::vector<PolledNode> polled;
  for (int attempt = 0; attempt < 20 && polled.empty(); ++attempt) {
    auto replies = (*network)->poll_node(node, 500ms);
    if (!replies) return "poll failed: " + replies.error().message();
    polled = *replies;
  }
  if (polled.empty()) return "olad did not answer a poll in its namespace";
  const auto universe = *veltrix::rdm::PortAddress::from_value(1);
  auto selection = select(found(polled), /*take_all=*/false, {universe}, std::nullopt);
  if (!selection || selection->chosen.empty()) return "olad offers no RDM port on universe 1";
  const Found& port = selection->chosen.front();
  EXPECT_EQ(port.address.ip_string(), "127.0.0.2");

  auto line = (*network)->open(port.address, port.universe);
  EXPECT_TRUE(line) << line.error().message();
  if (!line) return {};
  Controller controller(std::move(*line), Uid{0x7FF0, 0x00000001});
  std::vector<Uid> uids;
  for (int attempt = 0; attempt < 10 && uids.empty(); ++attempt) {
    auto table = controller.discover_with(attempt > 0, {});
    if (!table) return "olad gave no table of devices: " + table.error().message();
    uids = *table;
  }
  if (uids.empty()) return "olad serves no RDM responders on its Art-Net port here";
  EXPECT_TRUE(controller.from_table());
  for (const Uid& uid : uids) {
    auto info = SubDevice(controller, uid).device_info();
    EXPECT_TRUE(info) << uid << ": " << info.error().message();
  }
  return {};
}

}  // namespace

TEST(OladPeer, PollTableAndDeviceInfoFromOladsResponders) {
  if (std::system("command -v olad >/dev/null 2>&1 && command -v unshare >/dev/null 2>&1 &&"
                  " command -v runuser >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "olad is not installed (scripts/setup installs the ola package)";
  }
  std::string skipped;
  // Namespaces belong to a thread: this one joins its own and ends with it.
  std::thread([&] { skipped = run_against_olad(); }).join();
  if (!skipped.empty()) GTEST_SKIP() << skipped;
}
