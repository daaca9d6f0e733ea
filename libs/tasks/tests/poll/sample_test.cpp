// Poll samples: what a silent and a full poll write, what old journals read
// back as, refusals, and the schemas against written samples.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "snapshot/json_checks.hpp"
#include "veltrix/tasks/poll/sample.hpp"

namespace veltrix::tasks::poll {
namespace sample_test {

namespace checks = findings::snapshot::checks;
using findings::assess::Severity;

// Sets every field but missed to something other than its default, so a round trip that loses a
// field shows as inequality. The two sensors differ in sub_device, number and severity, which also
// makes them useful schema cases below.
LeanSample full() {
  LeanSample s;
  s.at_ms = 1700000000123;
  s.responded = true;
  s.late = true;
  s.round_trip_us = 8123;
  s.sensors = {{0, 1, 41.5, 415, Severity::Ok}, {3, 0, 900, 900, Severity::Warning}};
  findings::snapshot::StatusEntry e;
  e.severity = Severity::Warning;
  e.status_type = "warning";
  e.sub_device = 1;
  e.id = 0x0021;
  e.text = "Overtemp.";
  s.status = {e};
  s.start_address = 17;
  s.personality = 2;
  s.comms = rdm::pid::comms::CommsStatus{1, 2, 3};
  rdm::pid::e1_37_5::CommsStatusNsc nsc;
  nsc.error_count = 4;
  s.comms_nsc = nsc;
  s.problems = {text::Sentence("problem-x", {}, "It went wrong.")};
  return s;
}

TEST(LeanSample, SilentPollWritesEmptyListsAndNulls) {
  LeanSample silent;
  silent.at_ms = 5;
  // The expected text has no round_trip_us key: an empty round trip is left out, while the other
  // empty optionals are written as null.
  checks::expect_sinks(silent,
                       R"({"at_ms":5,"responded":false,"late":false,"missed":false,)"
                       R"("sensors":[],"status":[],"start_address":null,"personality":null,)"
                       R"("comms":null,"comms_nsc":null,"problems":[]})");
  checks::expect_sinks(SensorSample{0, 2, 1.5, 15, Severity::Error},
                       R"({"sub_device":0,"number":2,"value":1.5,"raw":15,"severity":"error"})");
  const LeanSample s = full();
  // The silent sample would hide a lost field behind its default, so the filled one is what goes
  // through both the compact and the pretty form.
  EXPECT_EQ(checks::read_both<LeanSample>(json::write(s)), s);
  EXPECT_EQ(checks::read_both<LeanSample>(json::write_pretty(s)), s);
}

TEST(LeanSample, OldJournalsReadWithDefaults) {
  // This text lacks late, missed, round_trip_us, personality, comms and comms_nsc, and its sensor
  // lacks sub_device. Those fall back to defaults, and the key `unknown` is passed over rather
  // than refused.
  const auto old = checks::read_both<LeanSample>(
      R"({"at_ms":9,"responded":true,"sensors":[{"number":1,"value":2,"raw":2,"severity":"ok"}],)"
      R"("status":[],"start_address":null,"problems":[],"unknown":{"a":1}})");
  ASSERT_TRUE(old);
  EXPECT_FALSE(old->late);
  EXPECT_FALSE(old->missed);
  EXPECT_FALSE(old->round_trip_us);
  EXPECT_FALSE(old->comms);
  EXPECT_FALSE(old->comms_nsc);
  EXPECT_FALSE(old->start_address);
  ASSERT_EQ(old->sensors.size(), 1u);
  EXPECT_EQ(old->sensors[0].sub_device, 0);
  // Twelve values in field order.
  const auto positional = checks::read_both<LeanSample>(
      R"([9,true,false,true,77,[],[],513,null,null,null,[]])");
  // By position, 9 is at_ms, the three booleans are responded, late and missed, 77 is
  // round_trip_us, and 513 follows the two lists as start_address. A field added or moved in the
  // middle would shift every later value of such a line.
  ASSERT_TRUE(positional);
  EXPECT_TRUE(positional->missed);
  EXPECT_EQ(positional->round_trip_us, 77u);
  EXPECT_EQ(positional->start_address, 513);

  // The number case sits one past the range: a u8 ends at 255, so 256 is refused instead of
  // wrapping to 0.
  checks::expect_refusals<LeanSample>({
      {R"({"at_ms":9,"responded":true,"sensors":[],"status":[]})", "missing field `problems`"},
      {R"({"at_ms":9,"responded":false,"at_ms":9,"sensors":[],"status":[],"problems":[]})",
       "duplicate field `at_ms`", ""},
      {R"("x")", "invalid type: string \"x\", expected struct LeanSample"},
      {R"({"at_ms":9,"responded":true,"sensors":[],"status":[],"problems":[],"personality":256})",
       "invalid value: integer `256`, expected u8"},
  });
  // 40000 is beyond the i16 maximum of 32767. The empty list is refused at length 1, not 0, since
  // sub_device comes first and has a default, while number has none.
  checks::expect_refusals<SensorSample>({
      {R"({"number":1,"value":2,"raw":2})", "missing field `severity`"},
      {R"({"number":1,"value":2,"raw":40000,"severity":"ok"})",
       "invalid value: integer `40000`, expected i16"},
      {"[]", "invalid length 1, expected struct SensorSample with 5 elements"},
      {"true", "invalid type: boolean `true`, expected struct SensorSample"},
  });
  checks::expect_required_as_read(full());
  checks::expect_required_as_read(full().sensors[1]);
}

TEST(LeanSample, SchemasHoldForWrittenSamples) {
  std::vector<testing::SchemaCase> cases;
  // The default and the filled sample are the two ends: empty lists and nulls in one, values in
  // the other.
  checks::add_schema_cases<LeanSample>(cases, "LeanSample", {LeanSample{}, full()});
  checks::add_schema_cases<SensorSample>(cases, "SensorSample", full().sensors);
  checks::expect_schemas_hold(cases);
  const auto read = json::schema_document<LeanSample>(json::SchemaForm::Read);
  // A reader requires just these five; making another field required would refuse the old journal
  // text read above.
  EXPECT_EQ(read["required"],
            nlohmann::json::parse(R"(["at_ms","responded","sensors","status","problems"])"));
  EXPECT_EQ(read["properties"]["late"]["default"], false);
  EXPECT_EQ(read["properties"]["comms"]["default"], nullptr);
  // An absent round_trip_us is still allowed, but the schema gives no default for it, unlike
  // comms, whose default is null.
  EXPECT_FALSE(read["properties"]["round_trip_us"].contains("default"));
}

}  // namespace sample_test
}  // namespace veltrix::tasks::poll
