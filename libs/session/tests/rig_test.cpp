// The rig: universes checked before any socket, lines chosen from what a
// node on loopback answers (RDM off, repeats, a universe
// asked directly), the notices, work on every line with one that throws,
// discovery across lines, and the rig sheets read back by Python's csv.

#include "veltrix/session/rig.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <new>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "sim/node_paced_network.hpp"
#include "veltrix/artnet/sim/sim_node.hpp"
#include "veltrix/artnet/sim/sim_rig.hpp"
#include "veltrix/state/secrets/memory_store.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/mcp/line/running_server.hpp"
#include "veltrix/rdm/sim/sim_responder.hpp"
#include "veltrix/session/error.hpp"
#include "veltrix/session/json.hpp"
#include "veltrix/testing/command_output.hpp"
#include "veltrix/testing/env_var.hpp"
#include "veltrix/testing/pcap.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::session {
namespace rig_test {

using artnet::sim::SimNode;
using artnet::sim::SimPort;
using rdm::NodeAddress;
using rdm::PortAddress;

std::string failure_of(const std::function<void()>& call) {
  try {
    call();
  } catch (const Error& e) {
    return e.message();
  }
  return "(no failure)";
}

SimPort empty_port(std::uint16_t universe, bool rdm = true) {
  return SimPort{.line = rdm::sim::SimResponder{}, .universe = *PortAddress::from_value(universe), .rdm = rdm};
}

// A node of its own on loopback and a target polling it, on a network whose
// clock the node paces: a poll gathers until the node has answered it, and
// then its whole wait passes on the clock at once, however many ports answer
// and however slowly the machine runs. The rig goes before the bench.
struct Bench {
  SimNode node;
  artnet::test::NodePacedNetwork paced;
  RigTarget target;

  explicit Bench(std::vector<SimPort> ports)
      : node(std::move(*SimNode::start(NodeAddress::v4({127, 0, 0, 1}, 0), std::move(ports)))), paced(node) {
    target.destination = node.addr();
    target.network = paced.network;
    target.wait = std::chrono::milliseconds(500);
    target.simulated = true;
  }
};

nlohmann::json notices_of(const Rig& rig) { return nlohmann::json::parse(rig.notices_json()); }

// The threads of this process named `name`.
int threads_named(const std::string& name) {
  int found = 0;
  std::error_code ec;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
    std::ifstream comm(task.path() / "comm");
    std::string line;
    if (std::getline(comm, line) && line == name) ++found;
  }
  return found;
}

TEST(Rig, TheProcessSimulatedNodeStopsWithItsThreadsAndAFreshOneStartsAfter) {
  (void)RigTarget::make(std::nullopt, true);
  EXPECT_EQ(threads_named("sim node"), 1);
  stop_simulated_node();
  EXPECT_EQ(threads_named("sim node"), 0) << "joined, not left running";
  EXPECT_EQ(threads_named("sim port 1"), 0);
  stop_simulated_node();  // nothing left to stop
  (void)RigTarget::make(std::nullopt, true);
  EXPECT_EQ(threads_named("sim node"), 1) << "a fresh node";
  stop_simulated_node();
}

// The process's simulated node takes its wait before each RDM answer from
// VELTRIX_SIM_RIG_WAIT as it starts; a bad one is said as the rig's failure.
TEST(Rig, TheSimulatedNodeWaitsAsItsVariableSays) {
  using Clock = std::chrono::steady_clock;
  stop_simulated_node();
  {
    testing::EnvVar wait("VELTRIX_SIM_RIG_WAIT", "soon");
    EXPECT_EQ(failure_of([] { Rig::simulated({4}); }),
              "starting the simulated node: VELTRIX_SIM_RIG_WAIT=\"soon\" is not a wait in milliseconds "
              "from 0 to 1000");
  }
  const testing::EnvVar wait("VELTRIX_SIM_RIG_WAIT", "400");
  auto rig = Rig::simulated({4});  // the rack alone
  ASSERT_EQ(rig->lines().size(), 1u);
  auto& line = *rig->lines().front();
  const auto uids = line.discover();
  ASSERT_EQ(uids.size(), 1u);
  // No answer comes sooner than the node's wait: the default 25 ms would.
  const Clock::time_point asked = Clock::now();
  (void)line.identify_lit(uids.front());
  EXPECT_GE(Clock::now() - asked, std::chrono::milliseconds(400));
  rig->release_line();
  stop_simulated_node();
}

TEST(Rig, BadInputFailsBeforeAnySocket) {
  struct Case {
    std::optional<std::string> address;
    std::vector<std::uint16_t> universes;
    std::string failure;
  };
  const Case cases[] = {
      {std::nullopt, {1, 32768}, "32768 is not a universe: Art-Net's run 0 to 32767"},
      {" 2.0.0.x ", {}, "\"2.0.0.x\" is not a node's address: give one as 2.0.0.10, or a broadcast as 2.255.255.255"},
      {"node\"1", {}, "\"node\\\"1\" is not a node's address: give one as 2.0.0.10, or a broadcast as 2.255.255.255"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(failure_of([&] { Rig::artnet(c.address, c.universes); }), c.failure);
  }
}

TEST(Rig, ChoosesAnsweringPortsAndSaysWhatItLeftOut) {
  Bench bench({empty_port(1), empty_port(2, false), empty_port(32767)});
  // Every universe: the RDM-off port is left out with a notice.
  auto rig = Rig::open(bench.target, {});
  ASSERT_EQ(rig->lines().size(), 2u);
  EXPECT_EQ(rig->lines()[0]->universe(), PortAddress::from_value(1));
  EXPECT_EQ(rig->lines()[1]->universe(), PortAddress::from_value(32767));
  EXPECT_EQ(rig->lines()[0]->node(), "Veltrix simulated node port 1 (127.0.0.1)");
  const auto notices = notices_of(*rig);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0]["id"], "rig-rdm-off");
  EXPECT_EQ(notices[0]["args"]["universe"], 2);
  // The lines share one Settings: a locale set on one is the other's.
  rig->lines()[0]->set_locale("de");
  EXPECT_EQ(rig->lines()[1]->locale(), "de");
  EXPECT_TRUE(rig->release_line().empty());

  // Named universes: the RDM-off one is opened without a notice, a repeat once.
  rig = Rig::open(bench.target, {2, 2});
  ASSERT_EQ(rig->lines().size(), 1u);
  EXPECT_EQ(rig->lines()[0]->universe(), PortAddress::from_value(2));
  EXPECT_EQ(rig->notices_json(), "[]");
  rig->release_line();

  // A universe nobody answers: refused without a named node.
  EXPECT_EQ(failure_of([&] { Rig::open(bench.target, {7}); }),
            "no node answered the poll for universe 7 (0:0:7); give the node's address to ask it directly");
  // ... and asked directly of a named one, its place the node's address.
  RigTarget named = bench.target;
  named.node = bench.node.addr();
  rig = Rig::open(named, {7});
  ASSERT_EQ(rig->lines().size(), 1u);
  EXPECT_EQ(rig->lines()[0]->node(), "127.0.0.1");
  const auto asked = notices_of(*rig);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0]["id"], "rig-asked-directly");
  EXPECT_EQ(asked[0]["args"]["node"], "127.0.0.1");
  rig->release_line();
}

TEST(Rig, OnlyRdmOffPortsAnswering) {
  Bench bench({empty_port(3, false), empty_port(4, false)});
  EXPECT_EQ(failure_of([&] { Rig::open(bench.target, {}); }),
            "RDM is switched off on every port that answered (Veltrix simulated node port 1 (127.0.0.1); "
            "Veltrix simulated node port 2 (127.0.0.1)): switch it on in the node's own configuration");
}

TEST(Rig, EachLineRunsEveryLineAndMarksTheOneThatThrows) {
  std::vector<SimPort> ports;
  for (std::uint16_t u = 1; u <= 70; ++u) ports.push_back(empty_port(u));
  Bench bench(std::move(ports));
  auto rig = Rig::open(bench.target, {});
  ASSERT_EQ(rig->lines().size(), 70u);  // two batches
  std::vector<std::uint16_t> seen(70, 0);
  const auto broke = rig->each_line([&](std::size_t i, Session& line) {
    if (i == 66) throw std::runtime_error("broken line");
    seen[i] = line.universe()->value();
  });
  for (std::size_t i = 0; i < 70; ++i) {
    EXPECT_EQ(broke[i], i == 66) << i;
    EXPECT_EQ(seen[i], i == 66 ? 0 : i + 1) << i;
  }
  rig->release_line();
}

// A line whose thread cannot be started (the thread limit: a system error;
// no memory for its stack: bad_alloc) has its work run once the batch's
// other threads are joined, in either batch, and a throwing line is marked
// as before; with no thread to be had at all, the release still takes the
// output off every line that held it.
TEST(Rig, ALineWhoseThreadCannotStartStillHasItsWorkRun) {
  std::vector<SimPort> ports;
  for (std::uint16_t u = 1; u <= 70; ++u) ports.push_back(empty_port(u));
  Bench bench(std::move(ports));
  auto rig = Rig::open(bench.target, {});
  ASSERT_EQ(rig->lines().size(), 70u);
  std::atomic<int> starts{0};
  rig->set_thread_start([&](std::function<void()> body) {
    const int n = starts++;
    if (n == 3) throw std::system_error(EAGAIN, std::generic_category(), "thread");
    if (n == 66) throw std::bad_alloc();
    return std::thread(std::move(body));
  });
  std::vector<std::uint16_t> seen(70, 0);
  const auto broke = rig->each_line([&](std::size_t i, Session& line) {
    if (i == 5 || i == 67) throw std::runtime_error("broken line");
    seen[i] = line.universe()->value();
  });
  for (std::size_t i = 0; i < 70; ++i) {
    const bool throws = i == 5 || i == 67;
    EXPECT_EQ(broke[i], throws) << i;
    EXPECT_EQ(seen[i], throws ? 0 : i + 1) << i;
  }

  for (const std::size_t i : {0u, 3u, 66u}) (void)json::hold_dmx_json(*rig->lines()[i], R"({"levels":[[1,255]]})");
  for (const std::size_t i : {0u, 3u, 66u}) ASSERT_TRUE(rig->lines()[i]->held_dmx()) << i;
  rig->set_thread_start([](std::function<void()>) -> std::thread {
    throw std::system_error(EAGAIN, std::generic_category(), "thread");
  });
  (void)rig->release_line();
  for (const std::size_t i : {0u, 3u, 66u}) EXPECT_FALSE(rig->lines()[i]->held_dmx()) << i;
}

TEST(Rig, SixHundredAnsweringUniversesOpenTheLowest512) {
  std::vector<SimPort> ports;
  for (std::uint16_t u = 1; u <= 600; ++u) ports.push_back(empty_port(u));
  Bench bench(std::move(ports));
  auto rig = Rig::open(bench.target, {});
  ASSERT_EQ(rig->lines().size(), 512u);
  EXPECT_EQ(rig->lines().front()->universe(), PortAddress::from_value(1));
  EXPECT_EQ(rig->lines().back()->universe(), PortAddress::from_value(512));
  const auto notices = notices_of(*rig);
  ASSERT_EQ(notices.size(), 1u) << notices;
  EXPECT_EQ(notices[0]["id"], "rig-beyond-cap");
  EXPECT_EQ(notices[0]["args"], nlohmann::json::parse(R"({"cap":512,"count":88,"first":513})"));
  EXPECT_TRUE(rig->release_line().empty());
}

TEST(Rig, DiscoveryOnEveryLineFindsATwinAcrossUniverses) {
  testing::EnvVar twin("VELTRIX_SIM_RIG_TWIN", "4D50:0A1B2D02:3");
  auto ports = artnet::sim::rig_from_env(rdm::sim::bench());
  ASSERT_TRUE(ports) << ports.error();
  Bench bench(std::move(*ports));
  auto rig = Rig::open(bench.target, {});
  ASSERT_EQ(rig->lines().size(), 4u);
  const auto found = nlohmann::json::parse(rig->discover_json(false));
  ASSERT_EQ(found["universes"].size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    const auto& line = found["universes"][i];
    EXPECT_EQ(line["universe"], i + 1);
    EXPECT_EQ(line["port_address"], "0:0:" + std::to_string(i + 1));
    EXPECT_FALSE(line.contains("error")) << line;
    EXPECT_FALSE(line["uids"].empty());
  }
  bool twin_found = false;
  for (const auto& finding : found["across"]) {
    if (finding["uids"] == nlohmann::json::array({"4D50:0A1B2D02"})) {
      EXPECT_EQ(finding["universes"], nlohmann::json::array({2, 3}));
      twin_found = true;
    }
  }
  EXPECT_TRUE(twin_found) << found["across"];
  rig->release_line();
}

// What the rig's server answers a forwarded scan with `body`.
nlohmann::json forwarded_scan(const std::string& url, const std::string& body) {
  const auto file = mcp::line::server_file_path();
  if (!file) return "no running-server file";
  const std::string token = nlohmann::json::parse(std::ifstream(*file))["token"];
  const std::string base = url.substr(0, url.rfind('/'));
  const auto text = testing::command_output("curl -s -H 'Authorization: Bearer " + token +
                                            "' -H 'Content-Type: application/json' --data-binary '" + body +
                                            "' '" + base + "/bench/scan'");
  return nlohmann::json::parse(text.value_or("\"curl did not run\""), nullptr, false);
}

TEST(Rig, OneAssistantServerOverEveryLine) {
  Bench bench({empty_port(1), empty_port(2)});
  auto rig = Rig::open(bench.target, {});
  ASSERT_EQ(rig->lines().size(), 2u);
  rig->lines()[0]->use_remote_secrets(std::make_unique<state::secrets::MemoryStore>());
  EXPECT_FALSE(json::mcp_url(*rig));
  EXPECT_FALSE(json::mcp_password(*rig));

  const std::string url = json::mcp_start(*rig, std::nullopt);
  EXPECT_EQ(url.rfind("http://127.0.0.1:", 0), 0u) << url;
  EXPECT_EQ(json::mcp_start(*rig, "[::1]:1"), url);  // running: the address is not used
  const auto loopback = json::mcp_password(*rig);
  ASSERT_TRUE(loopback);
  // The lines keep no server of their own.
  EXPECT_FALSE(rig->lines()[0]->mcp_url());
  // A call naming no universe gets the rig's sentence; one naming a universe reaches that line.
  const auto unnamed = forwarded_scan(url, R"({"all":true})");
  ASSERT_TRUE(unnamed.contains("error")) << unnamed;
  EXPECT_NE(unnamed["error"].get<std::string>().find("This rig has 2 universes (1, 2)"), std::string::npos)
      << unnamed;
  const auto named = forwarded_scan(url, R"({"universe":2,"all":true})");
  EXPECT_TRUE(named.contains("report")) << named;
  // A new remote password leaves a loopback server's alone.
  (void)json::mcp_new_remote_password(*rig);
  EXPECT_EQ(json::mcp_password(*rig), loopback);
  json::mcp_stop(*rig);
  EXPECT_FALSE(json::mcp_url(*rig));
  EXPECT_FALSE(json::mcp_password(*rig));

  // On the network: the first line's stored remote password, replaced at once.
  (void)json::mcp_start(*rig, "0.0.0.0:0");
  EXPECT_EQ(json::mcp_password(*rig), rig->lines()[0]->mcp_remote_password());
  const std::string renewed = json::mcp_new_remote_password(*rig);
  EXPECT_EQ(json::mcp_password(*rig), renewed);
  json::mcp_stop(*rig);
  json::mcp_stop(*rig);  // nothing left to stop
  rig->release_line();
}

// A UDP relay on loopback between the rig and a node: what the rig sends is
// kept (as IPv4 frames for tshark) and passed on; the node's answers go back
// to the rig, so the rig sees the relay as the node.
class Relay {
 public:
  explicit Relay(NodeAddress node) : node_(node) {
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    timeval tv{0, 20000};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { run(); });
  }
  ~Relay() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  NodeAddress address() const { return NodeAddress::v4({127, 0, 0, 1}, port_); }
  std::vector<testing::Frame> sent() const {
    std::lock_guard held(lock_);
    return sent_;
  }

 private:
  static sockaddr_in to_sockaddr(const NodeAddress& address) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(address.port);
    return a;
  }
  void run() {
    const sockaddr_in node = to_sockaddr(node_);
    std::optional<sockaddr_in> rig;
    std::vector<std::uint8_t> buffer(2048);
    while (!stop_) {
      sockaddr_in from{};
      socklen_t len = sizeof from;
      const ssize_t n = ::recvfrom(fd_, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &len);
      if (n <= 0) continue;
      const std::span<const std::uint8_t> datagram(buffer.data(), static_cast<std::size_t>(n));
      if (from.sin_port == node.sin_port) {
        if (rig) ::sendto(fd_, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&*rig), sizeof *rig);
        continue;
      }
      rig = from;
      {
        std::lock_guard held(lock_);
        sent_.push_back(testing::udp_over_ipv4(datagram, testing::kArtNetPort, testing::kArtNetPort));
      }
      ::sendto(fd_, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&node), sizeof node);
    }
  }

  NodeAddress node_;
  int fd_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex lock_;
  std::vector<testing::Frame> sent_;
  std::thread thread_;
};

TEST(Rig, TsharkReadsThePollAndTheRdmRequestsTheRigSends) {
  if (!testing::have_tshark()) GTEST_SKIP() << "tshark is not installed (scripts/setup installs it)";
  auto ports = artnet::sim::rig_from_env(rdm::sim::bench());
  ASSERT_TRUE(ports) << ports.error();
  Bench bench(std::move(*ports));
  Relay relay(bench.node.addr());
  // The relay's passing on is not the node's to tell: this rig's network
  // runs on the system's clock.
  RigTarget target = bench.target;
  target.destination = relay.address();
  target.network = *artnet::Network::bind(NodeAddress::v4({127, 0, 0, 1}, 0));
  auto rig = Rig::open(target, {2});
  ASSERT_EQ(rig->lines().size(), 1u);
  const auto found = rig->lines()[0]->discover();
  ASSERT_FALSE(found.empty());
  (void)rig->lines()[0]->identity(found.front());

  testing::TempDir dir;
  const auto path = dir.path() / "rig.pcap";
  const auto frames = relay.sent();
  ASSERT_TRUE(testing::write_pcap(path, testing::kLinkTypeIpv4, frames));
  std::string output = testing::tshark_fields(
      path, {"artnet.header.opcode", "artnet.header.protver", "artnet.rdm.address", "rdm.src", "rdm.dst",
             "rdm.cc", "rdm.pid", "rdm.checksum.status"});
  if (!output.empty() && output.back() == '\n') output.pop_back();
  const auto lines = testing::split(output, '\n');
  ASSERT_EQ(lines.size(), frames.size()) << output;
  // The poll first, then requests from the rig's controller to the unit on universe 2.
  EXPECT_EQ(testing::split(lines[0], '\t')[0], "0x2000") << output;
  EXPECT_EQ(testing::split(lines[0], '\t')[1], "14") << output;
  const std::string dst = found.front().to_string();
  std::string unit;
  for (char c : dst) {
    if (c != ':') unit += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  std::size_t gets = 0;
  for (const std::string& line : lines) {
    const auto columns = testing::split(line, '\t');
    ASSERT_EQ(columns.size(), 8u) << line;
    if (columns[0] != "0x8300") continue;
    SCOPED_TRACE(line);
    EXPECT_EQ(columns[2], "0x02");
    EXPECT_EQ(columns[3], "7ff000000001");
    EXPECT_EQ(columns[7], "1");  // checksum good
    gets += columns[4] == unit && columns[5] == "0x20";
  }
  EXPECT_GT(gets, 0u) << output;
  rig->release_line();
}

TEST(RigSheet, EmptyListsAndTheSheetsReadByPythonCsv) {
  auto line = Session::simulated();
  EXPECT_EQ(line->rig_rows_json({}), "[]");
  EXPECT_EQ(failure_of([&] { line->rig_csv({"not a snapshot"}); }).empty(), false);

  const auto uids = line->discover();
  ASSERT_FALSE(uids.empty());
  const auto record = line->snapshot(uids.front());
  ASSERT_TRUE(record);
  const std::string snapshot = ::veltrix::json::write(*record);
  const auto rows = nlohmann::json::parse(line->rig_rows_json({snapshot}));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["uid"], uids.front().to_string());
  EXPECT_FALSE(rows[0].contains("serial_blank") && rows[0]["serial_blank"] == false);
  // The sensors sheet is the same from the snapshot's text as from the record
  // it was written from, and through the JSON facade as from the session.
  const std::string from_record = Session::rig_sensors_csv(std::span(record.get(), 1));
  EXPECT_EQ(Session::rig_sensors_csv({snapshot}), from_record);
  EXPECT_EQ(json::rig_sensors_csv({snapshot}), from_record);

  if (!testing::command_output("python3 -c 'import csv' 2>&1")) GTEST_SKIP() << "python3 is not available";
  testing::TempDir dir;
  const auto check = [&](const std::string& name, const std::string& csv) -> std::string {
    const auto path = dir.path() / name;
    std::ofstream(path) << csv;
    const auto shape = testing::command_output(
        "python3 -c 'import csv,sys; r=list(csv.reader(open(sys.argv[1], newline=\"\"))); "
        "print(len(r), sorted(set(len(x) for x in r)))' " +
        path.string() + " 2>&1");
    return shape.value_or("python3 failed");
  };
  const std::string sheet = check("rig.csv", line->rig_csv({snapshot}));
  EXPECT_EQ(sheet.substr(0, 2), "2 ") << sheet;  // header and one unit, every line as wide
  EXPECT_EQ(sheet.find(','), std::string::npos) << sheet;
  const std::string sensors = check("sensors.csv", Session::rig_sensors_csv({snapshot}));
  EXPECT_EQ(sensors.find(','), std::string::npos) << sensors;
  EXPECT_NE(sensors.find("[14]"), std::string::npos) << sensors;
  line->release_line();
}

}  // namespace rig_test
}  // namespace veltrix::session
