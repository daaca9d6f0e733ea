/*
 * Checks how walk_plan() turns a fixture snapshot into the list of channels to walk, with the
 * levels to show and the other channels to hold meanwhile. The plan comes from the first source
 * that applies: the fixture's own slot table, then the layout of its model file, then the bare
 * footprint. Small builders make snapshots by hand, and brief() flattens each planned channel into
 * one line so that whole plans compare as lists of strings. The last test takes its snapshots from
 * a simulated bench instead. Offsets in a snapshot count from 0 and channels in a plan from 1, so
 * offset 3 is channel 4.
 */
#include "veltrix/tasks/walk/walk_plan.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "snapshot/sim_bench.hpp"
#include "veltrix/knowledge/quirks/profile_library.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/findings/snapshot/take_snapshot.hpp"
#include "veltrix/testing/fake_clock.hpp"

namespace veltrix::tasks::walk {
namespace walk_plan_test {

using namespace std::chrono_literals;
using findings::snapshot::SlotLabelSource;
using findings::snapshot::SlotReading;
const text::Locale kEn;

// modifies holds the offset of the slot this one refines, which makes it a fine slot: it is
// planned without steps and rests. The label counts as the fixture's own unless a test changes
// label_source afterwards.
SlotReading slot(std::uint16_t offset, std::optional<std::uint16_t> id, std::string label,
                 std::optional<std::uint16_t> modifies = std::nullopt,
                 std::optional<std::uint8_t> rest = std::nullopt) {
  SlotReading s;
  s.offset = offset;
  s.slot_id = id;
  s.label = std::move(label);
  s.label_source = SlotLabelSource::Fixture;
  s.modifies = modifies;
  s.default_value = rest;
  return s;
}

// An empty slot list stands for a fixture that reports no slot table, which sends walk_plan() on
// to the layout or the footprint.
findings::snapshot::DiagnosticSnapshot unit(std::uint16_t footprint, std::vector<SlotReading> slots = {}) {
  findings::snapshot::DiagnosticSnapshot s;
  s.uid = rdm::Uid{0x7FF1, 0x20};
  s.config.start_address = 17;
  s.config.personality = 3;
  s.config.footprint = footprint;
  s.config.slots = std::move(slots);
  return s;
}

const char* source_name(NameSource s) {
  switch (s) {
    case NameSource::Fixture: return "fixture";
    case NameSource::Standard: return "standard";
    case NameSource::Profile: return "profile";
    // None leaves the switch and shares the final return, so there is no default and a compiler
    // can warn when a new source has no case.
    case NameSource::None: break;
  }
  return "none";
}

// "<channel> <name or -> <name source> [r<rest>] [steps] [with channel=value'name' ...] [unlit]"
std::string brief(const WalkChannel& c) {
  // A missing name prints as a bare dash and a real one in quotes, so a blank label and an absent
  // one cannot look alike.
  std::string out = std::to_string(c.channel) + " " + (c.name ? "'" + *c.name + "'" : "-") + " " +
                    source_name(c.name_source);
  // Tests whether a rest is present, not its value: a rest of 0 prints as r0, and no rest prints
  // nothing.
  if (c.rest) out += " r" + std::to_string(*c.rest);
  out += " [";
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    out += (i ? " " : "") + std::to_string(c.steps[i].value);
    if (c.steps[i].meaning) out += ":" + *c.steps[i].meaning;
  }
  out += "]";
  for (const HeldWith& w : c.with) {
    out += " " + std::to_string(w.channel) + "=" + std::to_string(w.value);
    // A held channel without a name prints only its number and level, as in 5=10.
    if (w.name) out += "'" + *w.name + "'";
  }
  if (c.unlit) {
    // A non-fatal check, since gtest's ASSERT macros cannot be used in a function that returns a
    // value.
    EXPECT_EQ(c.unlit->id(), "walk-unlit");
    out += " unlit";
  }
  return out;
}

std::vector<std::string> briefs(const WalkPlan& plan) {
  std::vector<std::string> out;
  for (const WalkChannel& c : plan.channels) out.push_back(brief(c));
  return out;
}

std::vector<std::string> note_ids(const WalkPlan& plan) {
  std::vector<std::string> out;
  for (const text::Sentence& s : plan.notes) out.push_back(s.id());
  return out;
}

TEST(WalkPlan, FromTheFixturesSlotTable) {
  struct Case {
    const char* name;
    std::vector<SlotReading> slots;
    std::vector<std::string> channels;
  };
  // Read "2 'Red' fixture [0 128 255] 1=255'Dimmer'" as offset 1, named by the fixture, shown at
  // three levels while channel 1 is held full. The cases fix what gets held: an intensity slot if
  // there is one, otherwise white, otherwise red, green and blue together. A master is held as
  // well, and no channel is held for itself. An emitter is not held for another emitter, so each
  // colour is seen alone.
  const std::vector<Case> cases = {
      {"intensity and RGB: colours and a strobe walked with the intensity up",
       {slot(0, 0x0001, "Dimmer"), slot(1, 0x0205, "Red"), slot(2, 0x0206, "Green"),
        slot(3, 0x0207, "Blue"), slot(4, 0x0404, "Strobe"), slot(5, std::nullopt, "Dimmer fine", 0, 0)},
       {"1 'Dimmer' fixture [0 128 255]", "2 'Red' fixture [0 128 255] 1=255'Dimmer'",
        "3 'Green' fixture [0 128 255] 1=255'Dimmer'", "4 'Blue' fixture [0 128 255] 1=255'Dimmer'",
        "5 'Strobe' fixture [0 128 255] 1=255'Dimmer'", "6 'Dimmer fine' fixture r0 []"}},
      {"RGB without intensity: emitters alone with the master, a strobe on all three",
       {slot(0, 0x0205, "R"), slot(1, 0x0206, "G"), slot(2, 0x0207, "B"), slot(3, 0x0404, "Strobe"),
        slot(4, 0x0002, "Master")},
       {"1 'R' fixture [0 128 255] 5=255'Master'", "2 'G' fixture [0 128 255] 5=255'Master'",
        "3 'B' fixture [0 128 255] 5=255'Master'",
        "4 'Strobe' fixture [0 128 255] 1=255'R' 2=255'G' 3=255'B' 5=255'Master'",
        "5 'Master' fixture [0 128 255] 1=255'R' 2=255'G' 3=255'B'"}},
      {"white before warm white, whatever the slot order; RGB then not light makers",
       {slot(0, 0x0213, "Warm"), slot(1, 0x0212, "White"), slot(2, 0x0205, "Red"),
        slot(3, 0x0101, "Pan")},
       {"1 'Warm' fixture [0 128 255]", "2 'White' fixture [0 128 255]",
        "3 'Red' fixture [0 128 255]", "4 'Pan' fixture [0 128 255] 2=255'White'"}},
      {"nothing makes light: every channel unlit, a slot without an id too",
       {slot(0, 0x0101, "Pan"), slot(1, std::nullopt, "Gobo"), slot(2, 0x0002, "Master")},
       {"1 'Pan' fixture [0 128 255] 3=255'Master' unlit", "2 'Gobo' fixture [0 128 255] 3=255'Master' unlit",
        "3 'Master' fixture [0 128 255] unlit"}},
      {"a fine light maker is not a light maker; one offset twice gives one number twice",
       {slot(1, 0x0001, "Dim"), slot(0, 0x0001, "Dim fine", 1), slot(1, 0x0404, "Dup")},
       {"1 'Dim fine' fixture []", "2 'Dim' fixture [0 128 255]", "2 'Dup' fixture [0 128 255]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The footprint of 16 is wider than any of these tables, yet the plan lists only the slots
    // reported. Gaps are not filled when the fixture supplies the table.
    const WalkPlan plan = walk_plan(unit(16, c.slots), {}, kEn);
    EXPECT_EQ(plan.source, WalkSource::Fixture);
    EXPECT_EQ(briefs(plan), c.channels);
    EXPECT_TRUE(plan.notes.empty());
    EXPECT_EQ(plan.profile_file, std::nullopt);
  }
}

TEST(WalkPlan, FixtureLabelsAndOffsets) {
  // Listed out of order on purpose: the plan sorts by offset. Offset 4 would be channel 5, which
  // lies past the footprint of 4, so it is dropped.
  std::vector<SlotReading> slots = {slot(3, 0x0001, " Dim "), slot(0, 0x0101, "  "),
                                    slot(1, 0x0102, "Tilt"), slot(2, 0x0103, ""),
                                    slot(4, 0x0104, "Past the footprint")};
  // These indexes are positions in the vector above, not offsets: slots[1] is offset 0, that is
  // channel 1.
  slots[1].label_source = SlotLabelSource::Standard;
  // A label of unknown origin keeps its text but counts as source none.
  slots[2].label_source = SlotLabelSource::Unknown;
  // With no label at all the source falls back to none, even though the slot claims the fixture.
  // Channel 1 differs: its label is only spaces, so the name is dropped but the standard source
  // stays.
  slots[3].label.reset();
  slots[3].label_source = SlotLabelSource::Fixture;
  const WalkPlan plan = walk_plan(unit(4, slots), {}, kEn);
  EXPECT_EQ(briefs(plan), (std::vector<std::string>{
                              "1 - standard [0 128 255] 4=255' Dim '",
                              "2 'Tilt' none [0 128 255] 4=255' Dim '",
                              "3 - none [0 128 255] 4=255' Dim '",
                              "4 ' Dim ' fixture [0 128 255]",
                          }));
  // The plan's header.
  EXPECT_EQ(plan.uid, (rdm::Uid{0x7FF1, 0x20}));
  EXPECT_EQ(plan.start_address, 17);
  EXPECT_EQ(plan.personality, 3);
  EXPECT_EQ(plan.footprint, 4);
  EXPECT_EQ(plan.device_info_footprint, 4);
  // Looked up by channel number, not by position, and the label keeps its outer spaces. A number
  // outside the plan gives a null pointer.
  EXPECT_EQ(plan.channel(4)->name, " Dim ");
  EXPECT_EQ(plan.channel(5), nullptr);
}

TEST(WalkPlan, FromTheModelFilesLayout) {
  knowledge::profile::SlotLayout layout;
  layout.source = "From the manual, page 12.";
  layout.starts_source = "Starts measured.";
  layout.with_source = "Chosen on the bench.";
  layout.by_eye_source = "Macro checked by a meter.";
  // Each row gives channel, name, value ranges, rest, channels to hold, and whether it can be
  // judged by eye. With several ranges each is shown at its middle, rounded down: 0 to 31 gives
  // 15, and 32 to 255 gives 143. A single range covering everything, like Shutter's, falls back to
  // 0, 128 and 255 with its meaning repeated.
  layout.slots = {
      {1, "Dimmer", {}, 0, {{2, 200}, {1, 255}, {9, 255}, {5, 10}, {2, 100}}, true},
      {2, "Colour", {{0, 31, "Open"}, {32, 255, "Red"}}, {}, {}, true},
      {3, "Shutter", {{0, 255, "Open"}}, 255, {}, true},
      {4, "Macro", {{0, 9, "Off"}}, 0, {{1, 255}}, false},
      {9, "Program", {}, {}, {}, false},
      {3, "Shutter again", {}, {}, {}, false},
  };
  const knowledge::quirks::ProfileSlots found{"acme/par.json", 3, layout, std::nullopt};
  // The footprint of 5 bounds the plan. Program on channel 9 is dropped without a note, and
  // channel 5, which the layout does not describe, is added unnamed with the usual three levels.
  const WalkPlan plan = walk_plan(unit(5), found, kEn);
  EXPECT_EQ(plan.source, WalkSource::Profile);
  // Of Dimmer's held channels, 1 is itself and 9 is past the footprint, so both go; the two
  // entries for channel 2 both stay, in order. Macro cannot be judged by eye, so it loses its
  // steps and its held channel but keeps its rest.
  EXPECT_EQ(briefs(plan), (std::vector<std::string>{
                              "1 'Dimmer' profile r0 [0 128 255] 2=200'Colour' 5=10 2=100'Colour'",
                              "2 'Colour' profile [15:Open 143:Red]",
                              "3 'Shutter' profile r255 [0:Open 128:Open 255:Open]",
                              "4 'Macro' profile r0 []",
                              "5 - none [0 128 255]",
                          }));
  EXPECT_EQ(plan.profile_file, "acme/par.json");
  EXPECT_EQ(plan.layout_source, layout.source);
  EXPECT_EQ(plan.starts_source, layout.starts_source);
  EXPECT_EQ(plan.with_source, layout.with_source);
  EXPECT_EQ(plan.by_eye_source, layout.by_eye_source);
  // Fatal, because the checks below index into the notes.
  ASSERT_EQ(note_ids(plan),
            (std::vector<std::string>{"walk-from-profile", "walk-not-by-eye", "walk-not-by-eye"}));
  EXPECT_EQ(plan.notes[0].text(),
            "The fixture reports no slot table, so its channels are named from its model file "
            "(acme/par.json), written down from the manual \u2014 not read from the fixture.");
  EXPECT_EQ(plan.notes[1].text(),
            "Macro (channel 4) is not walked: what it changes does not show in a level held "
            "still, so it cannot be judged by eye. It stays at its starting level.");
  // The second row for channel 3 adds no channel, since the first one wins, but it still gets its
  // own note.
  EXPECT_EQ(plan.notes[2].args().at("name"), text::Arg("Shutter again"));

  // A slot table wins over the layout, which is then not read at all.
  const WalkPlan fixture = walk_plan(unit(5, {slot(0, 0x0001, "Dim")}), found, kEn);
  EXPECT_EQ(fixture.source, WalkSource::Fixture);
  EXPECT_TRUE(fixture.notes.empty());
  EXPECT_EQ(fixture.profile_file, std::nullopt);
  EXPECT_EQ(fixture.layout_source, std::nullopt);
}

TEST(WalkPlan, FromTheBareFootprint) {
  struct Case {
    const char* name;
    std::uint16_t footprint;
    std::optional<std::uint16_t> personality_footprint;
    bool stuck;
    std::uint16_t walked;
  };
  // Normally the smaller footprint wins, so 12 against 14 walks 12. When the footprint is marked
  // stuck the personality's 14 is used instead, and nothing goes past 512.
  const std::vector<Case> cases = {
      {"DEVICE_INFO's alone", 4, std::nullopt, false, 4},
      {"the smaller of the two", 12, 14, false, 12},
      {"the personality's when stuck", 12, 14, true, 14},
      {"capped at one universe", 600, std::nullopt, false, 512},
      {"nothing at all", 0, std::nullopt, false, 0},
  };
  const text::Sentence mismatch(text::Message("profile-slots-mismatch")
                                    .arg("file", "acme/par.json")
                                    .arg("personality", 3)
                                    .arg("profile_footprint", 8)
                                    .arg("footprint", 4),
                                kEn);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = unit(c.footprint);
    s.config.personality_footprint = c.personality_footprint;
    s.config.footprint_stuck = c.stuck;
    // A note that came with the lookup is passed on unchanged and first, even when there are no
    // channels. walk-unnamed is added only if something is walked, so a footprint of 0 can leave
    // the notes empty.
    for (const bool with_note : {false, true}) {
      knowledge::quirks::ProfileSlots found{"acme/par.json", 3, std::nullopt, std::nullopt};
      if (with_note) found.note = mismatch;
      const WalkPlan plan = walk_plan(s, found, kEn);
      EXPECT_EQ(plan.source, WalkSource::Footprint);
      EXPECT_EQ(plan.footprint, c.walked);
      // The reported figure is kept as it was: for 600 the plan walks 512 channels but still
      // records 600.
      EXPECT_EQ(plan.device_info_footprint, c.footprint);
      EXPECT_EQ(plan.profile_file, std::nullopt);
      ASSERT_EQ(plan.channels.size(), c.walked);
      if (c.walked) {
        EXPECT_EQ(brief(plan.channels.front()), "1 - none [0 128 255]");
        EXPECT_EQ(plan.channels.back().channel, c.walked);
      }
      std::vector<std::string> want;
      if (with_note) want.push_back("profile-slots-mismatch");
      if (c.walked) want.push_back("walk-unnamed");
      EXPECT_EQ(note_ids(plan), want);
      if (with_note) {
        EXPECT_EQ(plan.notes.front(), mismatch);
      }
    }
  }
}

// Returns an empty snapshot when the read fails, after recording the failure, so the caller
// carries on and its own checks fail as well.
findings::snapshot::DiagnosticSnapshot taken(test::Bench& bench, const rdm::Uid& uid,
                                   const knowledge::quirks::ProfileLibrary& models) {
  const findings::manufacturer_pids::ManufacturerPids tables;
  auto read = findings::snapshot::take_snapshot_within(bench.controller, uid, tables, models, kEn, 300s);
  EXPECT_TRUE(read) << read.error().message();
  return read ? read->first : findings::snapshot::DiagnosticSnapshot{};
}

TEST(WalkPlan, OnTheSimulatedBench) {
  const auto models = knowledge::quirks::ProfileLibrary::load(std::nullopt, true);

  // The aura's own slot table: the dimmer is held for every channel that
  // is not itself light, fine slots rest.
  test::Bench bench;
  const auto aura = taken(bench, test::kAura, models);
  const WalkPlan plan = walk_plan(aura, knowledge::quirks::profile_slots(aura, models, kEn), kEn);
  EXPECT_EQ(plan.source, WalkSource::Fixture);
  // Fatal, because the lines below index the channels directly.
  ASSERT_EQ(plan.channels.size(), 25u);
  EXPECT_EQ(brief(plan.channels[0]), "1 'Pan' fixture r128 [0 128 255] 6=255'Dimmer'");
  EXPECT_EQ(brief(plan.channels[1]), "2 'Pan fine' fixture r0 []");
  EXPECT_EQ(brief(plan.channels[5]), "6 'Dimmer' fixture r0 [0 128 255]");
  EXPECT_EQ(brief(plan.channels[8]), "9 'Red' fixture r0 [0 128 255] 6=255'Dimmer'");
  EXPECT_TRUE(plan.notes.empty());

  // The dimmer without its slot table: named from its built-in model file.
  rdm::sim::SimEnv env;
  // The environment has to be complete before bench_from() reads it to build the line.
  env.set("VELTRIX_SIM_FIXTURES", "dimmer");
  env.set("VELTRIX_SIM_NO_SLOTS", "7FF1:00000042");
  // Declared ahead of the line and the bench, so it is destroyed after both.
  testing::FakeClock clock;
  auto line = rdm::sim::bench_from(env, clock);
  ASSERT_TRUE(line) << line.error().message();
  test::Bench no_slots(std::move(*line));
  const auto dimmer = taken(no_slots, test::kDimmer, models);
  const WalkPlan from_file = walk_plan(dimmer, knowledge::quirks::profile_slots(dimmer, models, kEn), kEn);
  EXPECT_EQ(from_file.source, WalkSource::Profile);
  EXPECT_EQ(from_file.profile_file, "veltrix/sim-dimmer-4ch.json");
  // Relay 4 shows the middle of each range: 0 to 127 would give 63, and 128 to 255 would give 191.
  // The three dimmers have no ranges and get the usual levels.
  EXPECT_EQ(briefs(from_file), (std::vector<std::string>{
                                   "1 'Dimmer 1' profile r0 [0 128 255]",
                                   "2 'Dimmer 2' profile r0 [0 128 255]",
                                   "3 'Dimmer 3' profile r0 [0 128 255]",
                                   "4 'Relay 4' profile [63:Off 191:On]",
                               }));
  EXPECT_EQ(note_ids(from_file), (std::vector<std::string>{"walk-from-profile"}));
}

}  // namespace walk_plan_test
}  // namespace veltrix::tasks::walk
