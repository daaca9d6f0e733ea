// The request path: reply header, silence, ACK_TIMER, ACK_OVERFLOW, queued
// and status messages, sub-device routing.

#include <gtest/gtest.h>

#include "sim_fixture.hpp"
#include "veltrix/rdm/pid/catalogue.hpp"
#include "veltrix/rdm/pid/e1_37_5/test_data.hpp"
#include "veltrix/rdm/pid/ids.hpp"

namespace veltrix::rdm::sim {
namespace respond_test {

using namespace testing;
namespace ids = veltrix::rdm::pid;

TEST(Respond, ReplyHeaderMirrorsTheRequest) {
  SimDevice unit = rich_unit();
  unit.queued = {{ids::kDmxStartAddress, be16(137)}, {ids::kDmxStartAddress, be16(137)}};
  RdmPacket req = get(ids::kDeviceLabel, {}, 0);
  req.transaction_number = 200;
  auto reply = unit.respond(req);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->destination, kController);
  EXPECT_EQ(reply->source, unit.uid);
  EXPECT_EQ(reply->transaction_number, 200);
  EXPECT_EQ(reply->command_class, CommandClass::GetCommandResponse);
  EXPECT_EQ(reply->pid, ids::kDeviceLabel);
  EXPECT_EQ(reply->message_count, 2);
  EXPECT_TRUE(reply->encode());

  // NACK classes: 0x21 for GET, 0x31 for SET; the reason big-endian.
  auto refused = unit.respond(set(ids::kDmxStartAddress, be16(0)));
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->command_class, CommandClass::SetCommandResponse);
  EXPECT_EQ(refused->nack_reason(), NackReason(NackReason::Code::DataOutOfRange));

  // The count is what is left after the request, capped at 255.
  ASSERT_EQ(ask(unit, get(ids::kQueuedMessage, {0x02})), ack(be16(137)));
  EXPECT_EQ(unit.respond(get(ids::kDeviceLabel))->message_count, 1);
  unit.queued.assign(300, QueuedMessage{ids::kDmxStartAddress, be16(1)});
  EXPECT_EQ(unit.respond(get(ids::kDeviceLabel))->message_count, 255);
}

TEST(Respond, StaysSilentWhereTold) {
  SimDevice unit = rich_unit();
  unit.silent_pids = {0x8F02};
  unit.unanswered_set_pids = {ids::kDeviceLabel};
  EXPECT_EQ(ask(unit, get(0x8F02)), kSilence);
  EXPECT_EQ(ask(unit, set(0x8F02, {1})), kSilence);
  const auto listed = unit.supported_parameters();
  EXPECT_EQ(std::count(listed.begin(), listed.end(), 0x8F02), 0);
  EXPECT_EQ(ask(unit, set(ids::kDeviceLabel, text("x"))), kSilence);
  EXPECT_EQ(unit.device_label, "house left dimmer");
  EXPECT_EQ(ask(unit, get(ids::kDeviceLabel)), ack(text("house left dimmer")));
  // Responses sent as requests, and discovery PIDs other than the mutes, get nothing.
  EXPECT_EQ(ask(unit, request(CommandClass::GetCommandResponse, ids::kDeviceLabel)), kSilence);
  EXPECT_EQ(ask(unit, request(CommandClass::DiscoveryCommand, ids::kDiscUniqueBranch, Bytes(12))),
            kSilence);

  const auto now = SimClock::now();
  unit.leaves_at = now + std::chrono::seconds(1);
  EXPECT_TRUE(unit.respond(get(ids::kDeviceLabel), now));
  EXPECT_FALSE(unit.respond(get(ids::kDeviceLabel), now + std::chrono::seconds(1)));
}

TEST(Respond, MuteAndUnmuteCarryTheMuteReply) {
  SimDevice unit = SimDevice(1, 1).with_sub_device_at(1, channel(1));
  unit.binding_uid = Uid{0x7FF1, 0x99};
  EXPECT_EQ(ask(unit, request(CommandClass::DiscoveryCommand, ids::kDiscMute)),
            ack({0x00, 0x02, 0x7F, 0xF1, 0x00, 0x00, 0x00, 0x99}));
  EXPECT_TRUE(unit.muted);
  unit.binding_uid.reset();
  unit.proxied_devices = std::vector<Uid>{};
  unit.boot_loader = true;
  EXPECT_EQ(ask(unit, request(CommandClass::DiscoveryCommand, ids::kDiscUnMute)),
            ack({0x00, 0x07}));
  EXPECT_FALSE(unit.muted);
  auto reply = unit.respond(request(CommandClass::DiscoveryCommand, ids::kDiscMute));
  EXPECT_EQ(reply->command_class, CommandClass::DiscoveryCommandResponse);
}

TEST(Respond, AckTimerDefersNIdenticalGetsPerCycle) {
  SimDevice unit = rich_unit();
  unit.ack_timers[ids::kSensorValue] = SimAckTimer{5, 2, 2};
  const Bytes value = {0, 0, 40, 0, 30, 0, 50, 0, 0};
  EXPECT_EQ(ask(unit, get(ids::kSensorValue, {0})), timer(5));
  EXPECT_EQ(ask(unit, get(ids::kSensorValue, {0})), timer(5));
  EXPECT_EQ(ask(unit, get(ids::kSensorValue, {0})), ack(value));
  EXPECT_EQ(ask(unit, get(ids::kSensorValue, {0})), timer(5));
  // A packed request is deferred under the PID it carries.
  EXPECT_EQ(
      ask(unit, get(ids::kPackedPidIndex, cat(be16(ids::kSensorValue), cat(be16(0), be16(1))))),
      timer(5));
  // A sub-device's own timers defer GETs to it, replied under its number.
  SimDevice rack = SimDevice(1, 1).with_sub_device_at(2, channel(1));
  rack.subdevices.at(2).ack_timers[ids::kDeviceLabel] = SimAckTimer{3, 1, 1};
  auto deferred = rack.respond(get(ids::kDeviceLabel, {}, 2));
  EXPECT_EQ(deferred->port_id_or_response_type, kAckTimer);
  EXPECT_EQ(deferred->sub_device, 2);
  EXPECT_EQ(ask(rack, get(ids::kDeviceLabel, {}, 2)), ack());
}

TEST(Respond, SplitsLongAnswersWithAckOverflow) {
  SimDevice unit = rich_unit();
  const auto pattern = [](std::size_t n) { return pid::e1_37_5::test_data_pattern(n); };
  const auto part = [&](std::size_t from, std::size_t n) {
    Bytes p = pattern(from + n);
    return Bytes(p.begin() + static_cast<std::ptrdiff_t>(from), p.end());
  };
  EXPECT_EQ(ask(unit, get(ids::kTestData, be16(231))), ack(pattern(231)));
  EXPECT_EQ(ask(unit, get(ids::kTestData, be16(232))), overflow(pattern(231)));
  EXPECT_EQ(ask(unit, get(ids::kTestData, be16(232))), ack(part(231, 1)));

  // 4096 bytes: 17 parts of 231 bytes, then 169.
  for (int i = 0; i < 17; ++i) {
    ASSERT_EQ(ask(unit, get(ids::kTestData, be16(4096))), overflow(part(231 * i, 231))) << i;
  }
  EXPECT_EQ(ask(unit, get(ids::kTestData, be16(4096))), ack(part(231 * 17, 169)));
  EXPECT_EQ(ask(unit, get(ids::kTestData, be16(4097))), nack(OUT_OF_RANGE));

  // A smaller part size, and a cold reset forgetting the cursor.
  unit.overflow_part = 100;
  EXPECT_EQ(ask(unit, get(ids::kTestData, be16(250))), overflow(pattern(100)));
  EXPECT_EQ(ask(unit, set(ids::kResetDevice, {0xFF})), ack());
  EXPECT_EQ(ask(unit, get(ids::kTestData, be16(250))), overflow(pattern(100)));
}

TEST(Respond, SplitsLongSubDeviceAndAllCallAnswersToo) {
  // A sub-device's answer over 231 bytes cannot travel whole: it goes out in
  // ACK_OVERFLOW parts under the sub-device's number.
  SimDevice sub = channel(1);
  sub.test_data = true;
  SimDevice unit = SimDevice(1, 1).with_sub_device_at(4, sub);
  auto first = unit.respond(get(ids::kTestData, be16(300), 4));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->port_id_or_response_type, kAckOverflow);
  EXPECT_EQ(first->sub_device, 4);
  EXPECT_EQ(first->parameter_data.size(), 231u);
  EXPECT_TRUE(first->encode());
  auto second = unit.respond(get(ids::kTestData, be16(300), 4));
  EXPECT_EQ(second->port_id_or_response_type, kAck);
  EXPECT_EQ(second->parameter_data.size(), 69u);

  // The all-call GET answered by a unit breaking "all-call-get-refused".
  unit.test_data = true;
  unit.misbehaviour = unit.misbehaviour.with(Rule::AllCallGetRefused);
  auto all = unit.respond(get(ids::kTestData, be16(300), 0xFFFF));
  EXPECT_EQ(all->port_id_or_response_type, kAckOverflow);
  EXPECT_EQ(all->sub_device, 0xFFFF);
  EXPECT_TRUE(all->encode());
}

TEST(Respond, QueuedMessagesThenStatusByType) {
  SimDevice unit = rich_unit();
  const pid::status::StatusMessage advisory{0, 0x02, 0x8001, 1, 0};
  const pid::status::StatusMessage warning_cleared{0, 0x13, 0x0021, 0, 60};
  const auto one = [](const pid::status::StatusMessage& m) {
    return pid::status::encode_status_messages({m});
  };
  const auto queued = [&](const RdmPacket& r) {
    auto reply = unit.respond(r);
    return std::make_pair(reply->pid, Said{reply->port_id_or_response_type, reply->parameter_data});
  };
  using Seen = std::pair<std::uint16_t, Said>;

  // Empty queue, empty list: STATUS_MESSAGES with no data.
  EXPECT_EQ(queued(get(ids::kQueuedMessage, {0x02})), (Seen{ids::kStatusMessages, ack()}));
  // A queued message comes first whatever the status type asked.
  unit.queued = {{ids::kDmxStartAddress, be16(137)}};
  unit.status_messages = {advisory, warning_cleared};
  EXPECT_EQ(queued(get(ids::kQueuedMessage, {0x04})),
            (Seen{ids::kDmxStartAddress, ack(be16(137))}));
  // 0x13 counts as a warning: returned for 0x03, not for 0x04.
  EXPECT_EQ(queued(get(ids::kQueuedMessage, {0x04})), (Seen{ids::kStatusMessages, ack()}));
  EXPECT_EQ(queued(get(ids::kQueuedMessage, {0x03})),
            (Seen{ids::kStatusMessages, ack(one(warning_cleared))}));
  EXPECT_EQ(queued(get(ids::kQueuedMessage, {0x02})),
            (Seen{ids::kStatusMessages, ack(one(advisory))}));
  EXPECT_TRUE(unit.status_messages.empty());

  EXPECT_EQ(ask(unit, get(ids::kQueuedMessage)), nack(FORMAT_ERROR));
  EXPECT_EQ(ask(unit, get(ids::kQueuedMessage, {2}, 1)), nack(SUB_DEVICE_OUT_OF_RANGE));

  // GET STATUS_MESSAGES takes every message at or above the type, in order.
  unit.status_messages = {advisory, warning_cleared, advisory};
  EXPECT_EQ(ask(unit, get(ids::kStatusMessages, {0x03})), ack(one(warning_cleared)));
  EXPECT_EQ(ask(unit, get(ids::kStatusMessages, {0x02})),
            ack(pid::status::encode_status_messages({advisory, advisory})));
  EXPECT_EQ(ask(unit, get(ids::kStatusMessages)), nack(FORMAT_ERROR));
}

TEST(Respond, RoutesSubDevicesAndAllCalls) {
  SimDevice unit =
      SimDevice(1, 1).with_sub_device_at(1, channel(1)).with_sub_device_at(2, channel(2));
  EXPECT_EQ(ask(unit, get(ids::kDmxStartAddress, {}, 2)), ack(be16(2)));
  EXPECT_EQ(ask(unit, get(ids::kDmxStartAddress, {}, 3)), nack(SUB_DEVICE_OUT_OF_RANGE));
  EXPECT_EQ(ask(unit, get(ids::kDeviceLabel, {}, 0xFFFF)), nack(SUB_DEVICE_OUT_OF_RANGE));
  EXPECT_EQ(ask(unit, get(ids::kPackedPidSub, Bytes(8), 1)), nack(SUB_DEVICE_OUT_OF_RANGE));
  // A response class sent to a missing sub-device still learns it is missing.
  EXPECT_EQ(ask(unit, request(CommandClass::SetCommandResponse, ids::kDeviceLabel, {}, 9)),
            nack(SUB_DEVICE_OUT_OF_RANGE));

  // The all-call SET sets every sub-device and never the root.
  auto reply = unit.respond(set(ids::kDmxPersonality, {2}, 0xFFFF));
  EXPECT_EQ(reply->sub_device, 0xFFFF);
  EXPECT_EQ(reply->port_id_or_response_type, kAck);
  EXPECT_EQ(unit.subdevices.at(1).personality, 2);
  EXPECT_EQ(unit.subdevices.at(2).personality, 2);

  // A status raised by a request to a sub-device reaches the root.
  unit.subdevices.at(1).sensors[0].drift = 40;
  EXPECT_EQ(ask(unit, get(ids::kSensorValue, {0}, 1)), ack({0, 0, 78, 0, 38, 0, 78, 0, 0}));
  ASSERT_EQ(unit.status_messages.size(), 1u);
  EXPECT_EQ(unit.status_messages[0], (pid::status::StatusMessage{1, 0x03, 0x0021, 0, 78}));

  // While the root is locked, SETs to sub-devices are refused.
  unit = std::move(unit).with_lock({"Panel"});
  unit.lock->state = 1;
  EXPECT_EQ(ask(unit, set(ids::kDeviceLabel, text("x"), 1)), nack(WRITE_PROTECT));
  EXPECT_EQ(ask(unit, set(ids::kDeviceLabel, text("x"), 0xFFFF)), nack(WRITE_PROTECT));
  EXPECT_EQ(ask(unit, get(ids::kDeviceLabel, {}, 1)), ack());
}

TEST(Respond, EveryReplyFitsOneMessageWhateverTheRequest) {
  // Every PID of the standard ranges and the unit's own, with data of many
  // lengths and contents, to the root, a sub-device and all of them: the unit
  // never reads past the data and every reply it gives encodes.
  SimDevice sub = rich_unit();
  sub.subdevices.clear();
  SimDevice unit = rich_unit().with_sub_device_at(1, sub);
  unit.misbehaviour = unit.misbehaviour.with(Rule::AllCallGetRefused);
  std::uint32_t seed = 12345;
  const auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<std::uint8_t>(seed >> 24);
  };
  std::vector<std::uint16_t> pids = {0x0FFF, 0x8F02, 0x8F03, 0x8F04, 0xFFFF};
  for (std::uint32_t pid = 0; pid < 0x8000; ++pid) {
    if (pid::named(static_cast<std::uint16_t>(pid)))
      pids.push_back(static_cast<std::uint16_t>(pid));
  }
  for (std::uint16_t pid : pids) {
    SimDevice copy = unit;
    for (std::size_t length : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 33, 231}) {
      Bytes data(length);
      for (auto& b : data) b = next();
      if (length >= 2 && next() < 128) data[0] = data[1] = 0;  // small numbers often
      for (CommandClass cc : {CommandClass::GetCommand, CommandClass::SetCommand}) {
        for (std::uint16_t sub_device : {0, 1, 0xFFFF}) {
          auto reply = copy.respond(request(cc, pid, data, sub_device));
          if (!reply) continue;
          ASSERT_TRUE(reply->encode())
              << "PID " << pid << " length " << length << " sub " << sub_device;
        }
      }
    }
  }
}

}  // namespace respond_test
}  // namespace veltrix::rdm::sim
