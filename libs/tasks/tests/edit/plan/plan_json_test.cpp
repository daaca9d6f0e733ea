/*
 * Tests the JSON form of the plan types in three ways: exact text with a round trip, tolerant
 * reading with its error messages, and agreement with the generated schemas. checked() and
 * applied() build the sample records that the round-trip and schema tests share. Writing puts out
 * absent values as null, while reading also accepts certain fields left out, so each type has a
 * read schema and a written schema.
 */
#include <gtest/gtest.h>

#include <vector>

#include "line_units.hpp"
#include "veltrix/tasks/edit/plan/applied_plan.hpp"
#include "veltrix/tasks/edit/plan/check.hpp"
#include "veltrix/tasks/edit/plan/plan_apply.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/testing/json_schema_check.hpp"

namespace veltrix::tasks::edit::plan {
namespace plan_json_test {

using test::uid;
using test::unit;
const text::Locale kEn;

// The rows are picked to fill every part of the result. Units 1 and 2 share a model and both go to
// 40, forming a stack on 40-49. Unit 9 is not on the line, so its label, from and to are null.
// Unit 3 asks for a personality 2 it does not have, which leaves a target without a footprint.
CheckedPlan checked() {
  LineUnit a = unit(1, 1, 10, {0});
  a.label = "Wash 1";
  const std::vector<LineUnit> line = {a, unit(2, 20, 10), unit(3, 40, 10, {}, 2)};
  return check(line, Plan{{{uid(1), 40, {}}, {uid(2), 40, {}}, {uid(9), {}, 2}, {uid(3), {}, 2}}, false},
               kEn);
}

// The first row is derived by ended() from its edit report; the second is spelled out by hand as a
// row that was never reached, with no edits. Together they cover a filled and an empty edit list,
// and an unknown footprint.
AppliedPlan applied() {
  EditReport edit{uid(1), EditSetting::Address, 1, 40, std::nullopt, EditOutcome::Unverified,
                  text::Sentence("edit-silent", {{"uid", "7FF1:00000001"}}, "x")};
  AppliedPlan p;
  p.rows = {ended(uid(1), Setting{1, 1, 10}, Setting{40, 1, 10}, {edit}),
            RowResult{uid(2), Setting{20, 1, std::nullopt}, Setting{40, 1, 10},
                      RowOutcome::NotReached, {}, text::Sentence("plan-not-reached", {}, "y")}};
  p.outcome = PlanOutcome::None;
  p.sentence = text::Sentence("plan-summary", {{"outcome", "none"}}, "z");
  return p;
}

TEST(PlanJson, WritesNullsAndReadsBack) {
  const CheckedPlan c = checked();
  const std::string text = json::write(c);
  // The searches match fragments rather than the whole document, so sentence wording can change
  // without breaking them, while member order and explicit nulls stay fixed.
  EXPECT_NE(text.find(R"({"uid":"7FF1:00000009","label":null,"from":null,"to":null,"in_plan":true,)"),
            std::string::npos);
  EXPECT_NE(text.find(R"("to":{"address":40,"personality":2,"footprint":null})"), std::string::npos);
  EXPECT_NE(text.find(R"({"uids":["7FF1:00000001","7FF1:00000002"],"first":40,"last":49,)"),
            std::string::npos);
  // Equality after reading back shows that no member is lost in either the compact or the pretty
  // form.
  EXPECT_EQ(*json::read<CheckedPlan>(text), c);
  EXPECT_EQ(*json::read<AppliedPlan>(json::write_pretty(applied())), applied());

  const std::vector<LineUnit> line = {unit(1, 1, 10, {0})};
  EXPECT_EQ(json::write(line[0]),
            R"({"uid":"7FF1:00000001","label":null,"address":1,"personality":1,"footprint":10,)"
            R"("model_id":1,"footprint_stuck":false,"personalities":[)"
            R"({"number":1,"footprint":10,"description":"Mode 1"},)"
            R"({"number":2,"footprint":null,"description":null}]})");
  EXPECT_EQ(*json::read<std::vector<LineUnit>>(json::write(line)), line);
  // The row's address is called dmx_address in JSON, unlike the plain address of a line unit.
  EXPECT_EQ(json::write(Plan{{{uid(1), std::nullopt, 2}}, true}),
            R"({"rows":[{"uid":"7FF1:00000001","dmx_address":null,"personality":2}],"put_back":true})");
}

TEST(PlanJson, ReadsWhatTheSessionSends) {
  auto plan = json::read<Plan>(R"({"rows":[{"uid":"7FF1:00000001","other":1}]})");
  ASSERT_TRUE(plan) << plan.error().message();
  // The unknown member is skipped, and the missing address, personality and put_back take their
  // defaults: two nullopts and false.
  EXPECT_EQ(*plan, (Plan{{{uid(1), std::nullopt, std::nullopt}}, false}));

  auto u = json::read<LineUnit>(
      R"({"uid":"7FF1:00000001","address":1,"personality":1,"footprint":10,)"
      R"("footprint_stuck":true,"personalities":[]})");
  ASSERT_TRUE(u) << u.error().message();
  // Neither model_id nor label was in the text: the first falls back to 0, the second to no value.
  EXPECT_EQ(u->model_id, 0);
  EXPECT_FALSE(u->label);
  EXPECT_TRUE(u->footprint_stuck);

  const std::pair<const char*, const char*> cases[] = {
      {R"({"put_back":true})", "missing field `rows`"},
      {R"({"rows":[{"dmx_address":1}]})", "missing field `uid`"},
      {R"({"rows":[],"rows":[]})", "duplicate field `rows`"},
      {R"({"rows":[{"uid":"7FF1:00000001","personality":256}]})",
       "invalid value: integer `256`, expected u8"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    auto r = json::read<Plan>(text);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().sentence(), message);
  }
  // Each document leaves out one member that has no default. In particular footprint_stuck must be
  // stated; it is not taken as false.
  const std::pair<const char*, const char*> units[] = {
      {R"({"uid":"7FF1:00000001","personality":1,"footprint":1,"footprint_stuck":false,"personalities":[]})",
       "missing field `address`"},
      {R"({"uid":"7FF1:00000001","address":1,"personality":1,"footprint":1,"footprint_stuck":false})",
       "missing field `personalities`"},
      {R"({"uid":"7FF1:00000001","address":1,"personality":1,"footprint":1,"personalities":[]})",
       "missing field `footprint_stuck`"},
  };
  for (const auto& [text, message] : units) {
    SCOPED_TRACE(text);
    auto r = json::read<LineUnit>(text);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().sentence(), message);
  }
}

TEST(PlanJson, Schemas) {
  if (!veltrix::testing::have_jsonschema()) GTEST_SKIP() << "python3-jsonschema is not installed";
  std::vector<veltrix::testing::SchemaCase> cases;
  // Checks one written instance against both schemas: what is written must satisfy the strict
  // written form and also be readable.
  auto both = [&](const char* name, const nlohmann::json& read, const nlohmann::json& written,
                  const std::string& instance) {
    cases.push_back({std::string(name) + ", read", json::schema_text(read), instance});
    cases.push_back({std::string(name) + ", written", json::schema_text(written), instance});
  };
  using F = json::SchemaForm;
  both("checked plan", json::schema_document<CheckedPlan>(F::Read),
       json::schema_document<CheckedPlan>(F::Written), json::write(checked()));
  both("applied plan", json::schema_document<AppliedPlan>(F::Read),
       json::schema_document<AppliedPlan>(F::Written), json::write(applied()));
  both("line unit", json::schema_document<LineUnit>(F::Read),
       json::schema_document<LineUnit>(F::Written), json::write(unit(1, 1, 10, {0})));
  // The plan here comes from put_back() on the applied sample, so that conversion's output is held
  // to the schema too.
  both("plan", json::schema_document<Plan>(F::Read), json::schema_document<Plan>(F::Written),
       json::write(applied().put_back()));
  const std::string short_row = R"({"rows":[{"uid":"7FF1:00000001"}]})";
  cases.push_back({"short plan, read", json::schema_text(json::schema_document<Plan>(F::Read)),
                   short_row});
  // The trailing false marks an instance the schema must reject. The short row leaves out members
  // that may be missing on reading but are required in written output.
  cases.push_back({"short plan, written",
                   json::schema_text(json::schema_document<Plan>(F::Written)), short_row, false});
  // The result is a report of mismatches, so empty text means every case came out as marked.
  EXPECT_EQ(veltrix::testing::check_schemas(cases), "");
}

}  // namespace plan_json_test
}  // namespace veltrix::tasks::edit::plan
