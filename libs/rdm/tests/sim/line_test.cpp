// The simulated line: the exchange (addressing, clones, lost and late
// replies, bad checksums), discovery branches and DMX.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>

#include "line_fixture.hpp"
#include "veltrix/rdm/discovery.hpp"
#include "veltrix/rdm/discovery_message.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/rdm/sub_device.hpp"

namespace veltrix::rdm::sim {
namespace line_test {

using namespace testing;
using namespace std::chrono_literals;
namespace ids = veltrix::rdm::pid;

// Dereferences the encode result unchecked, so pass only packets known to encode. A test that
// wants a wrong checksum flips a bit in the returned bytes.
Bytes encoded(const RdmPacket& p) {
  return *p.encode();
}

RdmPacket request(const Uid& to, CommandClass cc, std::uint16_t pid, Bytes data = {},
                  std::uint8_t tn = 1) {
  RdmPacket p;
  p.destination = to;
  p.source = kBenchController;
  p.transaction_number = tn;
  p.port_id_or_response_type = 1;
  p.command_class = cc;
  p.pid = pid;
  p.parameter_data = std::move(data);
  return p;
}

// With the default transaction number, repeated calls give identical bytes, so the late and lost
// tests differ from one request to the next only by the unit's own count.
Bytes get_label(const Uid& to, std::uint8_t tn = 1) {
  return encoded(request(to, CommandClass::GetCommand, ids::kDeviceLabel, {}, tn));
}

// The resize comes before encoding, so the message is well formed around data of the wrong size.
// The normal 12 bytes are two 6-byte UIDs; 11 cuts the last byte of the upper bound and 13 adds
// one 0xFF.
Bytes branch(const Uid& lower, const Uid& upper, std::size_t size = 12) {
  RdmPacket p = unique_branch_request(kBenchController, 1, lower, upper);
  p.parameter_data.resize(size, 0xFF);
  return encoded(p);
}

// Gives nullopt both for silence and for a reply that does not decode. Otherwise it returns the
// parameter data as text without looking at the PID or the response type.
std::optional<std::string> label_in(const MaybeReply& reply) {
  if (!reply) return std::nullopt;
  auto p = RdmPacket::decode(*reply);
  if (!p) return std::nullopt;
  return std::string(p->parameter_data.begin(), p->parameter_data.end());
}

// A failed search is recorded as a test failure and becomes an empty outcome, so callers can read
// the result without checking it. For a paced line pass the line's own fake clock, or the search
// measures its time on a different clock from the pauses.
DiscoveryOutcome discover(SimResponder& line, Clock& clock = system_clock()) {
  auto outcome = run_discovery_observed(line, kBenchController, {}, nullptr, clock);
  EXPECT_TRUE(outcome) << outcome.error().message();
  return outcome ? *outcome : DiscoveryOutcome{};
}

// Sorted because the order of discovery is not under test; expected lists must therefore be
// written in ascending UID order.
std::vector<Uid> found_uids(const DiscoveryOutcome& outcome) {
  std::vector<Uid> uids;
  for (const auto& f : outcome.found) uids.push_back(f.uid);
  std::sort(uids.begin(), uids.end());
  return uids;
}

TEST(SimLine, DiscoveryFindsTheBench) {
  SimResponder line = bench();
  const DiscoveryOutcome outcome = discover(line);
  EXPECT_EQ(found_uids(outcome), (std::vector<Uid>{kAura, kDimmer, kRack}));
  EXPECT_TRUE(outcome.unresolved.empty());
  // A second search (after the opening un-mute) finds them again.
  EXPECT_EQ(found_uids(discover(line)).size(), 3u);
}

TEST(SimLine, ClonesCollideInDiscoveryAndBothActOnRequests) {
  SimResponder line = bench().with_clone_of(kDimmer);
  ASSERT_EQ(line.units.size(), 4u);

  // A branch around the cloned UID hears two equal answers with a broken checksum.
  auto heard = line.send_discovery(branch(kDimmer, kDimmer));
  // The outer value says whether the transport worked, the inner one whether anything was heard.
  // Silence is a successful result with nothing in it, so both are checked before the double
  // dereference.
  ASSERT_TRUE(heard && *heard);
  // The two answers lie on top of each other, so the length is still that of one reply: 7 preamble
  // bytes, a separator, 12 bytes of UID and 4 of checksum. Decoding is what reveals the collision.
  EXPECT_EQ((*heard)->size(), 24u);
  EXPECT_FALSE(decode_discovery_response(**heard));
  auto alone = line.send_discovery(branch(kAura, kAura));
  ASSERT_TRUE(alone && *alone);
  EXPECT_EQ(decode_discovery_response(**alone), kAura);

  const DiscoveryOutcome outcome = discover(line);
  EXPECT_EQ(found_uids(outcome), (std::vector<Uid>{kAura, kRack}));
  // A range of one UID cannot be split further, so a collision that persists there is reported
  // under that UID as unresolved and kept out of the found list.
  ASSERT_EQ(outcome.unresolved.size(), 1u);
  EXPECT_EQ(outcome.unresolved[0].uid, kDimmer);
  EXPECT_EQ(outcome.unresolved[0].reason, UnresolvedReason::Collision);

  // A SET reaches both; the first one's reply comes back.
  const Bytes label = {'x'};
  auto set = line.send_request(
      encoded(request(kDimmer, CommandClass::SetCommand, ids::kDeviceLabel, label)));
  ASSERT_TRUE(set && *set);
  // The clone was appended after the three bench units, so index 1 is the original and index 3 its
  // copy. Checking both shows that the single reply does not mean a single unit acted.
  EXPECT_EQ(line.units[1].device_label, "x");
  EXPECT_EQ(line.units[3].device_label, "x");

  // Cloning a UID that is not on the line changes nothing.
  EXPECT_EQ(std::move(line).with_clone_of(Uid{1, 2}).units.size(), 4u);
}

TEST(SimLine, EmptyLineAndMalformedBranchesAnswerNothing) {
  SimResponder empty;
  EXPECT_FALSE(*empty.send_discovery(branch(Uid{0, 0}, Uid{0xFFFF, 0xFFFFFFFE})));
  EXPECT_FALSE(*empty.send_request(get_label(kDimmer)));

  SimResponder line = bench();
  const Uid lo{0, 0}, hi{0xFFFF, 0xFFFFFFFE};
  // The control case: the same bounds with 12 data bytes and a good checksum are heard, so the
  // silences below come from the one thing changed in each message.
  EXPECT_TRUE(*line.send_discovery(branch(lo, hi)));
  EXPECT_FALSE(*line.send_discovery(branch(lo, hi, 11)));
  EXPECT_FALSE(*line.send_discovery(branch(lo, hi, 13)));
  Bytes bad = branch(lo, hi);
  bad.back() ^= 1;
  EXPECT_FALSE(*line.send_discovery(bad));
  // DISC_MUTE travels by send_request, never as a branch.
  EXPECT_FALSE(*line.send_discovery(encoded(mute_request(kBenchController, 1, kDimmer))));
  EXPECT_FALSE(*line.send_request(Bytes{0xCC, 0x01, 0x02}));
}

TEST(SimLine, MutedUnitsAndUnitsBreakingTheRangeRule) {
  SimResponder line = bench();
  line.units[1].muted = true;
  line.units[2].misbehaviour = Misbehaviour{}.with(Rule::BranchOutsideRange);
  // Only the aura's UID lies in the branch, but the rack answers every branch.
  auto heard = line.send_discovery(branch(kAura, kAura));
  // Something is heard, but it is two different UIDs overlaid, so it does not decode. Muting the
  // rack below leaves the aura's answer readable, which shows that muting still works on a unit
  // that ignores the range.
  ASSERT_TRUE(heard && *heard);
  EXPECT_FALSE(decode_discovery_response(**heard));
  line.units[2].muted = true;
  EXPECT_EQ(decode_discovery_response(**line.send_discovery(branch(kAura, kAura))), kAura);
  // Silent for two reasons at once: the dimmer and the rack are muted, and the aura's UID is
  // outside the range.
  EXPECT_FALSE(*line.send_discovery(branch(kDimmer, kDimmer)));
}

TEST(SimLine, PacedDiscoverySleepsBeforeEveryBranch) {
  SimResponder seed = bench();
  seed.discovery_pace = 20ms;
  OnLine on(std::move(seed));
  const DiscoveryOutcome outcome = discover(on.line(), *on.clock);
  EXPECT_EQ(found_uids(outcome).size(), 3u);
  const auto sleeps = on.clock->sleeps();
  ASSERT_FALSE(sleeps.empty());
  // A 20 ms pause is shorter than the 50 ms slices that long pauses are cut into, so each recorded
  // sleep is one whole pause.
  for (auto s : sleeps) EXPECT_EQ(s, Duration(20ms));
}

TEST(SimLine, APauseEndsWhenDiscoveryIsCancelledOrOutOfTime) {
  // The longest pause the variable allows would otherwise hold discovery forever.
  const auto paced_forever = [] {
    SimResponder seed = bench();
    seed.discovery_pace = Duration::max();
    return seed;
  };

  OnLine cancelled(paced_forever());
  auto stop = std::make_shared<std::atomic<bool>>(false);
  cancelled.controller->cancel_flags().push_back(stop);
  int slices = 0;
  // The hook runs during the pause itself, so the flag is raised while discovery is still waiting
  // on its first branch.
  cancelled.clock->on_sleep([&](Duration) {
    if (++slices == 3) stop->store(true);
  });
  auto none = cancelled.controller->discover();
  ASSERT_FALSE(none);
  EXPECT_NE(none.error().message().find("discovery cancelled"), std::string::npos)
      << none.error().message();
  // Three slices of 50 ms: the flag set in the third sleep is seen before a fourth begins. An
  // unsliced pause could not notice it.
  EXPECT_EQ(cancelled.clock->slept(), Duration(150ms));

  // Out of time: the pause ends with the search's two-minute allowance, and
  // the search reports what it could not reach.
  OnLine late(paced_forever());
  auto found = late.controller->discover();
  // Running out of time is not an error, unlike cancelling: the call succeeds with nothing found,
  // and the ranges left over are listed as unresolved.
  ASSERT_TRUE(found) << found.error().message();
  EXPECT_TRUE(found->empty());
  EXPECT_EQ(late.clock->elapsed(), Duration(120s));
  // Without this check the loop below would pass on an empty list.
  ASSERT_FALSE(late.controller->unresolved().empty());
  for (const Unresolved& u : late.controller->unresolved())
    EXPECT_EQ(u.reason, UnresolvedReason::TimeLimit);

  // The stop belongs to that discovery: a branch sent afterwards pauses whole.
  auto& line = late.line();
  line.discovery_pace = 7s;
  const Duration before = late.clock->elapsed();
  EXPECT_TRUE(line.send_discovery(branch(Uid(0, 0), Uid(0x7FFF, 0xFFFFFFFF))));
  // The clock already stands at 120 s from the search, so the pause is measured as a difference. A
  // deadline left over from that search would have cut the 7 s short.
  EXPECT_EQ(late.clock->elapsed() - before, Duration(7s));
}

TEST(SimLine, EveryStatusMessageArrivesInWholeRecords) {
  // 25 records fit one message; more go out in ACK_OVERFLOW parts whose cuts
  // fall inside records, and the controller puts the answer back together.
  for (std::size_t count : {25u, 26u, 40u}) {
    SCOPED_TRACE(count);
    SimDevice unit(0x42, 0x7FF1);
    for (std::size_t i = 0; i < count; ++i)
      unit.status_messages.push_back({0, 0x03, 0x0021, static_cast<std::int16_t>(i), 0});
    // Copied before the unit is moved into the line, since the UID is needed afterwards to address
    // it.
    const Uid uid = unit.uid;
    SimResponder seed;
    seed.units.push_back(std::move(unit));
    OnLine on(std::move(seed));

    auto read = SubDevice(*on.controller, uid).status_messages(0x02);
    ASSERT_TRUE(read) << read.error().message();
    ASSERT_EQ(read->size(), count);
    for (std::size_t i = 0; i < count; ++i)
      EXPECT_EQ((*read)[i].data_value_1, static_cast<std::int16_t>(i));
    // Reading takes the messages off the unit, so the second read below succeeds with an empty
    // list.
    EXPECT_TRUE(on.line().device(uid)->status_messages.empty());

    auto again = SubDevice(*on.controller, uid).status_messages(0x02);
    ASSERT_TRUE(again) << again.error().message();
    EXPECT_TRUE(again->empty());
  }
}

TEST(SimLine, LateRepliesMissTheWindowButReachAPatientCaller) {
  SimResponder line = bench();
  line.units[1].late = LateReplies{kLateDelay, 10, 0};
  for (int i = 1; i <= 9; ++i) {
    auto reply = line.send_request(get_label(kDimmer));
    ASSERT_TRUE(reply && *reply) << i;
    EXPECT_EQ(line.last_round_trip(), Duration(0));
  }
  // The tenth request is the late one. The transport still reports success, but there is no reply
  // and no round-trip time, where the nine before it had a time of zero.
  auto tenth = line.send_request(get_label(kDimmer));
  ASSERT_TRUE(tenth);
  EXPECT_FALSE(*tenth);
  EXPECT_FALSE(line.last_round_trip());

  // Nine more punctual exchanges bring the count round again, so the patient request that follows
  // is the late one.
  for (int i = 1; i <= 9; ++i) (void)line.send_request(get_label(kDimmer));
  auto patient = line.send_request_patiently(get_label(kDimmer), 500ms);
  ASSERT_TRUE(patient);
  EXPECT_EQ(patient->outcome, PatientReply::Outcome::Late);
  EXPECT_EQ(line.last_round_trip(), kLateDelay);
  // With less patience than the delay the late reply is dropped.
  line.units[1].late = LateReplies{kLateDelay, 1, 0};
  EXPECT_EQ(line.send_request_patiently(get_label(kDimmer), 300ms)->outcome,
            PatientReply::Outcome::None);
  EXPECT_FALSE(line.last_round_trip());
}

TEST(SimLine, TheWindowEndsAtExactly250Milliseconds) {
  SimResponder line = bench();
  line.units[1].late = LateReplies{kReplyWindow, 1, 0};
  EXPECT_TRUE(*line.send_request(get_label(kDimmer)));
  // The window includes its end: a reply at exactly 250 ms is on time, and one nanosecond more
  // misses it.
  EXPECT_EQ(line.last_round_trip(), kReplyWindow);
  EXPECT_EQ(line.send_request_patiently(get_label(kDimmer), 100ms)->outcome,
            PatientReply::Outcome::OnTime);
  line.units[1].late = LateReplies{kReplyWindow + 1ns, 1, 0};
  EXPECT_FALSE(*line.send_request(get_label(kDimmer)));
  // Patience counts from the request and is not added to the window: 250 ms plus 100 ms would have
  // covered this delay. A patience shorter than the window does not shorten it either, as the
  // on-time case above shows.
  EXPECT_EQ(line.send_request_patiently(get_label(kDimmer), 100ms)->outcome,
            PatientReply::Outcome::None);
}

TEST(SimLine, LostRequestsNeverReachTheUnit) {
  // Both 0 and 1 lose every request; larger values lose one in that many.
  for (std::uint32_t every : {0u, 1u}) {
    SimResponder line = bench();
    line.units[1].lose = LostRequests{every, 0};
    const Bytes set_label =
        encoded(request(kDimmer, CommandClass::SetCommand, ids::kDeviceLabel, {'x'}));
    EXPECT_FALSE(*line.send_request(set_label));
    // The unchanged label tells a lost request from a lost reply, which would have left the new
    // label in place.
    EXPECT_EQ(line.units[1].device_label, "house left dimmer");
  }
  SimResponder line = bench();
  line.units[1].lose = LostRequests{3, 0};
  int answered = 0;
  for (int i = 0; i < 9; ++i) answered += *line.send_request(get_label(kDimmer)) ? 1 : 0;
  // One request in three is lost, so 3 of the 9 go unanswered.
  EXPECT_EQ(answered, 6);
}

TEST(SimLine, BroadcastsReachTheirUnitsAndAreNeverAnswered) {
  SimResponder line = bench();
  const Bytes identify_all = encoded(request(
      Uid::manufacturer_broadcast(0x7FF1), CommandClass::SetCommand, ids::kIdentifyDevice, {0x01}));
  EXPECT_FALSE(*line.send_request(identify_all));
  EXPECT_FALSE(line.units[0].identify);  // another maker
  EXPECT_TRUE(line.units[1].identify);
  EXPECT_TRUE(line.units[2].identify);
}

TEST(SimLine, WrongChecksumsReachOnlyUnitsThatAcceptThem) {
  SimResponder line = bench();
  Bytes bad = get_label(kDimmer);
  bad.back() ^= 0x01;
  EXPECT_FALSE(*line.send_request(bad));
  // The rule named is the one the unit breaks, so this unit accepts messages whose checksum is
  // wrong.
  line.units[1].misbehaviour = Misbehaviour{}.with(Rule::ChecksumDiscarded);
  line.units[1].late = LateReplies{kLateDelay, 1, 0};  // not applied to such replies
  auto reply = line.send_request(bad);
  ASSERT_TRUE(reply && *reply);
  EXPECT_EQ(label_in(*reply), "house left dimmer");
  EXPECT_EQ(line.last_round_trip(), Duration(0));
  // Another unit's UID does not reach it.
  Bytes to_rack = get_label(kRack);
  to_rack.back() ^= 0x01;
  EXPECT_FALSE(*line.send_request(to_rack));
}

TEST(SimLine, DmxReachesEveryUnitAndIsHeld) {
  SimResponder line = bench();
  EXPECT_TRUE(line.can_send_dmx());
  EXPECT_FALSE(line.stop_ends_output());
  const std::vector<std::uint8_t> full(512, 255);
  const DmxFrame frame = DmxFrame::from_levels(full);
  // Read straight from the unit, because asking for the value over the line would itself move the
  // reading.
  const std::int16_t fan_before = line.units[0].sensors[3].value;
  ASSERT_TRUE(line.send_dmx(frame));
  EXPECT_EQ(line.held_dmx(), frame);
  (void)line.send_request(
      encoded(request(kAura, CommandClass::GetCommand, ids::kSensorValue, {3})));
  // The frame sets the output level, and the reading follows when the sensor is next asked for.
  // That is why the request above is sent although its reply is ignored.
  EXPECT_GT(line.units[0].sensors[3].value, fan_before);
  line.stop_dmx();
  EXPECT_FALSE(line.held_dmx());
}

}  // namespace line_test
}  // namespace veltrix::rdm::sim
