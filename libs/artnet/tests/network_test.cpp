// The network's receive side: tables of devices collected from ArtTodData
// blocks, lines opened once per universe and IP, binding a taken port.

#include "veltrix/artnet/network.hpp"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>

#include "dmx_steps.hpp"
#include "fake_node.hpp"
#include "network/shared.hpp"
#include "veltrix/artnet/transport.hpp"
#include "test_addresses.hpp"
#include "wait_pacer.hpp"

using namespace veltrix::artnet;
using namespace std::chrono_literals;
using veltrix::rdm::NodeAddress;
using veltrix::rdm::PortAddress;
using veltrix::rdm::Uid;

namespace network_test {

using veltrix::artnet::test::kLoopback;
using veltrix::artnet::test::pa;

std::shared_ptr<Network> bind_loopback(NetworkTimes times = {}) {
  auto network = Network::bind(kLoopback, times);
  EXPECT_TRUE(network) << network.error().message();
  return *network;
}

// A network on a FakeClock with a node: its DMX thread parked, its waits
// ended as the pacer moves the clock once the node has answered what reached
// it and `during_waits` (when set) has run.
struct PacedNetwork {
  test::DmxSteps steps;
  test::WaitPacer pacer;
  std::shared_ptr<Network> network;
  test::FakeNode node;
  std::function<void()> during_waits;

  PacedNetwork() : pacer(steps.fake()) {
    network = *Network::bind(kLoopback, {}, steps.clock());
    pacer.start(*network, [this] {
      if (during_waits) during_waits();
      EXPECT_TRUE(node.idle());
      return test::WaitPacer::World{node.count(), node.sent_bytes()};
    });
    EXPECT_TRUE(steps.ready());
  }
  ~PacedNetwork() {
    steps.release();
    network.reset();
    pacer.stop();
  }
  veltrix::rdm::Instant now() { return steps.fake().now(); }
};

std::vector<Uid> uids(std::uint32_t from, std::size_t n) {
  std::vector<Uid> out;
  for (std::size_t i = 0; i < n; ++i) out.push_back(Uid{0x7FF0, from + static_cast<std::uint32_t>(i)});
  return out;
}

Bytes block(PortAddress universe, std::uint16_t total, std::uint8_t number, std::vector<Uid> list,
            TodResponse response = TodResponse::TodFull) {
  return *ArtTodData{.uids = std::move(list),
                     .command_response = response,
                     .port_address = universe,
                     .uid_total = total,
                     .block_count = number}
              .encode();
}

// A node's reply for one bind index of its first port address.
Bytes bound_reply(std::uint8_t bind) {
  ArtPollReply r = test::reply_for(pa(bind));
  r.bind_index = bind;
  return r.encode();
}

// Holds the network's receive thread once it has filed its first datagram,
// until released, and notes when a gather asks for a drain (`asked`, through
// the hook `which` names) or the poll under test has returned (`returned`).
struct HeldReceiveThread {
  std::mutex mutex;
  std::condition_variable changed;
  bool held = false, released = false, asked = false, returned = false;
  veltrix::artnet::detail::Hooks hooks;

  HeldReceiveThread(Network& network, std::function<void()> veltrix::artnet::detail::Hooks::*which) {
    hooks.filed = [this] {
      std::unique_lock lock(mutex);
      if (held) return;
      held = true;
      changed.notify_all();
      changed.wait(lock, [this] { return released; });
    };
    hooks.*which = [this] {
      std::lock_guard lock(mutex);
      asked = true;
      changed.notify_all();
    };
    veltrix::artnet::detail::NetworkAccess::shared(network).hooks.store(&hooks);
  }
  void mark_returned() {
    std::lock_guard lock(mutex);
    returned = true;
    changed.notify_all();
  }
  bool wait_held() {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, 5s, [this] { return held; });
  }
  // Waits until the gather asks for its drain or (wrongly) returns without
  // it, then lets the receive thread go on `late` after that; whether it
  // asked in time.
  bool release_once_asked(std::chrono::milliseconds late = 0ms) {
    std::unique_lock lock(mutex);
    const bool in_time = changed.wait_for(lock, 5s, [this] { return asked || returned; });
    changed.wait_for(lock, late, [this] { return returned; });
    released = true;
    changed.notify_all();
    return in_time;
  }
};

}  // namespace network_test
using namespace network_test;

TEST(Network, BindingATakenPortFails) {
  auto first = bind_loopback();
  auto second = Network::bind(first->local_address());
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error().kind(), ArtNetError::Kind::Io);
  EXPECT_EQ(second.error().message(), "network: Address already in use");
}

TEST(Network, LinesOpenOncePerUniverseAndIp) {
  auto network = bind_loopback();
  const NodeAddress a = NodeAddress::v4({127, 0, 0, 1}, 7000);
  auto one = network->open(a, pa(1));
  ASSERT_TRUE(one);
  EXPECT_TRUE(network->open(NodeAddress::v4({127, 0, 0, 2}, 7000), pa(1)));
  const auto again = network->open(a.with_port(7001), pa(1));
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error().message(), "universe 0:0:1 on 127.0.0.1 is already open");
  one->reset();
  EXPECT_TRUE(network->open(a, pa(1))) << "a dropped line can be opened again";
}

TEST(Network, TableOfDevicesCollection) {
  struct Case {
    std::string what;
    std::vector<Bytes> packets;
    std::uint64_t tables;
    std::vector<Uid> table;  // when tables > 0
  };
  const PortAddress u = pa(3);
  const auto a = uids(0, 3), b = uids(10, 2), c = uids(20, 1);
  const std::vector<Case> cases = {
      {"blocks in order", {block(u, 6, 0, a), block(u, 6, 1, b), block(u, 6, 2, c)}, 1,
       [&] { auto all = a; all.insert(all.end(), b.begin(), b.end()); all.insert(all.end(), c.begin(), c.end()); return all; }()},
      {"block 0 restarts", {block(u, 6, 2, c), block(u, 6, 0, a), block(u, 6, 1, b)}, 0, {}},
      {"a repeated block replaces", {block(u, 6, 0, a), block(u, 6, 1, b), block(u, 6, 1, b)}, 0, {}},
      {"another UidTotal restarts", {block(u, 6, 0, a), block(u, 5, 1, b), block(u, 6, 2, c)}, 0, {}},
      {"UidTotal 0", {block(u, 0, 0, {})}, 1, {}},
      {"more UIDs than UidTotal", {block(u, 2, 0, a)}, 1, {a[0], a[1]}},
      {"another universe", {block(pa(4), 0, 0, {})}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto network = bind_loopback();
    test::FakeNode node;
    auto line = network->open(node.address(), u);
    ASSERT_TRUE(line);
    const Line key = Line::of(u, node.address());
    for (const Bytes& p : c.packets) node.send(p, network->local_address());
    // A TodNak after them: once it is counted, every packet before it was filed.
    node.send(block(u, 0, 0, {}, TodResponse::TodNak), network->local_address());
    ASSERT_TRUE(test::drained(*network));
    ASSERT_EQ(network->tod_counts(key).second, 1u);
    EXPECT_EQ(network->tod_counts(key).first, c.tables);
    if (c.tables) {
      auto table = network->next_table(key, 0, std::chrono::steady_clock::now());
      ASSERT_TRUE(table && *table);
      EXPECT_EQ((*table)->second, c.table);
    }
  }
}

TEST(Network, NakKeepsTheLastTableAndNextTableWaits) {
  PacedNetwork paced;
  auto& network = paced.network;
  auto& node = paced.node;
  const PortAddress u = pa(9);
  auto line = network->open(node.address(), u);
  const Line key = Line::of(u, node.address());
  node.send(block(u, 1, 0, uids(1, 1)), network->local_address());
  auto first = network->next_table(key, 0, paced.now() + 2s);
  ASSERT_TRUE(first && *first);
  node.send(block(u, 0, 0, {}, TodResponse::TodNak), network->local_address());
  ASSERT_TRUE(test::drained(*network));
  EXPECT_EQ(network->tod_counts(key), (std::pair<std::uint64_t, std::uint64_t>{1, 1}));
  // Nothing newer than the first: no table at the deadline, which the wait reaches.
  const auto start = paced.now();
  auto none = network->next_table(key, 1, start + 150ms);
  ASSERT_TRUE(none);
  EXPECT_FALSE(*none);
  EXPECT_EQ(paced.now() - start, 150ms);
  // A table completing during the wait wakes it before its deadline.
  bool sent = false;
  paced.during_waits = [&] {
    if (!std::exchange(sent, true)) node.send(block(u, 1, 0, uids(5, 1)), network->local_address());
  };
  const auto again = paced.now();
  auto second = network->next_table(key, 1, again + 3s);
  ASSERT_TRUE(second && *second);
  EXPECT_EQ((*second)->second, uids(5, 1));
  EXPECT_TRUE(sent);
  EXPECT_LT(paced.now() - again, 3s) << "the table ended the wait, not its deadline";
}

TEST(Network, PollsGatherRepliesPerSourceAndBindIndex) {
  PacedNetwork paced;
  auto& network = paced.network;
  auto& node = paced.node;
  node.on([](const Packet& p) -> std::vector<test::FakeNode::Answer> {
    if (!p.as<ArtPoll>()) return {};
    ArtPollReply one = test::reply_for(pa(1));
    one.bind_index = 1;
    ArtPollReply two = test::reply_for(pa(2));
    two.bind_index = 2;
    return {{one.encode()}, {two.encode(), 10ms}};
  });
  const auto start = paced.now();
  auto nodes = network->poll_node(node.address(), 2s);
  const auto took = paced.now() - start;
  ASSERT_TRUE(nodes);
  ASSERT_EQ(nodes->size(), 2u);
  EXPECT_EQ((*nodes)[0].reply.bind_index, 1);
  EXPECT_EQ((*nodes)[1].reply.bind_index, 2);
  EXPECT_LT(took, 1s) << "a directed poll ends once the node is quiet";
  EXPECT_EQ(node.received_of<ArtPoll>().size(), 1u);

  auto all = network->poll(node.address(), 400ms);
  ASSERT_TRUE(all);
  EXPECT_EQ(all->size(), 2u) << "both polls answered, the later reply kept";
  EXPECT_EQ(node.received_of<ArtPoll>().size(), 3u) << "the second ArtPoll at a quarter of the wait";
}

// The receive thread is held after it filed the node's first reply while two
// more wait in the socket and the gather's quiet time runs out: the gather
// must not take the unread replies for a quiet node.
TEST(Network, DirectedPollWaitsForRepliesTheReceiveThreadHasNotRead) {
  auto network = bind_loopback();
  HeldReceiveThread receive(*network, &detail::Hooks::drain_asked);
  test::FakeNode node;
  node.on([&](const Packet& p) -> std::vector<test::FakeNode::Answer> {
    if (!p.as<ArtPoll>()) return {};
    return {{bound_reply(1)}};
  });

  auto polled = std::async(std::launch::async, [&] {
    auto nodes = network->poll_node(node.address(), 5s);
    receive.mark_returned();
    return nodes;
  });
  ASSERT_TRUE(receive.wait_held());
  node.send(bound_reply(2), network->local_address());
  node.send(bound_reply(3), network->local_address());
  // The gather either ends (wrongly) or, quiet by the filed reply, asks
  // the receive thread to read the socket empty first.
  EXPECT_TRUE(receive.release_once_asked());
  const auto nodes = polled.get();
  ASSERT_TRUE(nodes);
  ASSERT_EQ(nodes->size(), 3u) << "the replies that waited unread belong to the answer";
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ((*nodes)[i].reply.bind_index, i + 1);
}

TEST(Network, PollAtItsDeadlineReadsTheRepliesTheReceiveThreadHasNotRead) {
  // The receive thread is held from the first reply it files until the poll
  // has reached its deadline, and then for a while longer: the other eleven
  // replies wait in the socket the whole time, and the poll still returns
  // all twelve, however late the thread comes to them.
  for (const auto& [directed, late] : {std::pair{true, 0ms}, {false, 0ms}, {true, 1500ms}, {false, 1500ms}}) {
    SCOPED_TRACE(std::string(directed ? "poll_node" : "poll") + " thread back " + std::to_string(late.count()) +
                 " ms after the deadline");
    auto network = bind_loopback();
    HeldReceiveThread receive(*network, &detail::Hooks::last_drain_asked);
    test::FakeNode node;
    std::atomic<bool> answered{false};
    node.on([&](const Packet& p) -> std::vector<test::FakeNode::Answer> {
      if (!p.as<ArtPoll>() || answered.exchange(true)) return {};
      return {{bound_reply(1)}};
    });

    auto polled = std::async(std::launch::async, [&] {
      auto nodes = directed ? network->poll_node(node.address(), 300ms) : network->poll(node.address(), 300ms);
      receive.mark_returned();
      return nodes;
    });
    ASSERT_TRUE(receive.wait_held());
    for (std::uint8_t bind = 2; bind <= 12; ++bind) node.send(bound_reply(bind), network->local_address());
    // Past its deadline the poll asks the receive thread to read the
    // socket empty, or (wrongly) returns what it has.
    EXPECT_TRUE(receive.release_once_asked(late));
    const auto nodes = polled.get();
    ASSERT_TRUE(nodes);
    ASSERT_EQ(nodes->size(), 12u) << "the replies that waited unread belong to the answer";
    for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ((*nodes)[i].reply.bind_index, i + 1);
  }
}

TEST(Network, PortPollsAndEndLeftOutput) {
  PacedNetwork paced;
  auto& network = paced.network;
  auto& node = paced.node;
  std::atomic<std::uint8_t> good{0x80 | 0x02};  // outputting under LTP
  node.on([&](const Packet& p) -> std::vector<test::FakeNode::Answer> {
    if (!p.as<ArtPoll>()) return {};
    ArtPollReply r = test::reply_for(pa(1));
    r.good_output_a[0] = good;
    return {{r.encode()}};
  });
  auto listed = network->poll_port(node.address(), pa(1), 500ms, 2);
  ASSERT_TRUE(listed);
  EXPECT_EQ(listed->kind, PortPoll::Kind::Listed);
  auto answered = network->poll_port(node.address(), pa(2), 100ms, 2);
  ASSERT_TRUE(answered);
  EXPECT_EQ(answered->kind, PortPoll::Kind::NodeAnswered);

  auto left = network->end_left_output(node.address(), pa(1), 500ms);
  ASSERT_TRUE(left);
  EXPECT_TRUE(*left);
  EXPECT_TRUE(node.received_of<ArtDmx>().empty());
  good = 0x80;
  left = network->end_left_output(node.address(), pa(1), 500ms);
  ASSERT_TRUE(left);
  EXPECT_FALSE(*left);
  ASSERT_TRUE(node.settled());
  ASSERT_EQ(node.received_of<ArtDmx>().size(), 3u);
  for (const auto& dmx : node.received_of<ArtDmx>()) EXPECT_EQ(dmx.data, Bytes(512, 0));
  EXPECT_EQ(network->end_left_output(node.address(), pa(7), 100ms).error().kind(),
            ArtNetError::Kind::NoSuchPort);
  test::FakeNode silent;
  const auto quiet = network->end_left_output(silent.address(), pa(1), 100ms);
  ASSERT_FALSE(quiet);
  EXPECT_EQ(quiet.error().message(),
            "127.0.0.1 did not answer two polls, so whether anything else is driving universe "
            "0:0:1 is not known \u2014 nothing was sent");
}
