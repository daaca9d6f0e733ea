/*
 * Runs hold, place and stop against a scripted fake line, and once against a simulated responder,
 * checking both the report and the frame the line ends up holding. A plan that carries a placement
 * lets hold work out the frame with no RDM request, while a plan with a fixture but no placement
 * makes it read the unit first, as place does. A refused plan leaves the frame already on the line
 * as it was. stop words its answer by how the line's stop behaves, whether a frame was held and
 * whether the output had already ended.
 */
#include "veltrix/tasks/output/hold.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "fake_line.hpp"
#include "unit_replies.hpp"
#include "veltrix/knowledge/profile/quirk.hpp"
#include "veltrix/rdm/pid/config/descriptions.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/rdm/sim/sim_responder.hpp"
#include "veltrix/testing/fake_clock.hpp"
#include "veltrix/testing/fake_transport.hpp"

namespace veltrix::tasks::output {
namespace hold_test {

using test::FakeLine;
using test::kMe;
using test::kUnit;
using testing::Answer;
using testing::FakeTransport;
// The default locale yields the English sentences that the text checks below compare against.
const text::Locale kEn;
// An empty library, so no model quirk can change a footprint. The Place cases take its address, so
// it has to outlive their table.
const knowledge::quirks::ProfileLibrary kNoModels;

// Reduces sentences to their ids in order and keeps repeats, so a comparison also catches a note
// that is missing, doubled or out of place.
std::vector<std::string> ids(const std::vector<text::Sentence>& sentences) {
  std::vector<std::string> out;
  for (const auto& s : sentences) out.push_back(s.id());
  return out;
}

// Filling in `placed` spares hold the DEVICE_INFO read. That is why the frame tests can demand
// that no request was sent.
HoldPlan for_fixture(std::uint16_t address, std::uint16_t footprint) {
  HoldPlan plan;
  plan.fixture = kUnit;
  plan.placed = Placement{address, footprint};
  return plan;
}

// The frame ends at the last slot of the fixture or the highest level asked for, whichever is
// later, but not below 24 or above 512. At address 100 with footprint 16 that is 100 + 16 - 1 =
// 115; at 1 it would be 16, so 24 is used; at 500 it would be 515, so 512 is used.
TEST(Hold, WhereTheFrameEnds) {
  struct Case {
    const char* what;
    HoldPlan plan;
    std::size_t slots;
    std::vector<std::string> notes;
  };
  // Takes the plan by value, so each row can adjust its own copy inside the table's initializer.
  auto with = [](HoldPlan p, auto f) {
    f(p);
    return p;
  };
  const Case cases[] = {
      {"fixture at 1, footprint 16",
       with(for_fixture(1, 16), [](HoldPlan& p) { p.all = 10; }),
       24,
       {"dmx-short-frame"}},
      {"fixture at 100, footprint 16", for_fixture(100, 16), 115, {"dmx-short-frame"}},
      {"fixture at 500, footprint 16", for_fixture(500, 16), 512, {}},
      {"full frame asked",
       with(for_fixture(1, 16), [](HoldPlan& p) { p.slots = 512; }),
       512,
       {"dmx-full-frame"}},
      {"slots 0",
       with(for_fixture(1, 16), [](HoldPlan& p) { p.slots = 0; }),
       24,
       {"dmx-short-frame"}},
      {"no fixture", HoldPlan{}, 512, {}},
      {"no fixture, slots 100",
       with(HoldPlan{}, [](HoldPlan& p) { p.slots = 100; }),
       100,
       {"dmx-short-frame"}},
      {"no fixture, slots 100, level beyond",
       with(HoldPlan{},
            [](HoldPlan& p) {
              // Slot 150 lies past the 100 asked for. The level wins and the frame grows to 150,
              // since cutting it at 100 would drop a level the caller set.
              p.slots = 100, p.levels = {{150, 9}};
            }),
       150,
       {"dmx-short-frame"}},
      {"no fixture, slots 512", with(HoldPlan{}, [](HoldPlan& p) { p.slots = 512; }), 512, {}},
      {"footprint 12, channel 13",
       with(for_fixture(1, 12),
            [](HoldPlan& p) {
              // Channel 13 is one past the footprint of 12. It is still sent, with a note, and the
              // frame stays at the minimum of 24 because slot 13 falls below that.
              p.levels = {{13, 200}};
            }),
       24,
       {"dmx-beyond-footprint", "dmx-short-frame"}},
      {"footprint 0",
       with(for_fixture(1, 0),
            [](HoldPlan& p) {
              // With a footprint of 0 both channels are beyond it, so the note appears twice. The
              // frame runs to the full 512, hence no short-frame note.
              p.levels = {{1, 1}, {2, 2}};
            }),
       512,
       {"dmx-beyond-footprint", "dmx-beyond-footprint"}},
      {"fixture at 30, level past footprint lengthens",
       with(for_fixture(30, 4),
            [](HoldPlan& p) {
              // Channel 40 of a fixture at 30 is slot 30 + 40 - 1 = 69, well past the footprint's
              // own end at slot 33, so the level sets the frame's length.
              p.levels = {{40, 1}};
            }),
       69,
       {"dmx-beyond-footprint", "dmx-short-frame"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeLine line;
    auto report = hold(line.controller, c.plan, kNoModels, kEn);
    ASSERT_TRUE(report) << report.error().message();
    EXPECT_EQ(report->slots, c.slots);
    EXPECT_EQ(ids(report->notes), c.notes);
    // The report and the line are checked separately: the length hold claims must also be the
    // length of the frame the line received.
    ASSERT_TRUE(line.fake->held_dmx());
    EXPECT_EQ(line.fake->held_dmx()->length(), c.slots);
    EXPECT_EQ(line.fake->count(FakeTransport::Op::SendRequest), 0u);
  }
}

TEST(Hold, ReportsWhatIsOnTheWire) {
  FakeLine line;
  HoldPlan plan = for_fixture(101, 12);
  // Mixes a repeated channel, one past the footprint and one at zero. Channel 13 is slot 101 + 13
  // - 1 = 113, one beyond the fixture's last slot, 112, so it also sets where the frame ends.
  plan.levels = {{1, 255}, {13, 200}, {1, 40}, {3, 0}};
  auto report = hold(line.controller, plan, kNoModels, kEn);
  ASSERT_TRUE(report);
  EXPECT_EQ(report->fixture, kUnit);
  EXPECT_EQ(report->start_address, 101);
  EXPECT_EQ(report->footprint, 12);
  // The later pair for channel 1 wins; channel 3 at 0 is not listed.
  EXPECT_EQ(report->channels, (std::vector<HeldChannel>{{101, 1, 40}, {113, 13, 200}}));
  EXPECT_EQ(report->slots, 113);
  EXPECT_EQ(report->summary.id(), "dmx-holding-fixture");
  EXPECT_EQ(report->summary.text(), "Holding 2 channels on 7FF1:00000020.");
  ASSERT_EQ(report->notes.size(), 2u);
  // The numbers in a note's arguments are compared as doubles, hence 13.0 and 12.0.
  EXPECT_EQ(report->notes[0].args(), (text::Args{{"uid", text::Arg("7FF1:00000020")},
                                                 {"channel", text::Arg(13.0)},
                                                 {"footprint", text::Arg(12.0)}}));
  EXPECT_EQ(report->notes[1].text(),
            "The frame ends at slot 113 rather than running to 512, because some units miss RDM "
            "requests while a long frame is on the line. Anything patched past slot 113 sees no "
            "signal; send a full frame to see what this unit does under one.");
  EXPECT_EQ(line.fake->held_dmx()->level(113), 200);
}

TEST(Hold, ZeroPlansAndUniversePlans) {
  // One line serves every hold in this test, so the checks read the reports and not the frame left
  // on the line.
  FakeLine line;
  // Nothing asked: an all-zero full frame.
  auto zero = hold(line.controller, HoldPlan{}, kNoModels, kEn);
  ASSERT_TRUE(zero);
  EXPECT_FALSE(zero->fixture || zero->start_address || zero->footprint);
  EXPECT_TRUE(zero->channels.empty());
  EXPECT_EQ(zero->summary.id(), "dmx-holding-zero");
  EXPECT_TRUE(zero->notes.empty());

  // `all` 0 for a fixture: nothing up.
  HoldPlan dark = for_fixture(1, 8);
  dark.all = 0;
  EXPECT_EQ(hold(line.controller, dark, kNoModels, kEn)->summary.id(), "dmx-holding-zero");

  // `placed` without a fixture is ignored: channels are slots.
  HoldPlan universe;
  universe.placed = Placement{100, 4};
  // Had the placement at 100 been applied, channel 1 would be slot 100 and channel 512 would run
  // past the universe. Here each channel is its own slot, and the fixture channel in HeldChannel
  // stays empty.
  universe.levels = {{1, 5}, {2, 6}, {512, 7}};
  auto u = hold(line.controller, universe, kNoModels, kEn);
  ASSERT_TRUE(u);
  EXPECT_FALSE(u->start_address || u->footprint);
  EXPECT_EQ(u->channels, (std::vector<HeldChannel>{
                             {1, std::nullopt, 5}, {2, std::nullopt, 6}, {512, std::nullopt, 7}}));
  EXPECT_EQ(u->summary.text(), "Holding 3 channels on the line.");

  // One channel selects the plural "one".
  HoldPlan one = for_fixture(1, 8);
  one.levels = {{2, 9}};
  EXPECT_EQ(hold(line.controller, one, kNoModels, kEn)->summary.text(),
            "Holding 1 channel on 7FF1:00000020.");
}

// Each refusal must come before any frame goes out. The kinds also show the order of the checks:
// with address 0 and channel 0 both wrong, the address is reported, not the channel.
TEST(Hold, RefusesBeforeSendingAnything) {
  struct Case {
    const char* what;
    HoldPlan plan;
    OutputError::Kind kind;
    const char* message;
  };
  auto levels = [](HoldPlan p, std::vector<std::pair<std::uint16_t, std::uint8_t>> l) {
    p.levels = std::move(l);
    return p;
  };
  // `all` covers channels 1 to 4, and channel 4 lands on slot 510 + 4 - 1 = 513. Only levels that
  // would fall outside cause this refusal: the fixture at 500 in the frame table also overruns
  // 512, but sets no levels there and is accepted.
  HoldPlan all_510 = for_fixture(510, 4);
  all_510.all = 255;
  const Case cases[] = {
      {"channel 0 without fixture", levels({}, {{0, 1}}), OutputError::Kind::ChannelOutside,
       "channel 0 is outside 1\u2013512"},
      {"channel 0 with fixture", levels(for_fixture(1, 8), {{0, 1}}),
       OutputError::Kind::ChannelOutside, "channel 0 is outside 1\u2013512"},
      {"channel 513 without fixture", levels({}, {{512, 1}, {513, 1}}),
       OutputError::Kind::ChannelOutside, "channel 513 is outside 1\u2013512"},
      {"levels past the universe", levels(for_fixture(510, 4), {{1, 1}, {4, 1}}),
       OutputError::Kind::PastUniverse,
       "channel 4 of 7FF1:00000020 is DMX 513, past the end of the universe \u2014 the fixture "
       "is addressed at 510 and does not fit"},
      {"all past the universe", all_510, OutputError::Kind::PastUniverse,
       "channel 4 of 7FF1:00000020 is DMX 513, past the end of the universe \u2014 the fixture "
       "is addressed at 510 and does not fit"},
      {"address 0", levels(for_fixture(0, 8), {{0, 1}}), OutputError::Kind::NotDmxAddress,
       "7FF1:00000020 is addressed at 0, which is not a DMX channel (1\u2013512)"},
      {"address 513", for_fixture(513, 8), OutputError::Kind::NotDmxAddress,
       "7FF1:00000020 is addressed at 513, which is not a DMX channel (1\u2013512)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeLine line;
    // Puts a known frame on the line first, so the test can tell a refusal that leaves the output
    // alone from one that blanks or replaces it.
    const rdm::DmxFrame before = rdm::DmxFrame::from_levels(std::vector<std::uint8_t>{1, 2, 3});
    line.fake->set_held(before);
    auto report = hold(line.controller, c.plan, kNoModels, kEn);
    ASSERT_FALSE(report);
    EXPECT_EQ(report.error().kind(), c.kind);
    EXPECT_EQ(report.error().message(), c.message);
    EXPECT_EQ(line.fake->count(FakeTransport::Op::SendDmx), 0u);
    EXPECT_EQ(line.fake->held_dmx(), before);
  }

  FakeLine rdm_only;
  // An empty plan is valid on an ordinary line, so this refusal can only come from the line's lack
  // of DMX output.
  rdm_only.fake->set_can_send_dmx(false);
  auto refused = hold(rdm_only.controller, HoldPlan{}, kNoModels, kEn);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message(), "this connection cannot send DMX, only RDM");

  FakeLine failing;
  // Here the plan passes and the send itself fails. The error comes back as kind Rdm, with the
  // transport's own message after the prefix.
  failing.fake->fail_dmx("port closed");
  auto unsent = hold(failing.controller, HoldPlan{}, kNoModels, kEn);
  ASSERT_FALSE(unsent);
  EXPECT_EQ(unsent.error().kind(), OutputError::Kind::Rdm);
  EXPECT_EQ(unsent.error().message(), "transport: port closed");
}

TEST(Hold, ClearsTheOutputDeadline) {
  FakeLine line;
  // Sets a deadline that is already due. A successful hold must leave none behind, or the new
  // output would inherit the end of an earlier one.
  line.controller.set_hold_until(line.controller.clock().now());
  ASSERT_TRUE(hold(line.controller, HoldPlan{}, kNoModels, kEn));
  EXPECT_FALSE(line.controller.hold_until());
}

using test::device_info;

// A description reply for personality 1 whose footprint may disagree with the one in DEVICE_INFO.
rdm::Bytes personality(std::uint16_t footprint) {
  return test::personality_description(1, footprint, "Mode");
}

// place asks for DEVICE_INFO and then, if the unit has personalities and a footprint above 0, for
// the personality's description. When the two footprints differ the smaller one is used, unless
// the model is known to have a stuck footprint; then 24 from the description beats 8 from
// DEVICE_INFO.
TEST(Place, ChoosesTheFootprint) {
  knowledge::quirks::ProfileLibrary stuck;
  {
    knowledge::quirks::Entry entry;
    // Manufacturer and model tie the quirk to the unit under test. If either did not match, the
    // last row would give 8 instead of 24.
    entry.profile.manufacturer_id = kUnit.manufacturer_id;
    entry.profile.model_id = 0x0042;
    knowledge::profile::Quirk quirk;
    quirk.kind = knowledge::profile::KnownQuirkKind::FootprintStuck;
    entry.profile.quirks.push_back(quirk);
    stuck.insert(std::move(entry));
  }
  // `answers` are played back in the order of the requests, and `requests` is the exact number of
  // calls expected, which proves that the second question is skipped when it cannot help.
  struct Case {
    const char* what;
    std::vector<Answer> answers;
    const knowledge::quirks::ProfileLibrary* models;
    std::uint16_t footprint;
    std::size_t requests;
  };
  const Case cases[] = {
      {"no personalities", {Answer::ack(device_info(16, 0))}, &kNoModels, 16, 1},
      {"no footprint", {Answer::ack(device_info(0, 3))}, &kNoModels, 0, 1},
      {"description NACKed",
       {Answer::ack(device_info(16, 3)), Answer::nack(0x0000)},
       &kNoModels,
       16,
       2},
      {"description silent",
       {Answer::ack(device_info(16, 3)), Answer::silence()},
       &kNoModels,
       16,
       2},
      {"24 against 8",
       {Answer::ack(device_info(24, 3)), Answer::ack(personality(8))},
       &kNoModels,
       8,
       2},
      {"8 against 24",
       {Answer::ack(device_info(8, 3)), Answer::ack(personality(24))},
       &kNoModels,
       8,
       2},
      {"8 against 24, stuck",
       {Answer::ack(device_info(8, 3)), Answer::ack(personality(24))},
       &stuck,
       24,
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeLine line;
    for (const auto& a : c.answers) line.fake->script(a);
    auto placed = place(line.controller, kUnit, *c.models);
    ASSERT_TRUE(placed) << placed.error().message();
    EXPECT_EQ(placed->second, (Placement{1, c.footprint}));
    EXPECT_EQ(line.fake->calls().size(), c.requests);
  }

  // A transport failure while reading the description fails it.
  FakeLine broken;
  // A NACK or silence here falls back on the 16 from DEVICE_INFO, as the table shows. A transport
  // error says nothing about the unit, so it is passed on instead.
  broken.fake->script(Answer::ack(device_info(16, 3)), Answer::error("cable pulled"));
  auto failed = place(broken.controller, kUnit, kNoModels);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().message(), "transport: cable pulled");

  // A DEVICE_INFO failure fails the hold before anything is sent.
  FakeLine silent;
  // Silence answers every request, and the plan has no placement, so hold cannot learn the start
  // address and must give up with no frame sent.
  silent.fake->otherwise(Answer::silence());
  HoldPlan plan;
  plan.fixture = kUnit;
  auto report = hold(silent.controller, plan, kNoModels, kEn);
  ASSERT_FALSE(report);
  EXPECT_EQ(report.error().kind(), OutputError::Kind::Rdm);
  EXPECT_EQ(silent.fake->count(FakeTransport::Op::SendDmx), 0u);
}

TEST(Hold, OnTheSimulatedLine) {
  auto line = std::make_unique<rdm::sim::SimResponder>(rdm::sim::bench());
  // The controller takes ownership of the responder in the next statement. This raw pointer stays
  // usable for the checks only as long as the controller lives.
  rdm::sim::SimResponder* sim = line.get();
  rdm::Controller controller(std::move(line), kMe, std::make_unique<testing::FakeClock>());
  const rdm::Uid dimmer{0x7FF1, 0x00000042};
  auto placed = place(controller, dimmer, kNoModels);
  ASSERT_TRUE(placed) << placed.error().message();
  const Placement at = placed->second;

  // No placement is given, so hold reads it from the simulator itself and must arrive at the same
  // one place returned above.
  HoldPlan plan;
  plan.fixture = dimmer;
  plan.levels = {{1, 255}, {2, 128}};
  auto report = hold(controller, plan, kNoModels, kEn);
  ASSERT_TRUE(report) << report.error().message();
  EXPECT_EQ(report->start_address, at.start_address);
  EXPECT_EQ(report->footprint, at.footprint);
  ASSERT_TRUE(sim->held_dmx());
  // Channel 1 sits on the start address itself, so channel 2 is one slot later.
  EXPECT_EQ(sim->held_dmx()->level(at.start_address), 255);
  EXPECT_EQ(sim->held_dmx()->level(at.start_address + 1), 128);
  EXPECT_EQ(sim->held_dmx()->length(), report->slots);

  auto stopped = stop(controller, kEn);
  ASSERT_TRUE(stopped);
  EXPECT_EQ(stopped->id(), "dmx-stopped");
  EXPECT_FALSE(sim->held_dmx());
}

// Stop says what went on the wire: a frame at zero only where a hold was
// still going on a line whose stop leaves the node repeating a frame; after
// a refused first frame, or a hold the network ended itself, nothing was sent.
TEST(Stop, SaysWhatTheFixtureSeesAndWhetherAZeroFrameWent) {
  const std::string gone = "Truss (10.0.0.9) stopped answering";
  // `ends`, `held` and `ended` set up the fake line. When `ends` is false the answer is plain
  // "dmx-stopped" whatever the other two say; when it is true, they choose between the three more
  // exact sentences.
  struct Case {
    bool ends;
    bool held;
    std::optional<std::string> ended;
    const char* id;
    text::Args args;
  };
  const Case cases[] = {
      {true, true, std::nullopt, "dmx-stopped-at-zero", {}},
      {true, false, std::nullopt, "dmx-stopped-nothing-held", {}},
      {true, false, gone, "dmx-stopped-already-ended", {{"why", text::Arg(gone)}}},
      {false, true, std::nullopt, "dmx-stopped", {}},
      {false, false, std::nullopt, "dmx-stopped", {}},
      {false, false, gone, "dmx-stopped", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + (c.held ? " held" : "") + (c.ended ? " ended" : ""));
    FakeLine line;
    line.fake->set_stop_ends_output(c.ends);
    if (c.held) {
      // Sends a real frame through the fake, so that the line has something to hold when stop is
      // called.
      const std::vector<std::uint8_t> levels = {1, 2, 3};
      ASSERT_TRUE(line.fake->send_dmx(rdm::DmxFrame::from_levels(levels)));
    }
    line.fake->set_dmx_ended(c.ended);
    auto said = stop(line.controller, kEn);
    ASSERT_TRUE(said);
    EXPECT_EQ(said->id(), c.id);
    EXPECT_EQ(said->args(), c.args);
    // stop reaches the line exactly once in every case, even with nothing held or the output
    // already ended.
    EXPECT_EQ(line.fake->dmx_stops(), 1u);
  }
  FakeLine line;
  line.fake->set_stop_ends_output(true);
  line.fake->set_dmx_ended(gone);
  EXPECT_EQ(stop(line.controller, kEn)->text(),
            "Output ended, and no frame at zero was sent now: Veltrix's output there had already "
            "ended \u2014 Truss (10.0.0.9) stopped answering.");
}

}  // namespace hold_test
}  // namespace veltrix::tasks::output
