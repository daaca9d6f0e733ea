/*
 * Tests the records of a load run: their JSON in both directions, the clamping of requested times,
 * the time left in a hold, and the generated schemas. Most reading tests hand a table to run(),
 * which puts each document through the text reader and the parsed-value reader. A case's second
 * entry is what both give; a third entry, where present, is what the parsed value gives instead.
 * Written text is compared exactly, since member order and explicit nulls are part of the format.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>

#include "both_paths.hpp"
#include "veltrix/tasks/load/load_hold.hpp"
#include "veltrix/tasks/load/load_outcome.hpp"
#include "veltrix/tasks/load/load_request.hpp"
#include "veltrix/tasks/load/profile_plan.hpp"
#include "veltrix/tasks/load/rested_slot.hpp"
#include "veltrix/tasks/load/sensor_movement.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/testing/json_schema_check.hpp"

namespace veltrix::tasks::load {
namespace load_parts_test {

using findings::assess::Severity;
using namespace std::chrono_literals;

using namespace both_paths;

TEST(LoadOutcomeJson, ReadsTheTwoNamesExactly) {
  using O = LoadOutcome;
  // Names match exactly, including case and underscore. A variant may also come as a map with a
  // single key and a null value; any other content under the key is refused.
  run<O>({
      {R"("moved")", O::Moved},
      {R"("nothing_moved")", O::NothingMoved},
      {R"({"nothing_moved": null})", O::NothingMoved},
      {R"("Moved")", "unknown variant `Moved`, expected `moved` or `nothing_moved`"},
      {R"("nothing-moved")",
       "unknown variant `nothing-moved`, expected `moved` or `nothing_moved`"},
      // The text reader stops where the text is no variant at all; a parsed
      // value is judged whole.
      {R"({})", "expected value", "invalid value: map, expected map with a single key"},
      {R"({"moved": null, "nothing_moved": null})", "expected value",
       "invalid value: map, expected map with a single key"},
      {"1", "expected value", "invalid type: integer `1`, expected string or map"},
      {"null", "expected value", "invalid type: null, expected string or map"},
      {R"({"moved": 1})", "invalid type: integer `1`, expected unit"},
  });
  EXPECT_EQ(json::write(O::NothingMoved), R"("nothing_moved")");
}

// The braces follow member order: sub-device, number, name, unit, before, after, peak, change,
// moved, and the two severities. Here change is 1810.5 - 1200.0 = 610.5.
SensorMovement fan() {
  return {1, 3, "Fan", "rpm", 1200.0, 1810.5, 2400.0, 610.5, true, Severity::Ok, Severity::Warning};
}

TEST(SensorMovementJson, WritesElevenMembersAndReadsThemBack) {
  SensorMovement m = fan();
  // A whole number must keep its decimal point in the output, as 12.0. The change of -0.25 does
  // not match after minus before, which shows that it is stored and written as given, not worked
  // out again.
  m.before = 12.0;
  m.change = -0.25;
  const std::string text = json::write(m);
  EXPECT_EQ(text,
            R"({"sub_device":1,"number":3,"name":"Fan","unit":"rpm","before":12.0,)"
            R"("after":1810.5,"peak":2400.0,"change":-0.25,"moved":true,)"
            R"("severity_before":"ok","severity_after":"warning"})");
  EXPECT_EQ(*json::read<SensorMovement>(text), m);
  // The same record must also survive the path through a value tree, which does not touch the text
  // reader.
  EXPECT_EQ(*json::from_value<SensorMovement>(json::to_value(m)), m);
  EXPECT_EQ(*json::read<SensorMovement>(json::write_pretty(m)), m);
}

TEST(SensorMovementJson, Reading) {
  // The tail starts with a comma and holds the last seven members, so a case only spells out the
  // first four. Its severity_after uses the map form of a variant on purpose.
  const std::string tail = R"(,"before":1,"after":2.5,"peak":3,"change":1.5,"moved":false,)"
                           R"("severity_before":"ok","severity_after":{"error":null}})";
  SensorMovement plain{0, 1, "Temp", "C", 1.0, 2.5, 3.0, 1.5, false, Severity::Ok, Severity::Error};
  SensorMovement cut = plain;
  // The input has 36 letters and two trailing spaces; the cut falls after the sixth lower-case
  // letter, 26 + 6 = 32.
  cut.name = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef";  // 32 bytes
  // For the name, the accented letter, the control character and the outer spaces are dropped,
  // giving "Lamp". For the unit, the line break turns into a space, so the words stay apart.
  SensorMovement cleaned = plain;
  cleaned.name = "Lamp";
  cleaned.unit = "deg C";
  // A record may also be an array in member order, and then its length must be exactly 11.
  // Integers are accepted for doubles, but 2.0 is refused for an integer member. Cases without the
  // tail still report the bad member rather than the missing ones, because a value is checked as
  // it is met and absence is judged at the end.
  run<SensorMovement>({
      {R"({"sub_device":0,"number":1,"name":"Temp","unit":"C")" + tail, plain},
      // Unknown members are skipped; integers read as doubles.
      {R"({"comment":[1,{"a":null}],"sub_device":0,"number":1,"name":"Temp","unit":"C")" + tail,
       plain},
      // Free texts are cleaned again: a label to 32 printable bytes, prose of its controls.
      {R"({"sub_device":0,"number":1,"name":"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij  ","unit":"C")" +
           tail,
       cut},
      {R"({"sub_device":0,"number":1,"name":"  La\u00e9mp\u0001 ","unit":"deg\nC")" + tail,
       cleaned},
      {R"([0,1,"Temp","C",1,2.5,3,1.5,false,"ok","error"])", plain},
      {R"([0,1,"Temp","C",1,2.5,3,1.5,false,"ok"])",
       "invalid length 10, expected struct SensorMovement with 11 elements"},
      {R"([0,1,"Temp","C",1,2.5,3,1.5,false,"ok","error",0])", "trailing characters",
       "invalid length 12, expected fewer elements in array"},
      {R"({"sub_device":0,"number":1,"name":"Temp"})", "missing field `unit`"},
      {R"({"sub_device":0,"number":1,"name":null,"unit":"C")" + tail,
       "invalid type: null, expected a string"},
      {R"({"sub_device":70000,"number":1,"name":"Temp","unit":"C")" + tail,
       "invalid value: integer `70000`, expected u16"},
      {R"({"sub_device":0,"number":2.0,"name":"Temp","unit":"C")" + tail,
       "invalid type: floating point `2.0`, expected u8"},
      {R"({"sub_device":0,"number":1,"name":"Temp","unit":"C","before":null})",
       "invalid type: null, expected f64"},
      {R"({"sub_device":0,"number":1,"name":"Temp","unit":"C","moved":1})",
       "invalid type: integer `1`, expected a boolean"},
      {R"({"sub_device":0,"number":1,"name":"Temp","unit":"C","severity_after":"bad"})",
       "unknown variant `bad`, expected one of `ok`, `warning`, `error`"},
      // A name given twice: refused from text, the last one counts in a parsed value.
      {R"({"sub_device":0,"number":9,"number":1,"name":"Temp","unit":"C")" + tail,
       "duplicate field `number`", plain},
      // Several faults: text meets `sub_device` first, a parsed value `moved` first.
      {R"({"sub_device":-1,"number":1,"name":"Temp","unit":"C","moved":null})",
       "invalid value: integer `-1`, expected u16", "invalid type: null, expected a boolean"},
      {R"("fan")", "invalid type: string \"fan\", expected struct SensorMovement"},
  });
}

TEST(RestedSlotJson, LabelIsWrittenNullAndMayBeLeftOut) {
  // The null label must appear in the output although a reader can do without it.
  const RestedSlot bare{7, 0, std::nullopt, false};
  EXPECT_EQ(json::write(bare), R"({"channel":7,"value":0,"label":null,"from_default":false})");
  const RestedSlot macro{2, 10, "Macro", true};
  // Label is the one member that may be absent, so an array of two gets past it and fails at the
  // fourth place, reported as length 3. With nothing at all the first member already fails, giving
  // length 0. A tab inside a label becomes a space.
  run<RestedSlot>({
      {R"({"channel":7,"value":0,"from_default":false})", bare},
      {R"({"channel":7,"value":0,"label":null,"from_default":false})", bare},
      {R"({"channel":2,"value":10,"label":"Mac\tro","from_default":true})",
       RestedSlot{2, 10, "Mac ro", true}},
      {json::write(macro), macro},
      {R"([7,0,null,false])", bare},
      // The count names the first member without a default past the end.
      {R"([7,0])", "invalid length 3, expected struct RestedSlot with 4 elements"},
      {R"([7,0,"x"])", "invalid length 3, expected struct RestedSlot with 4 elements"},
      {R"([])", "invalid length 0, expected struct RestedSlot with 4 elements"},
      {R"({"channel":7,"value":0,"label":null})", "missing field `from_default`"},
      {R"({"channel":7,"value":256,"from_default":false})",
       "invalid value: integer `256`, expected u8"},
      {R"({"channel":7,"value":0,"label":null,"label":"x","from_default":false})",
       "duplicate field `label`", RestedSlot{7, 0, "x", false}},
  });
}

TEST(ProfilePlanJson, Reading) {
  // Slots and notes are lists of pairs and are written as nested arrays, not as maps, so their
  // order is kept. The tab in the note is deliberate: it must come through reading unchanged.
  const ProfilePlan plan{"acme/wash.json", 2, {{1, 255}, {5, 0}}, {{5, "Strobe\toff"}}, "Manual p. 4"};
  EXPECT_EQ(json::write(plan),
            R"({"file":"acme/wash.json","personality":2,"slots":[[1,255],[5,0]],)"
            R"("notes":[[5,"Strobe\toff"]],"source":"Manual p. 4"})");
  ProfilePlan no_notes = plan;
  no_notes.notes.clear();
  // The texts are cleaned by different rules. In the file name a line break becomes a space, since
  // it must stay on one line. Notes and source may span lines: a vertical tab becomes a line
  // break, and a carriage return with line feed becomes a single one.
  ProfilePlan cleaned = plan;
  cleaned.file = "acme/ wash.json";
  cleaned.notes = {{5, "Strobe\noff"}};
  cleaned.source = "Manual\np. 4";
  const std::string head = R"({"file":"acme/wash.json","personality":2,)";
  // Slots 0 and 600 are accepted: reading checks that a number fits its type, not that it is a
  // usable DMX channel. 70000 fails because it does not fit in 16 bits. Unlike a rested slot's
  // label, notes may not be left out; an empty list has to be stated.
  run<ProfilePlan>({
      {json::write(plan), plan},
      {json::write(no_notes), no_notes},
      {R"({"file":"acme/\nwash.json","personality":2,"slots":[[1,255],[5,0]],)"
       R"("notes":[[5,"Strobe\u000boff"]],"source":"Manual\r\np. 4"})",
       cleaned},
      {head + R"("slots":[[0,1],[600,255]],"notes":[],"source":""})",
       ProfilePlan{"acme/wash.json", 2, {{0, 1}, {600, 255}}, {}, ""}},
      {head + R"("slots":[[12]],"notes":[],"source":""})",
       "invalid length 1, expected a tuple of size 2"},
      // Three values in a pair: the text reader stops at the third, a parsed
      // value counts them all.
      {head + R"("slots":[[12,255,0]],"notes":[],"source":""})", "trailing characters",
       "invalid length 3, expected fewer elements in array"},
      {head + R"("slots":[[70000,1]],"notes":[],"source":""})",
       "invalid value: integer `70000`, expected u16"},
      {head + R"("slots":[{"channel":1}],"notes":[],"source":""})",
       "invalid type: map, expected a tuple of size 2"},
      {head + R"("slots":null,"notes":[],"source":""})", "invalid type: null, expected a sequence"},
      {head + R"("slots":[],"notes":[[1,2]],"source":""})",
       "invalid type: integer `2`, expected a string"},
      {head + R"("slots":[],"source":""})", "missing field `notes`"},
      {head + R"("slots":[],"notes":[],"source":null})", "invalid type: null, expected a string"},
      {R"(["f",1,[],[],"s"])", ProfilePlan{"f", 1, {}, {}, "s"}},
      {R"(["f",1,[],[]])", "invalid length 4, expected struct ProfilePlan with 5 elements"},
      {"true", "invalid type: boolean `true`, expected struct ProfilePlan"},
  });
}

TEST(LoadRequestJson, EveryMemberHasADefault) {
  // An empty document must equal a default-constructed request, so changing a default in the type
  // also changes what a short request means.
  const LoadRequest defaults;
  LoadRequest asked;
  asked.uid = rdm::Uid{0x7FF1, 0x42};
  asked.level = 128;
  asked.slots = {{3, 0}};
  asked.seconds = 30;
  asked.interval_ms = 250;
  asked.full_frame = true;
  run<LoadRequest>({
      {"{}", defaults},
      {R"({"uid":null,"extra":1})", defaults},
      {R"({"uid":"7FF1:00000042","level":128,"slots":[[3,0]],"seconds":30,"interval_ms":250,)"
       R"("full_frame":true})",
       asked},
      {R"({"level":256})", "invalid value: integer `256`, expected u8"},
      {R"({"seconds":-1})", "invalid value: integer `-1`, expected u32"},
      {R"({"level":1,"level":2})", "duplicate field `level`", [] {
         // Only the parsed-value path gets this far: it keeps the last duplicate, level 2, and
         // leaves the rest at defaults.
         LoadRequest r;
         r.level = 2;
         return r;
       }()},
  });
  // The cases above compare defaults with defaults and would pass for any numbers; these lines fix
  // the actual values.
  EXPECT_EQ(defaults.level, 255);
  EXPECT_EQ(defaults.seconds, 120u);
  EXPECT_EQ(defaults.interval_ms, 1000u);
}

TEST(LoadRequest, DurationAndIntervalAreClamped) {
  struct Row {
    std::uint32_t seconds, interval_ms;
    std::chrono::milliseconds duration, interval;
  };
  // The duration is held to 1-600 s. The interval is then held between 100 ms and that clamped
  // duration: 5000 ms within a 1 s run becomes 1000 ms, and the largest 32-bit inputs give 600 s
  // for both. The order matters, since an interval limited by the raw seconds could outlast the
  // run.
  const Row rows[] = {
      {120, 1000, 120s, 1000ms}, {0, 1000, 1s, 1000ms}, {601, 50, 600s, 100ms},
      {1, 5000, 1s, 1000ms},     {2, 100, 2s, 100ms},   {600, 0, 600s, 100ms},
      {4294967295u, 4294967295u, 600s, 600s},
  };
  for (const auto& r : rows) {
    LoadRequest q;
    q.seconds = r.seconds;
    // The request keeps the raw numbers; duration() and interval() clamp on each call, so the
    // members can be set in any order.
    q.interval_ms = r.interval_ms;
    EXPECT_EQ(q.duration(), r.duration) << r.seconds;
    EXPECT_EQ(q.interval(), r.interval) << r.seconds << " " << r.interval_ms;
  }
}

TEST(LoadHold, WrittenInMemberOrderWithoutTheMonotonicEnd) {
  LoadHold h;
  h.level = 200;
  h.slots = {{4, 0}};
  h.rested = {{2, 0, std::nullopt, false}};
  h.overrides = {{4, 0}};
  h.hold.slots = 24;
  h.started_ms = 1000;
  // 1000 ms plus 120 s gives the 121000 looked for in the text below.
  h.ends_ms = ends_at(1000, 120s);
  findings::snapshot::SensorReading temp;
  temp.number = 1;
  temp.name = "Temp";
  h.before = {{{0, 1}, temp}};
  h.first_sample = 3;
  h.first_event = 2;
  // Given a value so that its absence from the text means the member is left out, not merely
  // empty. A monotonic time point has no meaning outside the running process.
  h.due = std::chrono::steady_clock::time_point{} + 5s;
  const std::string text = json::write(h);
  // rfind with position 0 can match only at the start, so this is a prefix test; it also pins the
  // order of the first members.
  EXPECT_EQ(text.rfind(R"({"level":200,"slots":[[4,0]],"profile_plan":null,"rested":[{"channel":2,"value":0,)"
                          R"("label":null,)",
                      0),
            0u)
      << text;
  // The map of earlier readings has a pair as key, which JSON cannot use as a member name, so each
  // entry is written as an array of key and reading.
  EXPECT_NE(text.find(R"("started_ms":1000,"ends_ms":121000,"before":[[[0,1],{"number":1,)"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find(R"("first_sample":3,"first_event":2,"notes":[]})"), std::string::npos)
      << text;
  // Searches the whole text, so no member or value in this sample may contain these letters.
  EXPECT_EQ(text.find("due"), std::string::npos);
}

TEST(LoadHold, TimeLeftIsTheSoonerOfBothClocks) {
  const auto t0 = std::chrono::steady_clock::time_point{} + 100s;
  LoadHold h;
  // The wall-clock end is in milliseconds and the monotonic one is a time point. With the wall
  // clock at 45000, 5 s remain against 10 s on the monotonic side; at 30000 it is 20 s against 10
  // s. The smaller one counts, so setting the wall clock back cannot prolong a hold.
  h.ends_ms = 50'000;
  h.due = t0 + 10s;
  EXPECT_EQ(h.left(45'000, t0), 5s);         // the wall clock's end comes first
  EXPECT_EQ(h.left(30'000, t0), 10s);        // the monotonic end comes first
  EXPECT_EQ(h.left(30'000, t0 + 11s), 0ms);  // past the monotonic end
  // The end lies 10 s back. The result stops at zero instead of going negative or wrapping round.
  EXPECT_EQ(h.left(60'000, t0), 0ms);        // past the wall-clock end
  // Without a monotonic end the wall clock alone decides: 50000 - 49000 leaves 1 s.
  h.due.reset();
  EXPECT_EQ(h.left(49'000, t0), 1s);
  // Adding 1000 to a value 10 below the 64-bit maximum would wrap to a time long past and end the
  // hold at once, so the sum stays at the maximum.
  EXPECT_EQ(ends_at(~0ull - 10, 1s), ~0ull);
  EXPECT_EQ(ends_at(5, 1500ms), 1505u);
}

TEST(LoadPartsSchema, ReadAndWrittenViewsDifferOnlyOnTheLabel) {
  const auto read = json::schema_document<RestedSlot>(json::SchemaForm::Read);
  const auto written = json::schema_document<RestedSlot>(json::SchemaForm::Written);
  // A member with a default is not required on reading but is required in written output, since it
  // is put out even when null. The label is the one member of this type where the lists differ.
  EXPECT_EQ(read["required"], nlohmann::json({"channel", "value", "from_default"}));
  EXPECT_EQ(written["required"], nlohmann::json({"channel", "value", "label", "from_default"}));
  EXPECT_EQ(read["properties"]["label"]["type"], nlohmann::json({"string", "null"}));
  EXPECT_TRUE(read["properties"]["label"]["default"].is_null());
  EXPECT_FALSE(read["properties"]["value"].contains("description"));

  const auto movement = json::schema_document<SensorMovement>(json::SchemaForm::Read);
  EXPECT_EQ(movement["required"].size(), 11u);
  // The enum is referred to by name and defined once, while plain numbers are described in place.
  EXPECT_EQ(movement["properties"]["severity_after"], nlohmann::json({{"$ref", "#/$defs/Severity"}}));
  EXPECT_EQ(movement["properties"]["before"],
            nlohmann::json({{"type", "number"}, {"format", "double"},
                            {"description", "What it read before output started."}}));
  const auto plan = json::schema_document<ProfilePlan>(json::SchemaForm::Read);
  EXPECT_EQ(plan["required"],
            nlohmann::json({"file", "personality", "slots", "notes", "source"}));
  // A pair is described by position through prefixItems: index 0 of a slot is the channel, index 1
  // of a note its text.
  EXPECT_EQ(plan["properties"]["slots"]["items"]["prefixItems"][0]["format"], "uint16");
  EXPECT_EQ(plan["properties"]["notes"]["items"]["prefixItems"][1]["type"], "string");
  const auto outcome = json::schema_document<LoadOutcome>(json::SchemaForm::Read);
  EXPECT_EQ(outcome["oneOf"][1]["const"], "nothing_moved");

  // The checks above need no outside validator and have run by now; only the validation of
  // instances is skipped.
  if (!testing::have_jsonschema()) GTEST_SKIP() << "python3-jsonschema is not installed";
  const std::string bare = R"({"channel":1,"value":0,"from_default":true})";
  // A final false marks an instance that must be rejected: the slot without a label in the written
  // view, the pair with three values, and the name in the wrong case. The same slot without a
  // label passes the reading view, which shows the difference between the two in practice.
  EXPECT_EQ(testing::check_schemas({
                {"written slot, reading view", json::schema_text(read),
                 json::write(RestedSlot{1, 0, std::nullopt, true})},
                {"written slot, writing view", json::schema_text(written),
                 json::write(RestedSlot{1, 0, "Macro", true})},
                {"no label, reading view", json::schema_text(read), bare},
                {"no label, writing view", json::schema_text(written), bare, false},
                {"movement", json::schema_text(movement), json::write(fan())},
                {"plan", json::schema_text(plan),
                 json::write(ProfilePlan{"f", 1, {{1, 2}}, {{1, "n"}}, "s"})},
                {"plan with a bad pair", json::schema_text(plan),
                 R"({"file":"f","personality":1,"slots":[[1,2,3]],"notes":[],"source":"s"})",
                 false},
                {"outcome", json::schema_text(outcome), R"("moved")"},
                {"bad outcome", json::schema_text(outcome), R"("Moved")", false},
            }),
            "");
}

}  // namespace load_parts_test
}  // namespace veltrix::tasks::load
