// JSON forms of sub-device reports and of fixture texts that were not
// printable: the three sinks, both readers with their defaults, cleaning and
// refusals, and the schemas against written documents.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json_checks.hpp"
#include "veltrix/findings/snapshot/non_printable_text.hpp"
#include "veltrix/findings/snapshot/sub_device_report.hpp"

namespace veltrix::findings::snapshot {
namespace sub_device_json_test {

using assess::Finding;
using assess::Severity;
using checks::expect_refusals;
using checks::read_both;

// The written form of the DmxConfig that `module()` fills in: 1, 1, 1 and 2 are its four set
// numbers, the rest are defaults. The writing, reading and refusal tests all splice this text in,
// so a change to the config in `module()` has to be made here too. The key order is the one the
// text sinks write.
constexpr const char* kBareConfig =
    R"({"start_address":1,"personality":1,"personality_count":1,"personality_name":null,)"
    R"("personality_id":null,"footprint":2,"findings":[],"slots":[]})";

// Leaves `model_description`, `device_label` and `sensors` unset, so the plain fixture shows how
// absent texts and an empty list are written. Tests that need them filled change their own copy.
SubDeviceReport module() {
  SubDeviceReport r;
  r.number = 3;
  // 0x0102 is 1 * 256 + 2 = 258, the number the JSON texts below carry.
  r.model_id = 0x0102;
  r.product_category = "dimmer rack";
  r.rollup = Severity::Warning;
  r.config.start_address = 1;
  r.config.personality = 1;
  r.config.personality_count = 1;
  r.config.footprint = 2;
  r.status_threshold = "none";
  r.findings = {Finding(Severity::Warning, "sub-device-threshold-none", {}, "Hidden.")};
  return r;
}

TEST(SubDeviceReportJson, WrittenAlikeToEverySink) {
  // Keys come in field order here, `number` first, and an absent text is written as null rather
  // than left out.
  checks::expect_sinks(
      module(), std::string(R"({"number":3,"model_description":null,"device_label":null,)"
                            R"("model_id":258,"product_category":"dimmer rack","rollup":"warning",)"
                            R"("sensors":[],"config":)") +
                    kBareConfig +
                    R"(,"status_threshold":"none","findings":[{"severity":"warning",)"
                    R"("id":"sub-device-threshold-none","args":{},"text":"Hidden."}]})");
  // The opposite states of the fixture: both labels set, the threshold absent and no findings, so
  // each optional text is seen both as null and as a string.
  SubDeviceReport labelled = module();
  labelled.model_description = "Dimmer module";
  labelled.device_label = "Bay 3";
  labelled.status_threshold.reset();
  labelled.findings.clear();
  // The value form sorts its keys by name at both levels: `config` comes before `device_label`,
  // and inside it `findings` comes before `footprint`. The same report therefore gives a different
  // text than the sinks above, with the same content.
  EXPECT_EQ(json::write(json::to_value(labelled)),
            std::string(R"({"config":{"findings":[],"footprint":2,"personality":1,)"
                        R"("personality_count":1,"personality_id":null,"personality_name":null,)"
                        R"("slots":[],"start_address":1},"device_label":"Bay 3","findings":[],)"
                        R"("model_description":"Dimmer module","model_id":258,"number":3,)"
                        R"("product_category":"dimmer rack","rollup":"warning","sensors":[],)"
                        R"("status_threshold":null})"));
}

TEST(SubDeviceReportJson, ReadsDefaultsAndCleansTexts) {
  // Everything after `number` except the three optional texts, without the outer braces. Each
  // document below adds its own opening and the fields it is about.
  const std::string rest = std::string(R"("model_id":258,"product_category":"dimmer rack",)"
                                       R"("rollup":"warning","sensors":[],"config":)") +
                           kBareConfig +
                           R"(,"findings":[{"severity":"warning",)"
                           R"("id":"sub-device-threshold-none","args":{},"text":"Hidden."}])";
  SubDeviceReport want = module();
  // `module()` holds the string "none", which is a real threshold. A document without the key must
  // read as no value at all, so the expected report is reset first.
  want.status_threshold.reset();
  // Older reports lack the three texts; they read as none.
  auto r = read_both<SubDeviceReport>(R"({"number":3,)" + rest + "}");
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, want);
  // The positional form: ten elements in field order, with null for an absent text. The config
  // inside it is still an object, so the two forms can be mixed. The findings are empty here,
  // unlike in `want`, which is why single fields are compared and not the whole report.
  auto p =
      read_both<SubDeviceReport>(std::string(R"([3,null,null,258,"dimmer rack","warning",[],)") +
                                 kBareConfig + R"(,null,[]])");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->model_description, std::nullopt);
  EXPECT_EQ(p->config, want.config);
  // The labels are device texts of at most 32 bytes.
  auto l = read_both<SubDeviceReport>(R"({"number":3,"device_label":")" + std::string(40, 'x') +
                                      R"(","model_description":"Module  \u0001 ",)" + rest + "}");
  ASSERT_TRUE(l);
  // 40 characters went in and the first 32 are kept: an overlong label is cut, not refused.
  EXPECT_EQ(l->device_label, std::string(32, 'x'));
  // Cleaning drops the control character and then leaves no trailing spaces, so `Module`, two
  // spaces, U+0001 and a space read as `Module`.
  EXPECT_EQ(l->model_description, "Module");
}

TEST(SubDeviceReportJson, RefusedInTheReadersWords) {
  const std::string config = kBareConfig;
  // The required fields other than `config` and `findings`, so a row can leave out exactly one of
  // those two. The row about `sensors` has to spell its document out.
  const std::string head =
      R"("number":3,"model_id":1,"product_category":"c","rollup":"ok","sensors":[])";
  // Each row is a document and the message it must be refused with; a third text covers the rows
  // where the two readers differ. In a short array, optional elements are filled by their defaults
  // and the length names the first required one that is lacking: `[3,null]` has number and
  // description, the label defaults, and `model_id` at index 3 fails, hence length 3.
  expect_refusals<SubDeviceReport>({
      {"{" + head + ",\"config\":" + config + "}", "missing field `findings`"},
      {"{" + head + R"(,"findings":[]})", "missing field `config`"},
      {"{" + head + R"(,"config":null,"findings":[]})",
       "invalid type: null, expected struct DmxConfig"},
      {R"({"number":3,"model_id":1,"product_category":"c","rollup":"ok","config":)" + config +
           R"(,"findings":[]})",
       "missing field `sensors`"},
      {"{" + head + ",\"config\":" + config + R"(,"findings":[],"status_threshold":4})",
       "invalid type: integer `4`, expected a string"},
      {"{" + head + ",\"config\":" + config + R"(,"findings":[],"number":4})",
       "duplicate field `number`", ""},
      {"[]", "invalid length 0, expected struct SubDeviceReport with 10 elements"},
      {"[3,null]", "invalid length 3, expected struct SubDeviceReport with 10 elements"},
      {R"([3,null,null,1,"c","ok",[],)" + config + ",null]",
       "invalid length 9, expected struct SubDeviceReport with 10 elements"},
      {R"([3,null,null,1,"c","ok",[],)" + config + ",null,[],0]", "trailing characters",
       "invalid length 11, expected fewer elements in array"},
      {"7", "invalid type: integer `7`, expected struct SubDeviceReport"},
      {R"({"number":65536})", "invalid value: integer `65536`, expected u16"},
  });
}

TEST(NonPrintableTextJson, WrittenAndReadBack) {
  // 0x0082 is 130. The dump has six bytes: 43 48 31 32 are the ASCII codes of `CH12`, and the two
  // B0 bytes are not printable, so they appear in `raw_hex` only.
  const NonPrintableText label{0x0082, "DEVICE_LABEL", "CH12", "43 48 31 32 B0 B0"};
  checks::expect_sinks(
      label,
      R"({"pid":130,"pid_name":"DEVICE_LABEL","shown":"CH12","raw_hex":"43 48 31 32 B0 B0"})");
  // A parameter without a name is written with a null name, and an empty `shown` stays an empty
  // string. 0x8700 is 34560.
  checks::expect_sinks(NonPrintableText{0x8700, std::nullopt, "", "07"},
                       R"({"pid":34560,"pid_name":null,"shown":"","raw_hex":"07"})");
  EXPECT_EQ(
      json::write(json::to_value(label)),
      R"({"pid":130,"pid_name":"DEVICE_LABEL","raw_hex":"43 48 31 32 B0 B0","shown":"CH12"})");

  // `shown` keeps a tag's spaces and drops what is not printable ASCII; a
  // hex dump that is not one reads as empty, as does one over 22869 bytes.
  const std::string too_long(22870, 'A');
  // Each document goes through both readers and must give the same value. The first also leaves
  // out `pid_name`, which reads as none, and keeps its lower-case hex as written. The last two sit
  // on either side of the length limit: 22870 characters read as empty, while `substr(1)` leaves
  // 22869, which are kept whole. That text has no spaces and an odd number of digits, so the check
  // does not ask for pairs.
  const struct {
    std::string doc;
    NonPrintableText want;
  } cases[] = {
      {R"({"pid":130,"shown":" a\u00b0b ","raw_hex":"20 61 b0"})",
       {130, std::nullopt, " ab ", "20 61 b0"}},
      {R"([130,null,"x","zz"])", {130, std::nullopt, "x", ""}},
      {R"([130,"DEVICE_LABEL","x","41"])", {130, "DEVICE_LABEL", "x", "41"}},
      {R"({"pid":1,"shown":"","raw_hex":")" + too_long + R"("})", {1, std::nullopt, "", ""}},
      {R"({"pid":1,"shown":"","raw_hex":")" + too_long.substr(1) + R"("})",
       {1, std::nullopt, "", too_long.substr(1)}},
  };
  for (const auto& c : cases) {
    auto r = read_both<NonPrintableText>(c.doc);
    // Only the first 60 characters are printed, since two of the documents run to more than 22000.
    ASSERT_TRUE(r) << c.doc.substr(0, 60);
    EXPECT_EQ(*r, c.want) << c.doc.substr(0, 60);
  }
}

TEST(NonPrintableTextJson, RefusedInTheReadersWords) {
  // `pid_name` is the one field that may be missing. That is why `[1]` and `[1,null]` are both
  // refused at length 2: the name defaults, and `shown` at index 2 is the first element that
  // cannot.
  expect_refusals<NonPrintableText>({
      {R"({"shown":"","raw_hex":""})", "missing field `pid`"},
      {R"({"pid":1,"raw_hex":""})", "missing field `shown`"},
      {R"({"pid":1,"shown":""})", "missing field `raw_hex`"},
      {R"({"pid":1,"shown":null,"raw_hex":""})", "invalid type: null, expected a string"},
      {R"({"pid":1,"pid":2,"shown":"","raw_hex":""})", "duplicate field `pid`", ""},
      {"[]", "invalid length 0, expected struct NonPrintableText with 4 elements"},
      {"[1]", "invalid length 2, expected struct NonPrintableText with 4 elements"},
      {"[1,null]", "invalid length 2, expected struct NonPrintableText with 4 elements"},
      {R"([1,null,"a"])", "invalid length 3, expected struct NonPrintableText with 4 elements"},
      {R"([1,null,"a","41",0])", "trailing characters",
       "invalid length 5, expected fewer elements in array"},
      {R"([1,null,null,"41"])", "invalid type: null, expected a string"},
      {"\"41\"", "invalid type: string \"41\", expected struct NonPrintableText"},
  });
}

TEST(SubDeviceJson, SchemasDescribeWhatIsWrittenAndRead) {
  SubDeviceReport labelled = module();
  labelled.model_description = "Dimmer module";
  labelled.device_label = "Bay 3";
  // A sensor is added so that the schema of the list's elements is tried too; `module()` alone has
  // an empty list.
  SensorReading temp;
  temp.name = "Temp";
  temp.kind = "temperature";
  temp.unit = "°C";
  labelled.sensors.push_back(temp);
  checks::expect_required_as_read(labelled);
  const NonPrintableText text{0x00E0, "DMX_PERSONALITY_DESCRIPTION", "Mode", "4D 6F 64 65 FF"};
  checks::expect_required_as_read(text);

  // Seven of the ten fields are required for reading. The other three are the optional texts,
  // which matches the reading test, where a document without them is accepted.
  const auto read = json::schema_document<SubDeviceReport>(json::SchemaForm::Read);
  EXPECT_EQ(read["required"], nlohmann::json({"number", "model_id", "product_category", "rollup",
                                              "sensors", "config", "findings"}));
  // The value is const, so a subscript cannot insert a missing key: the default must really be in
  // the schema, and it must be null.
  EXPECT_EQ(read["properties"]["status_threshold"]["default"], nullptr);
  EXPECT_FALSE(read["$defs"].contains("NonPrintableText"));  // not reached from a report

  std::vector<testing::SchemaCase> cases;
  // The bare and the filled report together cover null and string for both labels, and an empty
  // and a filled sensor list.
  checks::add_schema_cases<SubDeviceReport>(cases, "SubDeviceReport", {module(), labelled});
  // One text with a parameter name and one without, so both forms of `pid_name` meet the schema.
  checks::add_schema_cases<NonPrintableText>(
      cases, "NonPrintableText", {text, NonPrintableText{0x8700, std::nullopt, "", "FF"}});
  checks::expect_schemas_hold(cases);
}

}  // namespace sub_device_json_test
}  // namespace veltrix::findings::snapshot
