// Starting a load test: the refusals before anything is read or driven, the
// unit re-read against the baseline, the neighbours lit by the load, and a
// hold on the simulated bench carried by the session's polls to its one
// report, with output taken down whoever ends it.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "fake_line.hpp"
#include "snapshot/sim_bench.hpp"
#include "veltrix/tasks/monitor/monitor_session.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/rdm/sim/sim_responder.hpp"
#include "veltrix/rdm/wire/recording.hpp"
#include "veltrix/testing/timed_sim.hpp"

namespace veltrix::tasks::load {
namespace start_load_test {

using namespace std::chrono_literals;
namespace ids = rdm::pid;

// Drives start_load against a fake line or a simulated bench, then checks the error or hold it
// returns, the frame left on the line and the reports kept in the session. Bench wires the
// simulator, a request recorder and a clock-moving layer under one controller, and start() opens a
// monitor session whose baseline later steps are compared with. Tests change the simulated unit or
// the output after that baseline is taken, so the order of start, change and load matters. A
// running load lives in session.load; when it ends, that is emptied and one report is added to
// session.loads.
const knowledge::quirks::ProfileLibrary kNoModels;

// The simulated bench on a fake clock moved by every exchange's round trip,
// every request sent kept.
struct Bench {
 private:
  // Holds the clock until the constructor hands it to the controller. It is declared first because
  // the raw pointer below is taken from it.
  std::unique_ptr<testing::FakeClock> owned_clock_ = std::make_unique<testing::FakeClock>();

 public:
  // Stays usable after ownership has moved to the controller. line() reads this pointer rather
  // than owned_clock_, so it does not matter whether the move or the call to line() is evaluated
  // first.
  testing::FakeClock* clock = owned_clock_.get();
  // This pointer and the next are filled in by line(), which runs while controller is being
  // initialised. They must stay declared above controller: below it, their null initialisers would
  // run afterwards and wipe what line() stored.
  rdm::sim::SimResponder* sim = nullptr;
  testing::TimedSim* timed = nullptr;
  // Has to exist before controller too, since the recorder's callback appends to it.
  std::vector<rdm::RdmPacket> sent;
  rdm::Controller controller;

  Bench() : controller(line(), test::kMe, std::move(owned_clock_)) {}

  // Opens the session that the tests load. The requests made while building the baseline are
  // dropped, so asked() counts just what came after the start.
  monitor::MonitorSession start(const rdm::Uid& uid) {
    auto session =
        monitor::MonitorSession::start_with(controller, uid, {}, text::Locale(), kNoModels);
    EXPECT_TRUE(session) << session.error().message();
    sent.clear();
    return std::move(*session);
  }
  rdm::sim::SimDevice& unit(const rdm::Uid& uid) { return *sim->device_mut(uid); }
  // Counts by parameter and sub-device and ignores the unit addressed, so a request to a neighbour
  // counts as well. Sub-device 0 is the root.
  std::size_t asked(std::uint16_t pid, std::uint16_t sub_device) const {
    return static_cast<std::size_t>(std::count_if(sent.begin(), sent.end(), [&](const auto& p) {
      return p.pid == pid && p.sub_device == sub_device;
    }));
  }

 private:
  // Builds the transport from the inside out: simulator, recorder around it, timed layer
  // outermost. Each layer owns the one inside it, and the controller ends up owning them all, so
  // raw pointers are saved before each move to let tests reach in.
  std::unique_ptr<rdm::RdmTransport> line() {
    auto inner = std::make_unique<rdm::sim::SimResponder>(rdm::sim::bench());
    sim = inner.get();
    // The callback captures this, so a Bench has to stay at the address where it was built.
    auto recorded = std::make_unique<rdm::wire::Recording>(
        std::move(inner), [this](const rdm::wire::Exchange& e) {
          // A request that does not decode as a packet is left out of sent.
          if (auto p = rdm::RdmPacket::decode(e.request)) sent.push_back(*p);
        });
    auto timed = std::make_unique<testing::TimedSim>(std::move(recorded), *clock);
    this->timed = timed.get();
    return timed;
  }
};

// Returns a bool because ASSERT macros cannot be used in a function that returns a value. The
// caller asserts on the result and so stops its own test.
bool polled_ok(monitor::MonitorSession& session, Bench& bench) {
  auto events = session.poll(bench.controller);
  EXPECT_TRUE(events) << events.error().message();
  return static_cast<bool>(events);
}

std::vector<std::string> ids_of(const std::vector<text::Sentence>& notes) {
  std::vector<std::string> out;
  for (const auto& n : notes) out.push_back(n.id());
  return out;
}

bool has(const std::vector<std::string>& list, const std::string& id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

LoadRequest held_for(std::uint32_t seconds) {
  LoadRequest request;
  request.seconds = seconds;
  return request;
}

// Each row leaves the later grounds for refusal in place as well, so the expected error also
// proves the order: no ability to drive, then a load on the session, then a frame on the line.
TEST(StartLoad, RefusalsInOrderBeforeAnythingIsSent) {
  struct Case {
    const char* name;
    bool can_send_dmx;
    bool loading;
    bool holding;
    LoadError::Kind kind;
    // Empty means the error is expected to carry no sentence at all, as with CannotDrive.
    std::string id;
  };
  const std::vector<Case> cases = {
      {"cannot drive comes first", false, true, true, LoadError::Kind::CannotDrive, ""},
      {"a hold on the session", true, true, true, LoadError::Kind::Busy, "load-busy-loading"},
      {"a frame held on the line", true, false, true, LoadError::Kind::Busy, "load-busy-holding"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::FakeLine line;
    line.fake->set_can_send_dmx(c.can_send_dmx);
    // A default frame is enough, as the refusal depends on a frame being held and not on its
    // levels.
    if (c.holding) line.fake->set_held(rdm::DmxFrame());
    monitor::MonitorSession session;
    session.uid = test::kUnit;
    session.baseline.uid = test::kUnit;
    std::optional<LoadHold> running;
    if (c.loading) {
      running.emplace();
      // A recognisable level, so the comparison after the call would notice if the refused start
      // had replaced or altered the running hold.
      running->level = 17;
    }
    session.load = running;

    auto started = session.start_load(line.controller, kNoModels, LoadRequest(), text::Locale());
    ASSERT_FALSE(started);
    EXPECT_EQ(started.error().kind(), c.kind);
    EXPECT_EQ(started.error().sentence() ? started.error().sentence()->id() : "", c.id);
    EXPECT_EQ(session.load, running);
    // No call reached the transport, so the refusal was decided from state already at hand.
    EXPECT_TRUE(line.fake->calls().empty());
  }
}

// The unit is changed after the session has its baseline, so start_load finds the difference when
// it reads the unit again. Together the rows fix which field is named when several differ: start
// address first, then footprint, then personality.
TEST(StartLoad, AChangedUnitIsRefusedAndNothingIsDriven) {
  struct Case {
    const char* name;
    rdm::Uid uid;
    std::function<void(Bench&)> change;
    std::int64_t module;
    std::string field;
    // What the baseline recorded; the next field is what the unit answers now.
    std::int64_t from;
    std::int64_t to;
    std::uint16_t not_read;  // a sub-device asked nothing (0: none)
  };
  const std::vector<Case> cases = {
      {"the start address moved", test::kAura,
       [](Bench& b) { b.unit(test::kAura).dmx_start_address = 17; }, 0, "start_address", 1, 17, 0},
      {"start address and personality both changed: the address is said", test::kAura,
       [](Bench& b) {
         b.unit(test::kAura).dmx_start_address = 17;
         b.unit(test::kAura).personality = 3;
       },
       0, "start_address", 1, 17, 0},
      {"the personality changed, the footprint stuck", test::kAura,
       [](Bench& b) {
         b.unit(test::kAura).personality = 1;
         // Personality 1 would otherwise bring a footprint of 14. Holding it at 25 leaves the
         // personality as the one difference, so that is what gets named.
         b.unit(test::kAura).stuck_footprint = 25;
       },
       0, "personality", 2, 1, 0},
      {"another personality of another footprint: the footprint is said", test::kAura,
       [](Bench& b) { b.unit(test::kAura).personality = 1; }, 0, "footprint", 25, 14, 0},
      {"the second module moved; later modules are not read", test::kRack,
       [](Bench& b) { b.unit(test::kRack).subdevices.at(2).dmx_start_address = 40; }, 2,
       "start_address", 2, 40, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bench bench;
    auto session = bench.start(c.uid);
    // Must follow start(): a change made earlier would become part of the baseline and nothing
    // would differ.
    c.change(bench);
    auto started = session.start_load(bench.controller, kNoModels, held_for(10), text::Locale());
    ASSERT_FALSE(started);
    EXPECT_EQ(started.error().kind(), LoadError::Kind::FixtureChanged);
    const text::Sentence& said = *started.error().sentence();
    EXPECT_EQ(said.id(), "load-fixture-changed");
    EXPECT_EQ(said.args().at("module").as_int(), c.module);
    EXPECT_EQ(said.args().at("field").as_text(), c.field);
    EXPECT_EQ(said.args().at("from").as_int(), c.from);
    EXPECT_EQ(said.args().at("to").as_int(), c.to);
    EXPECT_FALSE(session.load);
    // Checked on the simulator itself, so a frame sent before the refusal would show here.
    EXPECT_FALSE(bench.sim->held_dmx());
    // In the rack row module 2 differs, so reading stops there and module 3 gets no device info
    // request.
    if (c.not_read) {
      EXPECT_EQ(bench.asked(ids::kDeviceInfo, c.not_read), 0u);
    }
  }
  // The rows above compare sentence ids and arguments; this fresh bench pins the full English
  // text, with the same move from address 1 to 17.
  Bench bench;
  auto session = bench.start(test::kAura);
  bench.unit(test::kAura).dmx_start_address = 17;
  EXPECT_EQ(session.start_load(bench.controller, kNoModels, held_for(1), text::Locale()).error().message(),
            "The start address of 4D50:0A1B2C3D is 17 now, where the monitor started with 1 — the "
            "load is planned from what the monitor found, so on the fixture as it is now it would "
            "drive the wrong channels, and nothing was driven. Restart the monitor to load it as it "
            "is.");
}

TEST(StartLoad, TheAuraUnderLoadUntilItsPollsEndIt) {
  Bench bench;
  auto session = bench.start(test::kAura);
  // A poll before the load gives the session a sample of its own, so first_sample is tested
  // against a count that is not simply zero.
  ASSERT_TRUE(polled_ok(session, bench));
  const std::size_t samples_before = session.samples.size();

  auto started = session.start_load(bench.controller, kNoModels, held_for(10), text::Locale());
  ASSERT_TRUE(started) << started.error().message();
  ASSERT_TRUE(session.load);
  // Refers into session.load, so it may be used only until the polls below end the hold and empty
  // that field.
  const LoadHold& hold = *session.load;
  // The caller gets a reference to the session's own hold, not a copy.
  EXPECT_EQ(&started->get(), &hold);
  EXPECT_EQ(hold.level, 255);
  EXPECT_EQ(hold.ends_ms, hold.started_ms + 10'000);
  // Index in session.samples at which the samples taken under load begin.
  EXPECT_EQ(hold.first_sample, samples_before);
  EXPECT_EQ(hold.before.size(), session.baseline.sensors.size());
  ASSERT_TRUE(hold.due);
  // The controller is given the same end instant as the hold, and the end of this test checks that
  // it is cleared again.
  EXPECT_EQ(bench.controller.hold_until(), hold.due);
  // The aura's own slot table rests its speed, colour macro, effect, effect
  // speed, macro and control channels.
  std::vector<std::uint16_t> rested;
  for (const auto& r : hold.rested) rested.push_back(r.channel);
  EXPECT_EQ(rested, (std::vector<std::uint16_t>{5, 18, 21, 22, 23, 24}));
  const auto notes = ids_of(hold.notes);
  ASSERT_GE(notes.size(), 2u);
  EXPECT_EQ(notes[0], "load-slot-rest");
  EXPECT_EQ(notes[1], "load-lit-neighbours");  // the rack's modules sit on 1 to 6
  EXPECT_NE(hold.notes[1].args().at("uids").as_text().find(test::kRack.to_string()),
            std::string::npos);
  EXPECT_EQ(hold.hold.fixture, test::kAura);
  // The aura starts at address 1 with a footprint of 25, so its channels match the frame's slots 1
  // to 25. Slot 1 and the last slot, 25, are at full, while slot 5 is among the rested channels
  // and stays at 0.
  const auto frame = bench.sim->held_dmx();
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->level(1), 255);
  EXPECT_EQ(frame->level(5), 0);
  EXPECT_EQ(frame->level(25), 255);

  int polls = 0;
  // Nothing but poll() ends the hold here. Each turn adds a second on top of the exchanges' own
  // time, so a 10 second hold ends long before 100 turns; the limit stops the loop if it never
  // does.
  while (session.load && polls < 100) {
    ASSERT_TRUE(polled_ok(session, bench));
    bench.clock->advance(1s);
    ++polls;
  }
  ASSERT_FALSE(session.load);
  ASSERT_EQ(session.loads.size(), 1u);
  const LoadReport& report = session.loads.back();
  EXPECT_TRUE(report.output_ended);
  EXPECT_TRUE(report.problems.empty());
  EXPECT_GE(report.held_s, 10.0);
  EXPECT_GT(report.polls, 5u);
  EXPECT_EQ(report.outcome, LoadOutcome::Moved);
  // Sensors that moved are sorted to the front, so the first entry is enough to show that one did.
  EXPECT_TRUE(report.movements.front().moved);
  EXPECT_FALSE(bench.sim->held_dmx());
  EXPECT_FALSE(bench.controller.hold_until());
}

TEST(StartLoad, NeighboursTheCallerBringsAreNotReadAgain) {
  Bench bench;
  auto session = bench.start(test::kAura);
  const rdm::Uid a{0x7FF1, 0xA}, b{0x7FF1, 0xB}, c{0x7FF1, 0xC};
  LoadRequest request = held_for(5);
  // The load covers channels 1 to 25. Units a, at 20, and b, at 1, fall inside that range, while c
  // begins at 100 and is not lit, so the note should count 2.
  request.neighbours = neighbours::Neighbours{
      {{a, 0, 20, 30}, {b, 0, 1, 1}, {c, 0, 100, 110}}, {rdm::Uid{0x7FF1, 0xD}}};
  auto started = session.start_load(bench.controller, kNoModels, request, text::Locale());
  ASSERT_TRUE(started) << started.error().message();
  // No discovery request went out, so the neighbours in the note came from the request alone.
  EXPECT_EQ(bench.asked(ids::kDiscUniqueBranch, 0), 0u);
  const auto notes = ids_of(session.load->notes);
  EXPECT_FALSE(has(notes, "neighbours-unchecked"));
  const auto lit = std::find_if(session.load->notes.begin(), session.load->notes.end(),
                                [](const auto& n) { return n.id() == "load-lit-neighbours"; });
  ASSERT_NE(lit, session.load->notes.end());
  EXPECT_EQ(lit->args().at("count").as_int(), 2);
  EXPECT_EQ(lit->args().at("uids").as_text(), "7FF1:0000000A, 7FF1:0000000B");
}

// Each row ends a 30 second hold after 2 seconds, so running out of time cannot be what ends it.
// Whichever way is taken, there must be one report and no frame left on the simulator.
TEST(StartLoad, OutputComesDownHoweverTheHoldEnds) {
  struct Case {
    const char* name;
    std::function<void(Bench&, monitor::MonitorSession&)> end;
    std::string problem;  // the report's first problem, if any
  };
  const std::vector<Case> cases = {
      {"Stop raised mid-hold, ended by its owner",
       [](Bench& b, monitor::MonitorSession& s) {
         // The flag is already raised when it is added, so output has to come down even though the
         // controller is being told to stop.
         b.controller.cancel_flags().push_back(std::make_shared<std::atomic<bool>>(true));
         s.end_load_with(b.controller,
                         text::Sentence(text::Message("load-stopped-by-technician").arg("seconds", 2),
                                        text::Locale()),
                         text::Locale());
       },
       "load-stopped-by-technician"},
      {"Stop raised mid-hold, seen by a poll",
       [](Bench& b, monitor::MonitorSession& s) {
         b.controller.cancel_flags().push_back(std::make_shared<std::atomic<bool>>(true));
         // The poll itself fails because of the raised flag, yet it still closes the hold, and the
         // report lists no problem.
         EXPECT_FALSE(s.poll(b.controller));
       },
       ""},
      {"output taken away by another source",
       [](Bench& b, monitor::MonitorSession& s) {
         b.timed->take_output("another console took the universe");
         // Losing the output does not fail the poll: it succeeds, and the loss is told as a
         // problem in the report.
         EXPECT_TRUE(s.poll(b.controller));
       },
       "load-output-taken"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bench bench;
    auto session = bench.start(test::kAura);
    ASSERT_TRUE(session.start_load(bench.controller, kNoModels, held_for(30), text::Locale()));
    bench.clock->advance(2s);
    c.end(bench, session);
    EXPECT_FALSE(session.load);
    ASSERT_EQ(session.loads.size(), 1u);
    const LoadReport& report = session.loads[0];
    EXPECT_TRUE(report.output_ended);
    EXPECT_FALSE(bench.sim->held_dmx());
    if (c.problem.empty()) {
      EXPECT_TRUE(report.problems.empty());
    } else {
      ASSERT_FALSE(report.problems.empty());
      EXPECT_EQ(report.problems[0].id(), c.problem);
    }
  }
}

}  // namespace start_load_test
}  // namespace veltrix::tasks::load
