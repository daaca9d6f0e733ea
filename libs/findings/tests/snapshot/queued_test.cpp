/*
 * Checks how read_queued empties a unit's message queue through the controller and sorts what
 * comes back. Each reply carries the number of messages left, and the controller's count decides
 * whether another request is sent, so a test first has to raise that count with an ordinary
 * exchange. Status messages are decoded into one list and other parameters into another, named
 * from the standard or from a manufacturer's table. Refusals and bad payloads cost a note at most,
 * while a broken line fails the whole read.
 */
#include "veltrix/findings/snapshot/queued.hpp"

#include <gtest/gtest.h>

#include "fake_line.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/rdm/sim/sim_responder.hpp"

namespace veltrix::findings::snapshot {
namespace queued_test {

using test::FakeLine;
using test::kUnit;
using testing::Answer;
const text::Locale kEn;
const manufacturer_pids::ManufacturerPids kNoTables;

// A first exchange that leaves the controller counting `count` messages.
void counting(FakeLine& line, std::uint8_t count) {
  // The count rides on the reply to an unrelated GET. A fatal assertion in this helper leaves the
  // helper only, so the calling test would carry on after a failure.
  line.fake->script(Answer::ack().with_message_count(count));
  ASSERT_TRUE(line.controller.get_sub(kUnit, 0, rdm::pid::kIdentifyDevice, {}));
}

Answer queued(std::uint16_t pid, rdm::Bytes data, std::uint8_t left) {
  // The reply names the parameter that was queued, not QUEUED_MESSAGE, and `left` is what drives
  // the next round.
  return std::move(Answer::ack(std::move(data)).with_pid(pid).with_message_count(left));
}

std::size_t queued_requests(const FakeLine& line) {
  std::size_t n = 0;
  // Each comparison adds 0 or 1. The exchange made by counting asks for another PID and so is not
  // included.
  for (const auto& p : line.fake->sent_packets()) n += p.pid == rdm::pid::kQueuedMessage;
  return n;
}

TEST(ReadQueued, DrainsAndReads) {
  {
    FakeLine line;  // a fresh controller counts no messages: nothing is asked
    Problems p;
    auto q = read_queued(line.controller, kUnit, kNoTables, kEn, p);
    ASSERT_TRUE(q);
    EXPECT_TRUE(q->queued.empty() && q->status.empty());
    EXPECT_EQ(queued_requests(line), 0u);
  }
  {
    FakeLine line;
    counting(line, 2);
    rdm::pid::status::StatusMessage hot{0, 0x04, 0x0021, 3, 71};
    rdm::Bytes status;
    hot.encode_into(status);
    // The counts fall 2, 1, 0, and the last one ends the reading after three requests. The 0x0030
    // reply lands in the status list, which leaves two entries in the queued one.
    line.fake->script(queued(0x00F0, {0x00, 0x89}, 2), queued(0x8001, {1}, 1),
                      queued(0x0030, status, 0));
    Problems p;
    auto q = read_queued(line.controller, kUnit, kNoTables, kEn, p);
    ASSERT_TRUE(q) << q.error().message();
    ASSERT_EQ(q->queued.size(), 2u);
    EXPECT_EQ(q->queued[0].pid, 0x00F0);
    EXPECT_EQ(q->queued[0].name, "DMX_START_ADDRESS");
    ASSERT_TRUE(q->queued[0].value);
    // 0x0089 is 137: the value is read high byte first.
    EXPECT_EQ(q->queued[0].value->text(), "DMX start address 137");
    EXPECT_EQ(q->queued[0].value_hex, "00 89");
    // With no table for the manufacturer, 0x8001 has neither name nor decoded value, yet its entry
    // is kept.
    EXPECT_EQ(q->queued[1].name, std::nullopt);
    EXPECT_EQ(q->queued[1].value, std::nullopt);
    ASSERT_EQ(q->status.size(), 1u);
    EXPECT_EQ(q->status[0].name, "STS_OVERTEMP");
    EXPECT_TRUE(p.entries().empty());
    const auto sent = line.fake->sent_packets();
    EXPECT_EQ(sent.back().parameter_data, (rdm::Bytes{0x02}));
  }
}

TEST(ReadQueued, EndsAndFails) {
  {
    // An empty STATUS_MESSAGES: the queue is empty.
    FakeLine line;
    counting(line, 1);
    line.fake->script(queued(0x0030, {}, 0));
    Problems p;
    auto q = read_queued(line.controller, kUnit, kNoTables, kEn, p);
    ASSERT_TRUE(q);
    EXPECT_TRUE(q->queued.empty() && q->status.empty() && p.entries().empty());
  }
  {
    // A count that never drops: the limit.
    FakeLine line;
    counting(line, 5);
    // The same reply answers each request and still claims five messages, so the count alone would
    // never end the loop. It stops after 32 requests, and what was read by then is returned as a
    // success.
    line.fake->otherwise(queued(0x0403, {1}, 5));
    Problems p;
    auto q = read_queued(line.controller, kUnit, kNoTables, kEn, p);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->queued.size(), 32u);
    EXPECT_EQ(queued_requests(line), 32u);
    EXPECT_EQ(q->queued[0].value->text(), "lamp on");
  }
  {
    FakeLine line;
    counting(line, 5);
    // A limit of zero switches the reading off even though five messages are counted; the result
    // is still a success.
    line.controller.max_queued_messages = 0;
    Problems p;
    ASSERT_TRUE(read_queued(line.controller, kUnit, kNoTables, kEn, p));
    EXPECT_EQ(queued_requests(line), 0u);
  }
  struct Case {
    const char* what;
    std::uint16_t nack;
    const char* noted;
  };
  // Both refusals end the reading without failing it. 0x0000 passes silently, whereas 0x0002
  // leaves a note under the name QUEUED_MESSAGE.
  for (const Case c :
       {Case{"lacks it", 0x0000, nullptr}, Case{"hardware fault", 0x0002, "problem-refused"}}) {
    SCOPED_TRACE(c.what);
    FakeLine line;
    counting(line, 3);
    // What was drained before the refusal is still read.
    line.fake->script(queued(0x00F0, {0x00, 0x01}, 2), Answer::nack(c.nack));
    Problems p;
    auto q = read_queued(line.controller, kUnit, kNoTables, kEn, p);
    ASSERT_TRUE(q);
    ASSERT_EQ(q->queued.size(), 1u);
    EXPECT_EQ(q->queued[0].value->text(), "DMX start address 1");
    EXPECT_EQ(p.entries().size(), c.noted ? 1u : 0u);
    if (c.noted) {
      EXPECT_EQ(p.entries()[0].message.args().at("what"), text::Arg("QUEUED_MESSAGE"));
    }
  }
  {
    FakeLine line;
    counting(line, 3);
    // Unlike a refusal, a transport error fails the read, and the message already drained is not
    // returned.
    line.fake->script(queued(0x00F0, {0x00, 0x01}, 2), Answer::error("unplugged"));
    Problems p;
    EXPECT_FALSE(read_queued(line.controller, kUnit, kNoTables, kEn, p));
  }
  {
    // A status payload that does not decode costs only itself.
    FakeLine line;
    counting(line, 3);
    // Three bytes are too short for a status message. The read still succeeds and leaves one note.
    line.fake->script(queued(0x0030, {1, 2, 3}, 0));
    Problems p;
    auto q = read_queued(line.controller, kUnit, kNoTables, kEn, p);
    ASSERT_TRUE(q);
    ASSERT_EQ(p.entries().size(), 1u);
    EXPECT_EQ(p.entries()[0].message.id(), "problem-queued-status-payload");
  }
}

TEST(ReadQueued, TheTablesNameManufacturerPids) {
  manufacturer_pids::ManufacturerPids tables;
  // Tables are kept by manufacturer, so this one has to be added under the id of kUnit for its
  // messages to find it.
  ASSERT_TRUE(tables.add(kUnit.manufacturer_id, "Demo",
                         {{0x8001, "FAN_MODE", std::nullopt, std::nullopt, {}, std::nullopt, std::nullopt}}));
  FakeLine line;
  counting(line, 1);
  line.fake->script(queued(0x8001, {1}, 0));
  Problems p;
  auto q = read_queued(line.controller, kUnit, tables, kEn, p);
  ASSERT_TRUE(q);
  EXPECT_EQ(q->queued.at(0).name, "FAN_MODE");
  // Another manufacturer does not see FAN_MODE, but a standard PID such as 0x0060 is named even
  // for one without a table.
  EXPECT_EQ(tables.name(rdm::Uid{0x1234, 1}, 0x8001), std::nullopt);
  EXPECT_EQ(tables.name(rdm::Uid{0x1234, 1}, 0x0060), "DEVICE_INFO");
  // A table that tries to define 0x0060 is refused with that PID as the error, and no brand is
  // left behind for manufacturer 1.
  EXPECT_EQ(tables.add(1, "Bad", {{0x0060, "X", std::nullopt, std::nullopt, {}, std::nullopt, std::nullopt}}).error(), 0x0060);
  EXPECT_FALSE(tables.brands().contains(1));
}

}  // namespace queued_test
}  // namespace veltrix::findings::snapshot
