/*
 * Checks how the client reads line plans: unit models and personality choices, whether a checked
 * plan may go ahead, which units clash or change, and the JSON a plan is written as. Small helpers
 * build UIDs, overlaps and unit checks, so each table names just what differs between its cases.
 * Some tests cover the engine's own slots and changes, whose answers the client's view of a plan
 * builds on.
 */
#include "veltrix/client/changes/line_plan.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "veltrix/json/json.hpp"

namespace veltrix::client {
namespace line_plan_test {

namespace plan = tasks::edit::plan;
using text::Sentence;
using Json = nlohmann::json;

// Dereferenced without a check, so the text must be a valid UID.
rdm::Uid uid(std::string_view text) {
  return *rdm::Uid::parse(text);
}

// The model label is the manufacturer in four upper-case hex digits, then the model number in
// decimal: 0x00A1 and 0xFFFF give "00A1/65535".
TEST(LinePlan, UnitModelAndChoice) {
  plan::LineUnit unit;
  unit.uid = uid("1234:00000001");
  unit.model_id = 7;
  EXPECT_EQ(model(unit), "1234/7");
  unit.uid = uid("00a1:ffffffff");
  unit.model_id = 0xFFFF;
  EXPECT_EQ(model(unit), "00A1/65535");

  // Number 2 is listed twice on purpose: the first entry must win, giving footprint 8 rather than
  // 9.
  unit.personalities = {{1, 4, "4 channel"}, {2, 8, "8 channel"}, {2, 9, "second 2"}};
  struct Case {
    int number;
    std::optional<std::uint16_t> footprint;
  };
  // 258 is 2 plus 256, so cutting the number down to 8 bits before comparing would wrongly find
  // personality 2.
  const Case cases[] = {{1, 4}, {2, 8}, {3, std::nullopt}, {0, std::nullopt}, {258, std::nullopt}};
  for (const auto& c : cases) {
    const auto found = choice(unit, c.number);
    EXPECT_EQ(found ? found->footprint : std::nullopt, c.footprint) << c.number;
    // Checked apart from the footprint, because a found choice with no footprint would also
    // compare equal to nullopt.
    EXPECT_EQ(found.has_value(), c.footprint.has_value()) << c.number;
  }
}

TEST(LinePlan, SettingSlotsAndUnitChangesAreTheEngines) {
  // Address 10 with footprint 4 covers slots 10 to 13, the last being 10 + 4 - 1. A zero or
  // unknown footprint covers none.
  EXPECT_EQ((plan::Setting{10, 1, 4}.slots()), (std::pair<std::uint16_t, std::uint16_t>{10, 13}));
  EXPECT_FALSE((plan::Setting{10, 1, 0}.slots()));
  EXPECT_FALSE((plan::Setting{10, 1, std::nullopt}.slots()));
  plan::UnitCheck check;
  check.to = plan::Setting{1, 1, 4};
  // Without a starting setting there is nothing to compare with, so this does not count as a
  // change.
  EXPECT_FALSE(check.changes());  // from nowhere to somewhere
  check.from = plan::Setting{1, 1, 8};
  EXPECT_FALSE(check.changes());  // only the footprint differs
  // Now the personality differs, 2 against 1, and that alone is enough.
  check.from->personality = 2;
  EXPECT_TRUE(check.changes());
}

// The numbers are the same for each overlap; tests vary the pair and the stacked flag, which also
// picks the sentence.
plan::PlanOverlap overlap(std::string_view a, std::string_view b, bool stacked) {
  return {uid(a), uid(b),  5,
          8,      stacked, Sentence(stacked ? "plan-stacked" : "plan-overlap", {}, "")};
}

plan::UnitCheck unit_check(std::string_view u, bool refused, bool moves) {
  plan::UnitCheck check;
  check.uid = uid(u);
  check.from = plan::Setting{1, 1, 4};
  // Starting from address 1, a unit that moves goes to 5 and one that stays keeps 1, so changes()
  // follows the moves argument.
  check.to = plan::Setting{static_cast<std::uint16_t>(moves ? 5 : 1), 1, 4};
  check.in_plan = true;
  if (refused) check.refusals.emplace_back("plan-twice", text::Args{}, "twice");
  return check;
}

// An overlap blocks a plan unless it is stacked or the plan puts settings back. A refusal blocks
// it in either case.
TEST(LinePlan, CheckedPlanOk) {
  struct Case {
    const char* name;
    std::vector<plan::PlanOverlap> overlaps;
    bool put_back;
    bool refusal;
    bool ok;
  };
  const Case cases[] = {
      {"nothing in the way", {}, false, false, true},
      {"an overlap", {overlap("7FF1:00000001", "7FF1:00000002", false)}, false, false, false},
      {"an overlap, putting back",
       {overlap("7FF1:00000001", "7FF1:00000002", false)},
       true,
       false,
       true},
      {"stacked overlaps only",
       {overlap("7FF1:00000001", "7FF1:00000002", true),
        overlap("7FF1:00000002", "7FF1:00000003", true)},
       false,
       false,
       true},
      {"a refusal", {}, false, true, false},
      {"a refusal, putting back", {}, true, true, false},
  };
  for (const auto& c : cases) {
    plan::CheckedPlan checked;
    // One unit always moves and the other never does, so the verdict depends on the refusal and
    // the overlaps and not on whether there is work to do.
    checked.units = {unit_check("7FF1:00000001", false, true),
                     unit_check("7FF1:00000002", c.refusal, false)};
    checked.overlaps = c.overlaps;
    checked.put_back = c.put_back;
    // Present in each case, including those that are ok, so a listed stack alone must not block a
    // plan.
    checked.stacks.push_back({{uid("7FF1:00000001"), uid("7FF1:00000002")}, 5, 8, {}});
    EXPECT_EQ(ok(checked), c.ok) << c.name;
  }
}

// The inputs are deliberately not in UID order, so a result that had been sorted would fail.
TEST(LinePlan, ClashesAndChangesKeepTheirOrder) {
  plan::CheckedPlan checked;
  checked.overlaps = {overlap("7FF1:00000003", "7FF1:00000004", false),
                      overlap("7FF1:00000001", "7FF1:00000002", true),
                      overlap("7FF1:00000001", "7FF1:00000003", false)};
  checked.units = {unit_check("7FF1:00000003", false, true),
                   unit_check("7FF1:00000001", false, false),
                   unit_check("7FF1:00000002", false, true)};
  std::vector<std::string> pairs;
  // The stacked pair, 1 with 2, is left out; the other two keep their places.
  for (const auto& c : clashes(checked)) pairs.push_back(c.a.to_string() + "+" + c.b.to_string());
  EXPECT_EQ(pairs, (std::vector<std::string>{"7FF1:00000003+7FF1:00000004",
                                             "7FF1:00000001+7FF1:00000003"}));
  std::vector<rdm::Uid> moved;
  // Unit 1 stays at its address and drops out, leaving 3 before 2.
  for (const auto& u : changes(checked)) moved.push_back(id(u));
  EXPECT_EQ(moved, (std::vector<rdm::Uid>{uid("7FF1:00000003"), uid("7FF1:00000002")}));
}

TEST(LinePlan, RowTookOnlyWhenDone) {
  using O = plan::RowOutcome;
  // Each other outcome must read as not taken, including those where the unit gave no reply.
  for (const O outcome :
       {O::Done, O::NotReached, O::Moved, O::Locked, O::Refused, O::NotTaken, O::NoReply}) {
    plan::RowResult row;
    row.uid = uid("7FF1:00000001");
    row.outcome = outcome;
    EXPECT_EQ(took(outcome), outcome == O::Done) << int(outcome);
    EXPECT_EQ(took(row), outcome == O::Done) << int(outcome);
    EXPECT_EQ(id(row), row.uid);
  }
}

// Tests both directions: the text must hold the expected JSON, and reading it must give back an
// equal plan.
TEST(LinePlan, WrittenFormReadsBackAsTheSamePlan) {
  struct Case {
    const char* name;
    plan::Plan plan;
    Json expected;
  };
  // An absent address or personality must be written as null, not left out, and put_back is
  // written even when false.
  const Case cases[] = {
      {"one row with only a UID",
       {{{uid("7FF1:00000001"), std::nullopt, std::nullopt}}, false},
       Json::parse(R"({"rows":[{"uid":"7FF1:00000001","dmx_address":null,"personality":null}],
                       "put_back":false})")},
      {"no rows, putting back", {{}, true}, Json::parse(R"({"rows":[],"put_back":true})")},
      {"two full rows",
       {{{uid("7FF1:00000001"), 1, 2}, {uid("7FF1:00000002"), 512, std::nullopt}}, false},
       Json::parse(R"({"rows":[{"uid":"7FF1:00000001","dmx_address":1,"personality":2},
                               {"uid":"7FF1:00000002","dmx_address":512,"personality":null}],
                       "put_back":false})")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = line_plan_json(c.plan);
    // Compared as parsed JSON, so the order of keys does not matter.
    EXPECT_EQ(Json::parse(text), c.expected);
    // Works as a test for compactness because no value in these plans contains white space itself.
    EXPECT_EQ(text.find_first_of(" \n\t"), std::string::npos) << text;  // compact
    const auto back = json::read<plan::Plan>(text);
    // Stops here on a failed read, since the next line dereferences the result.
    ASSERT_TRUE(back) << back.error().message();
    EXPECT_EQ(*back, c.plan);
  }
}

}  // namespace line_plan_test
}  // namespace veltrix::client
