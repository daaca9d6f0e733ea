// ArtNetTransport against a scripted node on loopback: reply matching and
// proxied replies, per-node admission, the table of devices and rediscovery,
// and the checks before DMX output and the ends of a hold.

#include "veltrix/artnet/transport.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <future>

#include "dmx_steps.hpp"
#include "fake_node.hpp"
#include "veltrix/rdm/packet.hpp"
#include "test_addresses.hpp"
#include "wait_pacer.hpp"

using namespace veltrix::artnet;
using namespace std::chrono_literals;
using veltrix::rdm::CommandClass;
using veltrix::rdm::DmxFrame;
using veltrix::rdm::NodeAddress;
using veltrix::rdm::PortAddress;
using veltrix::rdm::RdmPacket;
using veltrix::rdm::Uid;
using Answers = std::vector<test::FakeNode::Answer>;

namespace transport_test {

const PortAddress kUniverse = *PortAddress::from_value(1);
const Uid kBench{0x7FF1, 1};
const Uid kUnit{0x7FF0, 2};
const Uid kNodeUid{0x0001, 0x99};

using veltrix::artnet::test::pa;

struct Rig {
  std::shared_ptr<Network> network;
  test::FakeNode node;
  std::unique_ptr<ArtNetTransport> line;

  Rig(NetworkTimes times, std::shared_ptr<veltrix::rdm::Clock> clock) {
    network = *Network::bind(NodeAddress::v4({127, 0, 0, 1}, 0), times, std::move(clock));
    line = std::move(*network->open(node.address(), kUniverse));
    line->times.reply_wait = 300ms;
    line->times.poll_wait = 150ms;
  }
  ~Rig() {
    line.reset();
    network.reset();
  }
};

// A rig whose network runs on a FakeClock: its DMX thread takes the steps
// the test lets it take (DmxSteps), and its waits end as the pacer moves the
// clock, once the node has answered what reached it: a node that answers
// does so within every wait, however slowly the machine runs.
struct SteppedRig {
  test::DmxSteps steps;
  test::WaitPacer pacer;
  Rig rig;

  explicit SteppedRig(NetworkTimes times = {})
      : steps(times.dmx_cadence), pacer(steps.fake()), rig(times, steps.clock()) {
    pacer.start(*rig.network, [this] {
      EXPECT_TRUE(rig.node.idle());
      {
        std::lock_guard lock(settled_mutex);
        ++settles;
      }
      settled_more.notify_all();
      return test::WaitPacer::World{rig.node.count(), rig.node.sent_bytes()};
    });
    EXPECT_TRUE(steps.ready());
  }
  ~SteppedRig() { drop(); }
  veltrix::testing::FakeClock& clock() { return steps.fake(); }
  // The pacer's settles so far, told as each ends.
  std::mutex settled_mutex;
  std::condition_variable settled_more;
  std::uint64_t settles = 0;  // under settled_mutex
  // Lets the node answer what reached it (its delayed answers too) and the
  // network file the answers.
  void settle() {
    EXPECT_TRUE(rig.node.idle());
    EXPECT_TRUE(test::drained(*rig.network));
    EXPECT_TRUE(rig.node.idle());
  }
  // The line goes, then the network (which joins the DMX thread, let go
  // first), their ends paced.
  void drop() {
    steps.release();
    rig.line.reset();
    rig.network.reset();
    pacer.stop();
  }
};

std::size_t frames_in(const std::vector<Packet>& log) {
  return static_cast<std::size_t>(std::count_if(log.begin(), log.end(), [](const Packet& p) { return p.as<ArtDmx>(); }));
}

RdmPacket get(std::uint8_t tn, Uid to = kUnit) {
  return RdmPacket{.destination = to, .source = kBench, .transaction_number = tn,
                   .port_id_or_response_type = 1, .command_class = CommandClass::GetCommand,
                   .pid = 0x0060};
}

RdmPacket answer(const RdmPacket& request, Uid to, std::uint8_t tn) {
  RdmPacket r = request;
  r.destination = to;
  r.source = request.destination;
  r.transaction_number = tn;
  r.port_id_or_response_type = 0;
  r.command_class = CommandClass::GetCommandResponse;
  r.parameter_data = {1, 2, 3};
  return r;
}

Bytes art_rdm(const RdmPacket& p, std::uint8_t fifo_max = 0, PortAddress u = kUniverse) {
  const Bytes msg = *p.encode();
  return ArtRdm{.data = Bytes(msg.begin() + 1, msg.end()), .port_address = u, .fifo_max = fifo_max}.encode();
}

std::optional<RdmPacket> request_in(const Packet& p) {
  const auto* rdm = p.as<ArtRdm>();
  if (!rdm) return std::nullopt;
  auto r = RdmPacket::decode(rdm->rdm_packet());
  if (!r) return std::nullopt;
  return *r;
}

std::string error_of(const veltrix::rdm::TransportError& e) { return e.message(); }

// Waits until `n` requests wait for room on `node`, at most 10 s.
bool waiting_for_room(Network& network, const NodeAddress& node, std::size_t n) {
  auto& shared = veltrix::artnet::detail::NetworkAccess::shared(network);
  std::unique_lock lock(shared.mutex);
  return shared.waits_moved.wait_for(lock, 10s, [&] {
    const auto it = shared.state.nodes.find(node.with_port(0));
    return n == 0 || (it != shared.state.nodes.end() && it->second.waiting >= n);
  });
}

}  // namespace transport_test
using namespace transport_test;

TEST(ArtNetTransport, ExactRepliesWrongNumbersAndBroadcasts) {
  SteppedRig stepped;
  Rig& rig = stepped.rig;
  rig.node.on([](const Packet& p) -> Answers {
    auto req = request_in(p);
    if (!req) return {};
    if (req->transaction_number == 1) return {{art_rdm(answer(*req, kBench, 1), 1)}};
    if (req->transaction_number == 2) return {{art_rdm(answer(*req, kBench, 9), 1)}};
    return {};
  });
  const Bytes one = *get(1).encode();
  auto reply = rig.line->send_request(one);
  ASSERT_TRUE(reply);
  ASSERT_TRUE(*reply);
  EXPECT_EQ(RdmPacket::decode(**reply)->parameter_data, (Bytes{1, 2, 3}));
  EXPECT_TRUE(rig.line->heard().empty());

  auto wrong = rig.line->send_request(*get(2).encode());
  ASSERT_TRUE(wrong);
  EXPECT_FALSE(*wrong);
  ASSERT_EQ(rig.line->heard().size(), 1u);
  EXPECT_EQ(rig.line->heard()[0].code, 131);
  EXPECT_GE(rig.line->heard()[0].at_us, 0) << "heard after the request went";

  const auto start = stepped.clock().now();
  auto broadcast = rig.line->send_request(*get(3, Uid::broadcast()).encode());
  ASSERT_TRUE(broadcast);
  EXPECT_FALSE(*broadcast);
  EXPECT_EQ(stepped.clock().now(), start) << "a broadcast waits for no reply";

  const Bytes no_start(one.begin() + 1, one.end());
  EXPECT_EQ(error_of(rig.line->send_request(no_start).error()),
            "transport: an RDM packet must start with the 0xCC START code");
  EXPECT_EQ(error_of(rig.line->send_discovery(one).error()),
            "transport: a node runs discovery itself; its table of devices is read instead");
  const auto refused = rig.line->send_discovery(one);
  const auto* inner = refused.error().as<ArtNetError>();
  ASSERT_TRUE(inner);
  EXPECT_EQ(inner->kind(), ArtNetError::Kind::DiscoveryIsTheNodes);
}

TEST(ArtNetTransport, ProxiedRepliesAreHeldThenRewritten) {
  SteppedRig stepped;
  Rig& rig = stepped.rig;
  std::atomic<std::uint8_t> node_tn{50};
  rig.node.on([&](const Packet& p) -> Answers {
    auto req = request_in(p);
    if (!req) return {};
    return {{art_rdm(answer(*req, kNodeUid, node_tn++))}};
  });
  const auto start = stepped.clock().now();
  auto first = rig.line->send_request_patiently(*get(7).encode(), 2s);
  const auto took = stepped.clock().now() - start;
  ASSERT_TRUE(first);
  ASSERT_EQ(first->outcome, veltrix::rdm::PatientReply::Outcome::OnTime);
  const auto decoded = RdmPacket::decode(first->reply);
  ASSERT_TRUE(decoded) << "the rewritten reply's checksum is valid";
  EXPECT_EQ(decoded->destination, kBench);
  EXPECT_EQ(decoded->transaction_number, 7);
  EXPECT_EQ(took, rig.line->times.reply_wait) << "a candidate is held until the reply wait ends, not the patience";

  const auto again = stepped.clock().now();
  auto second = rig.line->send_request(*get(8).encode());
  ASSERT_TRUE(second && *second);
  EXPECT_EQ(RdmPacket::decode(**second)->transaction_number, 8);
  EXPECT_EQ(stepped.clock().now(), again) << "the node's UID is known now: its reply is taken at once";
}

TEST(ArtNetTransport, PermitsFollowFifoMax) {
  for (const std::uint8_t fifo_max : {1, 4, 0}) {
    SCOPED_TRACE(static_cast<int>(fifo_max));
    // The node holds its answers to the six lines' requests until the test
    // lets them go, once as many as the room allows have reached it and the
    // rest wait for room: so the requests overlap exactly as far as the room
    // allows however late the lines' threads start, and the network's reply
    // waits, ending by its paced clock, do not run out while the node holds
    // them.
    SteppedRig stepped;
    Rig& rig = stepped.rig;
    rig.line->times.reply_wait = TransportTimes{}.reply_wait;
    rig.node.on([&](const Packet& p) -> Answers {
      auto req = request_in(p);
      if (!req) return {};
      return {{.datagram = art_rdm(answer(*req, kBench, req->transaction_number), fifo_max,
                                   p.as<ArtRdm>()->port_address),
               .held = req->transaction_number == 2}};
    });
    std::vector<std::unique_ptr<ArtNetTransport>> others;
    std::vector<ArtNetTransport*> lines{rig.line.get()};
    for (std::uint16_t u = 2; u <= 6; ++u) {
      others.push_back(std::move(*rig.network->open(rig.node.address(), pa(u))));
      lines.push_back(others.back().get());
    }
    ASSERT_TRUE(*lines[0]->send_request(*get(1).encode())) << "learns the node's room";
    std::vector<std::future<bool>> runs;
    for (ArtNetTransport* line : lines) {
      runs.push_back(std::async(std::launch::async, [line] {
        auto r = line->send_request(*get(2).encode());
        return r && *r;
      }));
    }
    const std::size_t room = fifo_max == 0 ? lines.size() : fifo_max;
    // Each round: as many as the room takes (or as are left) reach the node
    // and the others wait for room, then the held answers go.
    for (std::size_t answered = 0; answered < lines.size();) {
      const std::size_t out = std::min(room, lines.size() - answered);
      ASSERT_TRUE(rig.node.holding(out)) << answered << " answered";
      ASSERT_TRUE(waiting_for_room(*rig.network, rig.node.address(), lines.size() - answered - out))
          << answered << " answered, " << rig.node.most_outstanding() << " at most held at once";
      ASSERT_TRUE(rig.node.settled());
      answered += rig.node.release_held();
    }
    for (auto& r : runs) EXPECT_TRUE(r.get());
    EXPECT_EQ(rig.node.most_outstanding(), std::min(room, lines.size()));
    others.clear();
  }
}

// A request let through its node's room late, on a busy machine slow to
// send it once its reply wait's start is taken, while another line waits
// out a reply that never comes: the clock is not moved past that other
// wait (and so past this one's, begun at the same instant) before the
// request has gone, and its answer comes within its wait.
TEST(ArtNetTransport, ARequestLetThroughItsNodesRoomLateIsAnsweredWithinItsWait) {
  SteppedRig stepped;
  Rig& rig = stepped.rig;
  rig.line->times.reply_wait = TransportTimes{}.reply_wait;
  rig.node.on([&](const Packet& p) -> Answers {
    auto req = request_in(p);
    if (!req || req->transaction_number == 3) return {};  // 3: never answered
    return {{.datagram = art_rdm(answer(*req, kBench, req->transaction_number), 2, p.as<ArtRdm>()->port_address),
             .held = req->transaction_number == 2}};
  });
  auto unanswered_line = std::move(*rig.network->open(rig.node.address(), pa(2)));
  auto held_line = std::move(*rig.network->open(rig.node.address(), pa(3)));
  auto late_line = std::move(*rig.network->open(rig.node.address(), pa(4)));
  ASSERT_TRUE(*rig.line->send_request(*get(1).encode())) << "learns the node's room: two";

  // The late line's thread, once its request is let through, is held before
  // it sends for three of the pacer's settles (or until the unanswered
  // line's wait has ended, as it does when the clock moves on without it).
  std::atomic<std::thread::id> late_thread{};
  bool unanswered_ended = false;  // under stepped.settled_mutex
  veltrix::artnet::detail::Hooks hooks;
  hooks.sending = [&] {
    if (std::this_thread::get_id() != late_thread.load()) return;
    std::unique_lock lock(stepped.settled_mutex);
    const std::uint64_t from = stepped.settles;
    stepped.settled_more.wait(lock, [&] { return unanswered_ended || stepped.settles >= from + 3; });
  };
  veltrix::artnet::detail::NetworkAccess::shared(*rig.network).hooks.store(&hooks);

  // The held answer keeps the clock where it is until the test lets it go.
  auto held = std::async(std::launch::async, [&] {
    auto r = held_line->send_request(*get(2).encode());
    return r && *r;
  });
  ASSERT_TRUE(rig.node.holding(1));
  auto unanswered = std::async(std::launch::async, [&] {
    auto r = unanswered_line->send_request(*get(3).encode());
    {
      std::lock_guard lock(stepped.settled_mutex);
      unanswered_ended = true;
    }
    stepped.settled_more.notify_all();
    return r && *r;
  });
  ASSERT_TRUE(rig.node.wait_for([](const std::vector<Packet>& log) {
    return std::any_of(log.begin(), log.end(), [](const Packet& p) {
      const auto r = request_in(p);
      return r && r->transaction_number == 3;
    });
  }));
  auto late = std::async(std::launch::async, [&] {
    late_thread = std::this_thread::get_id();
    auto r = late_line->send_request(*get(4).encode());
    return r && *r;
  });
  ASSERT_TRUE(waiting_for_room(*rig.network, rig.node.address(), 1));
  EXPECT_EQ(rig.node.release_held(), 1u);

  EXPECT_TRUE(held.get());
  EXPECT_TRUE(late.get()) << "the late request ran out of its wait before it was sent";
  EXPECT_FALSE(unanswered.get());
  late_line.reset();
  held_line.reset();
  unanswered_line.reset();
  veltrix::artnet::detail::NetworkAccess::shared(*rig.network).hooks.store(nullptr);
}

TEST(ArtNetTransport, TableOfDevices) {
  {
    SteppedRig stepped;
    Rig& rig = stepped.rig;
    rig.line->times.table_wait = 200ms;
    rig.node.on([](const Packet& p) -> Answers {
      if (!p.as<ArtTodRequest>()) return {};
      return {{*ArtTodData{.command_response = TodResponse::TodNak, .port_address = kUniverse}.encode()}};
    });
    const auto r = rig.line->known_devices(false, {});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().as<ArtNetError>()->kind(), ArtNetError::Kind::TableNotReady);
  }
  {
    // A node that never answers: both requests wait their whole time.
    SteppedRig stepped;
    Rig& rig = stepped.rig;
    rig.line->times.poll_wait = 100ms;
    rig.line->times.table_wait = 500ms;
    const auto start = stepped.clock().now();
    const auto r = rig.line->known_devices(false, {});
    ASSERT_FALSE(r);
    EXPECT_EQ(error_of(r.error()),
              "transport: no table of devices from 127.0.0.1 for universe 0:0:1 within 1s");
    EXPECT_GE(stepped.clock().now() - start, 2 * rig.line->times.table_wait);
    EXPECT_EQ(rig.node.received_of<ArtTodRequest>().size(), 2u);
  }
  {
    SteppedRig stepped;
    Rig& rig = stepped.rig;
    rig.node.on([](const Packet& p) -> Answers {
      if (!p.as<ArtTodRequest>()) return {};
      return {{*ArtTodData{.uids = {kUnit}, .port_address = kUniverse, .uid_total = 1}.encode()}};
    });
    const auto r = rig.line->known_devices(false, {});
    ASSERT_TRUE(r) << error_of(r.error());
    EXPECT_EQ(**r, std::vector<Uid>{kUnit});
  }
}

TEST(ArtNetTransport, RediscoveryRunsThenEnds) {
  SteppedRig stepped;
  Rig& rig = stepped.rig;
  std::atomic<int> polls{0};
  rig.node.on([&](const Packet& p) -> Answers {
    if (p.as<ArtPoll>()) {
      ArtPollReply r = test::reply_for(kUniverse);
      const int n = ++polls;
      r.good_output_b = Quad{static_cast<std::uint8_t>(n >= 2 && n <= 3 ? 0x00 : 0x20), 0, 0, 0};
      return {{r.encode()}};
    }
    if (p.as<ArtTodRequest>()) {
      return {{*ArtTodData{.uids = {kUnit}, .port_address = kUniverse, .uid_total = 1}.encode()}};
    }
    return {};
  });
  const auto r = rig.line->known_devices(true, [] { return false; });
  ASSERT_TRUE(r) << error_of(r.error());
  EXPECT_EQ(**r, std::vector<Uid>{kUnit});
  EXPECT_EQ(rig.node.received_of<ArtTodControl>().size(), 1u);
  EXPECT_EQ(rig.node.received_of<ArtTodControl>()[0].command, TodCommand::AtcFlush);
  EXPECT_EQ(rig.node.received_of<ArtTodRequest>().size(), 1u);
}

TEST(ArtNetTransport, RediscoveryFlushesTwiceWhenNothingRuns) {
  SteppedRig stepped;
  Rig& rig = stepped.rig;
  rig.line->times.quiet_wait = 400ms;
  rig.node.on([&](const Packet& p) -> Answers {
    if (p.as<ArtPoll>()) return {{test::reply_for(kUniverse).encode()}};
    if (p.as<ArtTodRequest>()) {
      return {{*ArtTodData{.uids = {kUnit}, .port_address = kUniverse, .uid_total = 1}.encode()}};
    }
    return {};
  });
  const auto start = stepped.clock().now();
  const auto r = rig.line->known_devices(true, [] { return false; });
  ASSERT_TRUE(r) << error_of(r.error());
  EXPECT_EQ(rig.node.received_of<ArtTodControl>().size(), 2u);
  EXPECT_GE(stepped.clock().now() - start, 2 * rig.line->times.quiet_wait) << "each flush is given its quiet time";
}

// The stop is asked before every pass: the pass it says stop at sends and
// waits for nothing more.
TEST(ArtNetTransport, RediscoveryIsCancelled) {
  SteppedRig stepped;
  Rig& rig = stepped.rig;
  rig.node.on([&](const Packet& p) -> Answers {
    if (!p.as<ArtPoll>()) return {};
    ArtPollReply r = test::reply_for(kUniverse);
    r.good_output_b = Quad{0, 0, 0, 0};  // discovery running throughout
    return {{r.encode()}};
  });
  int asked = 0;
  std::size_t polls_at_stop = 0;
  veltrix::rdm::Instant stopped_at{};
  const auto stop = [&] {
    if (++asked < 3) return false;
    polls_at_stop = rig.node.received_of<ArtPoll>().size();
    stopped_at = stepped.clock().now();
    return true;
  };
  const auto r = rig.line->known_devices(true, stop);
  ASSERT_FALSE(r);
  EXPECT_EQ(error_of(r.error()), "transport: discovery on universe 0:0:1 at 127.0.0.1 was cancelled");
  EXPECT_EQ(asked, 3) << "the pass that says stop is the last";
  EXPECT_EQ(stepped.clock().now(), stopped_at) << "nothing is waited for after the stop";
  stepped.settle();
  EXPECT_EQ(rig.node.received_of<ArtPoll>().size(), polls_at_stop) << "nothing is sent after the stop";
  EXPECT_GE(polls_at_stop, 3u) << "the first check's poll, then one a pass";
}

namespace transport_test {

// A node whose poll replies the test shapes through `good` and `status3`.
struct DmxNode {
  std::atomic<std::uint8_t> good{0};
  std::atomic<std::uint8_t> status3{0};
  void install(test::FakeNode& node) {
    node.on([this](const Packet& p) -> Answers {
      if (!p.as<ArtPoll>()) return {};
      ArtPollReply r = test::reply_for(kUniverse);
      r.long_name.shown = "Truss";
      r.good_output_a[0] = good;
      r.status3 = status3.load();
      return {{r.encode()}};
    });
  }
};

std::size_t zero_frames(const std::vector<Packet>& log) {
  std::size_t n = 0;
  for (const auto& p : log) {
    if (const auto* d = p.as<ArtDmx>()) {
      n += std::all_of(d->data.begin(), d->data.end(), [](std::uint8_t b) { return b == 0; });
    }
  }
  return n;
}

}  // namespace transport_test
using namespace transport_test;

// Every wait of a line and its network ends by the network's clock: against
// a node that never answers, each lasts its whole length on that clock, and
// against one that answers at once, only the port check's pause is left.
TEST(ArtNetTransport, EveryWaitLastsItsLengthOnTheNetworksClock) {
  struct Case {
    std::string what;
    bool answers;
    std::function<void(Rig&)> call;
    std::function<veltrix::rdm::Duration(const TransportTimes&)> length;
  };
  const std::vector<Case> cases = {
      {"a request's reply", false, [](Rig& r) { (void)r.line->send_request(*get(1).encode()); },
       [](const TransportTimes& t) { return t.reply_wait; }},
      {"a patient request's reply", false,
       [](Rig& r) { (void)r.line->send_request_patiently(*get(1).encode(), 2s); },
       [](const TransportTimes&) -> veltrix::rdm::Duration { return 2s; }},
      {"the table, then the port's polls", false, [](Rig& r) { (void)r.line->known_devices(false, {}); },
       [](const TransportTimes& t) { return 2 * t.table_wait + 2 * t.poll_wait; }},
      {"the first frame's port check, unanswered", false,
       [](Rig& r) { (void)r.line->send_dmx(DmxFrame::from_levels(Bytes{1})); },
       [](const TransportTimes& t) { return 2 * t.poll_wait; }},
      {"the first frame's port check, answered: its pause", true,
       [](Rig& r) { ASSERT_TRUE(r.line->send_dmx(DmxFrame::from_levels(Bytes{1}))); },
       [](const TransportTimes&) -> veltrix::rdm::Duration { return 100ms; }},
      {"a port poll", false, [](Rig& r) { (void)r.network->poll_port(r.node.address(), kUniverse, 150ms, 2); },
       [](const TransportTimes&) -> veltrix::rdm::Duration { return 300ms; }},
      {"a poll", false, [](Rig& r) { (void)r.network->poll(r.node.address(), 400ms); },
       [](const TransportTimes&) -> veltrix::rdm::Duration { return 400ms; }},
      {"a directed poll", false, [](Rig& r) { (void)r.network->poll_node(r.node.address(), 400ms); },
       [](const TransportTimes&) -> veltrix::rdm::Duration { return 400ms; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SteppedRig stepped;
    Rig& rig = stepped.rig;
    rig.line->times.table_wait = 500ms;
    DmxNode shape;
    if (c.answers) shape.install(rig.node);
    const auto start = stepped.clock().now();
    c.call(rig);
    EXPECT_EQ(stepped.clock().now() - start, c.length(rig.line->times));
  }
}

TEST(ArtNetTransport, FirstFrameIsCheckedLaterFramesAreNot) {
  struct Case {
    std::uint8_t good, status3;
    std::string error;
  };
  const std::vector<Case> cases = {
      {0x80, 0, "transport: Truss (127.0.0.1) reports that it is already outputting on its port for universe 0:0:1, so Veltrix will not send to it"},
      {0x01, 0, "transport: universe 0:0:1 on Truss (127.0.0.1) takes sACN, which Veltrix does not send, so it will not send DMX to it"},
      {0x00, 0x80, "transport: Truss (127.0.0.1) is set to go to full when its data stops, so ending output there would light the fixture \u2014 set its failsafe to hold or zero to send DMX through it"},
      {0x00, 0x40, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    SteppedRig stepped;
    Rig& rig = stepped.rig;
    DmxNode shape;
    shape.good = c.good;
    shape.status3 = c.status3;
    shape.install(rig.node);
    const auto sent = rig.line->send_dmx(DmxFrame::from_levels(Bytes{255, 128}));
    if (!c.error.empty()) {
      ASSERT_FALSE(sent);
      EXPECT_EQ(error_of(sent.error()), c.error);
      EXPECT_FALSE(rig.line->held_dmx());
      continue;
    }
    ASSERT_TRUE(sent) << error_of(sent.error());
    ASSERT_TRUE(rig.line->held_dmx());
    EXPECT_EQ(rig.line->held_dmx()->level(1), 255);
    const std::size_t polls = rig.node.received_of<ArtPoll>().size();
    ASSERT_TRUE(rig.line->send_dmx(DmxFrame::from_levels(Bytes{1, 2, 3})));
    stepped.settle();
    ASSERT_EQ(frames_in(rig.node.received()), 2u);
    EXPECT_EQ(rig.node.received_of<ArtPoll>().size(), polls) << "a later frame is sent without a poll";
    EXPECT_EQ(rig.node.received_of<ArtDmx>().back().data[2], 3);
  }
}

// Output a node still reports after the bench's own hold ended is most
// likely that hold's; with the port merging two sources, another one is.
TEST(ArtNetTransport, OurOwnLastHoldIsRecognised) {
  struct Case {
    std::uint8_t good;
    std::string error;
  };
  const std::vector<Case> cases = {
      {0x80, "transport: Truss (127.0.0.1) still reports output on universe 0:0:1 \u2014 most likely "
             "the bench's own last hold, which a node may go on reporting for a few seconds after it "
             "ends; try again shortly"},
      {0x88, "transport: Truss (127.0.0.1) reports that it is already outputting on its port for universe "
             "0:0:1, so Veltrix will not send to it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    SteppedRig stepped;
    Rig& rig = stepped.rig;
    DmxNode shape;
    shape.install(rig.node);
    ASSERT_TRUE(rig.line->send_dmx(DmxFrame::from_levels(Bytes{9})));
    rig.line->stop_dmx();
    stepped.settle();
    EXPECT_EQ(zero_frames(rig.node.received()), 3u);
    shape.good = c.good;
    const auto again = rig.line->send_dmx(DmxFrame::from_levels(Bytes{9}));
    ASSERT_FALSE(again);
    EXPECT_EQ(error_of(again.error()), c.error);
  }
}

// A hold another source took is not the bench's own last hold: a retry
// while the node reports output names the source that took the port, and
// once that is long past, what the node reports. The retry's check looks
// after its pause for further replies (100 ms on the network's clock, the
// node answering at once): the take is 10 s old then for a retry 9.9 s on.
TEST(ArtNetTransport, ARetryAfterAnotherSourceTookTheLineNamesIt) {
  struct Case {
    std::chrono::milliseconds retry_after;
    std::string error;
  };
  constexpr auto kCheckPause = 100ms;
  const std::string taken =
      "transport: another source took universe 0:0:1 on Truss (127.0.0.1) from Veltrix's last hold there, and the "
      "node still reports output on it, so Veltrix will not send to it";
  const std::vector<Case> cases = {
      {0ms, taken},
      {10s - kCheckPause - 100ms, taken},
      {10s - kCheckPause, "transport: Truss (127.0.0.1) reports that it is already outputting on its port for universe 0:0:1, so Veltrix will not send to it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    NetworkTimes times;
    times.watch_poll = 60s;  // the test sends the node's replies itself
    SteppedRig stepped(times);
    Rig& rig = stepped.rig;
    DmxNode shape;
    shape.install(rig.node);
    ASSERT_TRUE(rig.line->send_dmx(DmxFrame::from_levels(Bytes{9})));
    ArtPollReply merging = test::reply_for(kUniverse);
    merging.long_name.shown = "Truss";
    merging.good_output_a[0] = 0x88;
    rig.node.send(merging.encode(), rig.network->local_address());
    stepped.settle();
    ASSERT_EQ(zero_frames(rig.node.received()), 3u);
    ASSERT_FALSE(rig.line->held_dmx());
    ASSERT_TRUE(stepped.steps.run(c.retry_after));
    shape.good = 0x80;  // the other source alone now
    const auto again = rig.line->send_dmx(DmxFrame::from_levels(Bytes{9}));
    ASSERT_FALSE(again);
    EXPECT_EQ(error_of(again.error()), c.error);
  }
}

TEST(ArtNetTransport, HoldEndedByAMergingReply) {
  struct Case {
    std::uint8_t good;        // the merging reply's GoodOutputA
    std::uint8_t then_good;   // a later reply's, or 0xFF for none
    std::size_t zeros;
    std::string ended_starts;
  };
  const std::string another = "another source began sending to universe 0:0:1 on Truss (127.0.0.1), so Veltrix ended its output there";
  const std::vector<Case> cases = {
      {0x88, 0xFF, 3, another},
      {0x8A, 0xFF, 0, "a reply said another source began sending to universe 0:0:1 on Truss (127.0.0.1), so Veltrix stopped sending there without the frame at zero; the node did not answer after"},
      {0x8A, 0x80, 3, "a reply said another source began sending to universe 0:0:1 on Truss (127.0.0.1), but the node's own next reply said not, so Veltrix ended its output there with the frame at zero"},
      {0x8A, 0x8A, 0, another},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ended_starts);
    NetworkTimes times;
    times.watch_poll = 60s;  // the test sends the node's replies itself
    SteppedRig stepped(times);
    Rig& rig = stepped.rig;
    DmxNode shape;
    shape.install(rig.node);
    ASSERT_TRUE(rig.line->send_dmx(DmxFrame::from_levels(Bytes(100, 7))));
    rig.node.on({});
    ArtPollReply merging = test::reply_for(kUniverse);
    merging.long_name.shown = "Truss";
    merging.good_output_a[0] = c.good;
    rig.node.send(merging.encode(), rig.network->local_address());
    ASSERT_TRUE(test::drained(*rig.network));
    if (c.then_good != 0xFF) {
      ASSERT_TRUE(stepped.steps.step());
      merging.good_output_a[0] = c.then_good;
      rig.node.send(merging.encode(), rig.network->local_address());
      ASSERT_TRUE(test::drained(*rig.network));
    }
    // Past the longer of the owed frame's limits (the step at the limit included).
    ASSERT_TRUE(stepped.steps.run(times.owed_unconfirmed + times.dmx_cadence));
    stepped.settle();
    EXPECT_FALSE(rig.line->held_dmx());
    EXPECT_EQ(zero_frames(rig.node.received()), c.zeros);
    if (c.zeros) {
      EXPECT_EQ(rig.node.received_of<ArtDmx>().back().data.size(), 100u);
    }
    const auto ended = rig.line->dmx_ended();
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->substr(0, c.ended_starts.size()), c.ended_starts);
  }
}

// A held node that stops answering its watch polls: after three unanswered
// polls the hold ends and says so, no more frames go to it, and the zero
// frame it is owed goes when it answers again, unless it merges another
// source there or outputs under LTP merging by then, or it stayed away so
// long that the bench waits no more (and says the node may still hold its
// levels). A frame refused meanwhile leaves the notice as it is. The
// network's own times, stepped.
TEST(ArtNetTransport, AHoldOnANodeThatStopsAnsweringEnds) {
  struct Case {
    std::optional<std::uint8_t> back_with;  // GoodOutputA when it answers again; none: it stays away
    bool expires;                           // it stays away past the owed frame's limit first
    std::size_t zeros;
    std::string ended;
  };
  const std::string gone =
      "Truss (127.0.0.1) stopped answering: 3 polls in a row went unanswered, so Veltrix ended its output on "
      "universe 0:0:1; whether the fixture still holds Veltrix's levels is not known, and the frame at zero goes "
      "to the node if it answers again";
  const std::string back = "Truss (127.0.0.1) stopped answering, so Veltrix ended its output on universe 0:0:1; ";
  const std::string expired = back +
                              "it did not answer again within 60 s, so Veltrix sent it no frame at zero and waits "
                              "no more: the node may still hold Veltrix's levels";
  const std::string zero_sent = back + "when it answered again Veltrix sent it the frame at zero";
  const std::string ltp_output = back +
                                 "when it answered again it reported output there under LTP merging, which may be "
                                 "another source's levels or Veltrix's own last levels, held; a frame at zero would "
                                 "take the port from another source, so Veltrix sent nothing more: the node may "
                                 "still hold Veltrix's levels";
  const std::vector<Case> cases = {
      {std::nullopt, false, 0, gone},
      {0x00, false, 3, zero_sent},
      // Output alone, under HTP: it may be the bench's own last frame, and a
      // frame at zero cannot lower another source's levels, so it goes.
      {0x80, false, 3, zero_sent},
      {0x82, false, 0, ltp_output},
      {0x88, false, 0, back + "when it answered again another source was sending there, so Veltrix sent nothing more"},
      {0x00, true, 0, expired},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ended);
    const NetworkTimes times;  // as the bench runs
    SteppedRig stepped(times);
    Rig& rig = stepped.rig;
    const auto settle = [&] { stepped.settle(); };
    const auto polls = [&] { return rig.node.received_of<ArtPoll>().size(); };
    DmxNode shape;
    shape.install(rig.node);
    ASSERT_TRUE(rig.line->send_dmx(DmxFrame::from_levels(Bytes(40, 7))));
    // A node that answers keeps its hold through many watch polls, and its
    // frame goes again after each keep-alive time.
    const std::size_t frames_at_start = rig.node.received_of<ArtDmx>().size();
    ASSERT_TRUE(stepped.steps.run(7 * times.watch_poll, settle));
    EXPECT_GE(polls(), 1u + 6) << "the first frame's check, then one a second";
    EXPECT_GE(rig.node.received_of<ArtDmx>().size(), frames_at_start + 6);
    EXPECT_TRUE(rig.line->held_dmx());
    EXPECT_FALSE(rig.line->dmx_ended());

    rig.node.on({});  // gone
    const std::size_t polls_before = polls();
    const auto ended = [&] { return rig.line->dmx_ended().has_value(); };
    ASSERT_TRUE(stepped.steps.run_until(ended, 10 * (times.silent_polls + 2), settle));
    ASSERT_EQ(rig.line->dmx_ended(), gone);
    const auto ended_at = stepped.clock().now();
    // It ends on the step after the third unanswered poll, which asks the
    // node at once whether it is back for its owed frame.
    EXPECT_EQ(polls() - polls_before, times.silent_polls + 1);
    EXPECT_FALSE(rig.line->held_dmx());
    // No frame goes to the node once the hold has ended, and a first frame
    // refused (the node does not answer its check) keeps the notice.
    const std::size_t frames = rig.node.received_of<ArtDmx>().size();
    EXPECT_FALSE(rig.line->send_dmx(DmxFrame::from_levels(Bytes(40, 9))));
    EXPECT_EQ(rig.line->dmx_ended(), gone);
    settle();
    EXPECT_EQ(rig.node.received_of<ArtDmx>().size(), frames);

    if (c.expires) {
      // The owed frame expires before the node is back: on the step at its
      // limit, counted from the hold's end (the refused frame's check spent
      // its waits meanwhile).
      const auto since = ended_at;
      const auto still_gone = [&] { return rig.line->dmx_ended() != gone; };
      const auto limit_steps = static_cast<unsigned>(times.owed_silent / times.dmx_cadence);
      ASSERT_TRUE(stepped.steps.run_until(still_gone, limit_steps + 20));
      EXPECT_GE(stepped.steps.fake().now() - since, times.owed_silent);
      EXPECT_LE(stepped.steps.fake().now() - since, times.owed_silent + times.dmx_cadence);
      EXPECT_EQ(rig.line->dmx_ended(), c.ended);
    }
    if (c.back_with) {
      const std::string before = *rig.line->dmx_ended();
      shape.good = *c.back_with;
      shape.install(rig.node);
      if (c.expires) {
        // Five watch polls answered: nothing is owed, nothing goes.
        ASSERT_TRUE(stepped.steps.run(5 * times.watch_poll, settle));
      } else {
        const auto changed = [&] { return rig.line->dmx_ended() != before; };
        ASSERT_TRUE(stepped.steps.run_until(changed, 10 * 2, settle)) << "the next watch poll's answer";
      }
    }
    settle();
    EXPECT_EQ(rig.line->dmx_ended(), c.ended);
    EXPECT_EQ(zero_frames(rig.node.received()), c.zeros);
    if (c.zeros) {
      EXPECT_EQ(rig.node.received_of<ArtDmx>().back().data.size(), 40u);
    }
  }
}

// Two lines held on one node share its watch poll: the node's one answer
// lists both ports, so it is polled once a turn, not once per line.
TEST(ArtNetTransport, LinesHeldOnOneNodeShareItsWatchPoll) {
  const NetworkTimes times;
  SteppedRig stepped(times);
  Rig& rig = stepped.rig;
  const PortAddress second = *PortAddress::from_value(2);
  auto other = std::move(*rig.network->open(rig.node.address(), second));
  other->times.poll_wait = 150ms;
  rig.node.on([](const Packet& p) -> Answers {
    if (!p.as<ArtPoll>()) return {};
    ArtPollReply r = test::reply_for(kUniverse);
    r.num_ports = 2;
    r.port_types = {0x80, 0x80, 0, 0};
    r.sw_out = {kUniverse.universe(), 2, 0, 0};
    r.good_output_b = Quad{0x20, 0x20, 0, 0};
    return {{r.encode()}};
  });
  ASSERT_TRUE(rig.line->send_dmx(DmxFrame::from_levels(Bytes{1})));
  ASSERT_TRUE(other->send_dmx(DmxFrame::from_levels(Bytes{2})));
  const std::size_t before = rig.node.received_of<ArtPoll>().size();
  const auto span = 10 * times.watch_poll;
  ASSERT_TRUE(stepped.steps.run(span, [&] { stepped.settle(); }));
  const std::size_t watch_polls = rig.node.received_of<ArtPoll>().size() - before;
  // One poll a turn: at most the turns that fit (a poll per line would be
  // about twice that).
  const auto turns = static_cast<std::size_t>(span / times.watch_poll);
  EXPECT_GE(watch_polls, turns - 1);
  EXPECT_LE(watch_polls, turns) << "one poll a turn for both lines";
  EXPECT_TRUE(rig.line->held_dmx());
  EXPECT_TRUE(other->held_dmx()) << "the one answer keeps both held";
  other.reset();
}

// A hold stays its own line's while other lines of the network open and
// close around it: its frames go on without a poll, with its own levels, and
// closing a line beside it ends nothing of its.
TEST(ArtNetTransport, AHoldStaysItsLinesWhileOtherLinesOpenAndClose) {
  NetworkTimes times;
  times.watch_poll = 60s;  // no watch poll between the frames below
  SteppedRig stepped(times);
  Rig& rig = stepped.rig;
  DmxNode shape;
  shape.install(rig.node);
  ASSERT_TRUE(rig.line->send_dmx(DmxFrame::from_levels(Bytes{1, 1})));
  const std::size_t polls = rig.node.received_of<ArtPoll>().size();
  std::vector<std::unique_ptr<ArtNetTransport>> others;
  for (std::uint16_t u : {0, 2, 3, 4}) others.push_back(std::move(*rig.network->open(rig.node.address(), pa(u))));
  ASSERT_TRUE(rig.line->send_dmx(DmxFrame::from_levels(Bytes{2, 2})));
  others.erase(others.begin(), others.begin() + 2);
  ASSERT_TRUE(rig.line->send_dmx(DmxFrame::from_levels(Bytes{3, 3})));
  others.clear();
  ASSERT_TRUE(rig.line->send_dmx(DmxFrame::from_levels(Bytes{4, 4, 4, 4})));
  stepped.settle();
  const auto frames = rig.node.received_of<ArtDmx>();
  ASSERT_EQ(frames.size(), 4u) << "closing the other lines sent nothing";
  ASSERT_GE(frames.back().data.size(), 4u);
  EXPECT_EQ(Bytes(frames.back().data.begin(), frames.back().data.begin() + 4), (Bytes{4, 4, 4, 4}));
  EXPECT_EQ(frames.back().port_address, kUniverse);
  EXPECT_EQ(rig.node.received_of<ArtPoll>().size(), polls) << "the held line's later frames go without a poll";
  ASSERT_TRUE(rig.line->held_dmx());
  EXPECT_EQ(rig.line->held_dmx()->level(3), 4);
  EXPECT_FALSE(rig.line->dmx_ended());
}

TEST(ArtNetTransport, DroppingTheNetworkEndsTheHold) {
  SteppedRig stepped;
  Rig& rig = stepped.rig;
  DmxNode shape;
  shape.install(rig.node);
  ASSERT_TRUE(rig.line->send_dmx(DmxFrame::from_levels(Bytes{5, 5, 5})));
  EXPECT_EQ(zero_frames(rig.node.received()), 0u);
  stepped.drop();
  EXPECT_TRUE(rig.node.settled());
  EXPECT_EQ(zero_frames(rig.node.received()), 3u);
}

// The program's last release (a failure's end, a quit the window cannot
// answer): each hold ends with its frame at zero as wide as the widest frame
// it sent, encoded before memory could run out; no hold begins after, and
// the network going later sends nothing more.
TEST(ArtNetTransport, TheLastReleaseEndsEveryHoldAtZeroAndNoneBeginsAfter) {
  SteppedRig stepped;
  Rig& rig = stepped.rig;
  DmxNode shape;
  shape.install(rig.node);
  ASSERT_TRUE(rig.line->send_dmx(DmxFrame::from_levels(Bytes{9, 9, 9})));
  ASSERT_TRUE(rig.line->send_dmx(DmxFrame::from_levels(Bytes{1, 2, 3, 4, 5, 6})));
  ASSERT_TRUE(rig.line->send_dmx(DmxFrame::from_levels(Bytes{7})));
  Network::release_every_hold();
  stepped.settle();
  ASSERT_EQ(zero_frames(rig.node.received()), 3u);
  const auto frames = rig.node.received_of<ArtDmx>();
  EXPECT_GE(frames.back().data.size(), 6u) << "the zero frame covers every slot the hold sent";
  const auto again = rig.line->send_dmx(DmxFrame::from_levels(Bytes{9}));
  ASSERT_FALSE(again);
  EXPECT_NE(again.error().message().find("the program is ending"), std::string::npos) << again.error().message();
  stepped.drop();
  EXPECT_TRUE(rig.node.settled());
  EXPECT_EQ(zero_frames(rig.node.received()), 3u) << "the hold was ended once";
}
