// The DMX output sheet: its rows from the unit's slot table, its model
// file's layout or its footprint; where each channel lands; the plan a hold
// sends, its signature and the channels at rest.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "output/dmx_rows.hpp"
#include "output_fixture.hpp"
#include "veltrix/appmodel/knowledge/knowledge_model.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel::output_test {
namespace dmx_sheet_test {

using knowledge::profile::ProfileSlot;
using knowledge::profile::SlotLayout;
using knowledge::profile::SlotRange;
using findings::snapshot::SlotLabelSource;
using findings::snapshot::SlotReading;

// Checks the DMX sheet from the inside out. Slot readings and model-file layouts first go straight
// into the row builders, then hand-made sheets are asked for their plan, signature and resting
// channels, and last the model opens whole sheets. The helpers here only shape input or flatten
// output, so a test names just the fields it cares about. In the model tests the snapshot and
// lookup must be in place before send_dmx, because the expectations are read from the sheet that
// call opens.
SlotReading reading(std::uint16_t offset, std::string label, std::string kind = "primary",
                    std::optional<std::uint16_t> modifies = std::nullopt,
                    std::optional<std::uint8_t> rest = std::nullopt,
                    SlotLabelSource source = SlotLabelSource::Fixture) {
  SlotReading r;
  r.offset = offset;
  r.label = std::move(label);
  r.kind = std::move(kind);
  r.modifies = modifies;
  r.default_value = rest;
  r.label_source = source;
  return r;
}

// Flattens rows to their channel numbers, so that count, order and duplicates are checked in one
// comparison before single rows are indexed.
std::vector<int> channels(const std::vector<DmxRow>& rows) {
  std::vector<int> out;
  for (const auto& row : rows) out.push_back(row.channel);
  return out;
}

// Offsets count from 0 and channels from 1, so offset 2 becomes channel 3. The input arrives as
// offsets 2, 0, 1, 1; the two readings at offset 1 both stay and keep their given order, which an
// unstable sort would not guarantee.
TEST(DmxRows, SlotReadingsAreSortedByOffsetKeepingTheEnginesOrderAmongEquals) {
  auto rows = output::fixture_rows(
      {reading(2, "Zoom", "primary", std::nullopt, 7), reading(0, "Dimmer"),
       reading(1, "Dimmer fine", "fine", 0, std::nullopt, SlotLabelSource::Standard),
       reading(1, "Second at 1", "primary", std::nullopt, std::nullopt, SlotLabelSource::Unknown)},
      std::uint16_t{10});
  EXPECT_EQ(channels(rows), (std::vector<int>{1, 2, 2, 3}));
  EXPECT_EQ(rows[0].label, "Dimmer");
  EXPECT_EQ(rows[1].label, "Dimmer fine");
  EXPECT_EQ(rows[2].label, "Second at 1");
  EXPECT_EQ(rows[1].kind, "fine");
  EXPECT_TRUE(rows[1].is_secondary);
  EXPECT_FALSE(rows[0].is_secondary);
  EXPECT_EQ(rows[0].label_source, DmxRow::LabelSource::Fixture);
  EXPECT_EQ(rows[1].label_source, DmxRow::LabelSource::Standard);
  // An Unknown source becomes None on the row, although the row still carries the reading's label.
  EXPECT_EQ(rows[2].label_source, DmxRow::LabelSource::None);
  EXPECT_EQ(rows[3].default_value, 7);
  // A row opens at its slot's default value, so the level starts at 7 before anyone moves it.
  EXPECT_EQ(rows[3].level, 7);
  // Landing is start + channel - 1, here 10 + 3 - 1 = 12.
  EXPECT_EQ(rows[3].landing, 12);
  EXPECT_TRUE(rows[3].ranges.empty());
}

// A channel lands only when the start is 1 to 512 and the sum stays within 512: start 510 takes
// channel 3 to 512, while channel 4 would need 513. Start 65535 with channel 2 gives 65536, which
// 16-bit arithmetic would wrap to 0, so the sum has to be judged in a wider type.
TEST(DmxRows, ChannelsLandOnlyFromARealStartAddressAndOnTheUniverse) {
  struct Case {
    std::optional<std::uint16_t> start;
    int channel;
    std::optional<int> landing;
  };
  for (const Case& c : std::vector<Case>{{1, 1, 1},
                                         {10, 3, 12},
                                         {510, 3, 512},
                                         {510, 4, std::nullopt},
                                         {512, 1, 512},
                                         {std::nullopt, 1, std::nullopt},
                                         {0, 1, std::nullopt},
                                         {65535, 1, std::nullopt},
                                         {65535, 2, std::nullopt},
                                         {513, 1, std::nullopt}})
    EXPECT_EQ(output::landing(c.start, c.channel), c.landing)
        << (c.start ? *c.start : -1) << " channel " << c.channel;
}

// Layout slots are numbered from 1, unlike the offsets in slot readings, and may come unsorted,
// repeated or beyond the footprint. With a footprint of 4, slot 9 is dropped, channels 2 and 4 get
// placeholder rows, and the second entry for slot 3 loses, so its default of 9 never replaces 5.
TEST(DmxRows, AModelFileLayoutGivesARowPerChannelTheFirstSlotWinning) {
  SlotLayout layout;
  layout.slots = {ProfileSlot{3, "Gobo", {SlotRange{0, 9, "open"}, SlotRange{10, 20, "dots"}}, 5},
                  ProfileSlot{1, "Dimmer", {}, std::nullopt},
                  ProfileSlot{3, "Later gobo", {}, 9},
                  ProfileSlot{9, "Past the end", {}, 1}};
  auto rows = output::profile_rows(layout, 4, std::uint16_t{100});
  ASSERT_EQ(channels(rows), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(rows[0].label, "Dimmer");
  EXPECT_EQ(rows[0].label_source, DmxRow::LabelSource::Profile);
  // A slot without a default leaves the level absent, which differs from a level of 0: an absent
  // level is not sent.
  EXPECT_FALSE(rows[0].level);
  EXPECT_EQ(rows[1].label, "Channel 2");
  EXPECT_EQ(rows[1].label_source, DmxRow::LabelSource::None);
  EXPECT_EQ(rows[2].label, "Gobo");
  EXPECT_EQ(rows[2].level, 5);
  EXPECT_EQ(rows[2].meaning(), "open");
  EXPECT_EQ(rows[3].landing, 103);

  // A footprint of 0 still gives channel 1, from the layout.
  auto one = output::profile_rows(layout, 0, std::nullopt);
  ASSERT_EQ(channels(one), std::vector<int>{1});
  EXPECT_EQ(one[0].label, "Dimmer");
  EXPECT_FALSE(one[0].landing);
}

// Both ends of a band are inclusive. Levels 5 to 9 lie in both of the first two bands and the
// earlier one wins, so 9 reads "open" and 10 is the first "dots". The band from 30 down to 25
// holds nothing, which is why 27 has no meaning.
TEST(DmxRows, ARowsMeaningIsTheFirstBandHoldingItsLevel) {
  DmxRow row;
  row.ranges = {SlotRange{0, 9, "open"}, SlotRange{5, 20, "dots"}, SlotRange{30, 25, "backwards"}};
  struct Case {
    std::optional<int> level;
    std::optional<std::string> meaning;
  };
  for (const Case& c : std::vector<Case>{{std::nullopt, std::nullopt},
                                         {0, "open"},
                                         {9, "open"},
                                         {10, "dots"},
                                         {20, "dots"},
                                         {27, std::nullopt},
                                         {255, std::nullopt}}) {
    row.level = c.level;
    EXPECT_EQ(row.meaning(), c.meaning) << (c.level ? *c.level : -1);
  }
}

// Sets only what the plan, the signature and the resting set are checked on; rest is the default
// value that the level is compared with.
DmxRow level_row(int channel, std::optional<int> level, std::optional<int> rest) {
  DmxRow row;
  row.channel = channel;
  row.level = level;
  row.default_value = rest;
  return row;
}

TEST(DmxPlanOfASheet, LevelsOutsideAByteAreBroughtIntoIt) {
  // The engine's levels are bytes: 300 must be full, never 300 - 256 = 44.
  struct Case {
    double value;
    std::optional<int> row_level;
    std::int64_t sent;
  };
  // Values such as 1e300 do not fit any integer type, and converting them unclamped is undefined
  // in C++, so the range has to be applied while the value is still a double. NaN compares false
  // with every bound and needs its own answer, 0.
  const std::vector<Case> cases = {{300, 300, 255}, {-5, -5, 0}, {255.4, 256, 255}, {1e300, 99999, 255},
                                   {-1e300, -99999, 0}, {std::nan(""), 7, 0}};
  for (const auto& c : cases) {
    DmxState sheet;
    sheet.value = c.value;
    EXPECT_EQ(sheet.plan().levels, (client::LevelPairs{{1, c.sent}})) << c.value;
    sheet.everything = true;
    if (std::isfinite(c.value)) {
      EXPECT_EQ(sheet.plan().all, c.sent) << c.value;
    }
    sheet.everything = false;
    sheet.rows = {level_row(1, c.row_level, std::nullopt)};
    // Once the sheet has rows, their levels are sent and the sheet's single value is ignored: the
    // NaN case still sends 7 from its row.
    EXPECT_EQ(sheet.plan().levels, (client::LevelPairs{{1, std::clamp<std::int64_t>(*c.row_level, 0, 255)}}));
  }
}

TEST(DmxPlanOfASheet, RoundingAllLevelsRowsAndTheSignature) {
  DmxState sheet;
  EXPECT_EQ(sheet.plan(), (DmxPlan{std::nullopt, {{1, 255}}})) << "no rows: channel 1 at 255";
  // Halves round up, so 127.5 is sent as 128 and not cut to 127.
  sheet.value = 127.5;
  EXPECT_EQ(sheet.plan().levels, (client::LevelPairs{{1, 128}}));
  sheet.value = 0.4;
  EXPECT_EQ(sheet.plan().levels, (client::LevelPairs{{1, 0}}));

  sheet.value = 255;
  sheet.everything = true;
  sheet.rows = {level_row(1, 255, std::nullopt), level_row(3, 0, 0)};
  // With everything set, one level stands for all channels and the rows add no pairs, even though
  // they carry levels of their own.
  EXPECT_EQ(sheet.plan(), (DmxPlan{255, {}}));
  // The signature opens with the all-channels level, or -1 when there is none, then the full-frame
  // flag as 0 or 1, then channel and level in turn. Here that is 255 and 0, with no pairs after
  // them.
  EXPECT_EQ(sheet.plan_signature(), (std::vector<std::int64_t>{255, 0}));
  EXPECT_TRUE(sheet.resting().empty());

  sheet.everything = false;
  sheet.full_frame = true;
  // Inserted between channels 1 and 3 to keep the rows in channel order. It has neither level nor
  // rest, so it rests without being sent.
  sheet.rows.insert(sheet.rows.begin() + 1, level_row(2, std::nullopt, std::nullopt));
  EXPECT_EQ(sheet.plan_signature(), (std::vector<std::int64_t>{-1, 1, 1, 255, 3, 0}))
      << "a row without a level is not sent";
  // Channel 3 rests because its level 0 equals its rest 0; channel 1 has level 255 but no rest to
  // match.
  EXPECT_EQ(sheet.resting(), (std::set<std::uint16_t>{2, 3}))
      << "both absent rests; a level without a rest does not";
}

// The sheet opened through the model, from the unit's snapshot and lookups.
class DmxSheetOpening : public OutputFixture {
 protected:
  // Supplies a snapshot for kUnit alone. A sheet opened afterwards is built from it, so call this
  // before send_dmx.
  void read(const findings::snapshot::DmxConfig& dmx) {
    TestAccess::set_snapshots(model->readings(), {{kUnit, snapshot_with(kUnit, dmx)}});
  }
};

// A personality footprint, when present, replaces the unit's own, whether it is smaller or larger
// and whatever the stuck flag says. A footprint of 600 is still reported as 600, but the rows stop
// at 512, the size of a universe.
TEST_F(DmxSheetOpening, TheFootprintInUseDecidesTheRowsUpTo512) {
  struct Case {
    std::uint16_t footprint;
    std::optional<std::uint16_t> personality_footprint;
    bool stuck;
    std::uint16_t in_use;
    std::size_t rows;
  };
  for (const Case& c : std::vector<Case>{{24, 16, false, 16, 16},
                                         {24, 32, true, 32, 32},
                                         {24, std::nullopt, true, 24, 24},
                                         {600, std::nullopt, false, 600, 512}}) {
    auto dmx = config(65535, c.footprint);
    dmx.personality_footprint = c.personality_footprint;
    dmx.footprint_stuck = c.stuck;
    read(dmx);
    model->output_model().send_dmx(std::nullopt);
    // Asserted, not merely expected, since the next line dereferences the optional.
    ASSERT_TRUE(model->output_model().dmx());
    const DmxState& sheet = *model->output_model().dmx();
    EXPECT_EQ(sheet.footprint, c.in_use);
    EXPECT_EQ(sheet.rows.size(), c.rows);
    EXPECT_EQ(sheet.row_source, DmxRowSource::Footprint);
    EXPECT_EQ(sheet.rows.back().label, "Channel " + std::to_string(c.rows));
    EXPECT_EQ(sheet.start_address, 65535);
    EXPECT_FALSE(sheet.rows.front().landing) << "a unit without an address lands nowhere";
  }
}

// Each stage removes the source that won before it: first the unit's slots, then the layout, then
// the snapshot and lookup together. The lookup is in place from the start, so the first stage
// proves that slots outrank it.
TEST_F(DmxSheetOpening, SlotsFirstThenTheModelFileThenNothing) {
  knowledge::quirks::ProfileSlots lookup;
  lookup.file = "acme/spot.json";
  lookup.note = text::Sentence("profile-slots-mismatch", {}, "the file disagrees");
  SlotLayout layout;
  layout.slots = {ProfileSlot{1, "Dimmer", {}, 0}};
  layout.source = "manual";
  lookup.layout = layout;
  TestAccess::set_profile_slots(model->knowledge_model(), {{kUnit, lookup}});

  auto dmx = config(1, 2);
  dmx.slots = {reading(0, "Red")};
  read(dmx);
  model->output_model().send_dmx(std::string(kUnit));
  EXPECT_EQ(model->output_model().dmx()->row_source, DmxRowSource::Fixture);
  EXPECT_FALSE(model->output_model().dmx()->profile_note) << "the unit spoke for itself";
  EXPECT_EQ(model->output_model().dmx()->title, model->fixtures().front().title());

  read(config(1, 2));
  model->output_model().send_dmx(std::string(kUnit));
  EXPECT_EQ(model->output_model().dmx()->row_source, DmxRowSource::Profile);
  EXPECT_EQ(model->output_model().dmx()->profile_file, "acme/spot.json");
  EXPECT_EQ(model->output_model().dmx()->layout_source, "manual");
  EXPECT_EQ(model->output_model().dmx()->profile_note, "the file disagrees");
  // The layout describes only one slot, but the footprint of 2 sets the row count, so channel 2
  // gets a row as well.
  EXPECT_EQ(model->output_model().dmx()->rows.size(), 2u);

  lookup.layout.reset();
  // The map holds its own copy of the lookup, so resetting the local layout has no effect until it
  // is handed over again.
  TestAccess::set_profile_slots(model->knowledge_model(), {{kUnit, lookup}});
  model->output_model().send_dmx(std::string(kUnit));
  EXPECT_EQ(model->output_model().dmx()->row_source, DmxRowSource::Footprint);
  // The note outlives the layout, because it explains why the file gave no rows, while the file
  // name is dropped from the sheet.
  EXPECT_EQ(model->output_model().dmx()->profile_note, "the file disagrees");
  EXPECT_FALSE(model->output_model().dmx()->profile_file);

  TestAccess::set_snapshots(model->readings(), {});
  TestAccess::set_profile_slots(model->knowledge_model(), {});
  model->output_model().send_dmx(std::string(kOther));
  EXPECT_EQ(model->output_model().dmx()->uid, kOther);
  EXPECT_TRUE(model->output_model().dmx()->rows.empty());
  EXPECT_FALSE(model->output_model().dmx()->footprint);
  // Without rows the plan falls back to channel 1 at 255, so a unit about which nothing is known
  // can still be driven.
  EXPECT_EQ(model->output_model().dmx()->plan(), (DmxPlan{std::nullopt, {{1, 255}}}));

  model->output_model().send_dmx(std::string("7FF0:0000FFFF"));
  EXPECT_EQ(model->output_model().dmx()->uid, kOther) << "a unit not listed opens nothing";
}

TEST_F(DmxSheetOpening, TheHeldUnitsSheetComesBackAndAnotherUnitLeavesItHeld) {
  read(config(1, 4));
  model->output_model().send_dmx(std::nullopt);
  DmxState held = *model->output_model().dmx();
  held.held = true;
  // A level of 99 marks this copy. A sheet rebuilt from the snapshot would not carry it, so the
  // equality below shows that the held sheet itself came back.
  held.rows[0].level = 99;
  TestAccess::set_dmx_held_sheet(model->output_model(), held);
  TestAccess::set_dmx_hold(model->output_model(), tasks::output::HoldReport{});
  // Clears the open sheet, leaving the held sheet and its hold report as the only place the marked
  // level can come from.
  TestAccess::set_dmx(model->output_model(), std::nullopt);

  model->output_model().send_dmx(std::string(kUnit));
  EXPECT_EQ(model->output_model().dmx(), held);
  model->output_model().send_dmx(std::string(kOther));
  EXPECT_EQ(model->output_model().dmx()->uid, kOther);
  EXPECT_FALSE(model->output_model().dmx()->held);
  // Opening the other unit replaces the visible sheet only; the held one is stored apart and keeps
  // its levels.
  EXPECT_EQ(model->output_model().dmx_held_sheet(), held);
}

}  // namespace dmx_sheet_test
}  // namespace veltrix::appmodel::output_test
