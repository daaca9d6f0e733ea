// The template results' rules: each unit's mark, name and summary in a
// preview and after an apply, the totals, and the outcome arrows.

#include <gtest/gtest.h>

#include "veltrix/ui/repair/apply_result_rules.hpp"

namespace veltrix::ui {
namespace apply_result_rules_test {

using tasks::template_::ApplyReport;
using tasks::template_::SettingChange;
using tasks::template_::SettingOutcome;
using tasks::template_::UnitResult;
using O = SettingOutcome;

// Written out this is "7FF1:00000002", the UID of the second candidate in the naming test below.
// Changing it breaks both the candidate lookup and the fallback to the UID there.
const rdm::Uid kUnit{0x7FF1, 0x2};

// One change is made per outcome, in the order given. The changed count is passed separately and
// not worked out from the outcomes, so a caller has to keep them in step: two O::Changed go with a
// count of 2.
UnitResult unit(std::vector<O> outcomes, std::size_t changed = 0) {
  UnitResult result;
  result.uid = kUnit;
  for (O outcome : outcomes) {
    SettingChange change;
    change.outcome = outcome;
    result.changes.push_back(change);
  }
  result.changed = changed;
  return result;
}

TEST(ApplyResultRules, EachUnitsMarkAndSummaryFollowItsOutcomes) {
  UnitResult skipped = unit({});
  skipped.skipped = text::Sentence("template-model-differs", {}, "Other model");
  struct Case {
    const char* what;
    UnitResult unit;
    bool dry_run;
    ResultMark mark;
    QString summary;
  };
  const ResultMark done{QStringLiteral("checkmark.circle"), SeverityColour::PassMark};
  // The preview flag picks the wording: "Already matches" before an apply, "Already matched" after
  // one. Refused, unreadable and unverified settings are added up as outstanding, so {Unreadable,
  // Unverified} gives 2, and any outstanding setting turns the mark to caution even when others
  // took.
  const std::vector<Case> cases = {
      {"preview, already there", unit({O::Matched, O::Matched}), true, done,
       QStringLiteral("Already matches (2 checked)")},
      {"preview, one to change", unit({O::Matched, O::WouldChange}), true,
       {QStringLiteral("arrow.right.circle"), SeverityColour::CautionMark},
       QStringLiteral("1 would change; 1 already matching")},
      {"apply, everything took", unit({O::Changed, O::Changed, O::Matched}, 2), false, done,
       QStringLiteral("2 changed; 1 already matching")},
      {"apply, one refused", unit({O::Changed, O::Refused, O::Matched}, 1), false,
       {QStringLiteral("exclamationmark.circle"), SeverityColour::CautionMark},
       QStringLiteral("1 changed; 1 already matching; 1 outstanding")},
      {"apply, nothing needed", unit({O::Matched}), false, done, QStringLiteral("Already matched (1 checked)")},
      {"apply, unreadable and unverified", unit({O::Unreadable, O::Unverified}), false,
       {QStringLiteral("exclamationmark.circle"), SeverityColour::CautionMark},
       QStringLiteral("0 changed; 0 already matching; 2 outstanding")},
      {"skipped", skipped, false, {QStringLiteral("minus.circle"), std::nullopt}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(unit_icon(c.unit, c.dry_run), c.mark);
    // A skipped unit has a mark but no summary to compare, so the empty summary in its row is only
    // a filler.
    if (!c.unit.skipped) {
      EXPECT_EQ(unit_summary(c.unit, c.dry_run), c.summary);
    }
  }
}

TEST(ApplyResultRules, AUnitIsNamedByItsLabelThenItsCandidateThenItsUid) {
  appmodel::TemplateState state;
  // The other unit stands first, so taking the first candidate instead of matching by UID would
  // give "Other" and fail.
  state.candidates = {{"7FF1:00000003", "Other", std::nullopt, std::nullopt, true},
                      {"7FF1:00000002", "Spot 2", std::nullopt, std::nullopt, true}};
  UnitResult named = unit({});
  named.label = "Truss 2 #4";
  EXPECT_EQ(unit_name(named, state), QStringLiteral("Truss 2 #4"));
  // An empty label counts as no label, so the name moves on to the matching candidate.
  named.label = "";
  EXPECT_EQ(unit_name(named, state), QStringLiteral("Spot 2"));
  // This removes "Spot 2" and leaves a candidate with a different UID. With no match left, the
  // unit's own UID is shown.
  state.candidates.pop_back();
  EXPECT_EQ(unit_name(named, state), QStringLiteral("7FF1:00000002"));
}

TEST(ApplyResultRules, APreviewsTotalsEndWithAFullStopAndAnApplysDoNot) {
  ApplyReport report;
  report.dry_run = true;
  report.skipped = 1;
  EXPECT_EQ(result_totals(report), QStringLiteral("Preview: nothing sent. Units skipped: 1."));
  // The same report is reused, so the one skipped unit carries over. The apply's totals put the
  // counts before it, parted by dots, where the preview says that nothing was sent.
  report.dry_run = false;
  report.changed = 3;
  report.refused = 1;
  EXPECT_EQ(result_totals(report), QStringLiteral("Changed: 3 · Refused: 1 · Units skipped: 1"));
}

// The flag is false for Changed and WouldChange and true for the other four outcomes. Matched has
// an equals sign in place of an arrow, since its value stays as it was.
TEST(ApplyResultRules, ArrowsAreSecondaryOnlyForChangesMadeOrToBeMade) {
  const std::vector<std::pair<O, ChangeArrow>> cases = {
      {O::Matched, {QStringLiteral("="), true}},
      {O::Changed, {QStringLiteral("→"), false}},
      {O::WouldChange, {QStringLiteral("would →"), false}},
      {O::Refused, {QStringLiteral("refused →"), true}},
      {O::Unreadable, {QStringLiteral("unreadable →"), true}},
      {O::Unverified, {QStringLiteral("unverified →"), true}},
  };
  for (const auto& [outcome, arrow] : cases) EXPECT_EQ(change_arrow(outcome), arrow) << arrow.text.toStdString();
}

}  // namespace apply_result_rules_test
}  // namespace veltrix::ui
