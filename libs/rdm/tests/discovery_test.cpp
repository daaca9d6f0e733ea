/*
 * Checks the search that finds RDM units on a line, from the bytes of single messages up to whole
 * runs against a fake transport. A search test sets up a FakeTransport, runs the search through
 * discover or run_discovery_observed, and compares the DiscoveryOutcome with the packets and
 * counts the transport kept. Scripted answers are used up in the order the search sends its
 * messages, so a script has to start with the answer to the un-mute. The outcome has two halves
 * that are read together: the units found, and the UIDs or ranges left unresolved, with a reason.
 */
#include "veltrix/rdm/discovery.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <set>

#include "veltrix/rdm/ends_hold.hpp"
#include "veltrix/testing/fake_clock.hpp"
#include "veltrix/testing/fake_transport.hpp"

namespace discovery_test {

using namespace std::chrono_literals;
using veltrix::rdm::Bytes;
using veltrix::rdm::CommandClass;
using veltrix::rdm::decode_discovery_response;
using veltrix::rdm::DiscoveryLimits;
using veltrix::rdm::DiscoveryOutcome;
using veltrix::rdm::encode_discovery_response;
using veltrix::rdm::FoundUnit;
using veltrix::rdm::MuteReply;
using veltrix::rdm::RdmPacket;
using veltrix::rdm::Uid;
using veltrix::rdm::Unresolved;
using veltrix::rdm::UnresolvedReason;
using veltrix::testing::Answer;
using veltrix::testing::Behaviour;
using veltrix::testing::FakeClock;
using veltrix::testing::FakeTransport;

constexpr Uid kMe{0x7FF0, 0x00000001};
constexpr Uid kLowest{0x0000, 0x00000000};
// One below FFFF:FFFFFFFF, the broadcast UID, which no unit can own. The searched range therefore
// ends here, and an unresolved entry for "all the rest" runs through this value.
constexpr Uid kHighest{0xFFFF, 0xFFFFFFFE};

// Runs without an observer, so only the limits, a transport error or an exhausted range can end
// the search.
veltrix::Result<DiscoveryOutcome, veltrix::rdm::DiscoveryError> discover(
    FakeTransport& line, DiscoveryLimits limits = {}) {
  return veltrix::rdm::run_discovery_observed(line, kMe, limits, nullptr);
}

// Keeps the order of the outcome, which lets tests check that lower UIDs are found first as well
// as which ones are found.
std::vector<Uid> found_uids(const DiscoveryOutcome& outcome) {
  std::vector<Uid> uids;
  for (const auto& f : outcome.found) uids.push_back(f.uid);
  return uids;
}

// ---------------------------------------------------------------- messages

TEST(DiscoveryResponse, EncodesTheUidBytesAndChecksum) {
  // Seven 0xFE and one 0xAA come first, then two bytes for each UID byte: b|0xAA and b|0x55. 0x7F
  // gives FF 7F and 0xF1 gives FB F5. The checksum is the sum of those twelve encoded bytes, here
  // 0x076B, and is split the same way: 07 gives AF 57 and 6B gives EB 7F.
  const auto reply = encode_discovery_response(Uid{0x7FF1, 0x00000001});
  const Bytes expected{0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xAA, 0xFF, 0x7F, 0xFB, 0xF5,
                       0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAB, 0x55, 0xAF, 0x57, 0xEB, 0x7F};
  EXPECT_EQ(Bytes(reply.begin(), reply.end()), expected);
  // Six zero bytes encode to six pairs of AA 55, each adding 0xFF, so the sum is 0x05FA and the
  // last four bytes are AF 55 FA FF.
  const auto zero = encode_discovery_response(kLowest);
  EXPECT_EQ(Bytes(zero.end() - 4, zero.end()), (Bytes{0xAF, 0x55, 0xFA, 0xFF}));
}

TEST(DiscoveryResponse, DecodesWhatARealLineDeliversAndRefusesTheRest) {
  const Uid uid{0x7FF1, 0x12345678};
  const auto full = encode_discovery_response(uid);
  const Bytes body(full.begin() + 7, full.end());  // from the 0xAA
  // Builds the same reply behind any number of preamble bytes, since the decoder has to find the
  // 0xAA rather than count on seven 0xFE before it.
  auto with_prefix = [&](std::size_t fe) {
    Bytes b(fe, 0xFE);
    b.insert(b.end(), body.begin(), body.end());
    return b;
  };
  Bytes trailing = with_prefix(7);
  trailing.push_back(0x00);
  Bytes short_one = with_prefix(7);
  short_one.pop_back();
  Bytes off_by_one = with_prefix(7);
  // A decoded byte is the AND of its pair, so a last byte with all the 0x55 bits set leaves bit 0
  // to the byte before it. For this UID the checksum is 0x087E, its low byte sent as FE 7F.
  // Flipping bit 0 of the first gives FF 7F, which reads as 0x7F.
  off_by_one.back() = static_cast<std::uint8_t>((off_by_one.back() & 0xAA) | 0x55);
  off_by_one[22] ^= 0x01;  // the checksum's low byte now reads one more or less

  struct Case {
    const char* name;
    Bytes bytes;
    bool reads;
  };
  const Case cases[] = {
      {"the full reply", with_prefix(7), true},
      {"no preamble", with_prefix(0), true},
      {"a long preamble", with_prefix(12), true},
      {"trailing bytes", trailing, true},
      {"15 bytes after 0xAA", short_one, false},
      {"checksum off by one", off_by_one, false},
      {"empty", {}, false},
      {"only preamble", Bytes(7, 0xFE), false},
      {"no separator", Bytes{0xFE, 0xFE, 0xAB}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto decoded = decode_discovery_response(c.bytes);
    EXPECT_EQ(decoded.has_value(), c.reads);
    if (c.reads) {
      EXPECT_EQ(*decoded, uid);
    }
  }
}

TEST(DiscoveryMessages, UniqueBranchCarriesTheRangeToEveryResponder) {
  // The lower bound comes first and then the upper, each as six bytes with the highest first. The
  // distinct byte values would show a swapped bound or a reversed byte order.
  const RdmPacket p =
      veltrix::rdm::unique_branch_request(kMe, 9, Uid{0x0102, 0x03040506}, Uid{0xA1A2, 0xA3A4A5A6});
  EXPECT_EQ(p.destination, Uid::broadcast());
  EXPECT_EQ(p.source, kMe);
  EXPECT_EQ(p.transaction_number, 9);
  EXPECT_EQ(p.port_id_or_response_type, 1);
  EXPECT_EQ(p.sub_device, 0);
  EXPECT_EQ(p.command_class, CommandClass::DiscoveryCommand);
  EXPECT_EQ(p.pid, 0x0001);
  EXPECT_EQ(p.parameter_data,
            (Bytes{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6}));
}

TEST(MuteReply, EncodesAndReadsTheControlFieldAndBindingUid) {
  // Proxied is bit 0x08 of the two-byte control field. The binding UID follows only when there is
  // one, so a reply is either two or eight bytes long.
  MuteReply proxied;
  proxied.proxied = true;
  proxied.binding_uid = Uid{0x7FF1, 0x0000000A};
  EXPECT_EQ(proxied.encode(), (Bytes{0x00, 0x08, 0x7F, 0xF1, 0x00, 0x00, 0x00, 0x0A}));
  EXPECT_EQ(MuteReply{}.encode(), (Bytes{0x00, 0x00}));

  EXPECT_EQ(MuteReply::from_param_data(proxied.encode()), proxied);
  const MuteReply flags = MuteReply::from_param_data(Bytes{0x00, 0x07});
  EXPECT_TRUE(flags.managed_proxy && flags.sub_devices && flags.boot_loader && !flags.proxied);
  // Four bytes fit neither length, and the whole reply then reads as the default: the flags in
  // 0x0F are dropped along with the cut-off UID.
  EXPECT_EQ(MuteReply::from_param_data(Bytes{0x00, 0x0F, 0x00, 0x00}), MuteReply{});
}

// ---------------------------------------------------------------- the search

TEST(Discovery, AnEmptyLineCostsOneUnMuteAndThreeBranches) {
  FakeTransport line;
  auto outcome = discover(line);
  ASSERT_TRUE(outcome);
  EXPECT_EQ(*outcome, DiscoveryOutcome{});
  const auto sent = line.sent_packets();
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[0].pid, 0x0003);
  EXPECT_EQ(sent[0].destination, Uid::broadcast());
  // Transaction numbers start at 1 with the un-mute and go up by one for each message, so the
  // three branches carry 2, 3 and 4.
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(sent[i].transaction_number, i + 1);
  EXPECT_EQ(sent[1].parameter_data,
            (Bytes{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE}));
}

TEST(Discovery, OneUnitIsMutedThenTheRangeAskedUntilSilent) {
  FakeTransport line;
  MuteReply reply;
  reply.sub_devices = true;
  line.add_responder(Uid{0x7FF1, 0x00000001}, Behaviour::Normal, reply);
  auto outcome = discover(line);
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->found, (std::vector<FoundUnit>{{Uid{0x7FF1, 0x00000001}, reply}}));
  EXPECT_TRUE(outcome->unresolved.empty());
  std::vector<std::uint16_t> pids;
  for (const auto& p : line.sent_packets()) pids.push_back(p.pid);
  // Un-mute, a branch that the unit answers, its mute, and then three more branches. The search
  // goes on past the first silence, because a single lost reply would otherwise hide a unit.
  EXPECT_EQ(pids, (std::vector<std::uint16_t>{3, 1, 2, 1, 1, 1}));
  EXPECT_EQ(line.sent_packets()[2].destination, (Uid{0x7FF1, 0x00000001}));
}

TEST(Discovery, FindsEveryUnitOnAnIdealLine) {
  // The fixed seed gives the same UIDs on each run, so a failure can be repeated.
  std::mt19937_64 random(20261216);
  for (int round = 0; round < 3; ++round) {
    FakeTransport line;
    std::set<Uid> expected;
    while (expected.size() < 60) {
      const Uid uid = Uid::from_u48(random() % 0xFFFF'FFFF'FFFFULL);
      // Broadcast UIDs are tested first so that they never enter the expected set. A repeated UID
      // is skipped too, as two responders sharing one would end as a collision instead of a find.
      if (uid.is_broadcast() || !expected.insert(uid).second) continue;
      line.add_responder(uid);
    }
    for (std::uint32_t d = 0; d < 20; ++d) {  // a cluster of one maker, too
      expected.insert(Uid{0x4A4A, 1000 + d});
      line.add_responder(Uid{0x4A4A, 1000 + d});
    }
    auto outcome = discover(line);
    ASSERT_TRUE(outcome);
    const auto uids = found_uids(*outcome);
    EXPECT_EQ(std::set<Uid>(uids.begin(), uids.end()), expected);
    EXPECT_EQ(uids.size(), expected.size()) << "no unit twice";
    EXPECT_TRUE(outcome->unresolved.empty());
    // On a line that loses nothing, one mute per unit is enough.
    EXPECT_EQ(line.mutes(), expected.size());
  }
}

TEST(Discovery, MisbehavingUnitsAreIsolatedAndReportedWhileOthersAreFound) {
  const Uid odd{0x7FF1, 0x00000100};
  // Neighbours just below and above the odd unit, and one of another maker, show that giving up on
  // one UID does not lose the ranges around it.
  const Uid others[] = {{0x7FF1, 0x00000001}, {0x7FF1, 0x00000200}, {0x1234, 0x00000005}};
  struct Case {
    const char* name;
    Behaviour behaviour;
    int copies;
    UnresolvedReason reason;
    bool found;
    std::size_t mutes_to_it;
  };
  // The mute counts tell the cases apart. With no readable reply there is no UID to mute, hence 0.
  // A unit that does not answer its mute is tried three times and is not listed as found. One that
  // acknowledges but keeps replying is found and reported as well, after four mutes.
  const Case cases[] = {
      {"two units share a UID", Behaviour::Normal, 2, UnresolvedReason::Collision, false, 0},
      {"a reply corrupt every time", Behaviour::Garbled, 1, UnresolvedReason::Collision, false, 0},
      {"never mutes", Behaviour::NeverMutes, 1, UnresolvedReason::NeverMuted, false, 3},
      {"ignores mute", Behaviour::IgnoresMute, 1, UnresolvedReason::IgnoresMute, true, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeTransport line;
    for (int i = 0; i < c.copies; ++i) line.add_responder(odd, c.behaviour);
    for (const Uid& u : others) line.add_responder(u);
    auto outcome = discover(line);
    ASSERT_TRUE(outcome);
    // No second UID is given, which marks the entry as a single UID and not a range.
    EXPECT_EQ(outcome->unresolved, (std::vector<Unresolved>{{odd, std::nullopt, c.reason}}));
    const auto uids = found_uids(*outcome);
    for (const Uid& u : others) EXPECT_EQ(std::count(uids.begin(), uids.end(), u), 1);
    EXPECT_EQ(std::count(uids.begin(), uids.end(), odd), c.found ? 1 : 0);
    std::size_t mutes_to_it = 0;
    for (const auto& p : line.sent_packets())
      if (p.pid == 0x0002 && p.destination == odd) ++mutes_to_it;
    EXPECT_EQ(mutes_to_it, c.mutes_to_it);
  }
}

TEST(Discovery, OutOfRangeRepliesAreMutedUntilTheAllowanceIsUsed) {
  FakeTransport line;
  // The two bytes cannot be decoded, so the whole range is split and the lower half, up to
  // 7FFF:FFFFFFFF, is asked next.
  line.script(Answer::silence(), Answer::bytes({0xFE, 0xAA}));  // un-mute; a collision splits
  for (std::uint32_t k = 1; k <= 8; ++k)  // each answer names a UID in the upper half
    line.script(Answer::discovery_reply(Uid{0xFFFF, k}), Answer::ack());
  // The ninth reply from outside the range gets no mute. It is handled like a collision, which
  // keeps a line that goes on answering out of range from holding the search in one place.
  line.script(Answer::discovery_reply(Uid{0xFFFF, 9}));
  auto outcome = discover(line);
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->found.size(), 8u);
  EXPECT_EQ(outcome->found.back().uid, (Uid{0xFFFF, 8}));
  EXPECT_TRUE(outcome->unresolved.empty());
  // After the ninth, the lower half was split, not muted: next comes its lower quarter.
  const auto sent = line.sent_packets();
  // Index 0 is the un-mute, 1 the whole range, 2 to 17 the eight pairs of branch and mute, and 18
  // the ninth branch, so the message after it is at 19.
  const RdmPacket& after = sent[2 + 16 + 1];
  EXPECT_EQ(after.pid, 0x0001);
  EXPECT_EQ(after.parameter_data,
            (Bytes{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(line.mutes(), 8u);
}

TEST(Discovery, TheObserverAndTheClockCanEndTheSearchBeforeAnythingIsSent) {
  FakeTransport line;
  line.add_responder(Uid{0x7FF1, 1});
  int calls = 0;
  auto stopped = veltrix::rdm::run_discovery_observed(
      line, kMe, {}, [&](auto, std::size_t) { return ++calls, false; });
  ASSERT_TRUE(stopped);
  EXPECT_EQ(stopped->unresolved,
            (std::vector<Unresolved>{{kLowest, kHighest, UnresolvedReason::Stopped}}));
  EXPECT_EQ(calls, 1);

  DiscoveryLimits no_time;
  // With no time at all the observer is still asked once, which brings the count to 2, but not
  // even the un-mute goes out.
  no_time.time = 0s;
  auto timed = veltrix::rdm::run_discovery_observed(
      line, kMe, no_time, [&](auto, std::size_t) { return ++calls, true; });
  ASSERT_TRUE(timed);
  EXPECT_EQ(timed->unresolved,
            (std::vector<Unresolved>{{kLowest, kHighest, UnresolvedReason::TimeLimit}}));
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(line.calls().empty());

  DiscoveryLimits forever;  // an allowance too large to add to the clock
  // Adding this to the current time would overflow. The search has to treat it as no deadline and
  // still finish. The unit answers here because the two runs before sent nothing that could have
  // muted it.
  forever.time = veltrix::rdm::Duration::max();
  auto endless = discover(line, forever);
  ASSERT_TRUE(endless);
  EXPECT_EQ(found_uids(*endless), (std::vector<Uid>{{0x7FF1, 1}}));
}

TEST(Discovery, AnObserverStopMidwayKeepsWhatWasFound) {
  FakeTransport line;
  for (std::uint32_t d = 1; d <= 4; ++d) line.add_responder(Uid{0x7FF1, d * 0x1000});
  auto outcome = veltrix::rdm::run_discovery_observed(
      line, kMe, {},
      [](std::span<const FoundUnit> found, std::size_t) { return found.size() < 2; });
  ASSERT_TRUE(outcome);
  EXPECT_EQ(found_uids(*outcome), (std::vector<Uid>{{0x7FF1, 0x1000}, {0x7FF1, 0x2000}}));
  ASSERT_EQ(outcome->unresolved.size(), 1u);
  EXPECT_EQ(outcome->unresolved[0].reason, UnresolvedReason::Stopped);
  EXPECT_EQ(outcome->unresolved[0].through, kHighest);
  // The reported range has to start at or before the third unit. Otherwise a unit that was not
  // found would also be missing from the part reported as unsearched.
  EXPECT_LE(outcome->unresolved[0].uid, (Uid{0x7FF1, 0x3000}));
}

TEST(Discovery, TheTimeAllowanceRunsOnTheGivenClock) {
  FakeTransport line;
  FakeClock clock;
  line.attach_clock(&clock);
  // Time passes only as messages are sent, one second each, so the test needs no real waiting and
  // the count is exact.
  line.set_round_trip(1s);
  for (std::uint32_t d = 1; d <= 50; ++d) line.add_responder(Uid{0x7FF1, d * 7919});
  DiscoveryLimits limits;
  limits.time = 10s;
  auto outcome = veltrix::rdm::run_discovery_observed(line, kMe, limits, nullptr, clock);
  ASSERT_TRUE(outcome);
  ASSERT_FALSE(outcome->unresolved.empty());
  EXPECT_EQ(outcome->unresolved.back().reason, UnresolvedReason::TimeLimit);
  EXPECT_EQ(outcome->unresolved.back().through, kHighest);
  // Messages go out at 0 to 9 seconds. At 10 the allowance is used up, so there is no eleventh,
  // and the un-mute and mutes count toward the ten as branches do.
  EXPECT_EQ(line.calls().size(), 10u);
}

TEST(Discovery, LimitsOfBranchesAndDevicesEndTheSearchWithTheRestUnsearched) {
  FakeTransport crowded;
  for (std::uint32_t d = 1; d <= 5; ++d) crowded.add_responder(Uid{0x7FF1, d});
  DiscoveryLimits three;
  // The lower half of a range is searched first, so the three units kept are the lowest and one
  // entry can cover all the rest.
  three.devices = 3;
  auto devices = discover(crowded, three);
  ASSERT_TRUE(devices);
  EXPECT_EQ(found_uids(*devices), (std::vector<Uid>{{0x7FF1, 1}, {0x7FF1, 2}, {0x7FF1, 3}}));
  ASSERT_EQ(devices->unresolved.size(), 1u);
  EXPECT_EQ(devices->unresolved[0].reason, UnresolvedReason::DeviceLimit);
  EXPECT_EQ(devices->unresolved[0].through, kHighest);

  FakeTransport noisy;
  noisy.add_responder(Uid{0x7FF1, 1}, Behaviour::Obnoxious);
  noisy.add_responder(Uid{0x7FF1, 2});
  DiscoveryLimits ten;
  ten.branches = 10;
  auto branches = discover(noisy, ten);
  ASSERT_TRUE(branches);
  EXPECT_EQ(noisy.branches(), 10u);
  ASSERT_FALSE(branches->unresolved.empty());
  // Only the last entry is checked, since the noisy unit may have left others before the limit was
  // reached.
  EXPECT_EQ(branches->unresolved.back().reason, UnresolvedReason::BranchLimit);
}

TEST(Discovery, TooManyUnresolvedEntriesAreReplacedByOneUnlessTheSearchHasEnded) {
  // 64 UIDs each shared by two units: every one ends as a collision.
  auto shared_line = [](std::uint64_t first) {
    auto line = std::make_unique<FakeTransport>();
    for (std::uint64_t i = 0; i < 64; ++i) {
      line->add_responder(Uid::from_u48(first + i));
      line->add_responder(Uid::from_u48(first + i));
    }
    return line;
  };
  // The 64 UIDs lie near the bottom, so a large range is still open when the list is full. The
  // separate entries give way to one that runs from the first of them through the highest UID.
  auto early = shared_line(0x0001'0000'0000ULL);
  auto replaced = discover(*early);
  ASSERT_TRUE(replaced);
  EXPECT_EQ(replaced->unresolved, (std::vector<Unresolved>{{Uid{0x0001, 0x00000000}, kHighest,
                                                            UnresolvedReason::UnresolvedLimit}}));

  // Here the 64th collision is on kHighest itself. Nothing is left to search, so the exact entries
  // are kept.
  auto last = shared_line(kHighest.to_u48() - 63);
  auto kept = discover(*last);
  ASSERT_TRUE(kept);
  ASSERT_EQ(kept->unresolved.size(), 64u);
  EXPECT_EQ(kept->unresolved.back(),
            (Unresolved{kHighest, std::nullopt, UnresolvedReason::Collision}));
}

TEST(Discovery, AHostileLineNeverOutrunsTheLimits) {
  std::mt19937_64 random(42);
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round);
    FakeTransport line;
    line.set_collision_style(veltrix::testing::CollisionStyle::WiredOr);
    line.garble_every(7);
    // Every fifth drop and every seventh garble fall on different messages, so both silences and
    // broken replies turn up all through the search.
    line.drop_every(5);
    for (int i = 0; i < 80; ++i) line.add_responder(Uid::from_u48(random() % 0xFFFF'FFFF'FFFFULL));
    const Behaviour bad[] = {Behaviour::Obnoxious, Behaviour::NeverMutes, Behaviour::IgnoresMute,
                             Behaviour::Garbled};
    for (int i = 0; i < 1 + round; ++i)
      line.add_responder(Uid::from_u48(random() % 0xFFFF'FFFF'FFFFULL), bad[(i + round) % 4]);
    DiscoveryLimits limits;
    // Caps the run, as units that never fall silent could keep it splitting for very long.
    limits.branches = 4000;
    auto outcome = discover(line, limits);
    ASSERT_TRUE(outcome);
    EXPECT_LE(line.branches(), limits.branches);
    EXPECT_LE(line.mutes(), line.branches());
    EXPECT_EQ(line.un_mutes(), 1u);
    EXPECT_LE(outcome->unresolved.size(), limits.unresolved);
    const auto uids = found_uids(*outcome);
    EXPECT_EQ(std::set<Uid>(uids.begin(), uids.end()).size(), uids.size());
    // Overlapping replies can merge into bytes that no unit sent. A found UID must belong to a
    // responder that is really on the line.
    std::set<Uid> real;
    for (const auto& r : line.responders()) real.insert(r.uid);
    for (const Uid& u : uids) EXPECT_TRUE(real.contains(u)) << u << " is no responder's";
  }
}

TEST(Discovery, ATransportFailureEndsTheSearchWithIt) {
  FakeTransport line;
  line.add_responder(Uid{0x7FF1, 1});
  // The un-mute passes and the first branch fails. The result is then an error with no outcome,
  // unlike a limit or an observer's stop, which return what was found.
  line.script(Answer::silence(), Answer::error("serial port gone"));
  auto failed = discover(line);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().message(), "transport: serial port gone");

  // Through EndsHold, a raised cancellation flag fails the next branch.
  FakeTransport inner;
  inner.add_responder(Uid{0x7FF1, 1});
  std::optional<veltrix::rdm::Instant> hold;
  veltrix::rdm::CancelFlags flags{std::make_shared<std::atomic<bool>>(false)};
  FakeClock clock;
  veltrix::rdm::EndsHold wrapper(inner, hold, flags, clock);
  auto cancelled = veltrix::rdm::run_discovery_observed(
      wrapper, kMe, {}, [&](std::span<const FoundUnit> found, std::size_t) {
        // The flag goes up once the first unit is found, while the observer still returns true, so
        // what ends the search is the wrapper and not the observer.
        if (!found.empty()) flags[0]->store(true);
        return true;
      });
  ASSERT_FALSE(cancelled);
  EXPECT_EQ(cancelled.error().message(), "transport: discovery cancelled");
}

TEST(Listed, KeepsTheLowestDevicesAndReportsTheRest) {
  std::vector<Uid> uids;
  // With the broadcasts and the repeated 5 left out, 1030 distinct units remain. The lowest 1024
  // are kept, and 1025 to 1030 become one range under DeviceLimit.
  for (std::uint32_t d = 1030; d >= 1; --d) uids.push_back(Uid{0x7FF1, d});
  uids.push_back(Uid::broadcast());
  uids.push_back(Uid{0x7FF1, 0xFFFFFFFF});
  uids.push_back(Uid{0x7FF1, 5});
  auto [kept, unresolved] = veltrix::rdm::listed(uids, {});
  ASSERT_EQ(kept.size(), 1024u);
  EXPECT_EQ(kept.front(), (Uid{0x7FF1, 1}));
  EXPECT_EQ(kept.back(), (Uid{0x7FF1, 1024}));
  EXPECT_EQ(unresolved, (std::vector<Unresolved>{{Uid{0x7FF1, 1025}, Uid{0x7FF1, 1030},
                                                  UnresolvedReason::DeviceLimit}}));

  // Exactly at the limit nothing is cut off, so no entry is reported.
  uids.resize(1024);  // 1030 down to 7: 1024 distinct
  auto [all, none] = veltrix::rdm::listed(uids, {});
  EXPECT_EQ(all.size(), 1024u);
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
  EXPECT_TRUE(none.empty());
}

}  // namespace discovery_test
