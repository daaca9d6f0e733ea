// found and select: the node ports a poll announces and the ones a rig opens.

#include "veltrix/artnet/rig.hpp"
#include "test_addresses.hpp"

#include <gtest/gtest.h>

using namespace veltrix::artnet;
using veltrix::Result;
using veltrix::rdm::NodeAddress;
using veltrix::rdm::PortAddress;

namespace rig_test {

using veltrix::artnet::test::pa;
NodeAddress ip(std::uint8_t last, std::uint16_t port = 6454) {
  return NodeAddress::v4({10, 0, 0, last}, port);
}

// A port as `found` would report it, for feeding `select` directly. `rdm` has three states: on,
// off, or empty when the node did not say.
Found port_at(std::uint16_t universe, NodeAddress address, std::uint16_t port = 1,
              std::optional<bool> rdm = true) {
  Found f;
  f.name = "node";
  f.address = address;
  f.universe = pa(universe);
  f.port = port;
  f.rdm = rdm;
  return f;
}

// One reply with four output ports on universes 0 to 3. Whatever num_ports says, the same four
// port types are announced, so tests can vary the numbering alone.
PolledNode node(NodeAddress from, std::uint16_t num_ports, std::optional<std::uint8_t> bind_index) {
  ArtPollReply r;
  r.long_name.shown = "Long";
  r.short_name.shown = "Short";
  r.num_ports = num_ports;
  r.port_types = {0x80, 0x80, 0x81, 0x80};  // port 2 is not DMX512
  r.sw_out = {0, 1, 2, 3};
  r.bind_index = bind_index;
  // The top two bits hold the failsafe state: 0x80 gives the 2 expected below.
  r.status3 = 0x80;
  return {r, from};
}

}  // namespace rig_test
using namespace rig_test;

TEST(RigFound, NumbersPortsAcrossBindIndexesAndSkipsOtherProtocols) {
  const auto ports = found({node(ip(2), 4, 3), node(ip(1), 0, std::nullopt)});
  // Two nodes with three DMX512 ports each. The node with NumPorts 0 still yields all three, so
  // that number serves for numbering and does not limit the ports.
  ASSERT_EQ(ports.size(), 6u);
  // Sorted by universe, then address.
  EXPECT_EQ(ports[0].universe, pa(0));
  EXPECT_EQ(ports[0].address, ip(1));
  EXPECT_EQ(ports[0].port, 1);  // NumPorts 0 counts as 1 per bind index
  EXPECT_EQ(ports[1].address, ip(2));
  // (3 - 1) * 4 ports come before this bind index, so its first port is 9. The skipped port keeps
  // its number: the last one is 12, not 11.
  EXPECT_EQ(ports[1].port, 9);  // BindIndex 3, four ports each
  EXPECT_EQ(ports[3].port, 10);
  EXPECT_EQ(ports[5].universe, pa(3));
  EXPECT_EQ(ports[5].port, 12);
  EXPECT_EQ(ports[5].failsafe, 2);
  EXPECT_EQ(ports[0].name, "Long");
  for (const auto& f : ports) EXPECT_NE(f.universe, pa(2));

  // With no long name the short one is used, and with no Status3 the failsafe reads 4, a value its
  // two bits cannot hold.
  PolledNode unnamed = node(ip(3), 1, std::nullopt);
  unnamed.reply.long_name.shown.clear();
  unnamed.reply.status3.reset();
  EXPECT_EQ(found({unnamed})[0].name, "Short");
  EXPECT_EQ(found({unnamed})[0].failsafe, 4);
}

TEST(RigFound, Place) {
  Found f = port_at(1, ip(7), 3);
  f.name = "Truss DMX";
  EXPECT_EQ(f.place(), "Truss DMX port 3 (10.0.0.7)");
  f.name.clear();
  EXPECT_EQ(f.place(), "a node with no name port 3 (10.0.0.7)");
}

TEST(RigSelect, Cases) {
  const Found a1 = port_at(1, ip(1));
  const Found a1_port2 = port_at(1, ip(1), 2);
  const Found b1 = port_at(1, ip(2));
  const Found c1_other_socket = port_at(1, ip(1, 7000));
  const Found off2 = port_at(2, ip(1), 1, false);
  // RDM neither confirmed nor denied: `select` takes such a port, unlike one that says RDM is off.
  const Found unknown3 = port_at(3, ip(3), 1, std::nullopt);
  struct Case {
    std::string what;
    std::vector<Found> found;
    bool take_all;
    std::vector<PortAddress> wanted;
    std::optional<NodeAddress> node;
    Result<Selection, SelectError> expected;
  };
  // What `select` makes up when a named universe is offered by nobody but a node address is given:
  // port 1 of that node, nameless, with RDM and failsafe unknown.
  Found asked = port_at(5, ip(9), 1, std::nullopt);
  asked.name.clear();
  asked.failsafe = 4;
  // An RDM-off port is set aside unless its universe is named. On one universe, two IPs are both
  // kept, a second port of the same address is dropped without a report, and a second socket on
  // the same IP is listed in `doubled`.
  const std::vector<Case> cases = {
      {"take_all with RDM off", {a1, off2, unknown3}, true, {}, {},
       Selection{.chosen = {a1, unknown3}, .rdm_off = {off2}}},
      {"every port RDM off", {off2}, true, {}, {},
       SelectError{SelectError::Kind::RdmOffEverywhere, {}, {off2}, 0}},
      {"named RDM-off universe", {a1, off2}, true, {pa(2)}, {},
       Selection{.chosen = {a1, off2}}},
      {"named universe nobody offers", {a1}, false, {pa(5)}, {},
       SelectError{SelectError::Kind::NoUniverse, pa(5), {}, 0}},
      {"named universe asked of the node", {a1}, false, {pa(5)}, ip(9),
       Selection{.chosen = {asked}, .asked = {pa(5)}}},
      {"two nodes on one universe", {a1, b1}, true, {}, {}, Selection{.chosen = {a1, b1}}},
      {"two ports of one node", {a1, a1_port2}, true, {}, {}, Selection{.chosen = {a1}}},
      {"two sockets on one IP", {a1, c1_other_socket}, true, {}, {},
       Selection{.chosen = {a1}, .doubled = {c1_other_socket}}},
      {"nothing wanted", {a1}, false, {}, {}, SelectError{SelectError::Kind::NothingAnswered, {}, {}, 0}},
      {"nothing found", {}, true, {}, {}, SelectError{SelectError::Kind::NothingAnswered, {}, {}, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Compares the whole result, so a wrong error kind or a stray entry in any list fails the
    // case.
    EXPECT_EQ(select(c.found, c.take_all, c.wanted, c.node), c.expected);
  }
}

TEST(RigSelect, CapOf512Lines) {
  std::vector<Found> many;
  // Every universe is different, so nothing is dropped as a double and only the cap decides: 600 -
  // 512 leaves 88.
  for (std::uint16_t i = 0; i < 600; ++i) many.push_back(port_at(i, ip(1)));
  const auto all = select(many, true, {}, {});
  ASSERT_TRUE(all);
  ASSERT_EQ(all->chosen.size(), 512u);
  ASSERT_EQ(all->beyond_cap.size(), 88u);
  EXPECT_EQ(all->chosen.back().universe, pa(511));
  EXPECT_EQ(all->beyond_cap.front().universe, pa(512));

  // Named universes are kept before any other.
  const auto named = select(many, true, {pa(599), pa(598)}, {});
  ASSERT_TRUE(named);
  EXPECT_EQ(named->chosen.size(), 512u);
  // The two named universes take two of the 512 places, and 0 to 509 fill the rest. The result is
  // still sorted by universe, so 599 comes last although it was named first.
  EXPECT_EQ(named->chosen.back().universe, pa(599));
  EXPECT_EQ(named->chosen[509].universe, pa(509));
  EXPECT_EQ(named->beyond_cap.size(), 88u);

  std::vector<PortAddress> wanted;
  // One name more than the cap is refused outright, with the count in the error, rather than cut
  // to 512. All 513 are on offer, so the number alone is the cause.
  for (std::uint16_t i = 0; i < 513; ++i) wanted.push_back(pa(i));
  EXPECT_EQ(select(many, false, wanted, {}).error(),
            (SelectError{SelectError::Kind::TooManyNamed, {}, {}, 513}));
}
