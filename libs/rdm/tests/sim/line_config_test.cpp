// Building the simulated line from the VELTRIX_SIM_ variables: what each one
// does, and the sentence for each bad value.

#include <gtest/gtest.h>

#include <cstdlib>

#include "line_fixture.hpp"
#include "veltrix/rdm/discovery.hpp"
#include "veltrix/rdm/pid/ids.hpp"

namespace veltrix::rdm::sim {
namespace line_config_test {

using namespace testing;
using namespace std::chrono_literals;
namespace ids = veltrix::rdm::pid;

// Builds the settings in memory, so the tests that use it neither read nor change the process
// environment.
SimEnv env(std::initializer_list<std::pair<std::string_view, std::string>> vars) {
  SimEnv e;
  for (const auto& [name, value] : vars) e.set(name, value);
  return e;
}

// Builds a line that is expected to succeed. It uses EXPECT because gtest's ASSERT macros return
// without a value and so cannot be used in a function that returns one. After a failure the caller
// gets an empty line, so check units.size() before indexing into it.
SimResponder built(const SimEnv& e) {
  auto line = bench_from(e);
  EXPECT_TRUE(line) << line.error().message();
  return line ? std::move(*line) : SimResponder{};
}

// Each row sets a single variable on an otherwise default bench, so no other error can come first.
// The full sentence is compared, because it is what the user sees.
TEST(SimLineConfig, BadValuesGiveTheirSentence) {
  struct Case {
    std::string_view variable;
    std::string value;
    std::string_view error;
  };
  // Two shapes occur: VARIABLE="value" quotes the whole setting, while VARIABLE: "part" quotes the
  // offending item of a list or argument. Numbers are refused one past their type: 256 for
  // deferrals and levels, 65536 for slots, 4294967296 for requests. Blanks are not treated alike:
  // CLONE refuses a leading one, SLOW trims the whole value, and LOSE refuses one before its
  // count. A well-formed UID that no unit on the line has gives "no such fixture on the line".
  const Case cases[] = {
      {"VELTRIX_SIM_FIXTURES", "aura, Dimmer",
       R"(unknown simulated fixture "Dimmer" (expected one of: aura, dimmer, rack))"},
      {"VELTRIX_SIM_DISCOVERY_PACE", "-5",
       R"(VELTRIX_SIM_DISCOVERY_PACE="-5" is not a number of milliseconds)"},
      {"VELTRIX_SIM_DISCOVERY_PACE", "18446744073709551616",
       R"(VELTRIX_SIM_DISCOVERY_PACE="18446744073709551616" is not a number of milliseconds)"},
      {"VELTRIX_SIM_DISCOVERY_PACE", "1.5",
       R"(VELTRIX_SIM_DISCOVERY_PACE="1.5" is not a number of milliseconds)"},
      {"VELTRIX_SIM_CLONE", " 7FF1:00000042", R"(VELTRIX_SIM_CLONE=" 7FF1:00000042" is not a UID)"},
      {"VELTRIX_SIM_DROP", "dimmer", R"(VELTRIX_SIM_DROP="dimmer" does not start with a UID)"},
      {"VELTRIX_SIM_DROP", "7FF1:42:1",
       R"(VELTRIX_SIM_DROP="7FF1:42:1" does not start with a UID)"},
      {"VELTRIX_SIM_DROP", "7FF1:00000042:soon",
       R"(VELTRIX_SIM_DROP="7FF1:00000042:soon": "soon" is not a number of seconds)"},
      {"VELTRIX_SIM_DROP", "7FF1:00000042:-1",
       R"(VELTRIX_SIM_DROP="7FF1:00000042:-1": "-1" is not a number of seconds)"},
      {"VELTRIX_SIM_DROP", "7FF1:00000042:NaN",
       R"(VELTRIX_SIM_DROP="7FF1:00000042:NaN": "NaN" is not a number of seconds)"},
      {"VELTRIX_SIM_DROP", "7FF1:00000042:inf",
       R"(VELTRIX_SIM_DROP="7FF1:00000042:inf": "inf" is not a number of seconds)"},
      {"VELTRIX_SIM_DROP", "7FF1:00000042:1e999",
       R"(VELTRIX_SIM_DROP="7FF1:00000042:1e999": "1e999" is not a number of seconds)"},
      {"VELTRIX_SIM_DROP", "7FF1:00000043:2",
       R"(VELTRIX_SIM_DROP="7FF1:00000043:2": no such fixture on the line)"},
      {"VELTRIX_SIM_MISBEHAVE", "mute-mutes",
       "VELTRIX_SIM_MISBEHAVE=\"mute-mutes\" is not <UID>:<rule>[,<rule>\u2026]"},
      {"VELTRIX_SIM_MISBEHAVE", "7FF1:00000042",
       R"(VELTRIX_SIM_MISBEHAVE="7FF1:00000042" does not start with a UID)"},
      {"VELTRIX_SIM_MISBEHAVE", "7FF1:00000042:mute-mutes, Identify-stored",
       R"(VELTRIX_SIM_MISBEHAVE: unknown rule "Identify-stored" (expected one of: checksum-discarded, transaction-echoed, format-error-on-bad-pdl, all-call-get-refused, ack-timer-honoured, branch-outside-range, mute-mutes, identify-stored, text-printable-ascii))"},
      {"VELTRIX_SIM_MISBEHAVE", "7FF1:00000099:mute-mutes",
       R"(VELTRIX_SIM_MISBEHAVE="7FF1:00000099:mute-mutes": no such fixture on the line)"},
      {"VELTRIX_SIM_LATE", "7FF1", R"(VELTRIX_SIM_LATE="7FF1" does not start with a UID)"},
      {"VELTRIX_SIM_LATE", "7FF1:00000042:4294967296",
       R"(VELTRIX_SIM_LATE="7FF1:00000042:4294967296": "4294967296" is not a count of requests)"},
      {"VELTRIX_SIM_LATE", "7FF1:00000099",
       R"(VELTRIX_SIM_LATE="7FF1:00000099": no such fixture on the line)"},
      {"VELTRIX_SIM_LOSE", "7FF1:00000042: 3",
       R"(VELTRIX_SIM_LOSE="7FF1:00000042: 3": " 3" is not a count of requests)"},
      {"VELTRIX_SIM_STUCK_FOOTPRINT", "4D50:0A1B2C3D:65536",
       R"(VELTRIX_SIM_STUCK_FOOTPRINT="4D50:0A1B2C3D:65536": "65536" is not a count of slots)"},
      {"VELTRIX_SIM_SLOW", " 4D50:0A1B2C3D:256 ",
       R"(VELTRIX_SIM_SLOW="4D50:0A1B2C3D:256": "256" is not a count of deferrals)"},
      {"VELTRIX_SIM_SLOW", "x", R"(VELTRIX_SIM_SLOW="x" does not start with a UID)"},
      {"VELTRIX_SIM_UNLABELLED", "7FF1:00000042, nope ",
       R"(VELTRIX_SIM_UNLABELLED: " nope " is not a UID)"},
      {"VELTRIX_SIM_UNLABELLED", "7FF1:00000042,7FF1:00000099",
       R"(VELTRIX_SIM_UNLABELLED="7FF1:00000042,7FF1:00000099": no such fixture on the line)"},
      {"VELTRIX_SIM_NO_SLOTS", "\"q\"", R"(VELTRIX_SIM_NO_SLOTS: "\"q\"" is not a UID)"},
      {"VELTRIX_SIM_SILENT", "7FF1:00000042",
       R"(VELTRIX_SIM_SILENT="7FF1:00000042" does not start with <UID>:)"},
      {"VELTRIX_SIM_SILENT", "7FF1:00000042:DEVICE_LABEL,0xZZ",
       R"(VELTRIX_SIM_SILENT: "0xZZ" is neither a PID name nor 0x hex)"},
      {"VELTRIX_SIM_IGNORE_SET", "7FF1:00000042:device_label",
       R"(VELTRIX_SIM_IGNORE_SET: "device_label" is neither a PID name nor 0x hex)"},
      {"VELTRIX_SIM_IGNORE_SET", "7FF1:00000099:0x82",
       R"(VELTRIX_SIM_IGNORE_SET="7FF1:00000099:0x82": no such fixture on the line)"},
      {"VELTRIX_SIM_PLAYBACK", "4D50:0A1B2C3D:1",
       R"(VELTRIX_SIM_PLAYBACK="4D50:0A1B2C3D:1": that unit has no PRESET_PLAYBACK)"},
      {"VELTRIX_SIM_PLAYBACK", "7FF1:00000042:9",
       "VELTRIX_SIM_PLAYBACK: that unit's scenes end at 8, not 9"},
      {"VELTRIX_SIM_PLAYBACK", "7FF1:00000042:0",
       R"(VELTRIX_SIM_PLAYBACK: "0" is not a scene number or "all")"},
      {"VELTRIX_SIM_STARTUP", "7FF1:00000100:level=1",
       R"(VELTRIX_SIM_STARTUP="7FF1:00000100:level=1": that unit has no DMX_STARTUP_MODE)"},
      {"VELTRIX_SIM_STARTUP", "7FF1:00000042:level=256",
       R"(VELTRIX_SIM_STARTUP: "256" is not a level from 0 to 255)"},
      {"VELTRIX_SIM_LOSS",
       "7FF1:00000042:level=", R"(VELTRIX_SIM_LOSS: "" is not a level from 0 to 255)"},
      {"VELTRIX_SIM_LOSS", "7FF1:00000042:first",
       R"(VELTRIX_SIM_LOSS: "first" is not a scene number or "all")"},
      {"VELTRIX_SIM_TEMPLATE", "7FF1-00000042",
       R"(VELTRIX_SIM_TEMPLATE="7FF1-00000042" is not a UID)"},
      {"VELTRIX_SIM_TEMPLATE", "7FF1:00000099",
       R"(VELTRIX_SIM_TEMPLATE="7FF1:00000099": no such fixture on the line)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variable) + "=" + c.value);
    auto line = bench_from(env({{c.variable, c.value}}));
    ASSERT_FALSE(line);
    EXPECT_EQ(line.error().message(), c.error);
    // The variable's name is also available by itself, so callers need not cut it out of the
    // sentence.
    EXPECT_EQ(line.error().variable(), c.variable);
  }
}

// TEMPLATE is set first here, yet CLONE is the one reported: variables are examined in a fixed
// order, whatever order they were set in.
TEST(SimLineConfig, FirstBadVariableInOrderWinsAndInvalidUtf8IsSkipped) {
  auto line = bench_from(env({{"VELTRIX_SIM_TEMPLATE", "bad"}, {"VELTRIX_SIM_CLONE", "bad"}}));
  ASSERT_FALSE(line);
  EXPECT_EQ(line.error().variable(), "VELTRIX_SIM_CLONE");

  // Neither a lone 0xFF nor a cut-off 0xC3 is valid UTF-8. Both variables count as unset, which
  // leaves the default three units and no clone; taken as text they would have been refused as a
  // fixture name and a UID.
  SimResponder skipped =
      built(env({{"VELTRIX_SIM_FIXTURES", "\xFF"}, {"VELTRIX_SIM_CLONE", "\xC3"}}));
  EXPECT_EQ(skipped.units.size(), 3u);
}

// A list with nothing but commas and blanks is a valid, empty line, unlike an unset variable,
// which gives the default bench. Repeating a name gives a second unit with the next UID and serial
// number.
TEST(SimLineConfig, FixturesListsNameTheUnits) {
  EXPECT_TRUE(built(env({{"VELTRIX_SIM_FIXTURES", " , ,"}})).units.empty());
  SimResponder two = built(env({{"VELTRIX_SIM_FIXTURES", "dimmer, dimmer"}}));
  ASSERT_EQ(two.units.size(), 2u);
  EXPECT_EQ(two.units[0].uid, kDimmer);
  EXPECT_EQ(two.units[1].uid, (Uid{0x7FF1, 0x43}));
  EXPECT_EQ(two.units[1].serial_number, "QV-D4-0000138");
}

// Sets many variables on one line, so it also shows that several can act on the same unit without
// undoing each other. The dimmer alone is named by nine of them.
TEST(SimLineConfig, EachVariableChangesItsUnit) {
  // The values use the looser spellings on purpose: outer blanks, a plus sign before a number, an
  // empty item between two commas, and hex digits in lower case.
  SimResponder line = built(env({
      {"VELTRIX_SIM_DISCOVERY_PACE", " +25 "},
      {"VELTRIX_SIM_CLONE", "7FF1:00000100"},
      {"VELTRIX_SIM_MISBEHAVE", " 7FF1:00000042 : mute-mutes,,identify-stored"},
      {"VELTRIX_SIM_LATE", "7FF1:00000042"},
      {"VELTRIX_SIM_LOSE", "4D50:0A1B2C3D:0"},
      {"VELTRIX_SIM_STUCK_FOOTPRINT", "4D50:0A1B2C3D"},
      {"VELTRIX_SIM_SLOW", "4D50:0A1B2C3D:2"},
      {"VELTRIX_SIM_UNLABELLED", "7FF1:00000042"},
      {"VELTRIX_SIM_NO_SLOTS", "4D50:0A1B2C3D"},
      {"VELTRIX_SIM_SILENT", "7FF1:00000042:DEVICE_LABEL, 0x+8f02"},
      {"VELTRIX_SIM_IGNORE_SET", "7FF1:00000042:0x1000"},
      {"VELTRIX_SIM_PLAYBACK", "7FF1:00000042: all"},
      {"VELTRIX_SIM_STARTUP", "7FF1:00000042:level=+128"},
      {"VELTRIX_SIM_LOSS", "7FF1:00000042:3"},
  }));
  // The default three units plus the clone, which is added at the end.
  ASSERT_EQ(line.units.size(), 4u);
  EXPECT_EQ(line.discovery_pace, Duration(25ms));
  // The clone carries the same UID as the rack, so the UID alone cannot tell the two apart and the
  // test goes by index.
  EXPECT_EQ(line.units[3].uid, kRack);
  // References into the line's vector; they hold only while no unit is added or removed.
  const SimDevice& aura = line.units[0];
  const SimDevice& dimmer = line.units[1];
  EXPECT_TRUE(dimmer.misbehaviour.breaks(Rule::MuteMutes));
  EXPECT_TRUE(dimmer.misbehaviour.breaks(Rule::IdentifyStored));
  EXPECT_FALSE(dimmer.misbehaviour.breaks(Rule::ChecksumDiscarded));
  ASSERT_TRUE(dimmer.late);
  // A UID without a count gets the defaults: a delay of 310 ms on every 10th request.
  EXPECT_EQ(dimmer.late->delay, Duration(310ms));
  EXPECT_EQ(dimmer.late->every, 10u);
  ASSERT_TRUE(aura.lose);
  // A count of 0 is raised to 1, so every request is lost; there is no "every 0th".
  EXPECT_EQ(aura.lose->every, 1u);
  // With no count given, the aura sticks at 30 slots, the footprint it has in personality 3.
  EXPECT_EQ(aura.stuck_footprint, 30);
  // The count after the UID lands in the timer's last two values. Without one, as for the dimmer
  // further down, they are 255 and 0.
  EXPECT_EQ(aura.ack_timers.at(0x0201), (SimAckTimer{5, 2, 2}));
  EXPECT_EQ(dimmer.device_label, "");
  EXPECT_TRUE(aura.slots.empty());
  // A PID may be given by name or in hex, and the list keeps the order in which it was written:
  // DEVICE_LABEL is 0x0082.
  EXPECT_EQ(dimmer.silent_pids, (std::vector<std::uint16_t>{0x0082, 0x8F02}));
  EXPECT_EQ(dimmer.unanswered_set_pids, (std::vector<std::uint16_t>{0x1000}));
  // "all" becomes scene 0xFFFF, played at full level, 255.
  EXPECT_EQ(dimmer.preset_playback, (pid::config::PresetPlayback{{0xFFFF}, 255}));
  // The values are scene, delay, hold time and level. "level=" leaves the scene at 0 and sets only
  // the level, whereas a bare scene number, as in the next line, sets the scene and keeps the
  // level at 255.
  EXPECT_EQ(dimmer.startup_mode, (pid::e1_37_1::NoSignalMode{{0}, 0, 0xFFFF, 128}));
  EXPECT_EQ(dimmer.fail_mode, (pid::e1_37_1::NoSignalMode{{3}, 0, 0xFFFF, 255}));
  // Every unit of a line built this way has jitter, seeded from its UID.
  for (const SimDevice& u : line.units) EXPECT_EQ(u.jitter, jitter_seed(u.uid));

  // The clone's first UID keeps its place; a misbehaviour list may be empty.
  SimResponder cleared = built(env({{"VELTRIX_SIM_MISBEHAVE", "7FF1:00000042:"},
                                    {"VELTRIX_SIM_SLOW", "7FF1:00000042"},
                                    {"VELTRIX_SIM_STUCK_FOOTPRINT", "7FF1:00000100"},
                                    {"VELTRIX_SIM_TEMPLATE", " 7FF1:00000100 "}}));
  // An empty list after the colon is accepted and leaves the unit breaking no rules.
  EXPECT_TRUE(cleared.units[1].misbehaviour.none());
  EXPECT_EQ(cleared.units[1].ack_timers.at(0x0201), (SimAckTimer{5, 255, 0}));
  // The rack has no slots of its own, so its stuck footprint without a count is 0.
  EXPECT_EQ(cleared.units[2].stuck_footprint, 0);
  // The template replaces the unit in place. The manufacturer half of its UID changes from 7FF1 to
  // 7FE1 while the device number 0x100 stays.
  EXPECT_EQ(cleared.units[2].uid, (Uid{0x7FE1, 0x100}));
  EXPECT_EQ(cleared.units[2].model_description, "LED 2 color");
}

// Ties the seed to a known constant, then checks the round trips that the jitter produces. A
// change to the seed formula would alter the timing of all simulated units.
TEST(SimLineConfig, JitterSeedIsTheSplitMixFinaliser) {
  // SplitMix64 of 0 is a published value of the generator's reference.
  EXPECT_EQ(jitter_seed(Uid{0, 0}), 0xE220A8397B1DCDAFULL);
  SimResponder line = built(env({}));
  // The requests differ only in their transaction number, so 50 of them sample the jitter of a
  // single unit.
  for (int i = 0; i < 50; ++i) {
    RdmPacket p;
    p.destination = kAura;
    p.source = kBenchController;
    p.transaction_number = static_cast<std::uint8_t>(i);
    p.port_id_or_response_type = 1;
    p.pid = ids::kDeviceLabel;
    // The outer dereference opens the result of sending; the assertion then checks that a reply
    // came back at all.
    ASSERT_TRUE(*line.send_request(*p.encode()));
    const Duration rtt = *line.last_round_trip();
    EXPECT_GE(rtt, Duration(300us));
    EXPECT_LE(rtt, Duration(1900us));
    // Durations count nanoseconds, so no remainder by 1000 means a whole number of microseconds.
    EXPECT_EQ(rtt.count() % 1000, 0);
  }
}

// Time moves only when the test advances the fake clock, so the exact moment of leaving can be
// tested. Fractions of a second are allowed: 1.5 is 1500 ms, and at that very instant the unit is
// already gone.
TEST(SimLineConfig, DroppedUnitLeavesAfterItsSeconds) {
  OnLine on(env({{"VELTRIX_SIM_DROP", "7FF1:00000042:1.5"}}));
  // A first answer shows that the unit was on the line, so the later silence is due to its
  // leaving.
  EXPECT_TRUE(on.get(kDimmer, ids::kDeviceLabel));
  on.clock->advance(1500ms);
  auto gone = on.get(kDimmer, ids::kDeviceLabel);
  ASSERT_FALSE(gone);
  EXPECT_EQ(gone.error().kind(), RdmError::Kind::NoResponse);
  // Discovery must miss the unit too, leaving two of the three.
  auto outcome = run_discovery_observed(on.line(), kBenchController, {}, nullptr, *on.clock);
  ASSERT_TRUE(outcome);
  ASSERT_EQ(outcome->found.size(), 2u);
  for (const auto& f : outcome->found) EXPECT_NE(f.uid, kDimmer);

  // A UID alone leaves after 8 seconds.
  OnLine eight(env({{"VELTRIX_SIM_DROP", "7FF1:00000042"}}));
  // One millisecond before the limit the unit still answers; at 8000 ms it does not.
  eight.clock->advance(7999ms);
  EXPECT_TRUE(eight.get(kDimmer, ids::kDeviceLabel));
  eight.clock->advance(1ms);
  EXPECT_FALSE(eight.get(kDimmer, ids::kDeviceLabel));
}

TEST(SimLineConfig, TimesBeyondTheClockSaturate) {
  // Seconds or milliseconds too large for the clock's durations mean "never"
  // and "the longest pause", not an overflow.
  veltrix::testing::FakeClock clock;
  // 9223372036.9 is just past the roughly 9223372036.85 seconds that a signed 64-bit count of
  // nanoseconds can hold, so it tests the edge, while 1e300 lies far beyond it.
  for (std::string seconds : {"1e300", "9223372036.9", "18446744073709551615"}) {
    SCOPED_TRACE(seconds);
    auto line = bench_from(env({{"VELTRIX_SIM_DROP", "7FF1:00000042:" + seconds}}), clock);
    ASSERT_TRUE(line) << line.error().message();
    EXPECT_EQ(line->device(kDimmer)->leaves_at, Instant::max());
  }
  // Zero is a real time and not a way to say "never": the unit leaves at the moment the line is
  // built.
  auto soon = bench_from(env({{"VELTRIX_SIM_DROP", "7FF1:00000042:0"}}), clock);
  ASSERT_TRUE(soon);
  EXPECT_EQ(soon->device(kDimmer)->leaves_at, clock.now());
  // The largest unsigned 64-bit number is still accepted and capped. One more,
  // 18446744073709551616, is refused as not a number of milliseconds.
  auto pace = bench_from(env({{"VELTRIX_SIM_DISCOVERY_PACE", "18446744073709551615"}}), clock);
  ASSERT_TRUE(pace) << pace.error().message();
  EXPECT_EQ(pace->discovery_pace, Duration::max());
}

TEST(SimLineConfig, ReadsTheProcessEnvironmentOnce) {
  ::setenv("VELTRIX_SIM_FIXTURES", "rack", 1);
  // Takes a snapshot of the variables. The change made after it must not reach the line, which is
  // why the result is one rack and not two auras.
  const SimEnv taken = SimEnv::from_process();
  ::setenv("VELTRIX_SIM_FIXTURES", "aura,aura", 1);
  // The line is built before the variable is removed, and the removal comes before the first
  // ASSERT. A failed ASSERT returns at once and would otherwise leave the variable set for later
  // tests in the same process.
  auto line = bench_from(taken);
  ::unsetenv("VELTRIX_SIM_FIXTURES");
  ASSERT_TRUE(line);
  ASSERT_EQ(line->units.size(), 1u);
  EXPECT_EQ(line->units[0].uid, kRack);
}

}  // namespace line_config_test
}  // namespace veltrix::rdm::sim
