/*
 * Writes hold reports to JSON and reads them back, reads hold plans from hand-written text, and
 * compares the report's two schemas with both. The tests on reports start from sample(), a report
 * for one fixture; a copy with the fixture's members reset stands for a whole universe. Absent
 * members are written as null but may be left out when reading, which is why the read and written
 * schemas require different keys. Refusals are compared by message, so a change in the reader's
 * wording or in the order of its checks shows up here.
 */
#include <gtest/gtest.h>

#include "veltrix/tasks/output/hold.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/testing/json_schema_check.hpp"

namespace veltrix::tasks::output {
namespace hold_json_test {

const text::Locale kEn;

HoldReport sample() {
  HoldReport r;
  r.fixture = rdm::Uid{0x7FF1, 0x20};
  r.start_address = 101;
  r.footprint = 12;
  // The second number is the channel counted from the start address: 113 - 101 + 1 = 13. With
  // footprint 12 the fixture ends at 112, so this entry lies one past it, and the report still
  // reads back: reading does not weigh these members against each other.
  r.channels = {{101, 1, 40}, {113, 13, 200}};
  r.slots = 113;
  // Built from the fixture and the channels, so both must be filled in first.
  r.summary = summarise(r.fixture, r.channels, kEn);
  r.notes = {text::Sentence(text::Message("dmx-short-frame").arg("slots", 113.0), kEn)};
  return r;
}

TEST(HoldJson, ReportRoundTrips) {
  const HoldReport r = sample();
  const std::string text = json::write(r);
  // The first 120 characters end exactly where the first held channel closes. They fix the key
  // order and the form of the unit's id, four hex digits and eight with a colon between.
  EXPECT_EQ(
      text.substr(0, 120),
      R"({"fixture":"7FF1:00000020","start_address":101,"footprint":12,"channels":[{"channel":101,"fixture_channel":1,"value":40})");
  auto back = json::read<HoldReport>(text);
  ASSERT_TRUE(back) << back.error().message();
  EXPECT_EQ(*back, r);
  auto pretty = json::read<HoldReport>(json::write_pretty(r));
  ASSERT_TRUE(pretty);
  EXPECT_EQ(*pretty, r);
  auto value = json::from_value<HoldReport>(json::to_value(r));
  ASSERT_TRUE(value);
  EXPECT_EQ(*value, r);

  // Without a fixture: written as nulls, read back as absent, also when left out.
  HoldReport universe = r;
  universe.fixture.reset();
  universe.start_address.reset();
  universe.footprint.reset();
  universe.channels = {{1, std::nullopt, 5}};
  const std::string u = json::write(universe);
  EXPECT_NE(u.find(R"("fixture":null,"start_address":null,"footprint":null)"), std::string::npos);
  EXPECT_NE(u.find(R"({"channel":1,"fixture_channel":null,"value":5})"), std::string::npos);
  EXPECT_EQ(*json::read<HoldReport>(u), universe);
  // Leaves out all four optional keys, fixture_channel inside the channel among them, and must
  // give the same report as the text with nulls.
  auto bare = json::read<HoldReport>(
      R"({"channels":[{"channel":1,"value":5}],"slots":113,"summary":)" +
      json::write(universe.summary) + R"(,"notes":)" + json::write(universe.notes) + "}");
  ASSERT_TRUE(bare) << bare.error().message();
  EXPECT_EQ(*bare, universe);
}

TEST(HoldJson, ReportRefusals) {
  const std::string summary = json::write(sample().summary);
  // The expected texts stop before the column number, because the summary is written into most of
  // these lines and its length would move the column. A repeated key is refused here, whereas a
  // monitor poll line takes the last one.
  const std::pair<std::string, std::string> cases[] = {
      {R"({"channels":[],"slots":24,"summary":)" + summary + "}",
       "missing field `notes` at line 1 column "},
      {R"({"channels":[],"slots":24,"summary":)" + summary + R"(,"notes":[],"slots":3})",
       "duplicate field `slots` at line 1 column "},
      {R"({"channels":[{"channel":1,"value":256}],"slots":24,"summary":)" + summary +
           R"(,"notes":[]})",
       "invalid value: integer `256`, expected u8 at line 1 column "},
      {R"({"channels":[],"slots":-1,"summary":)" + summary + R"(,"notes":[]})",
       "invalid value: integer `-1`, expected u16 at line 1 column "},
      {R"("report")",
       "invalid type: string \"report\", expected struct HoldReport at line 1 column "},
      {R"([null, null, null, []])",
       "invalid length 4, expected struct HoldReport with 7 elements at line 1 column "},
      {R"({"channels":[{"value":1}],"slots":24,"summary":)" + summary + R"(,"notes":[]})",
       "missing field `channel` at line 1 column "},
      {R"({"channels":[[1]],"slots":24,"summary":)" + summary + R"(,"notes":[]})",
       "invalid length 1, expected struct HeldChannel with 3 elements at line 1 column "},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    auto r = json::read<HoldReport>(text);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message().substr(0, message.size()), message);
  }
}

TEST(HoldJson, PlanReadsStrictly) {
  struct Case {
    const char* text;
    const char* message;  // nullptr: reads
  };
  // Reading checks types and number ranges, not whether a channel exists: 0 and 600 fit u16 and
  // are accepted, while 65536 and the level 256 are not. An unknown key is ignored, and null
  // counts as absent for `fixture` and `all` but not for `levels`. A pair that is too short is
  // refused by its length, one that is too long at its third element, column 17 in the case
  // [1,2,3]. The number 1.0 is refused although it is whole.
  const Case cases[] = {
      {R"({"levels":[]})", nullptr},
      {R"({"levels":[[1,255],[1,0]]})", nullptr},
      {R"({"levels":[[0,10],[600,10]]})", nullptr},
      {R"({"fixture":null,"all":null,"levels":[[1,2]],"extra":1})", nullptr},
      {R"({"fixture":"7FF1:00000020","all":3,"levels":[],"placed":{"start_address":1,"footprint":8},"slots":512})",
       nullptr},
      {R"({})", "missing field `levels` at line 1 column 2"},
      {R"({"fixture":null})", "missing field `levels` at line 1 column 16"},
      {R"({"levels":null})", "invalid type: null, expected a sequence at line 1 column 14"},
      {R"({"levels":{"1":2}})", "invalid type: map, expected a sequence at line 1 column 10"},
      {R"({"levels":[{"channel":1,"value":2}]})",
       "invalid type: map, expected a tuple of size 2 at line 1 column 11"},
      {R"({"levels":[[1]]})", "invalid length 1, expected a tuple of size 2 at line 1 column 14"},
      {R"({"levels":[[]]})", "invalid length 0, expected a tuple of size 2 at line 1 column 13"},
      {R"({"levels":[[1,2,3]]})", "trailing characters at line 1 column 17"},
      {R"({"levels":[[1,256]]})", "invalid value: integer `256`, expected u8 at line 1 column 17"},
      {R"({"levels":[[65536,1]]})",
       "invalid value: integer `65536`, expected u16 at line 1 column 17"},
      {R"({"levels":[[-1,1]]})", "invalid value: integer `-1`, expected u16 at line 1 column 14"},
      {R"({"levels":[[1.0,1]]})",
       "invalid type: floating point `1.0`, expected u16 at line 1 column 15"},
      {R"({"levels":[[1,"2"]]})", "invalid type: string \"2\", expected u8 at line 1 column 17"},
      {R"({"levels":[],"levels":[]})", "duplicate field `levels` at line 1 column 21"},
      {R"({"levels":[],"placed":{"start_address":1}})",
       "missing field `footprint` at line 1 column 41"},
      {R"([null,null])",
       "invalid length 2, expected struct HoldPlan with 5 elements at line 1 column 11"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto plan = json::read<HoldPlan>(c.text);
    // A case without a message must read, and then there is no error to compare, so the loop moves
    // on.
    if (!c.message) {
      EXPECT_TRUE(plan) << plan.error().message();
      continue;
    }
    ASSERT_FALSE(plan);
    EXPECT_EQ(plan.error().message(), c.message);
  }
  // The placement is given as an array and filled by position: start address 1, footprint 8. Both
  // levels for channel 1 are kept in the order given; reading neither merges nor sorts them.
  auto plan = json::read<HoldPlan>(
      R"({"fixture":"7FF1:00000020","all":3,"levels":[[1,255],[1,0]],"placed":[1,8],"slots":24})");
  ASSERT_TRUE(plan) << plan.error().message();
  HoldPlan expected;
  expected.fixture = rdm::Uid{0x7FF1, 0x20};
  expected.all = 3;
  expected.levels = {{1, 255}, {1, 0}};
  expected.placed = Placement{1, 8};
  expected.slots = 24;
  EXPECT_EQ(*plan, expected);
}

TEST(HoldJson, Schemas) {
  const auto read = json::schema_document<HoldReport>(json::SchemaForm::Read);
  const auto written = json::schema_document<HoldReport>(json::SchemaForm::Written);
  const auto& defs = read.at("$defs");
  // The three keys about the fixture are missing from this list and present in the written one,
  // matching the nulls the writer puts out and the reader does without.
  EXPECT_EQ(read.at("required"), nlohmann::json::array({"channels", "slots", "summary", "notes"}));
  EXPECT_EQ(written.at("required"),
            nlohmann::json::array({"fixture", "start_address", "footprint", "channels", "slots",
                                   "summary", "notes"}));
  EXPECT_EQ(defs.at("HeldChannel").at("required"), nlohmann::json::array({"channel", "value"}));
  EXPECT_EQ(read.at("description"), "What is being held, and what the fixture makes of it.");
  EXPECT_EQ(read.at("properties").at("slots").at("description"),
            "How many slots the frame on the wire runs to: 512, or fewer when it\n"
            "ends at the fixture it is for.");
  // Skipping leaves the test at once, so the checks that need no Python stand above this line and
  // run everywhere.
  if (!veltrix::testing::have_jsonschema()) GTEST_SKIP() << "python3-jsonschema is not installed";
  HoldReport universe = sample();
  universe.fixture.reset();
  universe.start_address.reset();
  universe.footprint.reset();
  universe.channels = {{1, std::nullopt, 5}};
  const std::string r = json::schema_text(read), w = json::schema_text(written);
  // A case without a last value is expected to hold; false marks one the schema must refuse.
  // Leaving out the notes breaks the required list, and 256 is over the top of the level's range
  // of 0 to 255.
  const std::vector<veltrix::testing::SchemaCase> cases = {
      {"fixture report, read", r, json::write(sample())},
      {"fixture report, written", w, json::write(sample())},
      {"universe report, written", w, json::write(universe)},
      {"report without notes, read", r,
       R"({"channels":[],"slots":24,"summary":)" + json::write(sample().summary) + "}", false},
      {"level 256, read", r,
       R"({"channels":[{"channel":1,"value":256}],"slots":24,"notes":[],"summary":)" +
           json::write(sample().summary) + "}",
       false},
  };
  // The checker gives back a text, and an empty one means that every case came out as expected.
  EXPECT_EQ(veltrix::testing::check_schemas(cases), "");
}

}  // namespace hold_json_test
}  // namespace veltrix::tasks::output
