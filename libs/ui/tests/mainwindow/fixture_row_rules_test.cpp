// A unit's row: lines, opacities, mark precedence, tooltips, and its menu.

#include <gtest/gtest.h>

#include <chrono>

#include "veltrix/ui/mainwindow/fixture_row_rules.hpp"
#include "veltrix/ui/shell/menu_state.hpp"

namespace veltrix::ui {
namespace fixture_row_rules_test {

using namespace std::chrono;

// 14:30 UTC, shown as "2:30 PM" in the tests' locale.
const system_clock::time_point kAfternoon = sys_days{year{2026} / 3 / 2} + hours(14) + minutes(30);
// Gives the instant as whole milliseconds since 1970, the form `taken_at_unix_ms` holds; for
// `kAfternoon` that is 1772461800000. The cast to unsigned needs a time at or after the epoch,
// since a negative count would wrap to a huge value.
std::uint64_t ms(system_clock::time_point at) {
  return static_cast<std::uint64_t>(duration_cast<milliseconds>(at.time_since_epoch()).count());
}

// The baseline for a unit that has been read. Tests copy it and change a fact or two, so what it
// leaves at its default (not on a rig, not left alone, no watch, not identifying) is part of what
// they rely on. The time taken must be set, as the dot's "As of 2:30 PM" comes from it.
FixtureRowFacts read_unit() {
  FixtureRowFacts f;
  f.uid = "7FF1:00000042";
  f.title = QStringLiteral("Robe Spiider");
  f.subtitle = QStringLiteral("7FF1:00000042");
  f.rollup = Severity::Warning;
  f.taken_at_unix_ms = ms(kAfternoon);
  f.serial_text = QStringLiteral("R123");
  f.serial_source = QStringLiteral("Read from SERIAL_NUMBER");
  f.placing_footprint = 16;
  return f;
}

// With just a UID and a title given, the look has to supply the rest: the unset subtitle falls
// back to the UID, and the missing reading is told through the accessible text instead of a dot.
TEST(FixtureRowRules, NeverReadUnit) {
  FixtureRowFacts f;
  f.uid = "7FF1:00000001";
  f.title = QStringLiteral("7FF1:00000001");
  const FixtureRowLook look = fixture_row_look(f);
  EXPECT_FALSE(look.dot);
  EXPECT_FALSE(look.serial_line);
  EXPECT_EQ(look.subtitle, QStringLiteral("7FF1:00000001"));
  EXPECT_EQ(look.accessible_value, QStringLiteral("Not read yet"));
  EXPECT_FALSE(look.patch);
  EXPECT_EQ(look.top_opacity, 1.0);
}

// The dot's tooltip goes with its fading: at full opacity it is empty, and at 0.3 it says how old
// the reading is. The dot fades further than the top line, which goes to 0.55.
TEST(FixtureRowRules, ReadUnitLinesAndLeftAlone) {
  FixtureRowLook look = fixture_row_look(read_unit());
  EXPECT_TRUE(look.dot);
  EXPECT_EQ(look.dot_opacity, 1.0);
  EXPECT_TRUE(look.dot_tooltip.isEmpty());
  EXPECT_EQ(look.serial_line, QStringLiteral("S/N R123"));
  EXPECT_EQ(look.serial_tooltip, QStringLiteral("Read from SERIAL_NUMBER"));
  EXPECT_TRUE(look.accessible_value.isEmpty());
  EXPECT_FALSE(look.left_alone_line);

  FixtureRowFacts alone = read_unit();
  alone.left_alone = true;
  alone.model_file = QStringLiteral("Robe Spiider Mk2");
  look = fixture_row_look(alone);
  EXPECT_EQ(look.top_opacity, 0.55);
  EXPECT_EQ(look.dot_opacity, 0.3);
  EXPECT_EQ(look.dot_tooltip, QStringLiteral("As of 2:30 PM, when it was last read"));
  EXPECT_TRUE(look.left_alone_line);
  EXPECT_EQ(look.model_file_line, QStringLiteral("Robe Spiider Mk2 · model file"));
}

// Three facts are layered here: `rig` decides whether there is a patch column at all, the label
// gives its text, and the note replaces the stock tooltip.
TEST(FixtureRowRules, PatchColumnOnlyOnARig) {
  FixtureRowFacts f = read_unit();
  f.patch_label = QStringLiteral("001–016");
  // The label is already set, so the column is missing for want of `rig` alone.
  EXPECT_FALSE(fixture_row_look(f).patch);
  f.rig = true;
  FixtureRowLook look = fixture_row_look(f);
  EXPECT_EQ(look.patch, QStringLiteral("001–016"));
  EXPECT_EQ(look.patch_tooltip, QStringLiteral("The DMX slots it is patched at"));
  EXPECT_EQ(look.patch_accessible, QStringLiteral("Slots 001–016"));
  f.patch_note = QStringLiteral("Placed by personality 2's footprint of 12; DEVICE_INFO says 16");
  EXPECT_EQ(fixture_row_look(f).patch_tooltip, *f.patch_note);
  // The note from the step above stays set, so this also shows that a missing label outranks it:
  // the tooltip says "Not patched" and drops the footprint note. The column itself remains, filled
  // with dashes.
  f.patch_label.reset();
  look = fixture_row_look(f);
  EXPECT_EQ(look.patch, QStringLiteral("———"));
  EXPECT_EQ(look.patch_tooltip, QStringLiteral("Not patched, or not read yet"));
  EXPECT_EQ(look.patch_accessible, QStringLiteral("Not patched, or not read yet"));
}

// The order is assistant first, then the line watch, then the unit's own silence. Rows set
// lower-ranking facts as well where they can: "assistant on one" has a silent line and a silent
// unit and still gets the sparkles.
TEST(FixtureRowRules, MarkPrecedence) {
  const QString silent_help =
      QStringLiteral("Not answering since 2:30 PM. Powered down, or off the line? Rediscover (Ctrl+R) to search again.");
  // `line` is what the line watch says and `silent` is whether the unit has a time since which it
  // has not answered. They vary separately, and an empty `expected` means no mark.
  struct Row {
    const char* name;
    bool assistant;
    std::size_t watched;
    LineWatch line;
    bool silent;
    std::optional<RowMark> expected;
  };
  const RowMark one_watch{QStringLiteral("sparkles"), RowColour::Secondary,
                          QStringLiteral("An assistant is watching this fixture")};
  const RowMark whole{QStringLiteral("sparkles"), RowColour::Secondary,
                      QStringLiteral("An assistant is watching the whole line")};
  const RowMark watched{QStringLiteral("waveform.path.ecg"), RowColour::Secondary,
                        QStringLiteral("Watched with the whole line")};
  // Symbol and colour are the same as in `presence` below; the tooltip is what tells the two
  // apart, so the whole mark has to be compared.
  const RowMark line_silent{QStringLiteral("exclamationmark.triangle.fill"), RowColour::FaultMark,
                            QStringLiteral("Not answering")};
  const RowMark presence{QStringLiteral("exclamationmark.triangle.fill"), RowColour::FaultMark, silent_help};
  const Row rows[] = {
      {"nothing", false, 0, LineWatch::None, false, std::nullopt},
      {"assistant on one", true, 1, LineWatch::Silent, true, one_watch},
      {"assistant on two", true, 2, LineWatch::None, false, whole},
      {"line watch answering", false, 0, LineWatch::Answering, true, watched},
      {"line watch silent", false, 0, LineWatch::Silent, false, line_silent},
      {"presence only", false, 0, LineWatch::None, true, presence},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FixtureRowFacts f = read_unit();
    f.assistant_watches = row.assistant;
    f.assistant_watch_count = row.watched;
    f.line_watch = row.line;
    if (row.silent) f.not_answering = kAfternoon;
    const FixtureRowLook look = fixture_row_look(f);
    EXPECT_EQ(look.mark, row.expected);
    // Fading follows the unit's own silence, not the mark. "assistant on one" is at 0.3 under
    // sparkles, while "line watch silent" keeps 1.0 beside its warning triangle.
    EXPECT_EQ(look.dot_opacity, row.silent ? 0.3 : 1.0);
  }
  // Identifying has its own field in the look, outside the precedence above, so it can show beside
  // another mark.
  FixtureRowFacts lit = read_unit();
  lit.identifying = true;
  EXPECT_TRUE(fixture_row_look(lit).identify_mark);
}

TEST(FixtureRowRules, MenuTitlesAndEnabling) {
  using C = RowCommand;
  // Reduces a menu to command and state pairs in menu order, so one comparison checks the order,
  // the number of items and what is enabled.
  const auto enabled = [](const RowMenuFacts& f) {
    std::vector<std::pair<C, bool>> out;
    for (const RowMenuItem& item : fixture_menu(f)) out.emplace_back(item.command, item.enabled);
    return out;
  };
  RowMenuFacts never_read;
  // Three units, so that Match Others is not off here merely for want of another unit; the "one
  // unit: match" row below covers that.
  never_read.fixtures = 3;
  never_read.can_send_dmx = true;
  EXPECT_EQ(enabled(never_read),
            (std::vector<std::pair<C, bool>>{{C::ChooseOrLeaveAlone, true}, {C::Identify, true}, {C::SetLabel, true},
                                             {C::ChangeAddress, false}, {C::SweepModes, false},
                                             {C::FinishRepair, false}, {C::RepairSheet, true}, {C::SendDmx, true},
                                             {C::WalkChannels, false}, {C::MatchOthers, false},
                                             {C::ComparePrevious, false}}));
  // Built on `never_read`, so it keeps the three units and the DMX permission. With these four
  // facts added everything is enabled, which makes it the base for the cases below: an item found
  // off there is off because of the fact changed.
  RowMenuFacts read = never_read;
  read.has_snapshot = true;
  read.placing_footprint = 16;
  read.can_edit_config = true;
  read.can_sweep = true;
  for (const RowMenuItem& item : fixture_menu(read)) EXPECT_TRUE(item.enabled) << item.title.toStdString();
  // Held off by DMX output, the address change says why; nothing else does.
  RowMenuFacts held = read;
  held.dmx_held = true;
  held.can_edit_config = false;
  for (const RowMenuItem& item : fixture_menu(held))
    EXPECT_EQ(item.tooltip, item.command == C::ChangeAddress ? change_address_held_reason() : QString())
        << item.title.toStdString();
  for (const RowMenuItem& item : fixture_menu(read)) EXPECT_TRUE(item.tooltip.isEmpty()) << item.title.toStdString();

  struct Row {
    const char* name;
    RowMenuFacts facts;
    C command;
    bool expected;
  };
  // Copies of the fully enabled facts, each then given the change its name says. A new case should
  // start from `read` too, or an unrelated fact could be what turns the item off.
  RowMenuFacts busy = read, loaded = read, one = read, no_footprint = read, no_dmx = read, no_address = read;
  busy.busy = true;
  loaded.under_load = true;
  one.fixtures = 1;
  no_footprint.placing_footprint = 0;
  no_dmx.can_send_dmx = false;
  no_address.no_dmx_address = true;
  // The footprint is cleared as well, but that alone leaves Send DMX on, as the "footprint 0:
  // send" row shows. Send going off for `no_address` therefore comes from the missing start
  // address.
  no_address.placing_footprint = 0;
  const Row rows[] = {
      {"busy: repair sheet", busy, C::RepairSheet, false},   {"busy: send", busy, C::SendDmx, false},
      {"busy: match", busy, C::MatchOthers, false},          {"busy: compare", busy, C::ComparePrevious, false},
      {"busy: choose", busy, C::ChooseOrLeaveAlone, true},   {"busy: finish", busy, C::FinishRepair, true},
      {"under load: send", loaded, C::SendDmx, false},       {"under load: walk", loaded, C::WalkChannels, false},
      {"one unit: match", one, C::MatchOthers, false},       {"footprint 0: walk", no_footprint, C::WalkChannels, false},
      {"footprint 0: send", no_footprint, C::SendDmx, true}, {"no DMX: walk", no_dmx, C::WalkChannels, false},
      {"no start address: send", no_address, C::SendDmx, false},
      {"no start address: walk", no_address, C::WalkChannels, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto items = fixture_menu(row.facts);
    const auto it = std::find_if(items.begin(), items.end(), [&](const RowMenuItem& i) { return i.command == row.command; });
    // Has to be the fatal check: it leaves the test before the next line would dereference the end
    // iterator.
    ASSERT_NE(it, items.end());
    EXPECT_EQ(it->enabled, row.expected);
  }

  // The first two items change their titles with the unit's state. They are looked up by position,
  // which holds as long as the order compared at the top of this test does; index 10 is the last
  // of the eleven.
  RowMenuFacts alone_lit = read;
  alone_lit.left_alone = true;
  alone_lit.identifying = true;
  const auto items = fixture_menu(alone_lit);
  EXPECT_EQ(items[0].title, QStringLiteral("Choose"));
  EXPECT_TRUE(items[0].divider_after);
  EXPECT_EQ(items[1].title, QStringLiteral("Stop Identify"));
  const auto plain = fixture_menu(read);
  EXPECT_EQ(plain[0].title, QStringLiteral("Leave Alone"));
  EXPECT_EQ(plain[1].title, QStringLiteral("Identify"));
  EXPECT_EQ(plain[10].title, QStringLiteral("Compare with Previous Visit…"));
}

}  // namespace fixture_row_rules_test
}  // namespace veltrix::ui
