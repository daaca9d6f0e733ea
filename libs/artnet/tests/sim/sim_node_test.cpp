// The simulated node on loopback: poll replies, tables of devices in blocks,
// rediscovery with its generations, RDM admission and replies, DMX merging
// and the output state, stopping, and a start that fails part way.

#include "veltrix/artnet/sim/sim_node.hpp"

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <set>

#include "sim/node.hpp"
#include "sim/sim_client.hpp"
#include "veltrix/artnet/sim/sim_rig.hpp"
#include "veltrix/rdm/packet.hpp"
#include "veltrix/testing/fake_clock.hpp"
#include "test_addresses.hpp"

using namespace veltrix::artnet;
using namespace veltrix::artnet::sim;
namespace node_detail = veltrix::artnet::sim::detail;
using namespace std::chrono_literals;
using test::SimClient;
using veltrix::rdm::CommandClass;
using veltrix::rdm::NodeAddress;
using veltrix::rdm::PortAddress;
using veltrix::rdm::RdmPacket;
using veltrix::rdm::Uid;
using veltrix::rdm::sim::SimDevice;
using veltrix::rdm::sim::SimResponder;

namespace sim_node_test {

using veltrix::artnet::test::kLoopback;
// Starts simulated nodes and checks what they answer to Art-Net packets sent by one or more
// clients over UDP, counting the replies that arrive inside a time window. Two tests, on table
// blocks and DMX merging, go around the network and call a port's or a node's own methods. A
// client is known to the node only once it has sent something, so the tests on shared replies let
// the second client speak first. Where an order of events matters, a test waits on the node's
// activity counters or moves a fake clock instead of sleeping.
const Uid kAura{0x4D50, 0x0A1B2C3D};  // on the bench line, universe 1
using veltrix::artnet::test::pa;

// The check is EXPECT_TRUE because ASSERT_TRUE returns without a value, which a function returning
// a SimNode cannot do. error() is read only when the check fails.
SimNode start(std::vector<SimPort> ports, SimNodeOptions options = {}) {
  auto node = SimNode::start(kLoopback, std::move(ports), std::move(options));
  EXPECT_TRUE(node) << node.error().message();
  return std::move(*node);
}

// The 3 is the number of units on universe 2. The ports come in universe order, 1 to 4, so on this
// rig a port's bind index equals its universe.
SimNode start_rig(SimNodeOptions options = {}) {
  return start(rig_of(veltrix::rdm::sim::bench(), 3), std::move(options));
}

// The transaction number comes back in the reply, which lets a test tell which of several requests
// was answered. The default unit is on universe 1, so a request for another universe must name its
// own unit.
Bytes rdm_get(std::uint8_t tn, PortAddress universe, Uid to = kAura) {
  const RdmPacket request{.destination = to, .source = Uid{0x7FF1, 1}, .transaction_number = tn,
                          .port_id_or_response_type = 1,
                          .command_class = CommandClass::GetCommand, .pid = 0x0060};
  return ArtRdm{.data = *request.encode(), .port_address = universe}.encode();
}

Bytes tod_control(PortAddress universe, TodCommand command) {
  return ArtTodControl{.command = command, .port_address = universe}.encode();
}

Bytes dmx(PortAddress universe, std::vector<std::uint8_t> levels, std::uint8_t physical = 0) {
  return ArtDmx{.data = std::move(levels), .port_address = universe, .physical = physical}.encode();
}

// The result refers into `replies`. A temporary list, as in reply_of(a.poll(), 3).good_output_a,
// therefore serves only within that one expression; to keep the reference, hold the list in a
// variable first, as the first test does.
const ArtPollReply& reply_of(const std::vector<ArtPollReply>& replies, std::uint8_t bind_index) {
  const auto it = std::find_if(replies.begin(), replies.end(),
                               [&](const ArtPollReply& r) { return r.bind_index == bind_index; });
  EXPECT_NE(it, replies.end()) << "no reply for port " << int(bind_index);
  // Static, so that the reference returned after a failed search stays valid. The caller then
  // compares default fields and the test goes on to its end.
  static const ArtPollReply none{};
  return it == replies.end() ? none : *it;
}

std::size_t thread_count() {
  std::size_t n = 0;
  // Linux lists one directory per thread here, named by its number, so skipping names that start
  // with a dot leaves out "." and ".." and counts the rest. The count is 0 if the directory cannot
  // be opened.
  if (DIR* d = ::opendir("/proc/self/task")) {
    while (const dirent* e = ::readdir(d)) n += e->d_name[0] != '.';
    ::closedir(d);
  }
  return n;
}

// The count once it has come down to `expected`, or after two seconds. A
// joined thread has ended, but the kernel may list it under /proc/self/task
// for a moment after its joiner woke.
std::size_t thread_count_settled_at(std::size_t expected) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  std::size_t n = thread_count();
  // Waits only for a count that is too high. One already below `expected` is returned at once, and
  // the caller's comparison then fails.
  while (n > expected && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    n = thread_count();
  }
  return n;
}

}  // namespace sim_node_test
using namespace sim_node_test;

TEST(SimNode, PollGetsOneReplyPerPortWithItsFields) {
  std::vector<SimPort> ports = rig_of(veltrix::rdm::sim::bench(), 3);
  // A fifth port with no units and RDM off. Its address 0x1234 splits into net 0x12, sub-net 3 and
  // universe 4, which the reply carries apart as net_switch, sub_switch and the first sw_out.
  ports.push_back(SimPort{SimResponder(), pa(0x1234), false});
  SimNode node = start(std::move(ports), {.name = "Bench node", .failsafe = 2});
  SimClient client(node.addr());

  const auto replies = client.poll();
  ASSERT_EQ(replies.size(), 5u);
  for (std::uint8_t n = 1; n <= 4; ++n) {
    const ArtPollReply& r = reply_of(replies, n);
    EXPECT_EQ(r.short_name.shown, "Port " + std::to_string(n));
    // sw_out holds just the low four bits of the address. Universes 1 to 4 lie in net 0 and
    // sub-net 0, so here it is the port's number itself.
    EXPECT_EQ(r.sw_out, (Quad{n, 0, 0, 0}));
    EXPECT_EQ(r.good_output_b, (Quad{0x30, 0, 0, 0}));
    EXPECT_EQ(r.good_output_a, (Quad{0, 0, 0, 0}));
  }
  const ArtPollReply& r = reply_of(replies, 5);
  EXPECT_EQ(r.ip, (Quad{127, 0, 0, 1}));
  EXPECT_EQ(r.bind_ip, (Quad{127, 0, 0, 1}));
  EXPECT_EQ(r.port, 6454);
  EXPECT_EQ(r.vers_info, 1);
  EXPECT_EQ(r.net_switch, 0x12);
  EXPECT_EQ(r.sub_switch, 0x03);
  EXPECT_EQ(r.sw_out, (Quad{0x04, 0, 0, 0}));
  EXPECT_EQ(r.status1, 0x02);
  EXPECT_EQ(r.esta_man, 0x7FFF);
  EXPECT_EQ(r.long_name.shown, "Bench node");
  EXPECT_EQ(r.node_report.shown, "#0001 [0000] Power On Tests successful");
  EXPECT_EQ(r.num_ports, 1);
  EXPECT_EQ(r.port_types, (Quad{0x80, 0, 0, 0}));
  EXPECT_EQ(r.style, 0);
  EXPECT_EQ(r.status2, 0x08);
  EXPECT_EQ(r.good_output_b, (Quad{0xB0, 0, 0, 0}));  // RDM off
  EXPECT_EQ(r.status3, 0x80);                          // failsafe "full"
  ASSERT_EQ(r.outputs().size(), 1u);
  EXPECT_EQ(r.outputs()[0].port_address, pa(0x1234));
}

TEST(SimNode, MoreThan255PortsShareRepliesFourOfASubNetEach) {
  std::vector<SimPort> ports;
  // A bind index is one byte, so 300 ports cannot have one each. A reply has four sw_out but a
  // single net and sub-net, so only universes of the same sub-net can share it: sub-net 0 starts
  // at 1 here and its 15 universes take 4 + 4 + 4 + 3.
  for (std::uint16_t u = 1; u <= 300; ++u) ports.push_back(SimPort{SimResponder(), pa(u), true});
  SimNode node = start(std::move(ports));
  SimClient client(node.addr());

  const auto replies = client.poll();
  std::set<std::uint8_t> binds;
  std::set<std::uint16_t> universes;
  for (const ArtPollReply& r : replies) {
    // Must hold before the index is dereferenced below. The two sets then prove that no bind index
    // and no universe is reported twice, as insert() gives false in `second` for a value already
    // there.
    ASSERT_TRUE(r.bind_index);
    EXPECT_TRUE(binds.insert(*r.bind_index).second) << "bind index " << int(*r.bind_index) << " twice";
    EXPECT_EQ(r.outputs().size(), r.num_ports);
    for (const OutputPort& out : r.outputs()) EXPECT_TRUE(universes.insert(out.port_address.value()).second);
  }
  // Universes 1 to 15 in four replies, four per whole sub-net, 288 to 300 in four.
  EXPECT_EQ(replies.size(), 4u + 17 * 4 + 4);
  EXPECT_EQ(universes.size(), 300u);
  EXPECT_EQ(*universes.begin(), 1);
  EXPECT_EQ(*universes.rbegin(), 300);
}

TEST(SimNode, TableRequestsAnswerTheNamedRdmPortsOnly) {
  SimNode node = start_rig();
  SimClient client(node.addr());

  // gather_of listens for the whole window instead of stopping at the first table, so a table from
  // one of the other three ports would be counted too.
  client.send(*ArtTodRequest{.addresses = {pa(2)}}.encode());
  const auto tables = client.gather_of<ArtTodData>(150ms);
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(tables[0].port_address, pa(2));
  EXPECT_EQ(tables[0].bind_index, 2);
  EXPECT_EQ(tables[0].uid_total, 3);
  EXPECT_EQ(tables[0].uids,
            (std::vector<Uid>{{0x4D50, 0x0A1B2D02}, {0x4D50, 0x0A1B2D03}, {0x4D50, 0x0A1B2D04}}));

  // No port has universe 9. The node stays silent, where an empty table would tell the controller
  // that the universe exists and has no devices.
  client.send(*ArtTodRequest{.addresses = {pa(9)}}.encode());
  EXPECT_TRUE(client.gather_of<ArtTodData>(100ms).empty());
}

TEST(SimNode, TablesGoOutInBlocksOf200) {
  struct Case {
    std::size_t uids;
    std::size_t blocks;
    std::uint16_t total;
    std::size_t last_block_uids;
  };
  // An empty table still takes one block, or a controller could not learn that it is empty. 201
  // UIDs spill one into a second block. 70000 would need 350 blocks, but the block number is one
  // byte and the total two: 256 full blocks go out, 51200 UIDs, and the total stops at 65535.
  for (const Case c : {Case{0, 1, 0, 0}, Case{200, 1, 200, 200}, Case{201, 2, 201, 1},
                       Case{70000, 256, 65535, 200}}) {
    node_detail::Port port;
    port.universe = pa(0x0105);
    for (std::uint32_t i = 0; i < c.uids; ++i) port.tod.push_back(Uid{0x7FF0, i + 1});
    // The argument is the port's index from 0, and the bind index counts from 1, so 2 gives the 3
    // checked below.
    const auto packets = port.tod_packets(2);
    ASSERT_EQ(packets.size(), c.blocks) << c.uids;
    for (std::size_t b = 0; b < packets.size(); ++b) {
      auto packet = Packet::decode(packets[b]);
      ASSERT_TRUE(packet);
      const auto& data = *packet->as<ArtTodData>();
      EXPECT_EQ(data.block_count, b);
      EXPECT_EQ(data.uid_total, c.total);
      EXPECT_EQ(data.bind_index, 3);
      EXPECT_EQ(data.port, 1);
      EXPECT_EQ(data.port_address, pa(0x0105));
      EXPECT_EQ(data.uids.size(), b + 1 == packets.size() ? c.last_block_uids : 200u);
      if (!data.uids.empty()) {
        // The UIDs were numbered from 1 in order, so block 1 must start at 201 and block 2 at 401.
        // This shows that blocks neither overlap nor leave a gap.
        EXPECT_EQ(data.uids.front(), (Uid{0x7FF0, std::uint32_t(b * 200 + 1)}));
      }
    }
  }
}

TEST(SimNode, FlushRediscoversAndPublishesToEverySubscriber) {
  // The discovery time must outlast the requests and the poll made before the table is published,
  // or those would find the rediscovery already over.
  SimNode node = start_rig({.discovery_time = 300ms});
  SimClient flusher(node.addr());
  SimClient listener(node.addr());
  // The listener's first packet, from which the node learns of it before the flush. Gathering the
  // answer also empties its socket, so that the next table it reads belongs to the rediscovery.
  listener.send(*ArtTodRequest{.addresses = {pa(3)}}.encode());
  ASSERT_EQ(listener.gather_of<ArtTodData>(100ms).size(), 1u);

  // Until the rediscovery has run the table is not known: a TodNak, to the
  // flush and to a request alike, never a complete table of no devices.
  flusher.send(tod_control(pa(3), TodCommand::AtcFlush));
  auto at_once = flusher.first_of<ArtTodData>(100ms);
  ASSERT_TRUE(at_once);
  EXPECT_EQ(at_once->first.command_response, TodResponse::TodNak);
  EXPECT_EQ(at_once->first.port_address, pa(3));
  EXPECT_EQ(at_once->first.uid_total, 0);
  EXPECT_TRUE(at_once->first.uids.empty());
  // Bit 0x20 of good_output_b means that discovery is not running. It is clear now, giving 0x10,
  // and set again in the 0x30 checked once the table is out.
  EXPECT_EQ(reply_of(flusher.poll(), 3).good_output_b, (Quad{0x10, 0, 0, 0}));
  listener.send(*ArtTodRequest{.addresses = {pa(3)}}.encode());
  auto asked = listener.first_of<ArtTodData>(100ms);
  ASSERT_TRUE(asked);
  EXPECT_EQ(asked->first.command_response, TodResponse::TodNak);

  // The listener never asked for a flush, yet it must get the new table as well. Both clients have
  // read their TodNak by now, so the next table each receives is the published one.
  for (const SimClient* c : {&flusher, &listener}) {
    auto published = c->first_of<ArtTodData>(1000ms);
    ASSERT_TRUE(published);
    EXPECT_EQ(published->first.command_response, TodResponse::TodFull);
    EXPECT_EQ(published->first.uids, (std::vector<Uid>{{0x7FF1, 0x142}, {0x7FF1, 0x143}}));
  }
  EXPECT_EQ(reply_of(flusher.poll(), 3).good_output_b, (Quad{0x30, 0, 0, 0}));
}

TEST(SimNode, OnlyTheNewestRediscoveryPublishesAndEndLeavesTheTableEmpty) {
  SimNode node = start_rig({.discovery_time = 250ms});
  SimClient client(node.addr());

  // Two flushes, the second as soon as the first's rediscovery has begun:
  // one table follows, from the second.
  const auto begun = [&](std::uint64_t n) {
    // Waits for the node's own count of rediscoveries begun. Without it the second flush could
    // arrive before the first had started anything, and the test would not show a running
    // rediscovery being replaced.
    return node.wait_for([n](const SimNodeActivity& a) { return a.rediscoveries >= n; }, 10s);
  };
  client.send(tod_control(pa(4), TodCommand::AtcFlush));
  ASSERT_TRUE(begun(1));
  client.send(tod_control(pa(4), TodCommand::AtcFlush));
  ASSERT_TRUE(begun(2));
  auto tables = client.gather_of<ArtTodData>(700ms);
  // Two TodNak, one for each flush, and one table. The window of 700 ms is well past the 250 ms of
  // either rediscovery, so a table from the replaced one would show up as a fourth.
  ASSERT_EQ(tables.size(), 3u);
  EXPECT_EQ(tables[0].command_response, TodResponse::TodNak);
  EXPECT_EQ(tables[1].command_response, TodResponse::TodNak);
  EXPECT_EQ(tables[2].uids, (std::vector<Uid>{{0x7FF1, 0x200}}));

  // A flush ended at once publishes nothing; the table stays empty.
  client.send(tod_control(pa(4), TodCommand::AtcFlush));
  // The end must leave the port idle as well as silent: no table may follow within 600 ms, and the
  // poll below must show 0x30 again, discovery not running.
  client.send(tod_control(pa(4), TodCommand::AtcEnd));
  tables = client.gather_of<ArtTodData>(600ms);
  ASSERT_EQ(tables.size(), 2u);
  EXPECT_EQ(tables[0].command_response, TodResponse::TodNak);
  EXPECT_EQ(tables[1].command_response, TodResponse::TodFull);  // ended: the empty table stands
  EXPECT_EQ(tables[1].uid_total, 0);
  EXPECT_EQ(reply_of(client.poll(), 4).good_output_b, (Quad{0x30, 0, 0, 0}));
  client.send(*ArtTodRequest{.addresses = {pa(4)}}.encode());
  tables = client.gather_of<ArtTodData>(100ms);
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(tables[0].uid_total, 0);
}

TEST(SimNode, RdmRequestsAreQueuedAdmittedAndAnswered) {
  SimNode node = start_rig({.rdm_delay = 150ms});
  SimClient client(node.addr());
  const auto sent = std::chrono::steady_clock::now();
  for (std::uint8_t tn = 1; tn <= 5; ++tn) client.send(rdm_get(tn, pa(1)));

  // Each reply is kept with its time of arrival. The loop ends after 400 ms of silence, which has
  // to be longer than the 150 ms between two replies.
  std::vector<std::pair<ArtRdm, std::chrono::steady_clock::time_point>> replies;
  while (auto r = client.first_of<ArtRdm>(400ms)) replies.push_back(*r);
  ASSERT_EQ(replies.size(), 4u);  // the fifth found the queue full
  for (std::size_t i = 0; i < replies.size(); ++i) {
    const ArtRdm& r = replies[i].first;
    // The port works on one request at a time, so the delays add up: the replies come no sooner
    // than 150, 300, 450 and 600 ms after the first request was sent.
    EXPECT_GE(replies[i].second - sent, 150ms * (i + 1));
    EXPECT_EQ(r.fifo_max, 4);
    EXPECT_EQ(r.fifo_avail, i + 1);  // 4 less the others still pending
    EXPECT_EQ(r.port_address, pa(1));
    EXPECT_EQ(r.command, 0);
    ASSERT_FALSE(r.data.empty());
    // ArtRdm carries the RDM packet without its start code 0xCC; rdm_packet() gives the form that
    // the decoder takes.
    EXPECT_NE(r.data.front(), 0xCC);
    auto answer = RdmPacket::decode(r.rdm_packet());
    ASSERT_TRUE(answer);
    // Requests are answered in the order they came, so transaction numbers 1 to 4 return in turn
    // and number 5 is the one dropped.
    EXPECT_EQ(answer->transaction_number, i + 1);
    EXPECT_EQ(answer->source, kAura);
  }

  // Nothing for a universe without an RDM port, nor for a unit not there.
  client.send(rdm_get(9, pa(7)));
  client.send(rdm_get(10, pa(1), Uid{0x7FF0, 0x99}));
  EXPECT_TRUE(client.gather_of<ArtRdm>(400ms).empty());
}

TEST(SimNode, WithoutAQueueEachPortTakesOneRequestAtATime) {
  SimNode node = start_rig({.rdm_delay = 150ms, .rdm_queue = 0});
  SimClient client(node.addr());
  client.send(rdm_get(1, pa(1)));
  client.send(rdm_get(2, pa(1)));  // refused: port 1 has one pending
  // Another port, which has nothing pending. It takes its request while port 1 is still busy, so
  // two replies come back in all.
  client.send(rdm_get(3, pa(3), Uid{0x7FF1, 0x142}));
  const auto replies = client.gather_of<ArtRdm>(500ms);
  ASSERT_EQ(replies.size(), 2u);
  for (const ArtRdm& r : replies) {
    EXPECT_EQ(r.fifo_max, 0);
    EXPECT_EQ(r.fifo_avail, 0);
  }
}

TEST(SimNode, RepliesGoToEveryControllerWhenAsked) {
  SimNode node = start_rig({.rdm_delay = 10ms, .rdm_to_all = true});
  SimClient first(node.addr());
  SimClient second(node.addr());
  // With this request the node gets to know the second controller. Its own answer is read before
  // the first controller asks, so the one reply counted at the end can only be the copy of the
  // other's.
  second.send(rdm_get(1, pa(1)));
  ASSERT_EQ(second.gather_of<ArtRdm>(200ms).size(), 1u);
  first.send(rdm_get(2, pa(1)));
  EXPECT_EQ(first.gather_of<ArtRdm>(200ms).size(), 1u);
  // The copy already arrived while the first client was gathering and waits in this socket, so a
  // short window is enough.
  EXPECT_EQ(second.gather_of<ArtRdm>(100ms).size(), 1u);
}

TEST(SimNode, DmxSourcesMerge) {
  struct Case {
    const char* name;
    bool ltp;
    std::vector<std::uint8_t> merged;
  };
  // Host A sends 10 200 0 0, then host B 50 100 30; A's second physical input 0 0 0 0 0 90.
  for (const Case& c : {Case{"highest", false, {50, 200, 30, 0, 0, 90}},
                        Case{"latest", true, {0, 0, 0, 0, 0, 90}}}) {
    auto socket = *veltrix::artnet::detail::UdpSocket::bind(kLoopback, 20ms, false);
    // Built directly and not through SimNode::start, so no thread of the node runs. The test calls
    // dmx() itself and can read the port's sources and held levels right after.
    auto node =
        std::make_shared<node_detail::Node>(SimNodeOptions{.ltp = c.ltp}, std::move(socket));
    node->ports.push_back(node_detail::Port{.universe = pa(3)});
    const NodeAddress a = NodeAddress::v4({127, 0, 0, 1}, 5000);
    const NodeAddress b = NodeAddress::v4({127, 0, 0, 2}, 5000);
    node->dmx(ArtDmx{.data = {10, 200, 0, 0}, .port_address = pa(3)}, a);
    node->dmx(ArtDmx{.data = {50, 100, 30}, .port_address = pa(3)}, b);
    node->dmx(ArtDmx{.data = {0, 0, 0, 0, 0, 90}, .port_address = pa(3), .physical = 1},
              a.with_port(5001));
    // A frame for a universe without a port has to change nothing. Under latest, had it been
    // taken, its single level of 1 would have replaced the merged frame.
    node->dmx(ArtDmx{.data = {1}, .port_address = pa(4)}, a);  // no such port
    EXPECT_EQ(node->ports[0].sources.size(), 3u) << c.name;
    auto held = node->ports[0].line.held_dmx();
    ASSERT_TRUE(held) << c.name;
    EXPECT_EQ(*held, veltrix::rdm::DmxFrame::from_levels(c.merged)) << c.name;
  }
}

TEST(SimNode, OutputStateFollowsTheSources) {
  // The node's own times, on a clock the test moves on. The node handles
  // what reaches its socket in order, so a poll sent after the frames is
  // answered after they were taken.
  const SimNodeOptions times;
  auto clock = std::make_shared<veltrix::testing::FakeClock>();
  SimNode node = start_rig({.clock = clock});
  // Two host addresses, so that the node sees two sources for universe 3 and merges them.
  SimClient a(node.addr(), {127, 0, 0, 1});
  SimClient b(node.addr(), {127, 0, 0, 2});
  a.send(dmx(pa(3), {10, 200}));
  b.send(dmx(pa(3), {50, 100}));
  // 0x80 says that DMX is being output and 0x08 that sources are being merged. Universe 2, which
  // got no frame, must show neither.
  EXPECT_EQ(reply_of(a.poll(), 3).good_output_a, (Quad{0x88, 0, 0, 0}));
  EXPECT_EQ(reply_of(a.poll(), 2).good_output_a, (Quad{0, 0, 0, 0}));
  clock->advance(times.dmx_timeout - 1ms);
  EXPECT_EQ(reply_of(a.poll(), 3).good_output_a, (Quad{0x88, 0, 0, 0})) << "just inside the DMX timeout";
  // The limit itself counts as timed out: the output bit goes when the age equals dmx_timeout,
  // while the merge bit stays for as long as both sources are remembered.
  clock->advance(1ms);
  EXPECT_EQ(reply_of(a.poll(), 3).good_output_a, (Quad{0x08, 0, 0, 0})) << "past it, still remembered";
  // The clock already stands at dmx_timeout, so this step brings the sources' age to source_life
  // less 1 ms. The next millisecond makes the node forget them.
  clock->advance(times.source_life - times.dmx_timeout - 1ms);
  EXPECT_EQ(reply_of(a.poll(), 3).good_output_a, (Quad{0x08, 0, 0, 0}));
  clock->advance(1ms);
  EXPECT_EQ(reply_of(a.poll(), 3).good_output_a, (Quad{0, 0, 0, 0})) << "both forgotten";
  // A source heard again counts from then.
  a.send(dmx(pa(3), {1}));
  // One source is left, so it outputs without the merge bit. The 0x82 further down adds bit 0x02,
  // which marks a port that merges by latest.
  EXPECT_EQ(reply_of(a.poll(), 3).good_output_a, (Quad{0x80, 0, 0, 0}));

  SimNode ltp = start_rig({.ltp = true});
  SimClient c(ltp.addr());
  c.send(dmx(pa(1), {1}));
  EXPECT_EQ(reply_of(c.poll(), 1).good_output_a, (Quad{0x82, 0, 0, 0}));
}

TEST(SimNode, StoppingFinishesTheRequestInHand) {
  // Held in an optional so that the test can destroy the node at a chosen moment and still use the
  // client afterwards.
  auto node = std::make_optional(start_rig({.rdm_delay = 100ms}));
  SimClient client(node->addr());
  client.send(rdm_get(1, pa(1)));
  // The port has taken it, and waits its 100 ms before answering.
  ASSERT_TRUE(node->wait_for([](const SimNodeActivity& a) { return a.rdm_taken >= 1; }, 10s));
  node.reset();  // returns once the port has answered and every thread has ended
  // The answer was sent before reset() returned and waits in the client's socket, which outlives
  // the node.
  EXPECT_EQ(client.gather_of<ArtRdm>(50ms).size(), 1u);
}

TEST(SimNode, StartFailsCleanly) {
  // A taken port.
  SimNode running = start_rig();
  auto taken = SimNode::start(running.addr(), {}, {});
  ASSERT_FALSE(taken);
  EXPECT_EQ(taken.error().message(), "Address already in use");

  // The third thread cannot start: the two started end, the socket is freed.
  const std::size_t before = thread_count();
  auto socket = *veltrix::artnet::detail::UdpSocket::bind(kLoopback, 20ms, false);
  const NodeAddress address = socket.local_address();
  // The first socket only served to find a free port. It must be closed before the start below,
  // which binds the same address again.
  socket = {};
  int spawned = 0;
  // Stands in for the node's way of starting threads. The first two calls start real threads; the
  // third returns EAGAIN, the code that the start must pass on unchanged.
  const node_detail::Spawn failing_third = [&](std::string name, std::function<void()> body) {
    if (++spawned == 3) return veltrix::Result<std::thread, int>(veltrix::Err{EAGAIN});
    return node_detail::spawn_thread(std::move(name), std::move(body));
  };
  auto failed = node_detail::SimNodeStarter::start(
      address, rig_of(veltrix::rdm::sim::bench(), 1), {}, failing_third);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().code(), EAGAIN);
  EXPECT_EQ(thread_count_settled_at(before), before);
  // Binding the same address once more proves that the failed start has closed its socket.
  EXPECT_TRUE(veltrix::artnet::detail::UdpSocket::bind(address, 20ms, false));
}

TEST(SimNode, AStartStoppedWhileDiscoveringLeavesNothingRunning) {
  // Each branch of the search answers after ten minutes: only the stop ends
  // the start, during the first paced answer.
  std::vector<SimPort> ports = rig_of(veltrix::rdm::sim::bench(), 2);
  for (SimPort& port : ports) port.line.discovery_pace = std::chrono::minutes(10);
  const std::size_t before = thread_count();
  // Atomic, as the stop question may be asked from more than one thread. From the third time on
  // the answer stays true, so whoever asks later is told to stop as well.
  std::atomic<int> asked{0};
  auto stopped = SimNode::start(kLoopback, std::move(ports), {.stop = [&] { return ++asked >= 3; }});
  ASSERT_FALSE(stopped);
  EXPECT_EQ(stopped.error().code(), ECANCELED);
  EXPECT_EQ(thread_count_settled_at(before), before);
}
