/*
 * Runs a recording transport around a fake one and checks the records it produces. A call passes
 * through the recorder to the fake, whose scripted answers settle the outcome, and the finished
 * record goes to a callback that appends it to a vector. Recorder and fake share one fake clock,
 * so times can be compared exactly. Repeated DMX frames and questions about the line reach the
 * fake without leaving a record.
 */
#include "veltrix/rdm/wire/recording.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "test_support.hpp"
#include "veltrix/rdm/discovery_message.hpp"

namespace recording_test {

using namespace std::chrono_literals;
namespace wire = veltrix::rdm::wire;
using veltrix::rdm::Bytes;
using veltrix::rdm::DmxFrame;
using veltrix::rdm::PatientReply;
using veltrix::rdm::RdmPacket;
using veltrix::rdm::Uid;
using veltrix::testing::Answer;
using veltrix::testing::FakeClock;
using veltrix::testing::FakeTransport;
using wire::Exchange;
using wire::Kind;
using wire::Outcome;

using veltrix::rdm::test_support::device_info_get;
using veltrix::rdm::test_support::kMe;
using veltrix::rdm::test_support::kUnit;

Bytes get_request(std::uint8_t tn = 1) {
  return *device_info_get(kUnit, tn).encode();
}

// A recording around a fake line, every record kept; each message takes 3 ms
// on the shared fake clock.
struct Taped {
  // Members are destroyed from last to first, so the line goes away before the tape its callback
  // writes to and the clock its fake points at. Keep the line declared last.
  FakeClock clock;
  // Owned through line; the plain pointer lets a test script the fake after it has moved into the
  // recorder.
  FakeTransport* fake;
  std::vector<Exchange> tape;
  std::unique_ptr<wire::Recording> line;

  Taped() {
    auto inner = std::make_unique<FakeTransport>();
    // Has to come before the move below, which leaves inner null.
    fake = inner.get();
    fake->attach_clock(&clock);
    fake->set_round_trip(3ms);
    clock.advance(5ms);  // before the recording starts: not counted
    // The callback holds this, so a Taped has to stay at the address where it was built.
    line = std::make_unique<wire::Recording>(
        std::move(inner), [this](const Exchange& e) { tape.push_back(e); }, clock);
  }
};

// Sets the length apart from the levels, so that {1, 2} can be a frame of 100 slots or of 512. The
// length must fit 16 bits, as the cast would cut it silently.
DmxFrame frame(std::initializer_list<std::uint8_t> levels, std::size_t length) {
  DmxFrame f = DmxFrame::from_levels(Bytes(levels));
  return f.ending_at(static_cast<std::uint16_t>(length));
}

TEST(Recording, RecordsRequestsWithTheirOutcomeTimeAndWhatWasHeard) {
  Taped t;
  t.fake->set_heard({{12, {}, -40}});
  t.fake->script(Answer::ack({0x01}), Answer::silence(), Answer::error("port closed"));
  const Bytes request = get_request();

  auto replied = t.line->send_request(request);
  ASSERT_TRUE(replied);
  ASSERT_TRUE(*replied);
  // An idle gap between calls: the first request took 3 ms, so the second is expected to start at
  // 3 + 1 = 4 ms, or 4000 us.
  t.clock.advance(1ms);
  auto silent = t.line->send_request(request);
  ASSERT_TRUE(silent);
  EXPECT_FALSE(*silent);
  // Silence still has a round trip, the 3 ms spent on it, whereas the failure after it leaves
  // none.
  EXPECT_EQ(t.line->last_round_trip(), std::optional(veltrix::rdm::Duration(3ms)));
  auto failed = t.line->send_request(request);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().message(), "transport: port closed");
  EXPECT_FALSE(t.line->last_round_trip());

  ASSERT_EQ(t.tape.size(), 3u);
  EXPECT_EQ(t.tape[0].kind, Kind::Request);
  EXPECT_EQ(t.tape[0].at_us, 0u);
  EXPECT_EQ(t.tape[0].elapsed_us, 3000u);
  EXPECT_EQ(t.tape[0].request, request);
  EXPECT_EQ(t.tape[0].reply, **replied);
  EXPECT_EQ(t.tape[0].outcome, Outcome::OnTime);
  EXPECT_EQ(t.tape[0].heard, (std::vector<veltrix::rdm::wire::Heard>{{12, {}, -40}}));
  EXPECT_EQ(t.tape[1].at_us, 4000u);
  EXPECT_EQ(t.tape[1].outcome, Outcome::None);
  EXPECT_FALSE(t.tape[1].reply);
  EXPECT_EQ(t.tape[2].outcome, Outcome::Error);
  EXPECT_EQ(t.tape[2].error, "transport: port closed");
  EXPECT_FALSE(t.tape[2].reply);
}

TEST(Recording, PatientRequestsCarryTheirPatienceAndALateOutcome) {
  Taped t;
  t.fake->script(Answer::ack().late(), Answer::ack(), Answer::silence());
  auto late = t.line->send_request_patiently(get_request(), 1500ms);
  ASSERT_TRUE(late);
  EXPECT_EQ(late->outcome, PatientReply::Outcome::Late);
  // Patience is kept in whole milliseconds and rounded down, so 250 us is recorded as 0 rather
  // than left out.
  ASSERT_TRUE(t.line->send_request_patiently(get_request(), 250us));
  ASSERT_TRUE(t.line->send_request_patiently(get_request(), 1s));
  ASSERT_EQ(t.tape.size(), 3u);
  EXPECT_EQ(t.tape[0].kind, Kind::Patient);
  EXPECT_EQ(t.tape[0].patience_ms, 1500u);
  EXPECT_EQ(t.tape[0].outcome, Outcome::Late);
  EXPECT_EQ(t.tape[0].reply, late->reply);
  EXPECT_EQ(t.tape[1].patience_ms, 0u);
  EXPECT_EQ(t.tape[1].outcome, Outcome::OnTime);
  EXPECT_EQ(t.tape[2].outcome, Outcome::None);
}

TEST(Recording, AnInnerTransportsOwnTimeIsTheRequestsButNotTheBranchesTime) {
  Taped t;
  // The fake now reports 17 ms of its own while the clock sees 3 ms. The reported time wins for
  // both forms of request; the discovery branch is timed by the clock.
  t.fake->report_round_trip(17ms);
  t.fake->add_responder(kUnit);
  t.fake->script(Answer::ack(), Answer::ack());
  ASSERT_TRUE(t.line->send_request(get_request()));
  ASSERT_TRUE(t.line->send_request_patiently(get_request(), 1s));
  // The bounds span the whole UID range, so the added responder lies inside them and answers.
  const Bytes branch =
      *veltrix::rdm::unique_branch_request(kMe, 1, Uid{0, 0}, Uid::broadcast()).encode();
  auto found = t.line->send_discovery(branch);
  ASSERT_TRUE(found && *found);
  // Still the inner transport's 17 ms, although the last record on the tape says 3 ms.
  EXPECT_EQ(t.line->last_round_trip(), std::optional(veltrix::rdm::Duration(17ms)));
  ASSERT_EQ(t.tape.size(), 3u);
  EXPECT_EQ(t.tape[0].elapsed_us, 17000u);
  EXPECT_EQ(t.tape[1].elapsed_us, 17000u);
  EXPECT_EQ(t.tape[2].kind, Kind::Discovery);
  EXPECT_EQ(t.tape[2].elapsed_us, 3000u);
  EXPECT_EQ(t.tape[2].discovered(), kUnit);
}

// An interface that keeps a time of its own longer than the clock saw (a
// simulator answering at once what it models as taking 4 ms): each exchange
// of a burst starts where the one before it ended, not all at one moment; a
// gap on the clock after the burst is kept, and so is a clock that runs ahead.
TEST(Recording, EachExchangeOfABurstStartsWhereTheOneBeforeItEnded) {
  Taped t;
  t.fake->set_round_trip(0ms);
  t.fake->report_round_trip(4ms);
  t.fake->add_responder(kUnit);
  t.fake->script(Answer::ack(), Answer::ack(), Answer::ack(), Answer::ack(), Answer::ack());
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(t.line->send_request(get_request()));
  ASSERT_TRUE(t.line->send_dmx(frame({7}, 512)));  // timed on the clock: took nothing
  t.clock.advance(50ms);
  ASSERT_TRUE(t.line->send_request_patiently(get_request(), 1s));
  // With no time of its own to report, the fake is timed by the clock again.
  t.fake->report_round_trip(std::nullopt);
  t.fake->set_round_trip(3ms);
  ASSERT_TRUE(t.line->send_request(get_request()));  // 3 ms on the clock, from the patient one's end
  t.clock.advance(10ms);
  ASSERT_TRUE(t.line->send_request(get_request()));
  std::vector<std::uint64_t> at;
  for (const Exchange& e : t.tape) at.push_back(e.at_us);
  // A start is the later of the clock and the previous record's end. Three requests of 4 ms put
  // the frame at 12000 while the clock still reads 0. The patient request starts at 50000 and ends
  // at 54000, where the next one starts although the clock reads 50 ms. That one ends at 57000,
  // but the clock has reached 50 + 3 + 10 = 63 ms by then, so the last starts at 63000.
  EXPECT_EQ(at, (std::vector<std::uint64_t>{0, 4000, 8000, 12000, 50000, 54000, 63000}));
}

TEST(Recording, RecordsOnlyChangesOfTheHeldFrameAndStopsOfASentOne) {
  Taped t;
  // Trailing zeros are dropped on the tape, leaving {1, 2}, and the full length of 512 is recorded
  // as no slots at all.
  const DmxFrame a = frame({1, 2, 0, 0}, 512);
  ASSERT_TRUE(t.line->send_dmx(a));
  ASSERT_TRUE(t.line->send_dmx(a));                   // the same: not recorded
  ASSERT_TRUE(t.line->send_dmx(frame({1, 2}, 100)));  // same levels, another length
  t.line->stop_dmx();
  t.line->stop_dmx();                                 // nothing sent since: not recorded
  ASSERT_TRUE(t.line->send_dmx(frame({1, 2}, 100)));  // after a stop: recorded again
  ASSERT_TRUE(t.line->send_dmx(frame({0}, 24)));

  t.fake->fail_dmx("universe gone");
  // The frame equals the held one and would normally be skipped. The failure does not displace the
  // remembered frame either, which is why the next successful send adds nothing.
  EXPECT_FALSE(t.line->send_dmx(frame({0}, 24)));  // a failure is always recorded
  t.fake->fail_dmx(std::nullopt);
  ASSERT_TRUE(t.line->send_dmx(frame({0}, 24)));  // still the remembered frame

  // The six are the first frame, its shorter form, the stop, the same frame again after it, the
  // dark frame and the failure.
  ASSERT_EQ(t.tape.size(), 6u);
  EXPECT_EQ(t.tape[0].kind, Kind::DmxHold);
  EXPECT_EQ(t.tape[0].request, (Bytes{1, 2}));
  EXPECT_FALSE(t.tape[0].slots);
  EXPECT_EQ(t.tape[1].slots, 100u);
  EXPECT_EQ(t.tape[2].kind, Kind::DmxStop);
  EXPECT_TRUE(t.tape[2].request.empty());
  EXPECT_EQ(t.tape[2].outcome, Outcome::OnTime);
  EXPECT_EQ(t.tape[3].slots, 100u);
  EXPECT_TRUE(t.tape[4].request.empty());
  EXPECT_EQ(t.tape[4].slots, 24u);
  EXPECT_EQ(t.tape[5].outcome, Outcome::Error);
  EXPECT_EQ(t.tape[5].error, "transport: universe gone");
  EXPECT_EQ(t.fake->count(FakeTransport::Op::SendDmx), 7u);  // every call reached the line
  // The second stop left no record but still reached the line.
  EXPECT_EQ(t.fake->dmx_stops(), 2u);
  // Reading the record back fills in the dropped zeros and the length, so nothing of the frame was
  // lost.
  EXPECT_EQ(t.tape[0].dmx_frame(), a);
}

TEST(Recording, RecordsTheInterfacesDeviceTableOnlyWhenItKeepsOne) {
  Taped t;
  // Having no table is a success with an empty result, unlike the failure further down, which is
  // recorded.
  auto none = t.line->known_devices(false, {});
  ASSERT_TRUE(none);
  EXPECT_FALSE(*none);
  EXPECT_TRUE(t.tape.empty());

  // Given out of order on purpose: the recorded reply must keep the table's order, with 2 before
  // 1, and not sort it.
  t.fake->set_known_devices(std::vector<Uid>{{0x7FF1, 2}, {0x7FF1, 1}});
  auto table = t.line->known_devices(true, {});
  ASSERT_TRUE(table && *table);
  t.fake->fail_known_devices("node gone");
  EXPECT_FALSE(t.line->known_devices(false, {}));

  ASSERT_EQ(t.tape.size(), 2u);
  EXPECT_EQ(t.tape[0].kind, Kind::Listed);
  // The flag of the call becomes a single request byte, 0x01 for true and 0x00 for false.
  EXPECT_EQ(t.tape[0].request, Bytes{0x01});
  EXPECT_EQ(t.tape[0].reply, (Bytes{0x7F, 0xF1, 0, 0, 0, 2, 0x7F, 0xF1, 0, 0, 0, 1}));
  EXPECT_EQ(t.tape[0].listed()->second, **table);
  EXPECT_EQ(t.tape[1].request, Bytes{0x00});
  EXPECT_EQ(t.tape[1].outcome, Outcome::Error);
  EXPECT_EQ(t.tape[1].error, "transport: node gone");
}

TEST(Recording, PassesTheQuestionsAboutTheLineThrough) {
  Taped t;
  t.fake->set_held(frame({9}, 24));
  t.fake->set_stop_ends_output(true);
  t.fake->set_dmx_ended("cable");
  // A default address is enough, since the check below asks whether there is a universe and not
  // which one.
  t.fake->set_universe(veltrix::rdm::PortAddress{});
  EXPECT_EQ(t.line->held_dmx(), frame({9}, 24));
  EXPECT_TRUE(t.line->stop_ends_output());
  EXPECT_EQ(t.line->dmx_ended(), "cable");
  EXPECT_TRUE(t.line->universe());
  EXPECT_TRUE(t.line->can_send_dmx());
  EXPECT_TRUE(t.tape.empty());
}

}  // namespace recording_test
