// What the address-and-mode sheet and the template apply sheet read off the
// engine's edit and apply reports.
#include <gtest/gtest.h>

#include "veltrix/client/changes/apply_report.hpp"
#include "veltrix/client/changes/edit_report.hpp"

namespace veltrix::client {
namespace edit_and_apply_test {

namespace edit = tasks::edit;
namespace template_ = tasks::template_;

// took asks whether the value is known to be in place, not whether something was sent or
// acknowledged. The outcome and the whole report must agree on it.
TEST(EditReport, TookWhenTheUnitHoldsTheWantedValue) {
  struct Case {
    edit::EditOutcome outcome;
    bool took;
  };
  const Case cases[] = {
      {edit::EditOutcome::Changed, true},
      {edit::EditOutcome::Unchanged, true},  // although nothing was sent
      {edit::EditOutcome::NotSent, false},
      {edit::EditOutcome::Refused, false},
      {edit::EditOutcome::Unverified, false},  // although the unit acknowledged
  };
  for (const auto& c : cases) {
    edit::EditReport report;
    report.outcome = c.outcome;
    EXPECT_EQ(took(c.outcome), c.took) << int(c.outcome);
    EXPECT_EQ(took(report), c.took) << int(c.outcome);
  }
  // The two choices share number 2 and differ in everything else, which shows that the id comes
  // from the number alone.
  const edit::PersonalityChoice a{2, 8, "8 channel"}, b{2, std::nullopt, std::nullopt};
  EXPECT_EQ(id(a), 2);
  EXPECT_EQ(id(a), id(b));
}

// A setting counts as outstanding unless it matched or was changed. A dry run therefore counts
// each change it would make, and an unreadable setting counts too.
TEST(ApplyReport, OutstandingCountsWhatIsNotAsTheTemplateSays) {
  using O = template_::SettingOutcome;
  struct Case {
    const char* name;
    std::vector<O> outcomes;
    std::size_t outstanding;
  };
  const Case cases[] = {
      {"left alone", {}, 0},
      {"all matched or changed", {O::Matched, O::Changed, O::Matched}, 0},
      {"a dry run", {O::WouldChange, O::WouldChange, O::WouldChange}, 3},
      {"mixed", {O::Matched, O::Changed, O::Refused, O::Unverified}, 2},
      {"unreadable", {O::Unreadable, O::Matched}, 1},
  };
  for (const auto& c : cases) {
    template_::UnitResult unit;
    unit.uid = *rdm::Uid::parse("7FF1:00000043");
    // Each change gets the next parameter number, so the first one holds 0x0340, which the id
    // check below relies on.
    std::uint16_t pid = 0x0340;
    for (const O outcome : c.outcomes) {
      template_::SettingChange change;
      change.pid = pid++;
      change.outcome = outcome;
      unit.changes.push_back(change);
    }
    EXPECT_EQ(outstanding(unit), c.outstanding) << c.name;
    EXPECT_EQ(id(unit), unit.uid);
    // The "left alone" case has no changes, and front() on an empty vector is undefined.
    if (!unit.changes.empty()) {
      EXPECT_EQ(id(unit.changes.front()), 0x0340);
    }
  }
}

}  // namespace edit_and_apply_test
}  // namespace veltrix::client
