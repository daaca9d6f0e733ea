/*
 * Fixes the JSON form of EditReport and Personalities: the exact text written, equality after
 * reading back, the message for each kind of refused input, and the separate schemas for reading
 * and writing. The two sample reports cover empty and filled optionals and are shared by the
 * round-trip and schema tests. Hand-written texts cover what the writer does not produce, such as
 * left-out optionals and unknown keys.
 */
#include <gtest/gtest.h>

#include "veltrix/tasks/edit/edit_report.hpp"
#include "veltrix/tasks/edit/personalities.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/testing/json_schema_check.hpp"

namespace veltrix::tasks::edit {
namespace edit_json_test {

constexpr rdm::Uid kUnit{0x7FF1, 0x42};
const text::Locale kEn;

// Both optionals are empty, so before and after have to come out as null rather than be dropped.
EditReport refused() {
  return EditReport{kUnit,
                    EditSetting::Address,
                    std::nullopt,
                    100,
                    std::nullopt,
                    EditOutcome::NotSent,
                    text::Sentence(text::Message("edit-no-address"), kEn)};
}

// The counterpart with both optionals filled: before is 2, wanted and after are 3.
EditReport changed() {
  return EditReport{kUnit,
                    EditSetting::Personality,
                    2,
                    3,
                    3,
                    EditOutcome::Changed,
                    text::Sentence(text::Message("edit-personality-same").arg("number", 3).arg("count", 3), kEn)};
}

TEST(EditReportJson, WritesEveryFieldAndReadsBack) {
  const std::string bare = json::write(refused());
  // The text is cut just before the sentence, so this checks the field order, the nulls and the
  // padded uid (0x42 becomes 00000042) without depending on the sentence's wording.
  EXPECT_EQ(bare.substr(0, bare.find(R"(,"sentence")")),
            R"({"uid":"7FF1:00000042","setting":"address","before":null,"wanted":100,)"
            R"("after":null,"outcome":"not_sent")");
  for (const EditReport& r : {refused(), changed()}) {
    for (const std::string& text : {json::write(r), json::write_pretty(r)}) {
      auto back = json::read<EditReport>(text);
      ASSERT_TRUE(back) << back.error().message();
      EXPECT_EQ(*back, r);
    }
    // The same round trip through a JSON value instead of text, which has to agree with the text
    // form.
    auto value = json::from_value<EditReport>(json::to_value(r));
    ASSERT_TRUE(value);
    EXPECT_EQ(*value, r);
  }
  // Absent optionals, an unknown key and the one-key object form of the enumerations.
  auto minimal = json::read<EditReport>(
      R"({"uid":"7FF1:00000042","setting":{"address":null},"wanted":100,"outcome":"not_sent",)"
      R"("extra":[1],"sentence":{"id":"edit-no-address","args":{},"text":")" +
      refused().sentence.text() + R"("}})");
  // Left-out before and after read the same as null, which is why the result equals refused(). The
  // sentence text is spliced into the JSON without escaping, so it must hold no quotes or
  // backslashes.
  ASSERT_TRUE(minimal) << minimal.error().message();
  EXPECT_EQ(*minimal, refused());

  // Personality 2 has neither footprint nor description. It stays in the list with nulls, so the
  // choices keep their numbers.
  Personalities p{2, {{1, 14, "Basic"}, {2, std::nullopt, std::nullopt}}};
  EXPECT_EQ(json::write(p),
            R"({"current":2,"choices":[{"number":1,"footprint":14,"description":"Basic"},)"
            R"({"number":2,"footprint":null,"description":null}]})");
  EXPECT_EQ(*json::read<Personalities>(json::write(p)), p);
}

TEST(EditReportJson, Refusals) {
  const std::string sentence = R"("sentence":{"id":"x","args":{},"text":"x"})";
  // The message names the first problem met. The second text lacks both setting and sentence, and
  // setting is reported because it comes earlier in the field order. A repeated uid is reported
  // ahead of the fields that are missing after it. 70000 is refused because a u16 ends at 65535.
  const std::pair<std::string, const char*> cases[] = {
      {R"({"setting":"address","wanted":1,"outcome":"changed",)" + sentence + "}",
       "missing field `uid`"},
      {R"({"uid":"7FF1:00000042","wanted":1,"outcome":"changed"})", "missing field `setting`"},
      {R"({"uid":"7FF1:00000042","setting":"address","outcome":"changed"})",
       "missing field `wanted`"},
      {R"({"uid":"7FF1:00000042","setting":"address","wanted":1,)" + sentence + "}",
       "missing field `outcome`"},
      {R"({"uid":"7FF1:00000042","setting":"address","wanted":1,"outcome":"changed"})",
       "missing field `sentence`"},
      {R"({"uid":"7FF1:00000042","uid":"7FF1:00000042"})", "duplicate field `uid`"},
      {R"({"uid":"7FF1:00000042","setting":"address","wanted":1,"outcome":"lost",)" + sentence + "}",
       "unknown variant `lost`, expected one of `changed`, `unchanged`, `not_sent`, `refused`, "
       "`unverified`"},
      {R"({"uid":"7FF1:00000042","setting":"mode","wanted":1,"outcome":"changed",)" + sentence + "}",
       "unknown variant `mode`, expected `address` or `personality`"},
      {R"({"uid":"7FF1:00000042","setting":"address","wanted":70000,"outcome":"changed",)" +
           sentence + "}",
       "invalid value: integer `70000`, expected u16"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    auto r = json::read<EditReport>(text);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().sentence(), message);
  }
}

TEST(EditReportJson, Schemas) {
  // The read form lets before and after be left out, while the written form requires them, because
  // the writer puts null there. Required fields are compared as an ordered array, so moving a
  // field in the report changes this test.
  const auto read = json::schema_document<EditReport>(json::SchemaForm::Read);
  const auto written = json::schema_document<EditReport>(json::SchemaForm::Written);
  EXPECT_EQ(read.at("required"),
            nlohmann::json::array({"uid", "setting", "wanted", "outcome", "sentence"}));
  EXPECT_EQ(written.at("required"), nlohmann::json::array({"uid", "setting", "before", "wanted",
                                                           "after", "outcome", "sentence"}));
  EXPECT_EQ(read.at("description"),
            "What one edit did: the value it left, the value asked for, what the\n"
            "unit reads back, and that in a sentence.");
  for (const auto& [key, property] : read.at("properties").items()) {
    EXPECT_FALSE(property.contains("description")) << key;
  }
  // Descriptions belong to the shared definitions, not to the properties that use them.
  EXPECT_EQ(read.at("$defs").at("EditSetting").at("description"), "Which setting an edit changed.");
  // Index 2 is the third variant, not_sent, so reordering the outcomes breaks this line.
  EXPECT_EQ(read.at("$defs").at("EditOutcome").at("oneOf").at(2).at("description"),
            "Not sent: the value does not fit this unit, or the unit would not\nsay what it has.");
  // The skip ends the test here; the checks above need no Python and have already run.
  if (!veltrix::testing::have_jsonschema()) GTEST_SKIP() << "python3-jsonschema is not installed";
  const std::string r = json::schema_text(read), w = json::schema_text(written);
  const std::string without_optionals =
      R"({"uid":"7FF1:00000042","setting":"address","wanted":100,"outcome":"not_sent",)"
      R"("sentence":{"id":"edit-no-address","args":{},"text":"x"}})";
  // 65536 is one more than 16 bits can hold, and every other field is valid, so only the range
  // limit can refuse this text.
  const std::string before_too_big =
      R"({"uid":"7FF1:00000042","setting":"address","before":65536,"wanted":100,"after":null,)"
      R"("outcome":"not_sent","sentence":{"id":"edit-no-address","args":{},"text":"x"}})";
  // A trailing false marks a text the schema has to refuse. The text without optionals appears
  // twice with opposite results, which is the difference between the two forms.
  const std::vector<veltrix::testing::SchemaCase> cases = {
      {"absent values, read", r, json::write(refused())},
      {"absent values, written", w, json::write(refused())},
      {"changed, written", w, json::write(changed())},
      {"optionals left out, read", r, without_optionals},
      {"optionals left out, written", w, without_optionals, false},
      {"before past 16 bits", r, before_too_big, false},
  };
  EXPECT_EQ(veltrix::testing::check_schemas(cases), "");
}

}  // namespace edit_json_test
}  // namespace veltrix::tasks::edit
