// The finish sheet's lines: a counter reset with and without the value
// before, the four recorded lines, and the rating the unit leaves with.

#include <gtest/gtest.h>

#include "veltrix/ui/repair/finish_rules.hpp"

namespace veltrix::ui {
namespace finish_rules_test {

using findings::finish::CounterReset;
using findings::finish::Recorded;
using rdm::pid::config::Counter;

// The middle value is the count before the reset. When it is empty the whole "(was ...)" part
// goes, so an unknown count is never shown as a zero. The number stays ungrouped here, 1520 and
// not 1,520, unlike the counters on the repair sheet.
TEST(FinishRules, CounterResetLinesSayTheValueBeforeOnlyWhenTheUnitToldIt) {
  EXPECT_EQ(counter_reset_line(CounterReset{Counter::LampHours, 1520, 0}), QStringLiteral("Lamp hours: 0 (was 1520)"));
  EXPECT_EQ(counter_reset_line(CounterReset{Counter::LampStrikes, std::nullopt, 0}), QStringLiteral("Lamp strikes: 0"));
}

// The two counts choose the form independently: {12, 3} gives both halves, {1, 0} stops after the
// first, and {0, 1} drops the leading number and starts with "Sensors" instead. A count of 1 takes
// the singular on its own side, so "12 sensors" can stand beside "1 module" in one line.
TEST(FinishRules, TheRecordedLineHasFourFormsAndCountsOneInTheSingular) {
  struct Case {
    std::uint8_t root;
    std::uint16_t modules;
    QString text;
  };
  const std::vector<Case> cases = {
      {12, 3, QStringLiteral("12 sensors recorded, and every sensor on 3 modules")},
      {1, 0, QStringLiteral("1 sensor recorded")},
      {0, 1, QStringLiteral("Sensors recorded on 1 module")},
      {1, 1, QStringLiteral("1 sensor recorded, and every sensor on 1 module")},
      {0, 0, QStringLiteral("No sensors to record")},
  };
  for (const Case& c : cases) EXPECT_EQ(recorded_line(Recorded{c.root, c.modules}), c.text);
}

TEST(FinishRules, TheRatingLineNamesTheSeverityInCapitals) {
  using findings::assess::Severity;
  EXPECT_EQ(rating_line(Severity::Ok), QStringLiteral("Leaves the bench rated OK."));
  EXPECT_EQ(rating_line(Severity::Warning), QStringLiteral("Leaves the bench rated WARNING."));
  EXPECT_EQ(rating_line(Severity::Error), QStringLiteral("Leaves the bench rated ERROR."));
}

}  // namespace finish_rules_test
}  // namespace veltrix::ui
