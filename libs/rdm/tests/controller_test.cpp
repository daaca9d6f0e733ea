/*
 * Drives a Controller over a scripted transport and a fake clock, and checks both the result it
 * returns and the traffic it leaves behind. A test queues answers, sends a request through
 * request_matching or a wrapper, then inspects the transport's recorded calls, the packets'
 * transaction numbers and the clock's sleeps. Scripts often hold one answer more than the
 * controller should use, so that an unwanted retry would show up as a success or an extra call.
 * The limits, hold, patience and cancel flags are state on the controller and have to be set
 * before the request they should affect.
 */
#include "veltrix/rdm/controller.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "test_support.hpp"

namespace controller_test {

using namespace std::chrono_literals;
using veltrix::rdm::Bytes;
using veltrix::rdm::CommandClass;
using veltrix::rdm::Controller;
using veltrix::rdm::DmxFrame;
using veltrix::rdm::RdmError;
using veltrix::rdm::RdmPacket;
using veltrix::rdm::Uid;
using veltrix::testing::Answer;
using veltrix::testing::FakeTransport;
using Op = FakeTransport::Op;

using veltrix::rdm::test_support::FakeLine;
using veltrix::rdm::test_support::kMe;
using veltrix::rdm::test_support::kUnit;
constexpr std::uint16_t kPid = 0x8001;  // not in the catalogue: "PID 0x8001"

// A controller on a fake line with a fake clock, starting from transaction
// number 10 so the numbers on the wire are predictable.
struct Line : FakeLine {
  // The controller advances the number before it sends, so the first packet carries 11, not 10.
  Line() { controller.set_transaction_number(10); }

  // The final false demands a reply with the requested PID; the test that accepts a different PID
  // calls request_matching itself with true.
  veltrix::Result<RdmPacket, RdmError> get(std::uint16_t pid = kPid, Bytes data = {}) {
    return controller.request_matching(CommandClass::GetCommand, kUnit, 0, pid, data, false);
  }
  // Takes the numbers from the recorded packets rather than from the controller, so attempts that
  // were deferred or split into parts are counted too.
  std::vector<std::uint8_t> tns() const {
    std::vector<std::uint8_t> out;
    for (const auto& p : fake->sent_packets()) out.push_back(p.transaction_number);
    return out;
  }
};

TEST(Controller, BroadcastDestinationIsRefusedWithoutSending) {
  Line line;
  auto r = line.controller.request_matching(CommandClass::GetCommand, Uid{0x7FF1, 0xFFFFFFFF}, 0,
                                            0x0060, {}, false);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind(), RdmError::Kind::Broadcast);
  EXPECT_EQ(r.error().message(),
            "7FF1:FFFFFFFF is a broadcast address, not a unit; DEVICE_INFO was not sent");
  // The refusal comes before anything is numbered: no call reaches the transport and the counter
  // stays at 10, so a refused request leaves no gap in the sequence.
  EXPECT_TRUE(line.fake->calls().empty());
  EXPECT_EQ(line.controller.transaction_number(), 10);
}

TEST(Controller, SendsAWellFormedGetAndNumbersMessagesConsecutivelyWrapping) {
  Line line;
  // The number is a single byte, so starting from 254 the two requests go out as 255 and then 0.
  line.controller.set_transaction_number(254);
  line.fake->script(Answer::ack({0x01}), Answer::ack());
  auto first = line.get(kPid, {0xAB});
  ASSERT_TRUE(first) << first.error().message();
  EXPECT_EQ(first->parameter_data, Bytes{0x01});
  ASSERT_TRUE(line.get());
  EXPECT_EQ(line.tns(), (std::vector<std::uint8_t>{255, 0}));

  const RdmPacket sent = line.fake->sent_packets().front();
  EXPECT_EQ(sent.destination, kUnit);
  EXPECT_EQ(sent.source, kMe);
  EXPECT_EQ(sent.port_id_or_response_type, 1);
  EXPECT_EQ(sent.message_count, 0);
  EXPECT_EQ(sent.command_class, CommandClass::GetCommand);
  EXPECT_EQ(sent.pid, kPid);
  EXPECT_EQ(sent.parameter_data, Bytes{0xAB});
}

TEST(Controller, RepliesThatDoNotAnswerTheRequestAreMismatches) {
  struct Case {
    const char* what;
    Answer answer;
  };
  // Each answer is a valid acknowledgement with one property altered, and the name beside it is
  // the exact ending expected in the error sentence.
  const Case cases[] = {
      {"transaction number", Answer::ack().with_tn_offset(-1)},
      {"source UID", Answer::ack().with_source(Uid{0x7FF1, 0x00000002})},
      {"destination UID", Answer::ack().with_destination(Uid{0x7FF0, 0x00000002})},
      {"command class", Answer::ack().with_command_class(CommandClass::SetCommandResponse)},
      {"PID", Answer::ack().with_pid(kPid + 1)},
      {"response type", Answer::ack().with_response_type(5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Line line;
    // The second, matching answer is bait: if the controller sent the request again after the
    // mismatch, it would succeed and the test would fail.
    line.fake->script(c.answer, Answer::ack());
    auto r = line.get();
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind(), RdmError::Kind::Mismatch);
    EXPECT_EQ(
        r.error().message(),
        std::string("response from 7FF1:00000001 to PID 0x8001 does not match the request: ") +
            c.what);
    EXPECT_EQ(line.fake->calls().size(), 1u) << "a mismatch is never re-sent";
  }
}

TEST(Controller, AcceptsAnotherSubDeviceAndAnyPidWhenAsked) {
  Line line;
  // The request is for sub-device 0 in both cases. A reply from sub-device 7 passes even with
  // strict PID matching, while the reply with PID 0x0020 needs the last argument to be true.
  line.fake->script(Answer::ack().with_sub_device(7), Answer::ack({0x09}).with_pid(0x0020));
  EXPECT_TRUE(line.get());
  auto r = line.controller.request_matching(CommandClass::GetCommand, kUnit, 0, kPid, {}, true);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->pid, 0x0020);
}

TEST(Controller, SetExpectsASetResponse) {
  Line line;
  // The same SET is answered twice, first with the matching response class and then with the class
  // of a GET reply, which must be refused although the rest of the answer fits.
  line.fake->script(Answer::ack(),
                    Answer::ack().with_command_class(CommandClass::GetCommandResponse));
  const Bytes on{0x01};
  EXPECT_TRUE(
      line.controller.request_matching(CommandClass::SetCommand, kUnit, 0, kPid, on, false));
  auto r = line.controller.request_matching(CommandClass::SetCommand, kUnit, 0, kPid, on, false);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().what(), "command class");
}

TEST(Controller, FailuresOfTheExchangeAreReportedWithTheirSentences) {
  struct Case {
    Answer answer;
    RdmError::Kind kind;
    std::string message;
  };
  // The last row carries one byte of NACK data where a reason takes two; the reason is then
  // reported as 0xFFFF instead of being built from the lone 0x05.
  const Case cases[] = {
      {Answer::silence(), RdmError::Kind::NoResponse,
       "7FF1:00000001 did not respond to PID 0x8001"},
      {Answer::ack().with_bad_checksum(), RdmError::Kind::Malformed, ""},
      {Answer::bytes({0xCC, 0x01, 0x18}), RdmError::Kind::Malformed,
       "malformed response: packet too short: 3 bytes"},
      {Answer::error("widget unplugged"), RdmError::Kind::Transport, "transport: widget unplugged"},
      {Answer::nack(0x0000), RdmError::Kind::Nack,
       "7FF1:00000001 refused PID 0x8001: the device does not implement this parameter "
       "(NR_UNKNOWN_PID)"},
      {Answer::response(veltrix::rdm::ResponseType::NackReason, {0x05}), RdmError::Kind::Nack,
       "7FF1:00000001 refused PID 0x8001: NACK 0xFFFF"},
  };
  for (const auto& c : cases) {
    Line line;
    line.fake->script(c.answer);
    auto r = line.get();
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind(), c.kind);
    // An empty message marks the bad checksum row. Its sentence goes on to print a computed value,
    // so only the fixed beginning is compared.
    if (!c.message.empty()) {
      EXPECT_EQ(r.error().message(), c.message);
    } else {
      EXPECT_TRUE(
          r.error().message().starts_with("malformed response: checksum mismatch: computed 0x"))
          << r.error().message();
    }
    // When the transport itself fails there was no exchange to time, so no round trip may be
    // recorded.
    if (c.kind == RdmError::Kind::Transport) {
      EXPECT_FALSE(line.controller.last_round_trip());
    }
  }
}

TEST(Controller, TooMuchRequestDataIsMalformedAndNothingIsSent) {
  Line line;
  // One byte over the limit of 231. The size is checked before sending, yet the error kind is the
  // one used for bad replies, hence the wording of the sentence.
  auto r = line.get(kPid, Bytes(232, 0));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message(), "malformed response: parameter data is 232 bytes, maximum is 231");
  EXPECT_TRUE(line.fake->calls().empty());
}

TEST(Controller, WaitsOutDeferralsAndAsksAgainWithANewTransactionNumber) {
  struct Case {
    const char* name;
    Answer deferral;
    std::vector<veltrix::rdm::Duration> sleeps;
  };
  // ACK_TIMER counts in units of 100 ms, so 5 gives 500 ms, while the high resolution form counts
  // single milliseconds and gives 5 ms. 0x0100 is 256 units or 25.6 s, which is cut to 2 s. A
  // timer without data causes no sleep at all, but the request is still repeated.
  const Case cases[] = {
      {"ACK_TIMER 00 05", Answer::ack_timer(5), {500ms}},
      {"ACK_TIMER_HI_RES 00 05", Answer::ack_timer_hi_res(5), {5ms}},
      {"ACK_TIMER 01 00 is capped", Answer::ack_timer(0x0100), {2s}},
      {"ACK_TIMER without data", Answer::response(veltrix::rdm::ResponseType::AckTimer), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Line line;
    line.fake->script(c.deferral, Answer::ack({0x42}));
    auto r = line.get();
    ASSERT_TRUE(r) << r.error().message();
    EXPECT_EQ(r->parameter_data, Bytes{0x42});
    EXPECT_EQ(line.clock->sleeps(), c.sleeps);
    // The repeat is a new message with its own number, 12, so a late answer to message 11 could
    // not pass for the answer to it.
    EXPECT_EQ(line.tns(), (std::vector<std::uint8_t>{11, 12}));
  }
}

TEST(Controller, GivesUpAfterTheAllowedDeferrals) {
  Line ok;
  // Five deferrals are still tolerated: the sixth attempt gets the acknowledgement and succeeds.
  for (int i = 0; i < 5; ++i) ok.fake->script(Answer::ack_timer(1));
  ok.fake->script(Answer::ack());
  EXPECT_TRUE(ok.get());

  Line line;
  for (int i = 0; i < 5; ++i) line.fake->script(Answer::ack_timer(1));
  // The sixth deferral in a row is one too many. Its 7 units supply the 700 ms in the sentence,
  // and the acknowledgement queued behind it stays unused, which the count of 6 calls confirms.
  line.fake->script(Answer::ack_timer(7), Answer::ack());
  auto r = line.get();
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind(), RdmError::Kind::KeptDeferring);
  EXPECT_EQ(r.error().message(),
            "7FF1:00000001 kept deferring PID 0x8001 (5 ACK_TIMERs, last ~700 ms)");
  EXPECT_EQ(line.fake->calls().size(), 6u);
}

TEST(Controller, ADeferralEndsAtTheDeadlineAndTheRequestIsOutOfTime) {
  Line line;
  // The deferral asks for 10 units, or 1 s, but only 300 ms remain. The sleep is cut to that
  // remainder, and the repeat is then refused before it is sent, leaving a single call.
  line.controller.set_deadline(line.clock->now() + 300ms);
  line.fake->script(Answer::ack_timer(10), Answer::ack());
  auto r = line.get();
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind(), RdmError::Kind::OutOfTime);
  EXPECT_EQ(r.error().message(), "PID 0x8001 was not sent to 7FF1:00000001: out of time");
  EXPECT_EQ(line.clock->slept(), 300ms);
  EXPECT_TRUE(line.controller.out_of_time());
  EXPECT_EQ(line.fake->calls().size(), 1u);
}

TEST(Controller, WithFlagsADeferralIsWaitedInSlicesAndARaisedFlagCancels) {
  Line line;
  auto flag = std::make_shared<std::atomic<bool>>(false);
  line.controller.cancel_flags().push_back(flag);
  int slices = 0;
  // The hook runs within the fake clock's sleep, so the flag goes up during the third slice. A
  // full wait of 2 s would take 40 slices of 50 ms; this one must stop after 150 ms.
  line.clock->on_sleep([&](auto) {
    if (++slices == 3) flag->store(true);
  });
  line.fake->script(Answer::ack_timer(20), Answer::ack());
  auto r = line.get();
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind(), RdmError::Kind::Cancelled);
  EXPECT_EQ(r.error().message(), "PID 0x8001 was not sent to 7FF1:00000001: cancelled");
  EXPECT_EQ(line.clock->sleeps(), (std::vector<veltrix::rdm::Duration>{50ms, 50ms, 50ms}));
  // Cancelling and running out of time are kept apart: both stop the request with a similar
  // sentence, but only the deadline raises out_of_time.
  EXPECT_FALSE(line.controller.out_of_time());
  EXPECT_EQ(line.fake->calls().size(), 1u);
}

TEST(Controller, AFlagRaisedByAnotherThreadEndsARealDeferralPromptly) {
  auto transport = std::make_unique<FakeTransport>();
  transport->script(Answer::ack_timer(20), Answer::ack());  // 2 s
  // The raw pointer has to be taken before the move below. The controller then owns the transport,
  // so the pointer is good for as long as the controller lives.
  FakeTransport* fake = transport.get();
  Controller controller(std::move(transport), kMe);  // the system clock
  auto flag = std::make_shared<std::atomic<bool>>(false);
  controller.cancel_flags().push_back(flag);

  // The lambda copies the shared pointer, so the thread keeps the flag alive by itself.
  std::thread canceller([flag] {
    std::this_thread::sleep_for(100ms);
    flag->store(true);
  });
  const auto start = std::chrono::steady_clock::now();
  auto r = controller.request_matching(CommandClass::GetCommand, kUnit, 0, kPid, {}, false);
  const auto took = std::chrono::steady_clock::now() - start;
  // The join must come before the first ASSERT: a failing ASSERT returns from the test, and
  // destroying a thread that is still joinable ends the whole program.
  canceller.join();

  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind(), RdmError::Kind::Cancelled);
  EXPECT_LT(took, 1s) << "the 2 s wait should end within a slice of the flag";
  EXPECT_EQ(fake->calls().size(), 1u);
}

TEST(Controller, CollectsOverflowPartsInOrder) {
  Line line;
  line.fake->script(Answer::overflow(Bytes(200, 1)), Answer::overflow(Bytes(200, 2)),
                    Answer::overflow(Bytes(100, 3)), Answer::ack(Bytes(10, 4)));
  auto r = line.get();
  ASSERT_TRUE(r) << r.error().message();
  Bytes expected;
  // Only the first pair is spelled out because it fixes the element type for the braces after it.
  // The parts add up to 510 bytes, more than the 231 one packet can carry, so the result can only
  // come from joining them in order.
  for (auto [n, b] : {std::pair{200, 1}, {200, 2}, {100, 3}, {10, 4}})
    expected.insert(expected.end(), n, static_cast<std::uint8_t>(b));
  EXPECT_EQ(r->parameter_data, expected);
  EXPECT_EQ(line.tns(), (std::vector<std::uint8_t>{11, 12, 13, 14}));

  Line endless;
  // This answer is given to whatever is sent, so only the controller's own limit ends the
  // exchange. 32 parts are accepted and the 33rd is refused, which makes 33 calls.
  endless.fake->otherwise(Answer::overflow({0x00}));
  auto too_many = endless.get();
  ASSERT_FALSE(too_many);
  EXPECT_EQ(too_many.error().message(),
            "7FF1:00000001 sent more than 32 ACK_OVERFLOW parts for PID 0x8001");
  EXPECT_EQ(endless.fake->calls().size(), 33u);
}

TEST(Controller, AnExpiredHoldIsEndedBeforeTheNextRequest) {
  Line line;
  line.controller.set_hold_until(line.clock->now() - 1ms);
  line.fake->script(Answer::ack(), Answer::ack());
  ASSERT_TRUE(line.get());
  ASSERT_TRUE(line.get());
  // Two requests make three calls because the first one ends the hold and clears it; the second
  // request finds no hold and must not stop the output again.
  ASSERT_EQ(line.fake->calls().size(), 3u);
  EXPECT_EQ(line.fake->calls()[0].op, Op::StopDmx);
  EXPECT_EQ(line.fake->calls()[1].op, Op::SendRequest);
  EXPECT_FALSE(line.controller.hold_until());

  Line future;
  // A hold that still has 1 s to run is left alone, and the request goes out without a stop before
  // it.
  future.controller.set_hold_until(future.clock->now() + 1s);
  future.fake->script(Answer::ack());
  ASSERT_TRUE(future.get());
  EXPECT_EQ(future.fake->dmx_stops(), 0u);
}

TEST(Controller, RefusedRequestsEndAnExpiredHoldAndReportItsFailureInstead) {
  // Out of time with a held frame on a line whose stop leaves no signal: the
  // stop's DISC_UN_MUTE fails, and that failure is the error.
  Line line;
  // Both limits are set to exactly the present moment, which already counts as reached for the
  // deadline as well as for the hold.
  line.controller.set_deadline(line.clock->now());
  line.controller.set_hold_until(line.clock->now());
  line.fake->set_held(DmxFrame{});
  // The request itself is never sent, so this answer is consumed by the un-mute that follows the
  // stop.
  line.fake->script(Answer::error("port closed"));
  auto r = line.get();
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message(), "transport: port closed");
  // The flag follows the error that was reported: with the transport failure returned in its
  // place, the request does not count as out of time.
  EXPECT_FALSE(line.controller.out_of_time());
  EXPECT_EQ(line.fake->dmx_stops(), 1u);

  // Cancelled with the stop succeeding: cancelled, the hold gone.
  Line cancelled;
  auto flag = std::make_shared<std::atomic<bool>>(true);
  cancelled.controller.cancel_flags().push_back(flag);
  // The cancelled request still does the housekeeping: the expired hold is ended first, and only
  // then is the cancellation returned.
  cancelled.controller.set_hold_until(cancelled.clock->now());
  auto c = cancelled.get();
  ASSERT_FALSE(c);
  EXPECT_EQ(c.error().kind(), RdmError::Kind::Cancelled);
  EXPECT_EQ(cancelled.fake->dmx_stops(), 1u);
  EXPECT_FALSE(cancelled.controller.hold_until());
}

TEST(Controller, PatientRequestsRaiseAnsweredLateOnALateReply) {
  Line line;
  line.controller.set_patience(800ms);
  line.fake->script(Answer::ack({0x01}).late());
  auto r = line.get();
  ASSERT_TRUE(r) << r.error().message();
  EXPECT_TRUE(line.controller.answered_late());
  // A patient request is one longer wait, not a second attempt, so the late reply costs a single
  // call, made with the patience that was set.
  ASSERT_EQ(line.fake->calls().size(), 1u);
  EXPECT_EQ(line.fake->calls()[0].op, Op::SendRequestPatiently);
  EXPECT_EQ(line.fake->calls()[0].patience, std::optional<veltrix::rdm::Duration>(800ms));

  // Without patience the same late reply is simply missed.
  Line plain;
  plain.fake->script(Answer::ack().late());
  auto missed = plain.get();
  ASSERT_FALSE(missed);
  EXPECT_EQ(missed.error().kind(), RdmError::Kind::NoResponse);
  EXPECT_FALSE(plain.controller.answered_late());
}

TEST(Controller, RoundTripIsTheTransportsOwnMeasureElseTheClocks) {
  Line line;
  // With the clock attached, an answer that takes 7 ms moves the fake time forward, which gives
  // the controller a difference to measure.
  line.fake->attach_clock(line.clock);
  line.fake->script(Answer::ack().takes(7ms), Answer::ack());
  ASSERT_TRUE(line.get());
  EXPECT_EQ(line.controller.last_round_trip(), std::optional<veltrix::rdm::Duration>(7ms));
  // From here the transport reports a measurement of its own, and that value wins over the elapsed
  // clock time.
  line.fake->report_round_trip(3ms);
  ASSERT_TRUE(line.get());
  EXPECT_EQ(line.controller.last_round_trip(), std::optional<veltrix::rdm::Duration>(3ms));
}

TEST(Controller, StopDmxFollowsAStopThatLeavesNoSignalWithOneUnMute) {
  struct Case {
    bool held;
    bool ends_output;
    bool un_mute;
  };
  // An un-mute is due only when a frame was held and the stop did not end the output. With nothing
  // held there is nothing to follow up, and a stop that ends the output needs no packet after it.
  for (const Case c :
       {Case{false, false, false}, Case{true, true, false}, Case{true, false, true}}) {
    SCOPED_TRACE(::testing::Message() << "held " << c.held << " ends output " << c.ends_output);
    Line line;
    if (c.held) line.fake->set_held(DmxFrame{});
    line.fake->set_stop_ends_output(c.ends_output);
    // The hold is still 1 s away from expiring, so its disappearance is due to the explicit stop
    // and not to time.
    line.controller.set_hold_until(line.clock->now() + 1s);
    ASSERT_TRUE(line.controller.stop_dmx());
    EXPECT_FALSE(line.controller.hold_until());
    EXPECT_EQ(line.fake->calls().front().op, Op::StopDmx);
    const auto packets = line.fake->sent_packets();
    ASSERT_EQ(packets.size(), c.un_mute ? 1u : 0u);
    if (!c.un_mute) continue;
    EXPECT_EQ(packets[0].destination, Uid::broadcast());
    EXPECT_EQ(packets[0].source, kMe);
    EXPECT_EQ(packets[0].command_class, CommandClass::DiscoveryCommand);
    EXPECT_EQ(packets[0].pid, 0x0003);
    // The un-mute draws on the same counter as ordinary requests: it takes 11, and the request
    // after it goes out as 12.
    EXPECT_EQ(packets[0].transaction_number, 11);
    line.fake->script(Answer::ack());
    ASSERT_TRUE(line.get());
    EXPECT_EQ(line.fake->sent_packets().back().transaction_number, 12);
  }
}

TEST(Controller, GetSubReturnsTheParameterDataOrNothing) {
  Line line;
  line.fake->script(Answer::ack(), Answer::ack({0x00, 0x01}));
  // An acknowledgement without data is a success holding an empty list, so callers must test the
  // result for failure and the list for emptiness separately.
  auto empty = line.controller.get_sub(kUnit, 0, kPid, {});
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
  auto two = line.controller.get_sub(kUnit, 0, kPid, {});
  ASSERT_TRUE(two);
  EXPECT_EQ(*two, (Bytes{0x00, 0x01}));
}

TEST(Controller, NamesPidsByCatalogueNameElseByNumber) {
  EXPECT_EQ(veltrix::rdm::pid_name(0x0060), "DEVICE_INFO");
  EXPECT_EQ(veltrix::rdm::pid_name(0x8001), "PID 0x8001");

  Line line;
  line.fake->script(Answer::nack(0x0000));
  auto r = line.get(0x0060);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message(),
            "7FF1:00000001 refused DEVICE_INFO: the device does not implement this parameter "
            "(NR_UNKNOWN_PID)");
}

}  // namespace controller_test
