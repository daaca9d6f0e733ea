/*
 * Tests the path of an edit plan from line units to sending order. check() resolves a Plan against
 * the units on the line into a CheckedPlan of unit settings, refusals, overlaps and stacks;
 * PlanApply::create() then takes that result and yields steps, or nothing when the plan must not
 * be sent. reflow() works one stage earlier, rewriting a plan's addresses when a unit's footprint
 * changes. The tests share no mutable state: each builds its line with unit() and its plan with
 * row(), mostly in tables run under SCOPED_TRACE.
 */
#include "veltrix/tasks/edit/plan/check.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <tuple>
#include <string>
#include <vector>

#include "line_units.hpp"
#include "veltrix/tasks/edit/plan/plan_apply.hpp"

namespace veltrix::tasks::edit::plan {
namespace check_test {

using test::uid;
using test::unit;
// Expectations compare sentence ids and arguments, not wording, so the locale affects only the
// text printed when a case fails.
const text::Locale kEn;

// A nullopt address or personality leaves that setting as the unit has it: row(1, nullopt, 2) on a
// unit at address 1 resolves to address 1, personality 2.
PlanRow row(std::uint32_t device, std::optional<std::uint16_t> address,
            std::optional<std::uint8_t> personality = std::nullopt) {
  return PlanRow{uid(device), address, personality};
}

std::vector<std::string> ids(const std::vector<text::Sentence>& sentences) {
  std::vector<std::string> out;
  for (const auto& s : sentences) out.push_back(s.id());
  return out;
}

TEST(PlanCheck, OneRefusalPerRow) {
  LineUnit zero = unit(3, 100, 0);
  // With the descriptions gone, the footprint of the current personality can come only from the
  // unit's own footprint field. The cases below still expect 0 and 0xFFFF in the resolved setting,
  // so that fallback must stay.
  zero.personalities.clear();
  LineUnit wide = unit(4, 1, 0xFFFF);
  wide.personalities.clear();
  // Unit 1 has three personalities: 1 with 10 slots, 2 with 12, and 3 undescribed. That is where
  // the count of 3 in the expected arguments comes from.
  const std::vector<LineUnit> line = {unit(1, 1, 10, {12, 0}), unit(2, 20, 16), zero, wide};
  struct Case {
    const char* what;
    PlanRow row;
    std::optional<std::string> refusal;
    std::optional<Setting> to;
    text::Args args;  // the refusal's arguments, when checked
  };
  // The last start address is 512 - footprint + 1, so 16 slots may start at 497 (ending at 512)
  // but not at 498 (ending at 513). For 65535 slots that formula goes below zero, and the reported
  // last is held at 1. A refused row still resolves its target setting, with no footprint when the
  // personality is missing or undescribed.
  const Case cases[] = {
      {"a move that fits", row(1, 30), {}, Setting{30, 1, 10}, {}},
      {"a described personality", row(1, std::nullopt, 2), {}, Setting{1, 2, 12}, {}},
      {"personality 5 of three", row(1, std::nullopt, 5), "edit-personality-missing",
       Setting{1, 5, std::nullopt}, {{"number", 5}, {"count", 3}}},
      {"personality 0", row(1, std::nullopt, 0), "edit-personality-missing",
       Setting{1, 0, std::nullopt}, {{"number", 0}, {"count", 3}}},
      {"an undescribed personality", row(1, std::nullopt, 3), "plan-footprint-unknown",
       Setting{1, 3, std::nullopt}, {{"number", 3}, {"uid", "7FF1:00000001"}}},
      {"footprint 0 keeping its address", row(3, 100), {}, Setting{100, 1, 0}, {}},
      {"footprint 0 moved", row(3, 5), "edit-no-address", Setting{5, 1, 0}, {}},
      {"16 slots at 497", row(2, 497), {}, Setting{497, 1, 16}, {}},
      {"16 slots at 498", row(2, 498), "edit-address-past-end", Setting{498, 1, 16},
       {{"address", 498}, {"footprint", 16}, {"last", 497}}},
      {"address 0", row(2, 0), "edit-address-past-end", Setting{0, 1, 16}, {}},
      {"65535 slots at 2", row(4, 2), "edit-address-past-end", Setting{2, 1, 0xFFFF},
       {{"address", 2}, {"footprint", 65535}, {"last", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A plan of one row puts that row's unit first in the result, whatever its place on the line,
    // which is why front() is the unit under test.
    const CheckedPlan checked = check(line, Plan{{c.row}, false}, kEn);
    ASSERT_EQ(checked.units.size(), line.size());
    const UnitCheck& u = checked.units.front();
    EXPECT_EQ(u.uid, c.row.uid);
    EXPECT_TRUE(u.in_plan);
    EXPECT_EQ(u.to, c.to);
    if (!c.refusal) {
      EXPECT_TRUE(u.refusals.empty()) << (u.refusals.empty() ? "" : u.refusals[0].text());
      continue;
    }
    ASSERT_EQ(ids(u.refusals), std::vector<std::string>{*c.refusal});
    if (!c.args.empty()) {
      EXPECT_EQ(u.refusals[0].args(), c.args);
    }
    // One refused unit stops the whole plan. Cases without a refusal make no claim about sending:
    // unit 4 spans 65535 slots from address 1 and so shares slots with the others.
    EXPECT_FALSE(PlanApply::create(checked));
  }
}

TEST(PlanCheck, RowsTheLineDoesNotMatch) {
  LineUnit labelled = unit(1, 1, 10);
  labelled.label = "  Stage left ";
  const std::vector<LineUnit> line = {labelled, unit(2, 20, 10)};
  // Three rows and two units give four entries: both rows for unit 1, the row for absent unit 9,
  // then unit 2, which no row names. The first row for unit 1 takes effect and the later one is
  // refused.
  const CheckedPlan checked = check(line, Plan{{row(1, 30), row(9, 40), row(1, 50)}, false}, kEn);
  ASSERT_EQ(checked.units.size(), 4u);
  // The plan's rows in order, then the line's other unit as it stands.
  EXPECT_EQ(checked.units[0].to, (Setting{30, 1, 10}));
  EXPECT_EQ(checked.units[1].uid, uid(9));
  EXPECT_FALSE(checked.units[1].from);
  EXPECT_EQ(ids(checked.units[1].refusals), std::vector<std::string>{"plan-not-on-line"});
  EXPECT_EQ(checked.units[1].refusals[0].args(), (text::Args{{"uid", "7FF1:00000009"}}));
  EXPECT_FALSE(checked.units[2].from);
  EXPECT_FALSE(checked.units[2].to);
  // The entry keeps the label exactly as the unit reports it, while the sentence argument below
  // carries it trimmed, as "Stage left".
  EXPECT_EQ(checked.units[2].label, labelled.label);
  EXPECT_EQ(ids(checked.units[2].refusals), std::vector<std::string>{"plan-twice"});
  EXPECT_EQ(checked.units[2].refusals[0].args(), (text::Args{{"uid", "Stage left"}}));
  EXPECT_FALSE(checked.units[3].in_plan);
  // A unit outside the plan gets its current setting as its target too, so overlap checks can
  // treat planned and unplanned units alike.
  EXPECT_EQ(checked.units[3].from, checked.units[3].to);
  EXPECT_EQ(checked.units[3].from, (Setting{20, 1, 10}));
  EXPECT_FALSE(PlanApply::create(checked));
}

TEST(PlanCheck, Overlaps) {
  struct Case {
    const char* what;
    std::vector<LineUnit> line;
    std::vector<PlanRow> rows;
    // (a, b, first, last, stacked) of each overlap.
    std::vector<std::tuple<std::uint32_t, std::uint32_t, int, int, bool>> overlaps;
    std::vector<std::vector<rdm::Uid>> stacks;
    bool sendable;
  };
  // Unit 1 moved to 15 covers 15-24 and unit 2 covers 20-29, so they share 20-24. In the case past
  // 512, 16 slots from 498 run to 513 and meet 505-512 of unit 2. Two units that already
  // overlapped are not reported when neither changes. Sharing a model is not enough for a stack: a
  // partial overlap of equal models still blocks.
  const Case cases[] = {
      {"same model moved onto one address",
       {unit(1, 1, 10), unit(2, 20, 10)}, {row(1, 40), row(2, 40)},
       {{1, 2, 40, 49, true}}, {{uid(1), uid(2)}}, true},
      {"different models overlapping",
       {unit(1, 1, 10), unit(2, 20, 10, {}, 2)}, {row(1, 15)},
       {{1, 2, 20, 24, false}}, {}, false},
      {"same model, partly on the same slots",
       {unit(1, 1, 10), unit(2, 20, 10)}, {row(1, 15)},
       {{1, 2, 20, 24, false}}, {}, false},
      {"overlapping already, neither changed",
       {unit(1, 1, 10), unit(2, 5, 10), unit(3, 100, 10)}, {row(3, 200)}, {}, {}, true},
      {"past 512 still overlaps",
       {unit(1, 1, 16), unit(2, 505, 8)}, {row(1, 498)},
       {{1, 2, 505, 512, false}}, {}, false},
      {"three stacked",
       {unit(1, 1, 10), unit(2, 20, 10), unit(3, 40, 10)}, {row(1, 60), row(2, 60), row(3, 60)},
       {{1, 2, 60, 69, true}, {1, 3, 60, 69, true}, {2, 3, 60, 69, true}},
       {{uid(1), uid(2), uid(3)}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CheckedPlan checked = check(c.line, Plan{c.rows, false}, kEn);
    std::vector<std::tuple<std::uint32_t, std::uint32_t, int, int, bool>> overlaps;
    for (const PlanOverlap& o : checked.overlaps) {
      overlaps.emplace_back(o.a.device_id, o.b.device_id, o.first, o.last, o.stacked);
      EXPECT_EQ(o.sentence.id(), o.stacked ? "plan-stacked" : "plan-overlap");
    }
    EXPECT_EQ(overlaps, c.overlaps);
    std::vector<std::vector<rdm::Uid>> stacks;
    for (const PlanStack& s : checked.stacks) stacks.push_back(s.uids);
    EXPECT_EQ(stacks, c.stacks);
    // Refusals aside (a unit past 512 has one), only an overlap that is not
    // a stack stops a plan, and not one that puts a line back.
    const bool refused = std::any_of(checked.units.begin(), checked.units.end(),
                                     [](const UnitCheck& u) { return !u.refusals.empty(); });
    EXPECT_EQ(static_cast<bool>(PlanApply::create(checked)), c.sendable);
    EXPECT_EQ(static_cast<bool>(PlanApply::create(check(c.line, Plan{c.rows, true}, kEn))),
              !refused);
  }

  const std::vector<LineUnit> line3 = {unit(1, 1, 10), unit(2, 20, 10), unit(3, 40, 10)};
  // Three pairwise overlaps collapse into a single stack, so the reader gets one sentence for the
  // group instead of one per pair.
  const CheckedPlan three = check(line3, Plan{{row(1, 60), row(2, 60), row(3, 60)}, false}, kEn);
  ASSERT_EQ(three.stacks.size(), 1u);
  EXPECT_EQ(three.stacks[0].sentence.args(),
            (text::Args{{"count", 3},
                        {"first", 60},
                        {"last", 69},
                        {"units", "7FF1:00000001, 7FF1:00000002, 7FF1:00000003"}}));
}

TEST(PlanReflow, ShiftsTheUnitsAbove) {
  // Unit 1 at 1 goes from 10 slots to 14 (personality 2) or undescribed (3).
  const std::vector<LineUnit> line = {unit(1, 1, 10, {14, 0}), unit(2, 11, 10),
                                      unit(3, 40, 10), unit(4, 1, 10)};
  struct Case {
    const char* what;
    Plan plan;
    rdm::Uid uid;
    std::uint8_t personality;
    std::vector<PlanRow> rows;
  };
  // Growing from 10 to 14 slots shifts by 4: unit 2 goes from 11 to 15, unit 3 from 40 to 44. Unit
  // 4 starts at 1, level with unit 1, and stays. Rows already in the plan keep their places and
  // new ones are appended. Going back subtracts the same 4 from the planned 15 and 44. An
  // undescribed personality gives no difference to shift by, so only the personality is recorded.
  const Case cases[] = {
      {"longer", Plan{}, uid(1), 2, {row(1, std::nullopt, 2), row(2, 15), row(3, 44)}},
      {"a planned address counts",
       Plan{{row(3, 60), row(2, 30)}, true}, uid(1), 2,
       {row(3, 64), row(2, 34), row(1, std::nullopt, 2)}},
      {"back to the shorter one",
       Plan{{row(1, std::nullopt, 2), row(2, 15), row(3, 44)}, false}, uid(1), 1,
       {row(1, std::nullopt, 1), row(2, 11), row(3, 40)}},
      {"undescribed personality", Plan{}, uid(1), 3, {row(1, std::nullopt, 3)}},
      {"unit not on the line", Plan{{row(2, 30)}, false}, uid(9), 2, {row(2, 30)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Plan out = reflow(line, c.plan, c.uid, c.personality);
    EXPECT_EQ(out.rows, c.rows);
    EXPECT_EQ(out.put_back, c.plan.put_back);
  }

  // Kept within 65535; check then refuses what ends past 512.
  const std::vector<LineUnit> high = {unit(1, 1, 10, {14}), unit(2, 65534, 1)};
  // The shift would give 65534 + 4 = 65538, which would wrap to 2 in a 16-bit address; it is held
  // at 65535 instead.
  EXPECT_EQ(reflow(high, Plan{}, uid(1), 2).rows.back(), row(2, 65535));
}

TEST(PlanApply, SendingOrder) {
  struct Case {
    const char* what;
    std::vector<LineUnit> line;
    std::vector<PlanRow> rows;
    std::vector<std::uint32_t> order;
  };
  // A step waits for the unit that holds its target slots. In the chain, 1 wants the slots of 2
  // and 2 wants those of 3, so 3 moves first and the order is 3, 2, 1. In a swap both wait on each
  // other, and the tie is broken by taking the earlier row. Without conflicts the plan's row order
  // stands, even against the line's order.
  const Case cases[] = {
      {"A onto B's slots waits for B", {unit(1, 1, 10), unit(2, 11, 10)},
       {row(1, 11), row(2, 30)}, {2, 1}},
      {"a swap takes the first", {unit(1, 1, 8), unit(2, 9, 8)}, {row(1, 9), row(2, 1)}, {1, 2}},
      {"free targets keep units order", {unit(1, 1, 10), unit(2, 11, 10)},
       {row(2, 100), row(1, 200)}, {2, 1}},
      {"a chain", {unit(1, 1, 10), unit(2, 11, 10), unit(3, 21, 10)},
       {row(1, 11), row(2, 21), row(3, 31)}, {3, 2, 1}},
      {"unchanged rows are no steps", {unit(1, 1, 10), unit(2, 11, 10)},
       {row(1, 1), row(2, 11, 1)}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto apply = PlanApply::create(check(c.line, Plan{c.rows, true}, kEn));
    ASSERT_TRUE(apply);
    std::vector<std::uint32_t> order;
    for (const PlanStep& s : apply->steps()) order.push_back(s.uid.device_id);
    EXPECT_EQ(order, c.order);
  }
}

TEST(PlanApply, NamesUnitsByLabel) {
  LineUnit a = unit(1, 1, 10);
  a.label = "\u00a0Wash 1\t";
  LineUnit b = unit(2, 11, 10);
  b.label = "  ";
  const std::vector<LineUnit> line = {a, b};
  // Only unit 1 is in the plan, yet unit 2 can be named as well. Trimming covers the no-break
  // space and the tab; a label of blanks, or a unit not on the line, falls back to the UID.
  auto apply = PlanApply::create(check(line, Plan{{row(1, 100)}, false}, kEn));
  ASSERT_TRUE(apply);
  EXPECT_EQ(apply->name(uid(1)), "Wash 1");
  EXPECT_EQ(apply->name(uid(2)), "7FF1:00000002");
  EXPECT_EQ(apply->name(uid(3)), "7FF1:00000003");
  EXPECT_EQ(named(uid(1), std::nullopt), "7FF1:00000001");
}

}  // namespace check_test
}  // namespace veltrix::tasks::edit::plan
