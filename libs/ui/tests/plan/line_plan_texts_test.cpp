// The line plan window's and grid's texts: title, header, footer, stack
// rows, slot ranges, the sending line, the grid's rows, "now" and marks.

#include "veltrix/ui/plan/line_plan_texts.hpp"

#include <gtest/gtest.h>

#include "plan/plan_records.hpp"
#include "veltrix/ui/plan/plan_grid_rules.hpp"

namespace veltrix::ui::plan_test {
namespace line_plan_texts_test {

// The texts are compared with what to_string() gives for a parsed uid, so they must keep the form
// it writes.
constexpr const char* kA = "1A2B:00000010";
constexpr const char* kB = "1A2B:00000011";
constexpr const char* kC = "1A2B:00000012";

TEST(LinePlanTexts, TitleAndHeader) {
  // A plan with nothing set has the same title as no plan at all. Its header says "This line"
  // because no universe is given, and the units left alone are not mentioned while their count is
  // zero.
  appmodel::LinePlanState plan;
  EXPECT_EQ(plan_title(std::nullopt), "Addresses and Modes");
  EXPECT_EQ(plan_title(plan), "Addresses and Modes");
  EXPECT_EQ(plan_header(plan), "This line · units chosen: 0");
  plan.universe = 2;
  plan.putting_back = true;
  EXPECT_EQ(plan_title(plan), "Put Them Back — Universe 2");
  plan.units = {line_unit(kA, 1), line_unit(kB, 20)};
  plan.left_alone = 1;
  EXPECT_EQ(plan_header(plan),
            "Universe 2 · units chosen: 2 · left alone: 1, not read and not checked against the plan");
}

TEST(LinePlanTexts, FooterFollowsTheCheck) {
  auto plan = plan_of({line_unit(kA, 1), line_unit(kB, 20)});
  EXPECT_EQ(editing_footer(plan), "No changes yet");
  // The plan holds a copy of this check, so each change made to it below has to be assigned to the
  // plan again before it can show.
  CheckedPlan checked;
  checked.units = {unit_check(kA, setting(1, 1, 12), setting(1, 1, 12))};
  plan.checked = checked;
  EXPECT_EQ(editing_footer(plan), "No changes yet");
  // A unit counts as changing when its two settings differ in address or in mode: the first goes
  // from address 1 to 40, the second stays on 20 but goes from mode 1 to 2. That makes two. The
  // check before this one had equal settings and so read "No changes yet".
  checked.units = {unit_check(kA, setting(1, 1, 12), setting(40, 1, 12)),
                   unit_check(kB, setting(20, 1, 12), setting(20, 2, 16))};
  plan.checked = checked;
  EXPECT_EQ(editing_footer(plan), "Units changing: 2. Nothing has been sent.");
  // A refusal does not alter the count of changing units, just the sentence after it.
  checked.units[1].refusals = {said("no such mode")};
  plan.checked = checked;
  EXPECT_EQ(editing_footer(plan), "Units changing: 2. Fix what is marked before continuing.");
  // The refusal is taken away first so that the overlap alone decides whether the plan is ok. The
  // same overlap stops the plan as a clash and lets it through once it is marked as stacked.
  checked.units[1].refusals.clear();
  checked.overlaps = {overlap(kA, kB, 40, 44, false, "rows 1 and 2 share 40 to 44")};
  plan.checked = checked;
  EXPECT_FALSE(plan_ok(plan)) << "a clash stops the plan";
  checked.overlaps.front().stacked = true;
  plan.checked = checked;
  EXPECT_TRUE(plan_ok(plan)) << "a stack does not";
}

TEST(LinePlanTexts, StackRowsAndSlotRanges) {
  // The rows are sorted and runs of consecutive numbers are drawn together, so 7, 2, 3, 4 becomes
  // "2–4, 7". A repeated row does not continue a run, as the next number must be one higher: 3, 3,
  // 4 gives a lone 3 and then 3–4.
  EXPECT_EQ(stack_rows({7, 2, 3, 4}), "Rows 2–4, 7");
  EXPECT_EQ(stack_rows({5}), "Row 5");
  EXPECT_EQ(stack_rows({3, 3, 4}), "Rows 3, 3–4");
  EXPECT_EQ(stack_rows({1, 3, 5}), "Rows 1, 3, 5");
  // The last slot is the address plus the footprint less one: 1 + 12 - 1 = 12. With the footprint
  // unknown or 0 there is no range, and the address stands alone. The end is not held to 512: 505
  // + 16 - 1 = 520 is shown as it is.
  EXPECT_EQ(slot_range(setting(1, 1, 12)), "001–012");
  EXPECT_EQ(slot_range(setting(97, 1, std::nullopt)), "097");
  EXPECT_EQ(slot_range(setting(97, 1, 0)), "097");
  EXPECT_EQ(slot_range(setting(505, 1, 16)), "505–520");

  const auto plan = plan_of({line_unit(kA, 1), line_unit(kB, 1)});
  // Row numbers are the units' places in the plan, counted from one and given in the order of the
  // stack, hence 2 before 1. The middle uid is not in the plan and is dropped without leaving a
  // gap. For such a uid the row prefix is empty too.
  const PlanStack stack{{uid_of(kB), uid_of("1A2B:000000FF"), uid_of(kA)}, 1, 12, said("stacked")};
  EXPECT_EQ(stack_row_numbers(stack, plan), (std::vector<std::int64_t>{2, 1}));
  EXPECT_EQ(row_prefix(plan, kB), "2. ");
  EXPECT_EQ(row_prefix(plan, "1A2B:000000FF"), "");
}

TEST(LinePlanTexts, ProgressAndTheUnitBeingSent) {
  auto plan = plan_of({line_unit(kA, 1, 7, "Spot left"), line_unit(kB, 20)});
  // Before the first progress arrives the total is 1 and not 0.
  EXPECT_EQ(send_progress(plan), (std::pair<std::int64_t, std::int64_t>{0, 1})) << "nothing counted yet";
  EXPECT_EQ(sending_line(plan), std::nullopt);
  // The number in the line is the finished rows plus one, as the unit being sent has no row yet:
  // no rows give "1 of 2", one row gives "2 of 2". The progress pair counts finished rows and so
  // reads 1 of 2 at that same moment.
  session::PlanProgress progress;
  progress.of = 2;
  progress.sending = uid_of(kA);
  plan.progress = progress;
  EXPECT_EQ(sending_line(plan), "Sending 1 of 2: 1. Spot left");
  progress.rows.resize(1);
  progress.sending = uid_of(kB);
  plan.progress = progress;
  EXPECT_EQ(sending_line(plan), "Sending 2 of 2: 2. 1A2B:00000011");
  EXPECT_EQ(send_progress(plan), (std::pair<std::int64_t, std::int64_t>{1, 2}));
  // A uid that is not in the plan is still shown, without a row number.
  progress.sending = uid_of("1A2B:000000FF");
  plan.progress = progress;
  EXPECT_EQ(sending_line(plan), "Sending 2 of 2: 1A2B:000000FF");
}

TEST(PlanGridRules, RowsKeepTheirNumbersWhenFiltered) {
  auto plan = plan_of({line_unit(kA, 1), line_unit(kB, 20), line_unit(kC, 40)});
  // The filter needs a check to know what changes. Without one it leaves no rows, not the whole
  // plan.
  plan.changes_only = true;
  EXPECT_TRUE(grid_rows(plan).empty()) << "no check yet";
  CheckedPlan checked;
  // The second unit has no check and the first has equal settings, so the third is the one row
  // left. It must keep its number 3 from the whole plan, since the other texts refer to units by
  // that number.
  checked.units = {unit_check(kA, setting(1, 1, 12), setting(1, 1, 12)),
                   unit_check(kC, setting(40, 1, 12), setting(60, 1, 12))};
  plan.checked = checked;
  const auto rows = grid_rows(plan);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].row, 3);
  EXPECT_EQ(rows[0].unit->uid.to_string(), kC);
  plan.changes_only = false;
  EXPECT_EQ(grid_rows(plan).size(), 3u);
}

TEST(PlanGridRules, NowAndAddress) {
  // The mode is part of the "now" text for this unit, which has modes listed, and is left out for
  // the plain one.
  auto with_modes = line_unit(kA, 1);
  with_modes.personalities = {{1, 12, "Basic"}, {3, 12, "Wide"}};
  const auto plain = line_unit(kB, 1);
  // The unit is held by pointer, so the two units above have to outlive the table. A missing check
  // becomes a null pointer in the loop, which both functions must accept.
  struct Case {
    const char* what;
    std::optional<UnitCheck> check;
    const LineUnit* unit;
    QString now;
    bool no_address;
  };
  // "no DMX" shows for a footprint of 0 and for an unknown one, but just the known 0 means that
  // the unit takes no address. An unknown footprint must not shut the address off.
  const std::vector<Case> cases = {
      {"no check", std::nullopt, &plain, "", false},
      {"no from", unit_check(kB, std::nullopt, setting(1, 1, 12)), &plain, "", false},
      {"footprint 0", unit_check(kB, setting(1, 1, 0), std::nullopt), &plain, "no DMX", true},
      {"footprint unknown", unit_check(kB, setting(1, 1, std::nullopt), std::nullopt), &plain, "no DMX", false},
      {"plain", unit_check(kB, setting(1, 1, 12), std::nullopt), &plain, "001–012", false},
      {"with modes", unit_check(kA, setting(1, 3, 12), std::nullopt), &with_modes, "001–012 · mode 3", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const UnitCheck* check = c.check ? &*c.check : nullptr;
    EXPECT_EQ(now_text(check, *c.unit), c.now);
    EXPECT_EQ(takes_no_address(check), c.no_address);
  }
}

TEST(PlanGridRules, ProblemsComeBeforeStacksBeforeChanges) {
  auto plan = plan_of({line_unit(kA, 1), line_unit(kB, 1), line_unit(kC, 40)});
  CheckedPlan checked;
  // The first unit has a refusal and a stack, the second a stack and no change, the third a change
  // and a clash. That sets each kind of mark against a lower one.
  checked.units = {unit_check(kA, setting(1, 1, 12), setting(1, 1, 12), {said("locked")}),
                   unit_check(kB, setting(1, 1, 12), setting(1, 1, 12)),
                   unit_check(kC, setting(40, 1, 12), setting(60, 1, 12))};
  checked.overlaps = {overlap(kA, kB, 1, 12, true, "stacked with row 2"),
                      overlap(kC, "1A2B:000000FF", 60, 62, false, "overlaps on 60 to 62")};
  plan.checked = checked;
  // The mark shows the most pressing kind, but the texts of the others are kept: the stack's
  // sentence is still listed beside the problem.
  auto a = grid_marks(plan, kA);
  EXPECT_EQ(a.mark, GridMark::Problems);
  EXPECT_EQ(a.problems, QStringList{"locked"});
  EXPECT_EQ(a.stacked, QStringList{"stacked with row 2"});
  EXPECT_EQ(grid_marks(plan, kB).mark, GridMark::Stacked);
  EXPECT_EQ(grid_marks(plan, kC).mark, GridMark::Problems) << "a clash is a problem, change or not";
  checked.units[0].refusals.clear();
  // The clash is the last overlap, so this removes it and leaves the stack. The third unit then
  // falls back to the mark for its move from 40 to 60.
  checked.overlaps.pop_back();
  plan.checked = checked;
  EXPECT_EQ(grid_marks(plan, kA).mark, GridMark::Stacked) << "the stack mark shows once the problems are gone";
  EXPECT_EQ(grid_marks(plan, kC).mark, GridMark::Changes);
  EXPECT_EQ(grid_marks(plan, "1A2B:000000EE").mark, GridMark::None);
}

}  // namespace line_plan_texts_test
}  // namespace veltrix::ui::plan_test
