// The DMX sheet's and hold banner's rules as tables: the subtitle and
// warnings, the toggle's label and the counts by row source, the frame
// note, a row's reset tooltip, levels as percentages, the slot table's
// height, the channel entry's range and landing slot, and the held levels
// in short.

#include "veltrix/ui/output/dmx_rules.hpp"

#include <gtest/gtest.h>

#include "veltrix/ui/output/channel_entry.hpp"

namespace veltrix::ui {
namespace dmx_rules_test {

using appmodel::DmxRow;
using appmodel::DmxRowSource;
using appmodel::DmxState;
using tasks::output::HeldChannel;
using tasks::output::HoldReport;

constexpr const char* kUid = "7FF0:00000002";

// Builds a sheet whose rows are numbered from 1 and have neither level nor default, so each row
// starts as not sent. The number of rows is independent of the footprint: by default there are
// none, even with a footprint of 16, which lets the tests tell rules about rows from rules about
// the footprint.
DmxState sheet_at(std::optional<std::uint16_t> start, std::optional<std::uint16_t> footprint,
                  DmxRowSource source = DmxRowSource::Fixture, int rows = 0) {
  DmxState s;
  s.uid = kUid;
  s.title = "Spot";
  s.start_address = start;
  s.footprint = footprint;
  s.row_source = source;
  for (int channel = 1; channel <= rows; ++channel) {
    DmxRow row;
    row.channel = channel;
    s.rows.push_back(row);
  }
  return s;
}

// The id is what a rule can pick a note by; the middle member is left empty because the texts
// compared here come from the last one.
text::Sentence sentence(const std::string& id, const std::string& text) {
  return {id, {}, text};
}

// The last slot is start + footprint - 1, so 100 with 16 gives 115, and 1 with 1 gives 1. A start
// of 0xFFFF has to be caught before that sum, whatever the footprint is.
TEST(DmxSheetTexts, SubtitleNamesTheSlotsTheUnitTakes) {
  EXPECT_EQ(dmx_subtitle(sheet_at(std::nullopt, 10)), kUid) << "no start address: the bare UID";
  EXPECT_EQ(dmx_subtitle(sheet_at(100, std::nullopt)), "7FF0:00000002 · DMX 100");
  EXPECT_EQ(dmx_subtitle(sheet_at(100, 16)), "7FF0:00000002 · DMX 100–115");
  EXPECT_EQ(dmx_subtitle(sheet_at(1, 1)), "7FF0:00000002 · DMX 1–1");
  EXPECT_EQ(dmx_subtitle(sheet_at(10, 0)), "7FF0:00000002 · DMX 10") << "no footprint: no last slot";
  EXPECT_EQ(dmx_subtitle(sheet_at(0xFFFF, 0)), "7FF0:00000002 · no DMX") << "not \"DMX 65535–65534\"";
  EXPECT_EQ(dmx_subtitle(sheet_at(0xFFFF, 24)), "7FF0:00000002 · no DMX");
}

// The order is fixed: the missing start address, the missing footprint, the word on where the rows
// come from, and last the model file's own note. The lists are compared whole, so an extra or
// misplaced sentence fails as well.
TEST(DmxSheetTexts, UnknownsComeInOrderAndOnlyWhenTheyApply) {
  const QString no_start =
      "The report has no start address: channels are the fixture's own, and where they land on "
      "the line is unknown.";
  const QString no_footprint =
      "The report has no footprint, so the frame cannot end at this fixture's last slot.";
  const QString unnamed =
      "The fixture reports no slot table: channels have no names and no defaults, and nothing is "
      "sent for one until you set it. Its manual says which to raise — usually a dimmer, and not "
      "a macro or strobe channel.";
  EXPECT_TRUE(dmx_unknowns(sheet_at(1, 10)).isEmpty());
  EXPECT_EQ(dmx_unknowns(sheet_at(std::nullopt, std::nullopt)),
            (QStringList{no_start, no_footprint}));
  EXPECT_EQ(dmx_unknowns(sheet_at(1, 0)), QStringList{no_footprint}) << "a footprint of 0 is none";
  EXPECT_EQ(dmx_unknowns(sheet_at(0xFFFF, 0)), (QStringList{no_start, no_footprint}))
      << "0xFFFF is the unit saying it has no start address";
  EXPECT_EQ(dmx_unknowns(sheet_at(1, 4, DmxRowSource::Footprint, 4)), QStringList{unnamed});
  EXPECT_TRUE(dmx_unknowns(sheet_at(1, 4, DmxRowSource::Footprint, 0)).isEmpty())
      << "no rows: no word on them";

  // The footprint of 8 is known, so the footprint sentence must not appear between the other
  // three.
  DmxState profile = sheet_at(std::nullopt, 8, DmxRowSource::Profile, 8);
  profile.profile_note = "Read from the 2019 manual.";
  const QString from_file =
      "The fixture reports no slot table: these names, bands and starting levels are from its "
      "model file (%1), written down from the manual — not read from the fixture.";
  // Without a file name the plain words "model file" fill the placeholder, so the brackets are
  // never left empty.
  EXPECT_EQ(dmx_unknowns(profile),
            (QStringList{no_start, from_file.arg("model file"), "Read from the 2019 manual."}));
  profile.profile_file = "acme-spot.json";
  // Index 1 is the source sentence, because the missing start address still comes first.
  EXPECT_EQ(dmx_unknowns(profile)[1], from_file.arg("acme-spot.json"));
}

// Zero has a sentence of its own for each source instead of a count of 0. Footprint rows have no
// default to be raised from, so their texts speak of channels that are set and of the rest not
// being sent.
TEST(DmxSheetTexts, LabelsAndCountsFollowTheRowSource) {
  struct Case {
    DmxRowSource source;
    const char* label;
    const char* none;
    const char* three;
  };
  const Case cases[] = {
      {DmxRowSource::Fixture, "Every slot at one level, defaults ignored",
       "Every slot at its default", "3 raised from default"},
      {DmxRowSource::Profile, "Every channel at one level, starting levels ignored",
       "Every channel at the model file's starting level",
       "3 moved from the model file's starting level"},
      {DmxRowSource::Footprint, "Every channel of this fixture at one level",
       "Nothing set — set the channels this fixture needs to light", "3 set, the rest not sent"},
  };
  for (const Case& c : cases) {
    // The trace names the source by its label when one of the three checks in the loop fails.
    SCOPED_TRACE(c.label);
    EXPECT_EQ(everything_label(c.source), c.label);
    EXPECT_EQ(raised_count(0, c.source), c.none);
    EXPECT_EQ(raised_count(3, c.source), c.three);
  }
}

// The order of precedence is the full frame, then the short-frame note of a hold that is up, then
// the slot worked out from start and footprint, and last the general text when either of those is
// unknown.
TEST(DmxSheetTexts, TheFrameNoteTakesTheFirstThatApplies) {
  HoldReport hold;
  // The short-frame note is deliberately not the first one, so a rule that simply took the front
  // of the list would show the footprint warning and fail.
  hold.notes = {sentence("dmx-beyond-footprint", "Channel 20 is past the footprint."),
                sentence("dmx-short-frame", "The frame ends at slot 24.")};
  const QString ends_at =
      "The frame ends at slot %1 rather than running to 512, because some units miss RDM requests "
      "while a long frame is on the line. Anything patched past slot %1 sees no signal; send a "
      "full frame to see what this unit does under one.";
  const QString general =
      "The frame ends at the fixture's last slot, read when Hold places its channels, because "
      "some units miss RDM requests while a long frame is on the line.";

  // The computed end never falls below 24: 1 + 10 - 1 is 10 and is raised to 24, while 100 + 16 -
  // 1 is 115 and stands as it is.
  EXPECT_EQ(frame_note(sheet_at(1, 10), std::nullopt), ends_at.arg(24))
      << "start 1 footprint 10 ends at 24, not 10";
  EXPECT_EQ(frame_note(sheet_at(100, 16), std::nullopt), ends_at.arg(115));
  // A footprint of 0 counts as none here too, so there is no last slot to name even though the
  // start address is known.
  EXPECT_EQ(frame_note(sheet_at(1, 0), std::nullopt), general);
  EXPECT_EQ(frame_note(sheet_at(std::nullopt, 10), std::nullopt), general);

  DmxState held = sheet_at(1, 10);
  EXPECT_EQ(frame_note(held, hold), ends_at.arg(24)) << "a hold's note counts only while held";
  held.held = true;
  EXPECT_EQ(frame_note(held, hold), "The frame ends at slot 24.");
  EXPECT_EQ(frame_note(held, HoldReport{}), ends_at.arg(24)) << "a hold without the note";
  // The state is still held and the hold still has its short-frame note, so this shows that the
  // full frame is decided first.
  held.full_frame = true;
  EXPECT_EQ(frame_note(held, hold),
            "Every slot to 512 is sent. If RDM starts going unanswered with this on and not "
            "with it off, this unit misses requests under a long frame.");
}

TEST(DmxSheetTexts, ExplanationSwitchesToTheLiveTextWhileHeld) {
  // Only the openings are compared, so the rest of either text can change without breaking the
  // test.
  EXPECT_TRUE(dmx_explanation(true).startsWith("Live: every change goes straight to the fixture."));
  EXPECT_TRUE(dmx_explanation(false).startsWith(
      "The levels stay up while you scan, monitor or walk round the fixture"));
}

// An absent value equals only another absent one. A level of 7 with no default therefore differs,
// and so does a default of 7 with no level, because not sending a channel is not the same as
// sending its default.
TEST(DmxSheetRules, RowsDifferFromTheirDefaultWithAbsentValuesCounted) {
  struct Case {
    std::optional<int> level;
    std::optional<int> fallback;
    bool differs;
  };
  const Case cases[] = {{std::nullopt, std::nullopt, false},
                        {7, std::nullopt, true},
                        {std::nullopt, 7, true},
                        {7, 7, false},
                        {8, 7, true}};
  for (const Case& c : cases) {
    DmxRow row;
    row.level = c.level;
    row.default_value = c.fallback;
    // An absent value prints as -1 in a failure, which no real level can be.
    EXPECT_EQ(differs_from_default(row), c.differs)
        << c.level.value_or(-1) << " / " << c.fallback.value_or(-1);
  }
}

// Footprint rows begin with nothing to send, so Hold is refused until a level is set or everything
// is switched on. A sheet with no rows is allowed at once, since it sends the chosen channel.
TEST(DmxSheetRules, HoldNeedsALevelUnlessEveryChannelOrTheChosenOneIsSent) {
  DmxState footprint = sheet_at(1, 3, DmxRowSource::Footprint, 3);
  EXPECT_FALSE(hold_allowed(footprint));
  EXPECT_EQ(rows_off_default(footprint), 0);
  // The level comes before the channel in the arguments: this puts channel 2 at 200. The result
  // tells whether a row with that channel was found.
  ASSERT_TRUE(set_level(footprint, 200, 2));
  EXPECT_TRUE(hold_allowed(footprint));
  EXPECT_EQ(rows_off_default(footprint), 1);
  EXPECT_EQ(level_of(footprint, 2), 200);
  EXPECT_FALSE(set_level(footprint, 10, 9)) << "no row with that channel changes nothing";
  EXPECT_EQ(level_of(footprint, 9), std::nullopt);
  // These rows have no default, so the reset clears channel 2 and Hold is refused again.
  reset_all(footprint);
  EXPECT_FALSE(hold_allowed(footprint));
  footprint.everything = true;
  EXPECT_TRUE(hold_allowed(footprint));
  EXPECT_TRUE(hold_allowed(sheet_at(1, 16))) << "no rows: the chosen channel";
}

// The two rows cover both outcomes: 255 goes back to the default of 40, and 9 goes back to no
// level at all rather than to 0.
TEST(DmxSheetRules, ResetAllPutsEveryRowBackToItsDefault) {
  DmxState s = sheet_at(1, 2, DmxRowSource::Fixture, 2);
  s.rows[0].default_value = 40;
  s.rows[0].level = 255;
  s.rows[1].level = 9;
  reset_all(s);
  EXPECT_EQ(s.rows[0].level, 40);
  EXPECT_EQ(s.rows[1].level, std::nullopt) << "no default: back to not sent";
}

// The heights fit (rows + 1) × row height + 8, capped at 380. With the default rows of 26, 13 rows
// give 14 × 26 + 8 = 372 and 14 rows would give 398, so they are capped.
TEST(DmxSheetRules, TheSlotTableIsAsHighAsItsRowsUpTo380) {
  EXPECT_EQ(slot_scroll_height(3), 112);
  EXPECT_EQ(slot_scroll_height(12), 346);
  EXPECT_EQ(slot_scroll_height(13), 372);
  EXPECT_EQ(slot_scroll_height(14), 380);
  EXPECT_EQ(slot_scroll_height(30), 380);
  EXPECT_EQ(slot_scroll_height(512), 380);
  // Taller rows at a larger text size: the same 380 at most, so the sheet
  // is no taller than at actual size.
  EXPECT_EQ(slot_scroll_height(3, 41), 172);
  // At a row height of 41, 8 rows give 9 × 41 + 8 = 377 and 9 rows would give 418, so the cap is
  // reached five rows earlier than at the default height.
  EXPECT_EQ(slot_scroll_height(7, 41), 336);
  EXPECT_EQ(slot_scroll_height(8, 41), 377);
  EXPECT_EQ(slot_scroll_height(9, 41), 380);
  EXPECT_EQ(slot_scroll_height(512, 41), 380);
}

// Whether there is a default picks the sentence, and the label source picks whom it names: the
// model file for Profile, the fixture for the others. A default of 0 is a real default and must
// not read as "not sent".
TEST(DmxSlotTexts, ResetHelpSaysWhatTheRowGoesBackTo) {
  struct Case {
    std::optional<int> fallback;
    DmxRow::LabelSource source;
    const char* help;
  };
  const Case cases[] = {
      {std::nullopt, DmxRow::LabelSource::Profile,
       "Back to not sent — the model file gives no starting level"},
      {std::nullopt, DmxRow::LabelSource::Fixture,
       "Back to not sent — the fixture reported no default"},
      {std::nullopt, DmxRow::LabelSource::None,
       "Back to not sent — the fixture reported no default"},
      {40, DmxRow::LabelSource::Profile, "Back to the model file's starting level, 40"},
      {0, DmxRow::LabelSource::Standard, "Back to the fixture's default, 0"},
  };
  for (const Case& c : cases) {
    DmxRow row;
    row.default_value = c.fallback;
    row.label_source = c.source;
    EXPECT_EQ(reset_help(row), c.help);
  }
}

// Percentages are level × 100 / 255 rounded to the nearest whole number: 2 gives 0.78 and shows 1,
// 1 gives 0.39 and shows 0, and 254 gives 99.6 and shows 100. Different levels can share a
// percentage, so it cannot be turned back into a level.
TEST(DmxSlotTexts, LevelsAsPercentagesAndSlidersAsLevels) {
  const std::pair<int, int> percents[] = {{0, 0},     {2, 1}, {128, 50}, {254, 100},
                                          {255, 100}, {1, 0}, {64, 25}};
  for (const auto& [level, percent] : percents) EXPECT_EQ(level_percent(level), percent) << level;
  EXPECT_EQ(rounded_level(127.5), 128) << "halves away from zero";
  EXPECT_EQ(rounded_level(127.49), 127);
  // A slider position past the end is held at 255 rather than wrapping round in a byte.
  EXPECT_EQ(rounded_level(300), 255);
}

// Bands are joined by line breaks with none at the end, and a row without bands has an empty
// tooltip. A level of 12 falls in 10–255, so its meaning is "Open".
TEST(DmxSlotTexts, BandsAndNameMarks) {
  DmxRow row;
  row.ranges = {{0, 9, "Closed"}, {10, 255, "Open"}};
  EXPECT_EQ(bands_tooltip(row), "0–9  Closed\n10–255  Open");
  row.level = 12;
  EXPECT_EQ(row.meaning(), "Open");
  EXPECT_EQ(bands_tooltip(DmxRow{}), "");
  // Only names that did not come from the fixture are marked, so a label from the fixture has an
  // empty mark.
  EXPECT_EQ(label_mark(DmxRow::LabelSource::Standard), "standard name");
  EXPECT_EQ(label_mark(DmxRow::LabelSource::Profile), "model file");
  EXPECT_EQ(label_mark(DmxRow::LabelSource::Fixture), "");
  EXPECT_EQ(
      label_mark_tooltip(DmxRow::LabelSource::Standard),
      "The fixture gave no description for this slot; this is the E1.20 name for its slot ID.");
  EXPECT_EQ(label_mark_tooltip(DmxRow::LabelSource::None), "");
}

// The last channel is the footprint held within 1–512, or 512 when it is unknown. Typed text is
// then held within 1 and that last channel.
TEST(DmxChannelEntry, TypedChannelsAreBroughtIntoRange) {
  EXPECT_EQ(last_channel(16), 16);
  EXPECT_EQ(last_channel(std::nullopt), 512);
  EXPECT_EQ(last_channel(0), 1);
  EXPECT_EQ(last_channel(600), 512);
  struct Case {
    const char* typed;
    int last;
    std::optional<int> stored;
  };
  // Blanks around the number and a sign are accepted. A number too large for any integer type
  // still counts as a number and becomes the last channel, 16, while text that is not wholly a
  // number, such as "4x", gives nothing instead of its leading digits.
  const Case cases[] = {
      {"40", 16, 16}, {"0", 16, 1},  {"5", 16, 5},      {" 12 ", 16, 12},
      {"-3", 16, 1},  {"+7", 16, 7}, {"600", 512, 512}, {"99999999999999999999", 16, 16},
      {"x", 16, {}},  {"", 16, {}},  {"4x", 16, {}}};
  for (const Case& c : cases)
    EXPECT_EQ(ChannelEntry::read_channel(c.typed, c.last), c.stored) << c.typed;
  // An unknown footprint leaves the count out, although the entry itself then runs to 512.
  EXPECT_EQ(slot_table_note(std::nullopt), "No slot table reported");
  EXPECT_EQ(slot_table_note(16), "No slot table reported · 16 channels");
  EXPECT_EQ(slot_table_note(700), "No slot table reported · 512 channels");
  EXPECT_EQ(slot_table_note(1), "No slot table reported · 1 channel");
  EXPECT_EQ(slot_table_note(0), "No slot table reported · 1 channel") << "held within 1–512";
}

// Channel 1 sits on the start address itself, so the slot is start + channel - 1: channel 5 at 100
// lands on 104.
TEST(DmxChannelEntry, TheLandingSlotCountsFromTheStartAddress) {
  DmxState s = sheet_at(100, 16);
  s.channel = 5;
  EXPECT_EQ(landing_channel(s), "DMX 104");
  s.channel = 1;
  EXPECT_EQ(landing_channel(s), "DMX 100");
  EXPECT_EQ(landing_channel(sheet_at(std::nullopt, 16)), std::nullopt);
  EXPECT_EQ(landing_channel(sheet_at(0xFFFF, 0)), std::nullopt) << "no \"DMX 65535\"";
}

// Channels at rest are only counted. Of the raised ones at most six are written out, and the
// remainder follows as a plus number.
TEST(DmxHoldLevels, RaisedChannelsFirstThenThoseAtRest) {
  // The line's slot is the unit's channel + 99, as for a start address of 100. Since the two
  // numbers differ, a text reading "1 → 255" proves that the unit's own channel is shown. The
  // casts are needed because braces do not allow an int to be narrowed.
  auto channels = [](int first, int last, std::uint8_t value) {
    std::vector<HeldChannel> out;
    for (int ch = first; ch <= last; ++ch)
      out.push_back(
          HeldChannel{static_cast<std::uint16_t>(ch + 99), static_cast<std::uint16_t>(ch), value});
    return out;
  };
  // Four of the 12 channels are at rest, which leaves 8 raised: six are spelled out and 2 go into
  // "+2". The second argument lists the unit's channel numbers, not slots on the line.
  EXPECT_EQ(held_levels_text(channels(1, 12, 255), {9, 10, 11, 12}),
            "1 → 255   2 → 255   3 → 255   4 → 255   5 → 255   6 → 255   +2  ·  4 at defaults");
  EXPECT_EQ(held_levels_text(channels(1, 7, 80), {}),
            "1 → 80   2 → 80   3 → 80   4 → 80   5 → 80   6 → 80   +1");
  EXPECT_EQ(held_levels_text(channels(1, 3, 10), {}), "1 → 10   2 → 10   3 → 10");
  // With nothing raised the count stands alone, without the separating dot in front of it.
  EXPECT_EQ(held_levels_text(channels(1, 3, 10), {1, 2, 3}), "3 at defaults");
  EXPECT_EQ(held_levels_text({}, {}), "");
  // Without the unit's channel number a channel is named by its slot on the line.
  EXPECT_EQ(held_levels_text({HeldChannel{104, std::nullopt, 200}}, {}), "104 → 200");
}

}  // namespace dmx_rules_test
}  // namespace veltrix::ui
