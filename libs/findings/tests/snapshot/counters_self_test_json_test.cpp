// JSON forms of the lifetime counters and the self-tests: the three sinks,
// both readers with their defaults and refusals, and the schemas against
// written documents.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json_checks.hpp"
#include "veltrix/findings/snapshot/counters.hpp"
#include "veltrix/findings/snapshot/self_test_info.hpp"

namespace veltrix::findings::snapshot {

using findings::assess::UnlistedCounter;

namespace counters_self_test_json_test {

using assess::Finding;
using assess::Severity;
using checks::expect_refusals;
using checks::read_both;

text::Sentence standby() {
  return text::Sentence("reading-lamp-state", {}, "standby");
}

// Puts the edge values side by side: the largest 32-bit number, a zero that must not turn into
// null, a total without a value, and one unlisted counter with a number beside one with a state.
Counters seen_unlisted() {
  Counters c;
  c.device_hours = 4294967295u;
  c.power_cycles = 0;
  // The pid is written in decimal, so 0x870A appears as 34570 in the expected text.
  c.totals = {CounterTotal{"device_hours", 0x870A, std::nullopt}};
  c.unlisted = std::vector{UnlistedCounter{"lamp_hours", 0x0401, 0, std::nullopt},
                           UnlistedCounter{"lamp_state", 0x0403, std::nullopt, standby()}};
  return c;
}

// The first entry has every field set and the second only its number, so one document shows both
// the values and the nulls of an entry.
SelfTestInfo enhanced() {
  SelfTestInfo s;
  s.supported = true;
  s.available = {
      SelfTestEntry{1, "Pan", text::Sentence("self-test-passed", {}, "passed"), true, false, 7,
                    "Motor"},
      SelfTestEntry{2, "", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt}};
  s.running = 1;
  s.enhanced = true;
  // False differs from the unset default, which is written as null.
  s.all_supported = false;
  s.findings = {Finding(Severity::Error, "self-test-failed", {}, "Failed.")};
  return s;
}

TEST(CountersJson, WrittenAlikeToEverySink) {
  // The five plain counters are written even when unknown, as null. The totals and unlisted keys
  // are left out when there is nothing to say.
  checks::expect_sinks(Counters{}, R"({"device_hours":null,"lamp_hours":null,"lamp_strikes":null,)"
                                   R"("power_cycles":null,"lamp_state":null})");
  // The two lists treat a missing number differently: a total writes "value":null, while an
  // unlisted counter drops the key, so the first entry has no state and the second no value.
  checks::expect_sinks(
      seen_unlisted(),
      R"({"device_hours":4294967295,"lamp_hours":null,"lamp_strikes":null,"power_cycles":0,)"
      R"("lamp_state":null,"totals":[{"counter":"device_hours","pid":34570,"value":null}],)"
      R"("unlisted":[{"counter":"lamp_hours","pid":1025,"value":0},{"counter":"lamp_state",)"
      R"("pid":1027,"state":{"id":"reading-lamp-state","args":{},"text":"standby"}}]})");
  // An engaged but empty list says that the unlisted counters were looked at and none found. It
  // must compare unequal to the default and be written as [], or that difference would be lost.
  Counters none_aside;
  none_aside.unlisted.emplace();
  EXPECT_NE(none_aside, Counters{});
  checks::expect_sinks(none_aside, R"({"device_hours":null,"lamp_hours":null,"lamp_strikes":null,)"
                                   R"("power_cycles":null,"lamp_state":null,"unlisted":[]})");
  Counters lamp;
  lamp.lamp_state = standby();
  // The value tree sorts its keys by name, so lamp_state comes before lamp_strikes and args before
  // id, unlike the declared order of the direct writer.
  EXPECT_EQ(
      json::write(json::to_value(lamp)),
      R"({"device_hours":null,"lamp_hours":null,"lamp_state":{"args":{},)"
      R"("id":"reading-lamp-state","text":"standby"},"lamp_strikes":null,"power_cycles":null})");
}

// Missing fields take their defaults, in objects and in arrays that stop early, and unknown keys
// are passed over.
TEST(CountersJson, ReadsLeniently) {
  // Arrays follow the declared order, with totals sixth and unlisted seventh, and may stop after
  // the fifth element. Key names are case-sensitive, so "Unlisted":5 is an unknown key and not a
  // wrong type. An unlisted counter given as an array needs only its name and pid.
  const struct {
    std::string doc;
    Counters want;
  } cases[] = {
      {"{}", Counters{}},
      {"[null,null,null,null,null]", Counters{}},
      {"[null,null,null,null,null,[]]", Counters{}},
      {R"({"device_hours":0,"totals":[],"Unlisted":5})", Counters{0, {}, {}, {}, {}, {}, {}}},
      {R"({"unlisted":[["lamp_hours",1025],["odd",1,2,{"id":"x","args":{},"text":"y"}]]})",
       Counters{{},
                {},
                {},
                {},
                {},
                {},
                std::vector{UnlistedCounter{"lamp_hours", 1025, std::nullopt, std::nullopt},
                            UnlistedCounter{"odd", 1, 2, text::Sentence("x", {}, "y")}}}},
      // An empty list read stays apart from none.
      {R"({"unlisted":[]})", Counters{{}, {}, {}, {}, {}, {}, std::vector<UnlistedCounter>{}}},
      {R"({"unlisted":null})", Counters{}},
      {R"({"totals":[{"counter":"lamp_hours","pid":1}]})",
       Counters{{}, {}, {}, {}, {}, {CounterTotal{"lamp_hours", 1, std::nullopt}}, {}}},
  };
  for (const auto& c : cases) {
    auto r = read_both<Counters>(c.doc);
    ASSERT_TRUE(r) << c.doc;
    EXPECT_EQ(*r, c.want) << c.doc;
  }
  // Where a row has a third text, the two readers report the same fault differently. Four elements
  // are too few because lamp_state has no default by position, though an object may leave it out.
  // Six elements are enough, but the sixth is totals, which must be a list and not null. One past
  // 4294967295 is refused and not wrapped, and 1.0 is refused although it is whole.
  expect_refusals<Counters>({
      {R"({"device_hours":4294967296})", "invalid value: integer `4294967296`, expected u32"},
      {R"({"device_hours":-1})", "invalid value: integer `-1`, expected u32"},
      {R"({"device_hours":1.0})", "invalid type: floating point `1.0`, expected u32"},
      {R"({"lamp_state":"standby"})", "invalid type: string \"standby\", expected struct Sentence"},
      {R"({"totals":null})", "invalid type: null, expected a sequence"},
      {R"({"totals":{}})", "invalid type: map, expected a sequence"},
      {R"({"device_hours":null,"device_hours":1})", "duplicate field `device_hours`", ""},
      {"[null,null,null,null]", "invalid length 4, expected struct Counters with 7 elements"},
      {"[null,null,null,null,null,null]", "invalid type: null, expected a sequence"},
      {"[null,null,null,null,null,[],[],0]", "trailing characters",
       "invalid length 8, expected fewer elements in array"},
      {"3", "invalid type: integer `3`, expected struct Counters"},
      {R"({"totals":[{"pid":1}]})", "missing field `counter`"},
      {R"({"totals":[["device_hours",1]]})",
       "invalid length 2, expected struct CounterTotal with 3 elements"},
      {R"({"unlisted":[{"value":1}]})", "missing field `counter`"},
      {R"({"unlisted":[["lamp_hours"]]})",
       "invalid length 1, expected struct UnlistedCounter with 4 elements"},
      {R"({"unlisted":[true]})", "invalid type: boolean `true`, expected struct UnlistedCounter"},
  });
}

TEST(SelfTestJson, WrittenAndRead) {
  // Unlike the counters, a self-test report leaves out no key: empty lists are written as [] and
  // unknown values as null.
  checks::expect_sinks(SelfTestInfo{},
                       R"({"supported":false,"available":[],"running":null,"enhanced":false,)"
                       R"("all_supported":null,"findings":[]})");
  // The second entry repeats each unknown field as null, so all entries carry the same seven keys.
  checks::expect_sinks(
      enhanced(),
      R"({"supported":true,"available":[{"number":1,"description":"Pan","status":{"id":)"
      R"("self-test-passed","args":{},"text":"passed"},"auto_terminates":true,"restricts_dmx":false,)"
      R"("result_code":7,"result_label":"Motor"},{"number":2,"description":"","status":null,)"
      R"("auto_terminates":null,"restricts_dmx":null,"result_code":null,"result_label":null}],)"
      R"("running":1,"enhanced":true,"all_supported":false,"findings":[{"severity":"error",)"
      R"("id":"self-test-failed","args":{},"text":"Failed."}]})");
  EXPECT_EQ(json::write(json::to_value(SelfTestInfo{})),
            R"({"all_supported":null,"available":[],"enhanced":false,"findings":[],)"
            R"("running":null,"supported":false})");

  SelfTestInfo bare;
  bare.supported = true;
  bare.available = {SelfTestEntry{3, "Pan", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                  std::nullopt}};
  // Three elements are the shortest array accepted: running has to be given, if only as null,
  // while enhanced, all_supported and findings fall back to their defaults.
  EXPECT_EQ(read_both<SelfTestInfo>(R"([true,[[3,"Pan"]],null])"), bare);
  // The object form may leave running out altogether. The spaces around the description are
  // trimmed, so both documents give the same result.
  EXPECT_EQ(read_both<SelfTestInfo>(R"({"supported":true,"available":[{"number":3,)"
                                    R"("description":"  Pan  ","result_label":null}]})"),
            bare);
  // Descriptions and result labels are cut to 32 characters on reading and not refused, so 40
  // letters come back as 32. The three nulls fill the places of status, auto_terminates and
  // restricts_dmx, to reach the code 9 and the label.
  auto cut =
      read_both<SelfTestInfo>(R"({"supported":true,"available":[[1,")" + std::string(40, 'd') +
                              R"(",null,null,null,9,")" + std::string(40, 'l') + R"("]]})");
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->available[0].description, std::string(32, 'd'));
  EXPECT_EQ(cut->available[0].result_label, std::string(32, 'l'));

  // A default covers a missing field, not a null one: enhanced may be absent, but null is a type
  // error. The array of two fails at running, the first place without a default, and 256 is one
  // more than the result type of running can hold.
  expect_refusals<SelfTestInfo>({
      {R"({"available":[]})", "missing field `supported`"},
      {R"({"supported":true})", "missing field `available`"},
      {R"([true,[]])", "invalid length 2, expected struct SelfTestInfo with 6 elements"},
      {R"([true,[],null,false,null,[],0])", "trailing characters",
       "invalid length 7, expected fewer elements in array"},
      {R"({"supported":true,"available":[],"enhanced":null})",
       "invalid type: null, expected a boolean"},
      {R"({"supported":true,"available":null})", "invalid type: null, expected a sequence"},
      {R"({"supported":true,"available":[[3]]})",
       "invalid length 1, expected struct SelfTestEntry with 7 elements"},
      {R"({"supported":true,"available":[{"number":3}]})", "missing field `description`"},
      {R"({"supported":true,"available":["Pan"]})",
       "invalid type: string \"Pan\", expected struct SelfTestEntry"},
      {R"({"supported":true,"available":[],"running":256})",
       "invalid value: integer `256`, expected u8"},
      {R"({"supported":true,"supported":false,"available":[]})", "duplicate field `supported`", ""},
  });
}

// The written and the read schema of a type differ on purpose: a writer promises more keys than a
// reader demands.
TEST(CountersSelfTestJson, SchemasDescribeWhatIsWrittenAndRead) {
  checks::expect_required_as_read(seen_unlisted());
  checks::expect_required_as_read(seen_unlisted().totals[0]);
  // The second unlisted entry is the one with a state and no value, so a key that was left out
  // takes part in the check.
  checks::expect_required_as_read(seen_unlisted().unlisted->at(1));
  checks::expect_required_as_read(enhanced());
  checks::expect_required_as_read(enhanced().available[0]);

  const auto written = json::schema_document<Counters>(json::SchemaForm::Written);
  // These are the five keys that the default counters write as null; totals and unlisted are
  // missing because they can be left out.
  EXPECT_EQ(written["required"], nlohmann::json({"device_hours", "lamp_hours", "lamp_strikes",
                                                 "power_cycles", "lamp_state"}));
  EXPECT_FALSE(written["properties"]["totals"].contains("default"));
  // An empty object reads as valid counters, so the read schema has no required list at all.
  EXPECT_FALSE(json::schema_document<Counters>(json::SchemaForm::Read).contains("required"));
  const auto self_test = json::schema_document<SelfTestInfo>(json::SchemaForm::Read);
  // The same two fields give the "missing field" refusals above; the rest have defaults, and the
  // schema states those for enhanced and findings.
  EXPECT_EQ(self_test["required"], nlohmann::json({"supported", "available"}));
  EXPECT_EQ(self_test["properties"]["enhanced"]["default"], false);
  EXPECT_EQ(self_test["properties"]["findings"]["default"], nlohmann::json::array());

  std::vector<testing::SchemaCase> cases;
  // Each type gives its emptiest and its fullest value, so the schemas are held against documents
  // with the optional keys absent and present.
  checks::add_schema_cases<Counters>(cases, "Counters", {Counters{}, seen_unlisted()});
  checks::add_schema_cases<SelfTestInfo>(cases, "SelfTestInfo", {SelfTestInfo{}, enhanced()});
  checks::expect_schemas_hold(cases);
}

}  // namespace counters_self_test_json_test
}  // namespace veltrix::findings::snapshot
