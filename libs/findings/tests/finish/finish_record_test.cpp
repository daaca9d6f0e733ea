/*
 * Checks how the record of a finished repair is written to JSON, read back, refused when malformed
 * and described by its schemas. Reading is looser than writing: the writer puts out all five
 * members, while an object being read may lack recorded and problems. Records are also read from a
 * positional array, where no element may be left out. The refusal sentences stored as a record's
 * problems are built by refusal() from an RDM error and tested on their own.
 */
#include "veltrix/findings/finish/finish_record.hpp"

#include <gtest/gtest.h>

#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/testing/json_schema_check.hpp"

namespace veltrix::findings::finish {
namespace finish_record_test {

using rdm::pid::config::Counter;
const text::Locale kEn;
constexpr rdm::Uid kUnit{0x7FF1, 0x42};

TEST(FinishRecord, WritesEveryMember) {
  FinishRecord bare{kUnit, 1700000000000, std::nullopt, {}, {}};
  // Absent and empty members are still written, as null and as empty arrays.
  EXPECT_EQ(json::write(bare),
            R"({"uid":"7FF1:00000042","finished_at_unix_ms":1700000000000,"recorded":null,)"
            R"("reset":[],"problems":[]})");
  EXPECT_EQ(*json::read<FinishRecord>(json::write(bare)), bare);
  // Members left out read as absent and empty.
  auto minimal = json::read<FinishRecord>(
      R"({"reset":[],"finished_at_unix_ms":1700000000000,"uid":"7FF1:00000042","other":1})");
  // The text above also has its keys in another order and an unknown member, other, which is
  // passed over.
  ASSERT_TRUE(minimal) << minimal.error().message();
  EXPECT_EQ(*minimal, bare);

  FinishRecord full = bare;
  full.recorded = Recorded{3, 12};
  // Lamp strikes has no earlier reading, which is a different thing from a reading of 0: it is
  // written as null and has to come back absent.
  full.reset = {{Counter::LampHours, 1520, 0}, {Counter::LampStrikes, std::nullopt, 0}};
  full.problems = {refusal("finish-record-modules-refused", kUnit,
                           rdm::RdmError::nack(kUnit, 0x0202, rdm::NackReason(0x0005)), kEn)};
  const std::string text = json::write(full);
  EXPECT_NE(text.find(R"("recorded":{"root_sensors":3,"sub_devices":12})"), std::string::npos);
  EXPECT_NE(text.find(R"({"counter":"lamp_strikes","before":null,"after":0})"), std::string::npos);
  // Compact and indented text must read back to the same record.
  for (const std::string& form : {text, json::write_pretty(full)}) {
    auto back = json::read<FinishRecord>(form);
    ASSERT_TRUE(back) << back.error().message();
    EXPECT_EQ(*back, full);
  }
  // Goes through a JSON value instead of text, so that way of reading is held to the same result.
  auto value = json::from_value<FinishRecord>(json::to_value(full));
  ASSERT_TRUE(value);
  EXPECT_EQ(*value, full);
  // The positional form.
  auto array = json::read<FinishRecord>(
      R"(["7FF1:00000042",1700000000000,[3,12],[["lamp_hours",1520,0],["lamp_strikes",null,0]],)" +
      json::write(full.problems) + "]");
  // Nested structs are positional too: [3,12] is the recorded pair, and each reset is counter,
  // before, after. The problems are put in as the writer gives them.
  ASSERT_TRUE(array) << array.error().message();
  EXPECT_EQ(*array, full);
}

TEST(FinishRecord, Refusals) {
  // Each text has one fault and the exact sentence it must give. The numbers lie beyond their
  // types: 256 is one over the u8 limit of 255, and 70000 is over the u16 limit of 65535. A reset
  // with only its counter is refused for after and not for before, which may be left out. Short
  // arrays are refused by length, with the length found and the one expected.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"uid":"7FF1:00000042","finished_at_unix_ms":1})", "missing field `reset`"},
      {R"({"uid":"7FF1:00000042","uid":"7FF1:00000042","finished_at_unix_ms":1,"reset":[]})",
       "duplicate field `uid`"},
      {R"({"uid":"7FF1:00000042","finished_at_unix_ms":1,"reset":[],"recorded":{"root_sensors":256,"sub_devices":0}})",
       "invalid value: integer `256`, expected u8"},
      {R"({"uid":"7FF1:00000042","finished_at_unix_ms":1,"reset":[],"recorded":{"root_sensors":1,"sub_devices":70000}})",
       "invalid value: integer `70000`, expected u16"},
      {R"({"uid":"7FF1:00000042","finished_at_unix_ms":1,"reset":[],"recorded":{"root_sensors":1}})",
       "missing field `sub_devices`"},
      {R"({"uid":"7FF1:00000042","finished_at_unix_ms":1,"reset":[{"counter":"lamp_hours"}]})",
       "missing field `after`"},
      {R"({"uid":"7FF1:00000042","finished_at_unix_ms":1,"reset":[{"counter":"hours","after":0}]})",
       "unknown variant `hours`, expected one of `device_hours`, `lamp_hours`, `lamp_strikes`, "
       "`power_cycles`"},
      {R"(["7FF1:00000042",1,null])",
       "invalid length 3, expected struct FinishRecord with 5 elements"},
      // "problems" may be missing as a key, not from the array form.
      {R"(["7FF1:00000042",1,null,[]])",
       "invalid length 4, expected struct FinishRecord with 5 elements"},
      {R"({"uid":"7FF1:00000042","finished_at_unix_ms":1,"reset":[],"recorded":[1]})",
       "invalid length 1, expected struct Recorded with 2 elements"},
      {R"({"uid":"7FF1:00000042","finished_at_unix_ms":1,"reset":[["lamp_hours"]]})",
       "invalid length 1, expected struct CounterReset with 3 elements"},
      {R"(7)", "invalid type: integer `7`, expected struct FinishRecord"},
      {R"({"uid":"7FF1:00000042","finished_at_unix_ms":1,"reset":[],"recorded":"x"})",
       "invalid type: string \"x\", expected struct Recorded"},
      {R"({"uid":"7FF1:00000042","finished_at_unix_ms":1,"reset":[7]})",
       "invalid type: integer `7`, expected struct CounterReset"},
  };
  for (const auto& [text, message] : cases) {
    // Names the text at fault when a check in this pass fails, since the cases share the same
    // lines.
    SCOPED_TRACE(text);
    auto r = json::read<FinishRecord>(text);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().sentence(), message);
  }
  // Both paths: the array form of four is short, the one of five reads.
  const auto four = json::parse(R"(["7FF1:00000042",1,null,[]])");
  ASSERT_TRUE(four);
  EXPECT_EQ(json::from_value<FinishRecord>(*four).error().sentence(),
            "invalid length 4, expected struct FinishRecord with 5 elements");
  // The fifth element may be empty but has to be there.
  const auto five = json::read<FinishRecord>(R"(["7FF1:00000042",1,null,[],[]])");
  ASSERT_TRUE(five) << five.error().message();
  EXPECT_TRUE(five->problems.empty());
}

TEST(FinishRecord, RefusalSentence) {
  const auto error = rdm::RdmError::no_response(kUnit, 0x0202);
  const text::Sentence s = refusal("finish-record-refused", kUnit, error, kEn);
  EXPECT_EQ(s.id(), "finish-record-refused");
  // The error goes in as its finished message and the UID in its written form, so both arguments
  // are plain text.
  EXPECT_EQ(s.args(), (text::Args{{"error", text::Arg(error.message())},
                                  {"uid", text::Arg("7FF1:00000042")}}));
  EXPECT_EQ(s.text(), "7FF1:00000042: its sensors were not recorded \u2014 " + error.message() +
                          ". The next visit's recorded readings are still from before this "
                          "repair.");
}

TEST(FinishRecord, Schemas) {
  const auto read = json::schema_document<FinishRecord>(json::SchemaForm::Read);
  const auto written = json::schema_document<FinishRecord>(json::SchemaForm::Written);
  // The two forms differ in what they require: a reader accepts a record without recorded and
  // problems, while a written one has all five.
  EXPECT_EQ(read.at("required"), nlohmann::json::array({"uid", "finished_at_unix_ms", "reset"}));
  EXPECT_EQ(written.at("required"),
            nlohmann::json::array({"uid", "finished_at_unix_ms", "recorded", "reset", "problems"}));
  const auto& defs = read.at("$defs");
  EXPECT_EQ(defs.at("CounterReset").at("required"), nlohmann::json::array({"counter", "after"}));
  EXPECT_EQ(defs.at("Recorded").at("description"), "What RECORD_SENSORS reached.");
  // The default tells users of the schema what a missing problems member reads as.
  EXPECT_EQ(read.at("properties").at("problems").at("default"), nlohmann::json::array());
  if (!veltrix::testing::have_jsonschema()) GTEST_SKIP() << "python3-jsonschema is not installed";
  FinishRecord full{
      kUnit,
      1700000000000,
      Recorded{3, 12},
      {{Counter::LampHours, 1520, 0}, {Counter::LampStrikes, std::nullopt, 0}},
      {refusal("finish-record-refused", kUnit, rdm::RdmError::no_response(kUnit, 0x0202), kEn)}};
  const std::string r = json::schema_text(read), w = json::schema_text(written);
  // The same minimal document passes the read schema and fails the written one. The 256 case shows
  // that the u8 range is in the schema as well as in the reader.
  const std::vector<veltrix::testing::SchemaCase> cases = {
      {"full, read", r, json::write(full)},
      {"full, written", w, json::write(full)},
      {"bare, written", w, json::write(FinishRecord{kUnit, 1, std::nullopt, {}, {}})},
      {"minimal, read", r, R"({"uid":"7FF1:00000042","finished_at_unix_ms":1,"reset":[]})"},
      {"minimal, written", w, R"({"uid":"7FF1:00000042","finished_at_unix_ms":1,"reset":[]})",
       false},
      {"root_sensors 256, read", r,
       R"({"uid":"7FF1:00000042","finished_at_unix_ms":1,"reset":[],"recorded":{"root_sensors":256,"sub_devices":0}})",
       false},
  };
  EXPECT_EQ(veltrix::testing::check_schemas(cases), "");
}

}  // namespace finish_record_test
}  // namespace veltrix::findings::finish
