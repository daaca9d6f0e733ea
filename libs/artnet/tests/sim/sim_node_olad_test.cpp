// olad (Open Lighting Architecture) as the controller of a simulated node: its
// Art-Net output ports patched to the rig's universes, a full discovery asked
// with ola_rdm_discover flushes the node's tables and must list every unit of
// each line. The node listens on 127.0.0.3 port 6454 in this thread's network
// namespace, where what olad broadcasts from 127.0.0.2 in its own arrives
// (olad.hpp). Skipped, saying why, where olad is absent or a namespace cannot
// be made.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <thread>

#include "olad.hpp"
#include "veltrix/artnet/sim/sim_node.hpp"
#include "veltrix/artnet/sim/sim_rig.hpp"

using namespace veltrix::artnet;
using namespace std::chrono_literals;
using veltrix::rdm::NodeAddress;
using veltrix::rdm::Uid;

namespace sim_node_olad_test {

// The UIDs ola_rdm_discover lists, one "mmmm:dddddddd" a line.
std::vector<Uid> listed(const std::string& output) {
  std::vector<Uid> uids;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    std::erase_if(line, [](unsigned char c) { return std::isspace(c) != 0; });
    if (auto uid = Uid::parse(line)) uids.push_back(*uid);
  }
  std::sort(uids.begin(), uids.end());
  return uids;
}

// The whole exchange, run on a thread that has its own network namespace.
// Returns why it was skipped, or nothing.
std::string discover_through_olad() {
  const auto ports = sim::rig_of(veltrix::rdm::sim::bench(), 3);
  // olad's Art-Net device (2-1) sends to nodes from its output ports: port n
  // patched to the rig's universe n + 1 (net and sub-net 0).
  std::string patched;
  for (std::size_t i = 0; i < ports.size(); ++i) {
    patched +=
        "2-1-O-" + std::to_string(i) + " = " + std::to_string(ports[i].universe.value()) + "\n";
  }
  test::OladSide olad({.artnet = "enabled = true\nip = 127.0.0.2\n", .ports = patched});
  if (!olad.joined()) return olad.why();
  // A rediscovery as short as the node's tables allow: olad's own wait for
  // them is what the discovery takes.
  auto node = sim::SimNode::start(NodeAddress::v4({127, 0, 0, 3}, 6454), ports,
                                  {.discovery_time = 100ms});
  if (!node) return "cannot bind 127.0.0.3 port 6454 in the namespace: " + node.error().message();
  if (!olad.start()) return olad.why();

  // The lines are discovered side by side, as a console asks for all its
  // universes at once: each waits on olad's own timers.
  std::vector<std::string> outputs(ports.size());
  {
    std::vector<std::thread> discoveries;
    for (std::size_t i = 0; i < ports.size(); ++i) {
      discoveries.emplace_back([&, i] {
        outputs[i] = olad.run("ola_rdm_discover -u " + std::to_string(ports[i].universe.value()) + " -f");
      });
    }
    for (std::thread& discovery : discoveries) discovery.join();
  }
  for (std::size_t i = 0; i < ports.size(); ++i) {
    SCOPED_TRACE("universe " + std::to_string(ports[i].universe.value()));
    std::vector<Uid> want;
    for (const auto& unit : ports[i].line.units) want.push_back(unit.uid);
    std::sort(want.begin(), want.end());
    want.erase(std::unique(want.begin(), want.end()), want.end());
    EXPECT_EQ(listed(outputs[i]), want) << outputs[i] << "\nolad's log:\n" << olad.log();
  }
  return {};
}

}  // namespace sim_node_olad_test
using namespace sim_node_olad_test;

TEST(SimNodeOlad, OladsFullDiscoveryThroughTheNodeListsEveryUnit) {
  const std::string skipped = test::in_own_namespace(discover_through_olad);
  if (!skipped.empty()) GTEST_SKIP() << skipped;
}
