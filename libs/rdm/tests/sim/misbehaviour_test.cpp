// Each conformance rule a unit can break, shown once against a conforming unit.

#include <gtest/gtest.h>

#include "sim_fixture.hpp"
#include "veltrix/rdm/pid/ids.hpp"

namespace veltrix::rdm::sim {
namespace misbehaviour_test {

using namespace testing;
namespace ids = veltrix::rdm::pid;

// The rule passed in is the one the unit breaks. with() returns the changed set, so its result has
// to be assigned back.
SimDevice breaking(Rule rule) {
  SimDevice unit = rich_unit();
  unit.misbehaviour = unit.misbehaviour.with(rule);
  return unit;
}

TEST(MisbehaviourRules, TransactionEchoed) {
  SimDevice good = rich_unit();
  SimDevice bad = breaking(Rule::TransactionEchoed);
  RdmPacket r = get(ids::kDeviceLabel);
  r.transaction_number = 255;
  EXPECT_EQ(good.respond(r)->transaction_number, 255);
  // The echoed number is off by one: this answered GET turns 255 into 0, wrapping round, while the
  // refused SET of address 0 below turns 9 into 8.
  EXPECT_EQ(bad.respond(r)->transaction_number, 0);
  r.transaction_number = 9;
  EXPECT_EQ(bad.respond(set(ids::kDmxStartAddress, be16(0)))->transaction_number, 8);
}

TEST(MisbehaviourRules, FormatErrorOnBadPdl) {
  SimDevice good = rich_unit();
  SimDevice bad = breaking(Rule::FormatErrorOnBadPdl);
  EXPECT_EQ(ask(good, get(ids::kDeviceInfo, {0})), nack(FORMAT_ERROR));
  // The surplus byte is ignored, so the answer equals the one a conforming unit gives to the same
  // GET without data.
  EXPECT_EQ(ask(bad, get(ids::kDeviceInfo, {0})), ask(good, get(ids::kDeviceInfo)));
}

TEST(MisbehaviourRules, AllCallGetRefused) {
  SimDevice good = rich_unit();
  SimDevice bad = breaking(Rule::AllCallGetRefused);
  EXPECT_EQ(ask(good, get(ids::kDeviceLabel, {}, 0xFFFF)), nack(SUB_DEVICE_OUT_OF_RANGE));
  auto reply = bad.respond(get(ids::kDeviceLabel, {}, 0xFFFF));
  // The reply keeps the all-call number while its data is the root's own label. An unknown PID is
  // still refused with its usual reason.
  EXPECT_EQ(reply->sub_device, 0xFFFF);
  EXPECT_EQ(reply->parameter_data, text("house left dimmer"));
  EXPECT_EQ(ask(bad, get(ids::kSerialNumber, {}, 0xFFFF)), ack(text("QV-D4-0000137")));
  EXPECT_EQ(ask(bad, get(0x8F99, {}, 0xFFFF)), nack(UNKNOWN_PID));
}

TEST(MisbehaviourRules, AckTimerHonoured) {
  SimDevice bad = breaking(Rule::AckTimerHonoured);
  // Asking again does not end the wait, so a caller that retries until it gets an answer needs its
  // own limit. SETs are still answered at once.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ask(bad, get(ids::kDeviceLabel)), timer(1));
  EXPECT_EQ(ask(bad, get(ids::kDeviceLabel, {}, 5)), timer(1));
  EXPECT_EQ(ask(bad, set(ids::kDeviceLabel, text("x"))), ack());
}

TEST(MisbehaviourRules, MuteMutes) {
  SimDevice good = rich_unit();
  SimDevice bad = breaking(Rule::MuteMutes);
  const RdmPacket mute = request(CommandClass::DiscoveryCommand, ids::kDiscMute);
  // The two replies are identical, so the fault cannot be seen in the exchange; it shows in the
  // muted flag.
  EXPECT_EQ(ask(bad, mute), ask(good, mute));
  EXPECT_TRUE(good.muted);
  EXPECT_FALSE(bad.muted);
}

TEST(MisbehaviourRules, IdentifyStored) {
  SimDevice bad = breaking(Rule::IdentifyStored);
  EXPECT_EQ(ask(bad, set(ids::kIdentifyDevice, {1})), ack());
  // The SET was acknowledged but not stored, so the old state is read back. Values are still
  // checked, and 2 is refused.
  EXPECT_EQ(ask(bad, get(ids::kIdentifyDevice)), ack({0}));
  EXPECT_EQ(ask(bad, set(ids::kIdentifyDevice, {2})), nack(OUT_OF_RANGE));
}

TEST(MisbehaviourRules, TextPrintableAscii) {
  SimDevice bad = breaking(Rule::TextPrintableAscii);
  bad.personalities[0].description = {std::string(32, 'P'), std::nullopt};
  // The two stray bytes stay within the 32-character limit: a full 32-character text loses its
  // last two characters, while the short one below has room and simply grows by two.
  EXPECT_EQ(ask(bad, get(ids::kDmxPersonalityDescription, {1})),
            ack(cat(cat({1, 0, 4}, Bytes(30, 'P')), {0xB0, 0xB0})));
  EXPECT_EQ(ask(bad, get(ids::kDmxPersonalityDescription, {2})),
            ack(cat(cat({2, 0, 2}, text("2 channel")), {0xB0, 0xB0})));
}

TEST(MisbehaviourRules, LineRulesLeaveTheUnitConforming) {
  // These two rules are applied by the line before a request reaches the unit, so calling the unit
  // directly shows no difference.
  for (Rule rule : {Rule::ChecksumDiscarded, Rule::BranchOutsideRange}) {
    SimDevice good = rich_unit();
    SimDevice bad = breaking(rule);
    // A surplus data byte, an all-call GET and a mute: the three requests whose answer or effect
    // other rules in these tests change.
    for (const RdmPacket& r : {get(ids::kDeviceInfo, {0}), get(ids::kDeviceLabel, {}, 0xFFFF),
                               request(CommandClass::DiscoveryCommand, ids::kDiscMute)}) {
      EXPECT_EQ(ask(bad, r), ask(good, r));
    }
  }
}

}  // namespace misbehaviour_test
}  // namespace veltrix::rdm::sim
