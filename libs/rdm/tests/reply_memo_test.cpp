/*
 * Tests a memo that lets a controller answer a repeated GET without sending it again. Each test
 * attaches the memo through a scope object, scripts the replies of a fake line, and tells a reused
 * answer from a fresh one by the data returned and the number of packets sent. Together they fix
 * what is remembered, what clears it, and which checks still apply when nothing is sent.
 */
#include "veltrix/rdm/reply_memo.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>

#include "test_support.hpp"

namespace veltrix::rdm {
namespace reply_memo_test {

using namespace std::chrono_literals;
using test_support::FakeLine;
using test_support::kUnit;
using testing::Answer;
constexpr std::uint16_t kPid = 0x8001;

struct Memo : FakeLine {
  // The controller holds a pointer to this while a scope is open, so the tests declare the scope
  // after the Memo and it ends first.
  ReplyMemo memo;
  Result<RdmPacket, RdmError> get(std::uint16_t pid = kPid, Bytes data = {},
                                  std::uint16_t sub_device = 0, const Uid& to = kUnit) {
    return controller.request_matching(CommandClass::GetCommand, to, sub_device, pid, data, false);
  }
  Result<RdmPacket, RdmError> set(std::uint16_t pid = kPid, Bytes data = {}) {
    return controller.request_matching(CommandClass::SetCommand, kUnit, 0, pid, data, false);
  }
  std::size_t sent() const { return fake->sent_packets().size(); }
};

TEST(ReplyMemo, AGetAskedAgainUnchangedIsAnsweredFromTheMemo) {
  Memo line;
  ReplyMemoScope scope(line.controller, line.memo);
  // Replies are used up in order, one for each packet sent. A repeat answered from the memo takes
  // none, which leaves 0x02 for the first new question.
  line.fake->script(Answer::ack({0x01}), Answer::nack(0x0000), Answer::ack({0x02}),
                    Answer::ack({0x03}), Answer::ack({0x04}));
  // A reply and a refusal are both answers worth keeping.
  ASSERT_EQ(line.get()->parameter_data, Bytes{0x01});
  EXPECT_EQ(line.get(0x8002).error().kind(), RdmError::Kind::Nack);
  // Read after the two real requests, as the base for showing that the repeats use no number.
  const std::uint8_t tn = line.controller.transaction_number();
  EXPECT_EQ(line.get()->parameter_data, Bytes{0x01});
  EXPECT_EQ(line.get(0x8002).error().nack_reason(), NackReason(NackReason::Code::UnknownPid));
  EXPECT_EQ(line.sent(), 2u);
  EXPECT_EQ(line.controller.transaction_number(), tn);  // nothing sent, no number used
  EXPECT_EQ(line.memo.reused(), 2u);

  // Another unit, sub-device or data is another question.
  EXPECT_EQ(line.get(kPid, {0x07})->parameter_data, Bytes{0x02});
  EXPECT_EQ(line.get(kPid, {}, 1)->parameter_data, Bytes{0x03});
  // Three new questions on top of the first two make 5 packets.
  EXPECT_EQ(line.get(kPid, {}, 0, Uid{0x7FF1, 2})->parameter_data, Bytes{0x04});
  EXPECT_EQ(line.sent(), 5u);

  // A SET may change what any GET reads: everything is asked afresh.
  line.fake->script(Answer::ack(), Answer::ack({0x09}));
  // The SET goes to another parameter than the GET below, yet the remembered answer is gone. The
  // SET and the repeated GET bring the count from 5 to 7.
  ASSERT_TRUE(line.set(0x8003, {0x01}));
  EXPECT_EQ(line.get()->parameter_data, Bytes{0x09});
  EXPECT_EQ(line.sent(), 7u);
}

TEST(ReplyMemo, WhatMayGoDifferentlyIsAskedAgain) {
  struct Case {
    const char* what;
    std::uint16_t pid;
    Answer first;
  };
  // The first five...
  const Case cases[] = {
      {"silence", kPid, Answer::silence()},
      {"a garbled reply", kPid, Answer::bytes({0xCC, 0x01})},
      {"a reply for another transaction", kPid, Answer::ack({0x01}).with_tn_offset(1)},
      {"a transport failure", kPid, Answer::error("port closed")},
      {"QUEUED_MESSAGE, which drains the queue", pid::kQueuedMessage, Answer::ack({0x01})},
      {"STATUS_MESSAGES, which empties the list", pid::kStatusMessages, Answer::ack({0x01})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Memo line;
    ReplyMemoScope scope(line.controller, line.memo);
    // The second reply is reached only if the question is really sent again; a remembered first
    // answer would leave it unused.
    line.fake->script(c.first, Answer::ack({0x02}));
    (void)line.get(c.pid, {0x02});
    EXPECT_EQ(line.get(c.pid, {0x02})->parameter_data, Bytes{0x02});
    EXPECT_EQ(line.sent(), 2u);
    EXPECT_EQ(line.memo.reused(), 0u);
  }
}

TEST(ReplyMemo, TheDeadlineAndACancelStillRefuseAndTheScopeEnds) {
  Memo line;
  {
    ReplyMemoScope scope(line.controller, line.memo);
    EXPECT_EQ(line.controller.reply_memo(), &line.memo);
    line.fake->script(Answer::ack({0x01}));
    ASSERT_TRUE(line.get());

    line.controller.set_deadline(line.clock->now());
    // The answer to this very question is in the memo, so the deadline must be checked before the
    // memo is consulted. A deadline equal to the current time already counts as passed.
    EXPECT_EQ(line.get().error().kind(), RdmError::Kind::OutOfTime);
    EXPECT_TRUE(line.controller.out_of_time());
    line.controller.set_deadline(std::nullopt);

    // The flag is set before the request, so the request is refused at the start even though the
    // memo could answer it.
    auto flag = std::make_shared<std::atomic<bool>>(true);
    line.controller.cancel_flags().push_back(flag);
    EXPECT_EQ(line.get().error().kind(), RdmError::Kind::Cancelled);
    line.controller.cancel_flags().clear();

    // An expired hold ends even though nothing is sent.
    line.controller.set_hold_until(line.clock->now() - 1ms);
    // The script is empty by now, so this answer can only come from the memo. The hold is still
    // ended: DMX stops once and the hold time is cleared.
    EXPECT_EQ(line.get()->parameter_data, Bytes{0x01});
    EXPECT_EQ(line.fake->dmx_stops(), 1u);
    EXPECT_FALSE(line.controller.hold_until());
  }
  EXPECT_EQ(line.controller.reply_memo(), nullptr);
  line.fake->script(Answer::ack({0x02}));
  // With the scope closed the same question goes out again: the first request and this one make 2
  // packets.
  EXPECT_EQ(line.get()->parameter_data, Bytes{0x02});
  EXPECT_EQ(line.sent(), 2u);
}

}  // namespace reply_memo_test
}  // namespace veltrix::rdm
