// The line plan's record: the address each unit is planned at, the rows
// sent, stacks and movable blocks, and the spoken texts.

#include <gtest/gtest.h>

#include "plan/plan_fixture.hpp"

namespace veltrix::appmodel::plan_test {
namespace line_plan_state_test {

constexpr const char* kA = "7FF0:00000001";
constexpr const char* kB = "7FF0:00000002";
constexpr const char* kC = "7FF0:00000003";
constexpr const char* kD = "7FF0:00000004";
constexpr const char* kE = "7FF0:00000005";

// A plan of `units` with `addresses` typed, checked by the engine.
LinePlanState checked(std::vector<LineUnit> units, std::map<std::string, std::string> addresses,
                      std::map<std::string, std::int64_t> modes = {}) {
  LinePlanState plan;
  plan.phase = Phase::Editing;
  plan.units = units;
  plan.line = units;
  plan.addresses = std::move(addresses);
  plan.modes = std::move(modes);
  plan.checked =
      tasks::edit::plan::check(plan.line, plan.plan(), text::Locale{});
  return plan;
}

TEST(LinePlanState, AddressTextsArePlannedAsTyped) {
  struct Case {
    std::optional<std::string> text;
    std::int64_t planned;
  };
  const std::vector<Case> cases = {
      {std::nullopt, 40}, {"", 40},   {" \t ", 40}, {" 12 ", 12},
      {"\t12", 12},       {"12a", 0}, {"1e3", 0},   {"+7", 7},
      {"-3", -3},         {"0", 0},   {"700", 700}, {"99999999999999999999", 0},  // past 64 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.value_or("(no entry)"));
    LinePlanState plan;
    plan.units = {unit(kA, 40)};
    if (c.text) plan.addresses[kA] = *c.text;
    EXPECT_EQ(plan.address_of(kA), c.planned);
  }
}

TEST(LinePlanState, RowsOnlyForUnitsThatChangeWithBothFieldsSet) {
  LinePlanState plan;
  plan.units = {unit(kA, 1), unit(kB, 13), unit(kC, 25), unit(kD, 37)};
  plan.addresses = {{kA, "1"}, {kB, "100"}, {kD, "-3"}};
  plan.modes = {{kA, 1}, {kC, 2}};
  plan.putting_back = true;
  const auto rows = plan.plan();
  ASSERT_EQ(rows.rows.size(), 3u) << "A plans where it is and gives no row";
  EXPECT_EQ(rows.rows[0], (tasks::edit::plan::PlanRow{unit(kB, 0).uid, 100, 1}));
  EXPECT_EQ(rows.rows[1], (tasks::edit::plan::PlanRow{unit(kC, 0).uid, 25, 2}));
  // An address no row can carry is held at 0, which the engine refuses,
  // rather than wrapped round onto a real address.
  EXPECT_EQ(rows.rows[2], (tasks::edit::plan::PlanRow{unit(kD, 0).uid, 0, 1}));
  EXPECT_TRUE(rows.put_back);

  plan.addresses[kD] = "65537";  // would wrap to 1
  EXPECT_EQ(plan.plan().rows[2].dmx_address, 65535);
  EXPECT_EQ(plan.id(), "plan-0");
  plan.universe = 3;
  EXPECT_EQ(plan.id(), "plan-3");
}

TEST(LinePlanState, StacksAreOneModelOnTheSameSlotsInTheSamePersonality) {
  // A, B and D stacked on 100; C the same model on 100 in another personality;
  // E another model on 100.
  LinePlanState plan = checked(
      {unit(kA, 1), unit(kB, 20), unit(kC, 40), unit(kD, 60), unit(kE, 80, std::nullopt, 0x0020)},
      {{kA, "100"}, {kB, "100"}, {kC, "100"}, {kD, "100"}, {kE, "100"}}, {{kC, 2}});
  const std::vector<std::string> stack{kA, kB, kD};
  EXPECT_EQ(plan.stack_of(kA), stack);
  EXPECT_EQ(plan.stack_of(kD), stack);
  EXPECT_EQ(plan.stack_of(kC), std::vector<std::string>{kC});
  EXPECT_EQ(plan.stack_of(kE), std::vector<std::string>{kE});
  EXPECT_EQ(plan.stack_of("7FF0:000000FF"), std::vector<std::string>{"7FF0:000000FF"});
  EXPECT_EQ(plan.movable(), (std::vector<std::string>{kA, kB, kC, kD, kE}));
  EXPECT_EQ(plan.movable_blocks(), (std::vector<std::string>{kA, kC, kE}));

  // Without a model id a unit is never stacked; without a check it is its
  // own block and not movable.
  LinePlanState plain = checked({unit(kA, 1, {}, 0), unit(kB, 1, {}, 0)}, {{kA, "50"}, {kB, "50"}});
  EXPECT_EQ(plain.stack_of(kA), std::vector<std::string>{kA});
  plain.checked.reset();
  EXPECT_TRUE(plain.movable().empty());
}

TEST(LinePlanState, SpokenNamesSayTheRowsAndTheFirstUnitsName) {
  LinePlanState plan;
  for (int i = 1; i <= 7; ++i) {
    std::string uid = "7FF0:0000000" + std::to_string(i);
    plan.units.push_back(
        unit(uid, static_cast<std::uint16_t>(i),
             i == 5 || i == 7 ? std::optional<std::string>("Spot left") : std::nullopt));
  }
  auto uid = [](int row) { return "7FF0:0000000" + std::to_string(row); };
  struct Case {
    std::vector<std::string> uids;
    std::string spoken;
  };
  const std::vector<Case> cases = {
      {{}, ""},
      {{uid(5)}, "row 5, Spot left"},
      {{uid(3)}, "row 3, " + uid(3)},
      {{"7FF0:000000FF"}, "row 0, 7FF0:000000FF"},
      {{uid(5), uid(3), uid(4)}, "rows 3 to 5, a stack of 3, Spot left"},
      {{uid(2), uid(3), uid(5)}, "rows 2, 3, 5, a stack of 3, " + uid(2)},
      {{uid(7), uid(2)}, "rows 7, 2, a stack of 2, Spot left"},
  };
  for (const Case& c : cases) EXPECT_EQ(plan.spoken_name(c.uids), c.spoken);
}

TEST(LinePlanState, SpokenPlacesSayTheSlotsOverlapsAndRefusals) {
  // A and B stacked on 100; C overlaps both on 105 to 111 (twice the same
  // text for the stack); D planned past the end.
  LinePlanState plan = checked({unit(kA, 1), unit(kB, 20), unit(kC, 40), unit(kD, 60)},
                               {{kA, "100"}, {kB, "100"}, {kC, "105"}, {kD, "510"}});
  EXPECT_EQ(plan.spoken_place({}), "");
  EXPECT_EQ(plan.spoken_place({kA, kB}), "100 to 111, overlaps row 3 on 105 to 111")
      << "the stack's own overlap is not spoken, the two overlaps with C once";
  EXPECT_EQ(plan.spoken_place({kA}),
            "100 to 111, stacked with row 2, overlaps row 3 on 105 to 111");
  const std::string past = plan.spoken_place({kD});
  EXPECT_EQ(past.rfind("510 to 521, ", 0), 0u) << past;
  EXPECT_GT(past.size(), std::string("510 to 521, ").size()) << "the refusal follows";
}

TEST(LinePlanState, PersonalitiesAreDescribedForThePicker) {
  LineUnit u = unit(kA, 1);
  u.personalities.push_back(PersonalityChoice{3, std::nullopt, ""});
  EXPECT_EQ(LinePlanState::describe(u, 2), "2 Extended — 16 ch");
  EXPECT_EQ(LinePlanState::describe(u, 3), "3");
  EXPECT_EQ(LinePlanState::describe(u, 9), "Personality 9");
}

}  // namespace line_plan_state_test
}  // namespace veltrix::appmodel::plan_test
