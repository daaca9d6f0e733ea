// The address and mode sheet's rules: the hint and its colour for what is
// typed against the chosen footprint, Continue…, the confirmation's rows
// and the note that the address was left alone.

#include <gtest/gtest.h>

#include "veltrix/ui/change/config_edit_rules.hpp"

namespace veltrix::ui {
namespace config_edit_rules_test {

using appmodel::ConfigEdit;
using tasks::edit::EditOutcome;
using tasks::edit::EditSetting;

// A unit at 10 in personality 1 of footprint `footprint`, with `typed` in the field.
ConfigEdit edit_of(std::int64_t footprint, const std::string& typed) {
  // The personality list stays unset here, so the footprint given is the one the rules work with.
  // Because the unit sits at 10 in personality 1, typing "10" means no change; tests that need a
  // choice fill in the list or new_personality themselves.
  ConfigEdit edit;
  edit.uid = "7FF1:00000001";
  edit.address = 10;
  edit.personality = 1;
  edit.new_personality = 1;
  edit.footprint = footprint;
  edit.new_address = typed;
  return edit;
}

TEST(ConfigEditRules, TheHintFollowsTheTypedAddressAndTheFootprint) {
  // The upper end is 512 - 12 + 1 = 501: a unit starting there takes channels 501 to 512, and one
  // starting at 502 would need channel 513.
  const QString fits12 = QStringLiteral("12 channels: a start address of 1–501 ends on or before 512.");
  const QString refused12 = QStringLiteral("Not an address this unit can take: its 12 channels need a start address of 1–501.");
  struct Case {
    std::int64_t footprint;
    const char* typed;
    QString text;
    bool fault;
  };
  // The rows pin both ends of the range and the reading of the text: a plus sign and surrounding
  // blanks are accepted, while a fraction, letters or an empty field are refused. A footprint of 0
  // would work out at 513 but is held to 512. At 512 channels the range shrinks to 1–1, and at 600
  // no start address is left, so the sentence changes instead of showing an empty range.
  const std::vector<Case> cases = {
      {12, "501", fits12, false},
      {12, "502", refused12, true},
      {12, "+17", fits12, false},
      {12, " 17\t", fits12, false},
      {12, "0", refused12, true},
      {12, "-3", refused12, true},
      {12, "1.5", refused12, true},
      {12, "abc", refused12, true},
      {12, "", refused12, true},
      {0, "512", QStringLiteral("0 channels: a start address of 1–512 ends on or before 512."), false},
      {1, "512", QStringLiteral("1 channel: a start address of 1–512 ends on or before 512."), false},
      {512, "1", QStringLiteral("512 channels: a start address of 1–1 ends on or before 512."), false},
      {512, "2", QStringLiteral("Not an address this unit can take: its 512 channels need a start address of 1–1."),
       true},
      {600, "1",
       QStringLiteral("Not an address this unit can take: its 600 channels do not fit in one universe."), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.footprint) + " \"" + c.typed + "\"");
    const AddressHint hint = address_hint(edit_of(c.footprint, c.typed));
    EXPECT_EQ(hint.text, c.text);
    EXPECT_EQ(hint.fault, c.fault);
  }
}

TEST(ConfigEditRules, ContinueNeedsAValidAddressAndAChange) {
  // Personality 3 has no footprint on purpose, to reach the fallback to the unit's own 12
  // channels.
  tasks::edit::Personalities listed{1, {{1, 12, "Basic"}, {2, 40, "Extended"}, {3, std::nullopt, "Odd"}}};
  struct Case {
    const char* what;
    const char* typed;
    std::int64_t personality;
    bool go;
    std::size_t rows;
  };
  // Addresses are compared by value, so " +10 " equals the unit's 10. With personality 2 the last
  // start is 512 - 40 + 1 = 473, so 480 is refused; it then gets no row, and the one row left is
  // the personality's. With personality 3 the unit's 12 channels still count, 501 just fits, and
  // both rows appear.
  const std::vector<Case> cases = {
      {"nothing changes", "10", 1, false, 0},
      {"the same address written otherwise", " +10 ", 1, false, 0},
      {"a new address", "100", 1, true, 1},
      {"a refused address", "600", 1, false, 0},
      {"a new personality only", "10", 2, true, 1},
      {"a larger footprint makes the address refused", "480", 2, false, 1},
      {"a choice without a footprint keeps the unit's", "501", 3, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConfigEdit edit = edit_of(12, c.typed);
    edit.personalities = listed;
    edit.new_personality = c.personality;
    EXPECT_EQ(can_continue(edit), c.go);
    EXPECT_EQ(confirm_rows(edit).size(), c.rows);
  }
}

TEST(ConfigEditRules, TheConfirmationNamesOnlyWhatChangesWithTheNewValueInBold) {
  ConfigEdit edit = edit_of(12, "10");
  // The second name holds angle brackets and an ampersand, so that text put into the markup
  // without escaping would show up.
  edit.personalities = tasks::edit::Personalities{1, {{1, 12, "Basic"}, {2, 8, "<Dim> & co"}}};
  edit.new_personality = 2;
  auto rows = confirm_rows(edit);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], (ConfirmRow{QStringLiteral("Personality"), QStringLiteral("1 Basic — 12 ch"),
                                 QStringLiteral("2 <Dim> & co — 8 ch")}));
  // The plain text keeps the name as it is; only the HTML form below escapes it, and only the new
  // value is in bold.
  EXPECT_EQ(confirm_value_text(rows[0]), QStringLiteral("1 Basic — 12 ch  →  2 <Dim> & co — 8 ch"));
  const QString html = confirm_value_html(rows[0]);
  EXPECT_TRUE(html.contains(QStringLiteral("1 Basic — 12 ch  →  <b>2 &lt;Dim&gt; &amp; co — 8 ch</b>")))
      << html.toStdString();

  // The same edit is turned round: with the personality back at the unit's own, its row has to go
  // and the address row takes its place.
  edit.new_personality = 1;
  edit.new_address = "100";
  rows = confirm_rows(edit);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], (ConfirmRow{QStringLiteral("DMX address"), QStringLiteral("10"), QStringLiteral("100")}));
}

TEST(ConfigEditRules, TheAddressIsSaidLeftAloneOnlyAfterAPersonalityThatDidNotTake) {
  // Builds a report from the two fields these cases differ in and leaves the rest at their
  // defaults.
  const auto report = [](EditSetting setting, EditOutcome outcome) {
    tasks::edit::EditReport r;
    r.setting = setting;
    r.outcome = outcome;
    return r;
  };
  struct Case {
    const char* what;
    const char* typed;
    std::vector<tasks::edit::EditReport> results;
    bool left;
  };
  // Two things must meet for a true result: a personality report that was refused or unverified,
  // and a typed address other than the unit's 10. An address that was itself tried and refused was
  // not left alone, so those rows expect false.
  const std::vector<Case> cases = {
      {"refused personality, address asked", "100", {report(EditSetting::Personality, EditOutcome::Refused)}, true},
      {"unverified personality, address asked", "100",
       {report(EditSetting::Personality, EditOutcome::Unverified)}, true},
      {"refused personality, no address asked", "10", {report(EditSetting::Personality, EditOutcome::Refused)},
       false},
      {"the personality took", "100", {report(EditSetting::Personality, EditOutcome::Changed)}, false},
      {"a refused address", "100", {report(EditSetting::Address, EditOutcome::Refused)}, false},
      {"both written", "100",
       {report(EditSetting::Personality, EditOutcome::Changed), report(EditSetting::Address, EditOutcome::Refused)},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConfigEdit edit = edit_of(12, c.typed);
    edit.new_personality = 2;
    edit.results = c.results;
    EXPECT_EQ(address_left_alone(edit), c.left);
  }
}

}  // namespace config_edit_rules_test
}  // namespace veltrix::ui
