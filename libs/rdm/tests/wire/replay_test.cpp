/*
 * Checks a transport that answers from recorded exchanges instead of a line, and the reader that
 * turns log text into such records. A request is matched with the recorded ones, and the reply
 * found is rewritten to fit it before it is handed back. Discovery is acted out from the devices
 * seen in the records and from mute states kept between calls, so the order of calls within a test
 * matters. Recorded device tables and the held DMX frame are covered as well.
 */
#include "veltrix/rdm/wire/replay.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "test_support.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/rdm/discovery_message.hpp"
#include "veltrix/rdm/pid/ids.hpp"

namespace replay_test {

using namespace std::chrono_literals;
namespace wire = veltrix::rdm::wire;
namespace pid = veltrix::rdm::pid;
using veltrix::rdm::Bytes;
using veltrix::rdm::CommandClass;
using veltrix::rdm::DmxFrame;
using veltrix::rdm::PatientReply;
using veltrix::rdm::RdmPacket;
using veltrix::rdm::Uid;
using wire::Exchange;
using wire::Kind;
using wire::Outcome;
using wire::replay::Replay;

using veltrix::rdm::test_support::answer_to;
using veltrix::rdm::test_support::device_info_get;
using veltrix::rdm::test_support::kMe;

constexpr Uid kOther{0x7FF0, 0x00000099};  // the controller of the replayed session
constexpr Uid kA{0x7FF1, 0x00000001};
constexpr Uid kB{0x7FF1, 0x00000002};

// Takes the encoded bytes without a check, so it suits packets that are known to encode.
Bytes bytes(const RdmPacket& p) {
  return *p.encode();
}

// Leaves at_us at 0 and the error unset; a test that wants a failure fills in the error itself.
// The default of 1000 us is the 1 ms that tests expect as round trip.
Exchange request_record(Bytes request, std::optional<Bytes> reply, Outcome outcome,
                        std::uint64_t elapsed_us = 1000, Kind kind = Kind::Request) {
  Exchange e;
  e.kind = kind;
  e.request = std::move(request);
  e.reply = std::move(reply);
  e.outcome = outcome;
  e.elapsed_us = elapsed_us;
  return e;
}

// A GET recorded with reply `data` (transaction number 7, from kMe).
Exchange recorded_get(Bytes data, Outcome outcome = Outcome::OnTime, std::uint64_t us = 1000) {
  const RdmPacket request = device_info_get(kA, 7);
  return request_record(bytes(request), bytes(answer_to(request, std::move(data))), outcome, us);
}

Bytes branch(const Uid& lower, const Uid& upper, std::uint8_t tn = 1) {
  return bytes(veltrix::rdm::unique_branch_request(kMe, tn, lower, upper));
}
Bytes discovery_reply(const Uid& uid) {
  const auto r = veltrix::rdm::encode_discovery_response(uid);
  return Bytes(r.begin(), r.end());
}
// Imitates two devices answering a branch at the same moment, when their bits overlap on the line.
// Both responses have the same length, so one index serves for the two.
Bytes ored(const Uid& a, const Uid& b) {
  Bytes out = discovery_reply(a);
  const Bytes other = discovery_reply(b);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] |= other[i];
  return out;
}

TEST(Replay, GivesRecordedAnswersInOrderAndRepeatsTheLast) {
  // Both records hold the same request, so they queue up as its successive answers. The third call
  // finds the queue at its end and gets 0x02 again.
  Replay line({recorded_get({0x01}), recorded_get({0x02})});
  for (std::uint8_t expect : {0x01, 0x02, 0x02}) {
    auto reply = line.send_request(bytes(device_info_get(kA, 7)));
    ASSERT_TRUE(reply && *reply);
    EXPECT_EQ(RdmPacket::decode(**reply)->parameter_data, Bytes{expect});
  }
  EXPECT_EQ(line.last_round_trip(), std::optional(veltrix::rdm::Duration(1ms)));
  // The device that was asked counts as known; the controller kMe, which also appears in the
  // packets, does not.
  EXPECT_EQ(line.known(), (std::set<Uid>{kA}));
}

TEST(Replay, RewritesTheReplyForTheNewRequestKeepingItsChecksumError) {
  Exchange recorded = recorded_get({0x01});
  Exchange off_by_one = recorded;
  // Other parameter data keeps this record apart from the first, so each request below finds its
  // own.
  off_by_one.request = bytes(device_info_get(kA, 7, {0x05}));
  off_by_one.reply = bytes(answer_to(device_info_get(kA, 7, {0x05}), {0x02}));
  off_by_one.reply->back() += 1;
  Replay line({recorded, off_by_one});

  // Transaction number and sender both differ from the recorded 7 and kMe. The reply must carry
  // the new values, which changes its sum, so the old checksum could not simply be copied.
  auto reply = line.send_request(bytes(device_info_get(kA, 200, {}, 0, kOther)));
  ASSERT_TRUE(reply && *reply);
  auto decoded = RdmPacket::decode(**reply);  // checksum right again
  ASSERT_TRUE(decoded) << decoded.error().message();
  EXPECT_EQ(decoded->transaction_number, 200);
  EXPECT_EQ(decoded->destination, kOther);
  EXPECT_EQ(decoded->source, kA);

  auto spoiled = line.send_request(bytes(device_info_get(kA, 3, {0x05})));
  ASSERT_TRUE(spoiled && *spoiled);
  // The false turns the checksum check off; with it on, this reply could not be looked into.
  auto unchecked = RdmPacket::decode_inner(**spoiled, false);
  ASSERT_TRUE(unchecked);
  EXPECT_EQ(unchecked->transaction_number, 3);
  const std::size_t n = (*spoiled)->size();
  // The checksum is the last two bytes, high byte first. It must be one more than the right sum of
  // the rewritten bytes, so the recorded error survives as a difference and not as fixed bytes.
  const std::uint16_t carried = std::uint16_t((**spoiled)[n - 2] << 8 | (**spoiled)[n - 1]);
  EXPECT_EQ(carried,
            std::uint16_t(veltrix::rdm::rdm_checksum(std::span(**spoiled).first(n - 2)) + 1));
}

TEST(Replay, RewritingLeavesShortMessagesAlone) {
  const Bytes request = bytes(device_info_get(kA, 1));
  // Two bytes are too few to hold the fields that would be rewritten, so they come back unchanged.
  EXPECT_EQ(wire::replay::rewritten({0xCC, 0x01}, request, request), (Bytes{0xCC, 0x01}));
  Bytes stub(20, 0xAA);
  // The third byte of an RDM message is its length. Here it says 30 while there are 20 bytes, so
  // following it would run past the end.
  stub[2] = 30;  // claims more than it holds
  EXPECT_EQ(wire::replay::rewritten(stub, request, request), stub);
  // Here the reply is whole but one of the two requests is ten bytes long, which also leaves the
  // reply as it was.
  EXPECT_EQ(wire::replay::rewritten(bytes(device_info_get(kA, 1)), Bytes(10, 0), request),
            bytes(device_info_get(kA, 1)));
}

TEST(Replay, AnswersOnlyRequestsEqualInWhatAResponderLooksAt) {
  // Cannot be decoded, so it can be matched by nothing but its exact bytes.
  Exchange garbage = request_record({0x01, 0x02, 0x03}, Bytes{0x09}, Outcome::OnTime);
  // Recorded with a wrong checksum: a responder would treat it unlike the correct packet, so the
  // two must not match each other.
  Bytes bad_checksum = bytes(device_info_get(kB, 7));
  bad_checksum.back() ^= 1;
  Exchange wrong_sum =
      request_record(bad_checksum, bytes(answer_to(device_info_get(kB, 7), {})), Outcome::OnTime);
  Replay line({recorded_get({0x01}), garbage, wrong_sum});

  struct Case {
    const char* name;
    Bytes request;
    bool answered;
  };
  Bytes garbage_longer{0x01, 0x02, 0x03, 0x04};
  // Sender and transaction number may differ, as they do not change what is asked. Destination,
  // sub-device, parameter data and the state of the checksum must agree.
  const Case cases[] = {
      {"other parameter data", bytes(device_info_get(kA, 7, {0x01})), false},
      {"other sub-device", bytes(device_info_get(kA, 7, {}, 1)), false},
      {"other destination", bytes(device_info_get(kB, 7)), false},
      {"other sender and transaction", bytes(device_info_get(kA, 9, {}, 0, kOther)), true},
      {"the same undecodable bytes", {0x01, 0x02, 0x03}, true},
      {"other undecodable bytes", garbage_longer, false},
      {"checksum right where the recorded one was wrong", bytes(device_info_get(kB, 7)), false},
      {"checksum wrong as recorded", bad_checksum, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto reply = line.send_request(c.request);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->has_value(), c.answered);
    // The cases share one line, and some unanswered ones follow answered ones, so this also shows
    // that an earlier round trip is cleared and not left standing.
    if (!c.answered) {
      EXPECT_FALSE(line.last_round_trip());
    }
  }
}

TEST(Replay, LateRepliesComeOnlyToPatientRequestsThatWaitLongEnough) {
  Replay fast({recorded_get({0x01}, Outcome::Late, 200'000)});
  Replay slow({recorded_get({0x01}, Outcome::Late, 300'000)});
  const Bytes request = bytes(device_info_get(kA, 7));

  // A late reply is silence to a plain request, and silence in a replay has no round trip.
  auto plain = fast.send_request(request);
  ASSERT_TRUE(plain);
  EXPECT_FALSE(*plain);
  EXPECT_FALSE(fast.last_round_trip());

  // A reply after 200 ms still reaches a request with 100 ms of patience, while the one after 300
  // ms below does not. The time allowed is thus longer than a short patience by itself.
  auto short_wait = fast.send_request_patiently(request, 100ms);
  ASSERT_TRUE(short_wait);
  EXPECT_EQ(short_wait->outcome, PatientReply::Outcome::Late);
  EXPECT_EQ(fast.last_round_trip(), std::optional(veltrix::rdm::Duration(200ms)));

  auto too_slow = slow.send_request_patiently(request, 100ms);
  ASSERT_TRUE(too_slow);
  EXPECT_EQ(too_slow->outcome, PatientReply::Outcome::None);
  // The same record that was held back a moment ago is given now, because 300 ms lies within 1 s.
  auto long_wait = slow.send_request_patiently(request, 1s);
  ASSERT_TRUE(long_wait);
  EXPECT_EQ(long_wait->outcome, PatientReply::Outcome::Late);
}

TEST(Replay, ATimeBeyondAnyDurationSaturates) {
  // Taken as a signed number, this count would turn into -1 and pass for a reply that came in
  // time. It has to count as longer than the patience instead.
  Replay line({recorded_get({0x01}, Outcome::Late, UINT64_MAX)});
  auto late = line.send_request_patiently(bytes(device_info_get(kA, 7)), 1s);
  ASSERT_TRUE(late);
  EXPECT_EQ(late->outcome, PatientReply::Outcome::None);
  // The first value does not fit a signed 64-bit count. The second does, but no longer once it is
  // scaled to a finer unit such as nanoseconds, so the cap must come before the multiplication can
  // wrap.
  for (std::uint64_t us : {UINT64_MAX - 1, std::uint64_t{1} << 62}) {
    Replay on_time({recorded_get({0x01}, Outcome::OnTime, us)});
    ASSERT_TRUE(on_time.send_request(bytes(device_info_get(kA, 7))));
    EXPECT_EQ(on_time.last_round_trip(), std::optional(veltrix::rdm::Duration::max()));
  }
}

TEST(Replay, RecordedFailuresAndSilenceComeBackAsRecorded) {
  Exchange failed = recorded_get({});
  failed.reply.reset();
  failed.outcome = Outcome::Error;
  failed.error = "transport: widget unplugged";
  Exchange silent = recorded_get({});
  silent.reply.reset();
  silent.outcome = Outcome::None;
  // Both records hold the same request, so the failure takes the first turn and the silence the
  // second. Records of plain requests serve patient ones too.
  Replay line({failed, silent});
  auto first = line.send_request(bytes(device_info_get(kA, 1)));
  ASSERT_FALSE(first);
  // The recorded text comes back word for word, with no second "transport: " put in front.
  EXPECT_EQ(first.error().message(), "transport: widget unplugged");
  auto second = line.send_request_patiently(bytes(device_info_get(kA, 2)), 1s);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->outcome, PatientReply::Outcome::None);
}

TEST(Replay, ActsDiscoveryOutOverTheDevicesItSawHonouringMutes) {
  // A and B seen only in replies to GETs: no discovery was recorded.
  Exchange from_b = recorded_get({});
  from_b.request = bytes(device_info_get(kB, 7));
  from_b.reply = bytes(answer_to(device_info_get(kB, 7), {}));
  Replay line({recorded_get({}), from_b});
  // The upper bound is the highest UID below the broadcast one, so the range takes in both
  // devices.
  const Bytes all = branch(Uid{0, 0}, Uid{0xFFFF, 0xFFFFFFFE});

  EXPECT_EQ(line.send_discovery(all)->value(), ored(kA, kB));
  // No mute was recorded, so this reply is made up. It must look as if kA had sent it to the new
  // controller, with that request's transaction number and two zero bytes of data.
  auto mute_a = line.send_request(bytes(veltrix::rdm::mute_request(kOther, 5, kA)));
  ASSERT_TRUE(mute_a && *mute_a);
  auto ack = RdmPacket::decode(**mute_a);
  ASSERT_TRUE(ack) << ack.error().message();
  EXPECT_EQ(ack->command_class, CommandClass::DiscoveryCommandResponse);
  EXPECT_EQ(ack->pid, pid::kDiscMute);
  EXPECT_EQ(ack->source, kA);
  EXPECT_EQ(ack->destination, kOther);
  EXPECT_EQ(ack->transaction_number, 5);
  EXPECT_EQ(ack->parameter_data, (Bytes{0x00, 0x00}));

  // With kA muted, one device answers alone and its response is no longer mixed with another.
  EXPECT_EQ(line.send_discovery(all)->value(), discovery_reply(kB));
  EXPECT_EQ(line.send_discovery(branch(kA, kA))->has_value(), false);  // A is asleep

  // A DISC_MUTE to a UID never seen gets nothing.
  auto stranger = line.send_request(bytes(veltrix::rdm::mute_request(kOther, 6, {0x1234, 5})));
  ASSERT_TRUE(stranger);
  EXPECT_FALSE(*stranger);

  ASSERT_TRUE(line.send_request(bytes(veltrix::rdm::un_mute_request(kOther, 7, Uid::broadcast()))));
  // The broadcast un-mute woke kA, so the two responses overlap again as at the start.
  EXPECT_EQ(line.send_discovery(all)->value(), ored(kA, kB));
  // Manufacturer broadcast mutes both.
  ASSERT_TRUE(
      line.send_request(bytes(veltrix::rdm::mute_request(kOther, 8, {0x7FF1, 0xFFFFFFFF}))));
  // All ones in the device part address every device of manufacturer 0x7FF1. Both kA and kB belong
  // to it, so nobody is left to answer.
  EXPECT_FALSE(line.send_discovery(all)->has_value());
}

TEST(Replay, ARecordedBranchReplyIsUsedWhileItNamesAnAwakeDevice) {
  const Bytes all = branch(Uid{0, 0}, Uid{0xFFFF, 0xFFFFFFFE});
  Exchange found_a =
      request_record(all, discovery_reply(kA), Outcome::OnTime, 1000, Kind::Discovery);
  // These bytes name no device. That kB is known comes from the next record, and known() must hold
  // nothing made from the collision.
  Exchange collision = request_record(branch(kB, {0x7FF1, 3}), Bytes{0xFE, 0x12, 0x34},
                                      Outcome::OnTime, 1000, Kind::Discovery);
  Exchange found_b =
      request_record(branch(kB, kB), discovery_reply(kB), Outcome::OnTime, 1000, Kind::Discovery);
  Replay line({found_a, collision, found_b});
  EXPECT_EQ(line.known(), (std::set<Uid>{kA, kB}));

  // The recorded reply names kA alone although kB is awake too; acting the branch out would have
  // mixed the two.
  EXPECT_EQ(line.send_discovery(all)->value(), discovery_reply(kA));  // as recorded
  ASSERT_TRUE(line.send_request(bytes(veltrix::rdm::mute_request(kOther, 1, kA))));
  EXPECT_EQ(line.send_discovery(all)->value(), discovery_reply(kB));  // made up: A sleeps
  // A recorded collision stays a collision, whoever is awake.
  EXPECT_EQ(line.send_discovery(branch(kB, {0x7FF1, 3}))->value(), (Bytes{0xFE, 0x12, 0x34}));

  struct Refused {
    const char* name;
    Bytes request;
  };
  RdmPacket eleven = *RdmPacket::decode(all);
  // The two bounds take six bytes each, so one byte less than twelve leaves no complete upper
  // bound.
  eleven.parameter_data.pop_back();
  const Refused refused[] = {
      {"11 bytes of bounds", bytes(eleven)},
      {"lower above upper", branch(kB, kA)},
      {"not a branch", bytes(device_info_get(kA, 1))},
      {"not a message", {0x01, 0x02}},
  };
  // kB is still awake at this point and the unspoiled branch would be answered, so the silence
  // comes from the request itself. It is an empty result and not an error.
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.name);
    auto reply = line.send_discovery(r.request);
    ASSERT_TRUE(reply);
    EXPECT_FALSE(*reply);
  }
}

TEST(Replay, HandsOverRecordedDeviceTablesInOrder) {
  // Without a recorded table the replay acts like an interface that keeps none.
  EXPECT_FALSE(*Replay({recorded_get({})}).known_devices(true, {}));

  Exchange first;
  first.kind = Kind::Listed;
  first.request = {0x01};
  first.reply = Bytes{0x7F, 0xF1, 0, 0, 0, 2, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  Exchange second = first;
  second.reply = Bytes{0x7F, 0xF1, 0, 0, 0, 3};
  Exchange failed = first;
  failed.reply.reset();
  failed.outcome = Outcome::Error;
  failed.error = "transport: node gone";
  Replay line({first, second});
  // Devices are gathered from both tables before either has been handed out, and the broadcast UID
  // in the first is not counted as a device.
  EXPECT_EQ(line.known(), (std::set<Uid>{{0x7FF1, 2}, {0x7FF1, 3}}));
  // The table was recorded with the flag true and is asked for with false: the flag does not
  // decide which table comes next.
  EXPECT_EQ(**line.known_devices(false, {}),
            (std::vector<Uid>{{0x7FF1, 2}, Uid::broadcast()}));  // as the node listed it
  EXPECT_EQ(**line.known_devices(true, {}), (std::vector<Uid>{{0x7FF1, 3}}));
  // As with requests, the last table is repeated once the others have been used up.
  EXPECT_EQ(**line.known_devices(false, {}), (std::vector<Uid>{{0x7FF1, 3}}));

  Replay broken({failed});
  auto table = broken.known_devices(false, {});
  ASSERT_FALSE(table);
  EXPECT_EQ(table.error().message(), "transport: node gone");
}

TEST(Replay, HoldsTheFrameItIsGiven) {
  Replay line({});
  EXPECT_TRUE(line.can_send_dmx());
  EXPECT_FALSE(line.stop_ends_output());
  const DmxFrame frame = DmxFrame::from_levels(Bytes{1, 2, 3});
  ASSERT_TRUE(line.send_dmx(frame));
  EXPECT_EQ(line.held_dmx(), frame);
  // Stopping forgets the frame, so afterwards there is none held, not a dark one.
  line.stop_dmx();
  EXPECT_FALSE(line.held_dmx());
  EXPECT_FALSE(line.universe());
  // A replay has a universe when it is given one on construction; the line above was given none.
  EXPECT_EQ(Replay({}, veltrix::rdm::PortAddress{}).universe(), veltrix::rdm::PortAddress{});
}

TEST(WireLog, KeepsTheReadableLinesAndNamesTheOthers) {
  Exchange one = recorded_get({0x01});
  Exchange two = recorded_get({0x02});
  const std::string line1 = veltrix::json::write(one);
  const std::string line2 = veltrix::json::write(two);
  const std::string text = line1 + "\n\n" + R"({"at_us":1,"kind":"request"})" + "\r\n" + line2 +
                           "\n" + line1.substr(0, 30);
  auto log = wire::replay::read_log(text, 2);  // the header was line 1
  EXPECT_EQ(log.exchanges, (std::vector<Exchange>{one, two}));
  ASSERT_EQ(log.errors.size(), 2u);
  EXPECT_EQ(log.errors[0].message(), "line 4: missing field `elapsed_us` at column 28");
  EXPECT_EQ(log.errors[1].line, 6u);
  // Finding the text at position 0 makes this a check of the beginning, so the rest of the
  // parser's sentence may vary.
  EXPECT_EQ(log.errors[1].message().rfind("line 6: EOF while parsing", 0), 0u)
      << log.errors[1].message();
}

}  // namespace replay_test
