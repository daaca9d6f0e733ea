/*
 * Pins the JSON form of a LoadReport: the text written, what reading accepts or refuses, and the
 * schemas for both directions. One filled-in report feeds the three tests. It is written to JSON
 * once per input, and small helpers then drop, replace or prepend members to build the document a
 * row needs. The reading table pairs such documents with the expected report or error message, and
 * the schema test validates some of them against the generated schemas. Literal strings and
 * element counts further down depend on the sample, so a change to it has to be carried through
 * there.
 */
#include <gtest/gtest.h>

#include <string>

#include "both_paths.hpp"
#include "veltrix/tasks/load/load_report.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/testing/json_schema_check.hpp"

namespace veltrix::tasks::load {
namespace load_report_test {

using findings::assess::Severity;
using namespace both_paths;
using Doc = nlohmann::ordered_json;

const text::Locale kEn;

// The text is the id with a full stop and there are no arguments, so the expected JSON can be read
// off the id: `load-moved` gives `"args":{}` and `"text":"load-moved."`.
text::Sentence sentence(const char* id) { return text::Sentence(id, {}, std::string(id) + "."); }

// `device_label`, `round_trip`, `output_ended` and `problems` are deliberately not set: the
// writing test expects them as null, as no member at all, as true and as an empty array.
LoadReport sample() {
  LoadReport r;
  r.uid = rdm::Uid{0x7FF1, 0x42};
  r.model = "Wash 300";
  r.new_to_bench = true;
  r.baseline_rollup = Severity::Warning;
  r.level = 255;
  r.slots = {{1, 255}, {2, 0}};
  r.profile_plan = ProfilePlan{"acme/wash.json", 1, {{3, 0}}, {{3, "Macro"}}, "Manual"};
  r.rested = {{5, 0, std::nullopt, false}};
  r.hold.slots = 24;
  r.hold.summary = sentence("dmx-held");
  r.started_ms = 1'700'000'000'000;
  r.ended_ms = 1'700'000'012'000;
  // Agrees with the two times above: 12000 ms apart is 12.0 s. A whole number also lets the
  // reading table check that the integer 12 is accepted for this floating point member.
  r.held_s = 12.0;
  r.polls = 12;
  // The figures are typed in, not computed, and are kept consistent by hand: 41.5 less 30.0 is the
  // 11.5.
  r.movements = {{0, 1, "Temp", "C", 30.0, 41.5, 42.0, 11.5, true, Severity::Ok, Severity::Ok}};
  findings::snapshot::StatusEntry hot;
  hot.severity = Severity::Warning;
  hot.status_type = "warning";
  hot.id = 0x0001;
  hot.name = "STS_OVERTEMP";
  hot.text = "over temperature";
  hot.text_source = findings::snapshot::StatusTextSource::Standard;
  r.status_appeared = {hot};
  r.events = {poll::Event::record(1'700'000'005'000,
                                     poll::ConfigChanged{"start_address", "1", "17"}, kEn)};
  r.outcome = LoadOutcome::Moved;
  r.summary = sentence("load-moved");
  r.notes = {sentence("load-correlation")};
  return r;
}

TEST(LoadReportJson, ThreeLayoutsOfOneReport) {
  LoadReport r = sample();
  const std::string compact = json::write(r);
  // `rfind` with position 0 can match only at the very start, so comparing its result with 0 is a
  // prefix test.
  EXPECT_EQ(compact.rfind(R"({"uid":"7FF1:00000042","model":"Wash 300","device_label":null,)"
                          R"("new_to_bench":true,"baseline_rollup":"warning","level":255,)"
                          R"("slots":[[1,255],[2,0]],"profile_plan":{"file":"acme/wash.json")",
                          0),
            0u)
      << compact;
  // No round trip: the member is left out and `movements` follows `polls`.
  EXPECT_NE(compact.find(R"("held_s":12.0,"polls":12,"movements":[)"), std::string::npos);
  EXPECT_NE(compact.find(R"("events":[{"at_ms":1700000005000,"delta":{"kind":"config_changed",)"),
            std::string::npos);
  // The empty `problems` list is still written, as `[]`; only the round trip is dropped when it
  // has no value.
  EXPECT_TRUE(compact.ends_with(R"("output_ended":true,"notes":[{"id":"load-correlation",)"
                                R"("args":{},"text":"load-correlation."}],"problems":[]})"))
      << compact;

  // Two spaces of indent, an empty array kept on one line, and no newline after the closing brace.
  const std::string pretty = json::write_pretty(r);
  EXPECT_EQ(pretty.rfind("{\n  \"uid\": \"7FF1:00000042\",\n  \"model\": \"Wash 300\",\n", 0), 0u);
  EXPECT_TRUE(pretty.ends_with("\n  ],\n  \"problems\": []\n}")) << pretty;

  // A plain `nlohmann::json` object sorts its keys, so here `baseline_rollup` comes first and
  // `uid` last, and the members of `summary` are sorted too. The two text layouts keep the
  // report's own member order.
  const nlohmann::json value = json::to_value(r);
  const std::string printed = value.dump();
  EXPECT_EQ(printed.rfind(R"({"baseline_rollup":"warning",)", 0), 0u) << printed;
  EXPECT_TRUE(printed.ends_with(R"("summary":{"args":{},"id":"load-moved","text":"load-moved."},)"
                                R"("uid":"7FF1:00000042"})"))
      << printed;

  for (const auto& text : {compact, pretty}) EXPECT_EQ(*json::read<LoadReport>(text), r);
  EXPECT_EQ(*json::from_value<LoadReport>(value), r);

  // With a value set the member appears, in its place between `polls` and `movements`.
  r.round_trip = poll::RoundTrip{3, 800, 900, 1500, 1500};
  const std::string with = json::write(r);
  EXPECT_NE(with.find(R"("polls":12,"round_trip":{"replies":3,"min_us":800,"p50_us":900,)"
                      R"("p95_us":1500,"max_us":1500},"movements":[)"),
            std::string::npos)
      << with;
  EXPECT_EQ(*json::read<LoadReport>(with), r);
  EXPECT_EQ(*json::from_value<LoadReport>(json::to_value(r)), r);
}

// The sample as a document whose members can be changed in place.
Doc base() { return Doc::parse(json::write(sample())); }
// Starts from a fresh document on each call, so rows cannot affect one another. Erasing a key that
// is not there does nothing, which is why `round_trip` may be named although the sample has none.
std::string without(std::initializer_list<const char*> keys) {
  Doc d = base();
  for (const char* k : keys) d.erase(k);
  return d.dump();
}
// A key the document already has keeps its place; a new one, such as `round_trip` or `comment`,
// goes to the end. Rows that add one therefore also show that a report is read whatever the order
// of its members.
std::string with(const char* key, Doc value) {
  Doc d = base();
  d[key] = std::move(value);
  return d.dump();
}
// Spliced in as text because a `Doc` cannot hold the same key twice. `substr(1)` drops the opening
// brace, and the sample's own member, coming later, is the last of the two.
std::string with_first(const std::string& member) {  // put before every other member
  return "{" + member + "," + base().dump().substr(1);
}
// `from` must occur in `text`: otherwise `find` gives `npos` and `replace` throws
// `std::out_of_range`. Only the first occurrence is changed.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}
LoadReport changed(void (*change)(LoadReport&)) {
  LoadReport r = sample();
  change(r);
  return r;
}

TEST(LoadReportJson, Reading) {
  const LoadReport r = sample();
  // Ends up as thirty Ms, three spaces and seven Ms. The first 32 characters are the thirty Ms and
  // two spaces, so the table expects thirty Ms.
  std::string model40(40, 'M');
  model40.replace(30, 3, "   ");  // cut at 32, then trailing spaces go
  const Doc document = base();
  Doc as_array = Doc::array();
  // The array form goes by position, and `ordered_json` yields the members in the order they were
  // written.
  for (const auto& [k, v] : document.items()) {
    if (k != "round_trip") as_array.push_back(v);
  }
  ASSERT_EQ(as_array.size(), 22u);  // no round trip in the sample: null stands in its place
  Doc full_array = as_array;
  // `polls` is element 13 and `movements` follows it, so the null goes in at 14 and makes 23
  // elements.
  full_array.insert(full_array.begin() + 14, nullptr);
  Doc short_array = full_array;
  // Drops `problems`, a required member. The length in the error is the position of the first
  // required element not found: 22 here, and 3 for an array holding just the uid, since `model`
  // and `device_label` at 1 and 2 may be missed.
  short_array.erase(short_array.end() - 1);
  Doc long_array = full_array;
  long_array.push_back(0);

  // A row is a JSON text and its outcome, a report or an error message; a third entry gives the
  // outcome for a parsed value where that differs from text. The model with an accented letter and
  // a control character expects the plain sample, as both characters are dropped.
  run<LoadReport>({
      {base().dump() + "\n", r},
      // Members a reader may miss take their defaults.
      {without({"model", "device_label", "profile_plan", "round_trip", "rested", "started_ms",
                "ended_ms"}),
       changed([](LoadReport& x) {
         // `device_label` and `round_trip` need no reset, being unset in the sample already.
         x.model.reset();
         x.profile_plan.reset();
         x.rested.clear();
         x.started_ms = x.ended_ms = 0;
       })},
      {with("profile_plan", nullptr), changed([](LoadReport& x) { x.profile_plan.reset(); })},
      {with("round_trip", nullptr), r},
      {with("notes", Doc::array()), changed([](LoadReport& x) { x.notes.clear(); })},
      {with("held_s", 12), r},
      {with("comment", "added by hand"), r},
      {with("model", model40), changed([](LoadReport& x) { x.model = std::string(30, 'M'); })},
      {with("model", "Wash\u00e9 300\u0007"), r},
      // Required members, nulls and forms.
      {without({"notes"}), "missing field `notes`"},
      {without({"problems"}), "missing field `problems`"},
      {without({"uid", "hold"}), "missing field `uid`"},
      {with("rested", nullptr), "invalid type: null, expected a sequence"},
      {with("started_ms", nullptr), "invalid type: null, expected u64"},
      {with("notes", nullptr), "invalid type: null, expected a sequence"},
      {with("level", 256), "invalid value: integer `256`, expected u8"},
      {with("level", -1), "invalid value: integer `-1`, expected u8"},
      {with("level", 2.0), "invalid type: floating point `2.0`, expected u8"},
      {with("started_ms", 1.7e12), "invalid type: floating point `1700000000000.0`, expected u64"},
      {with("started_ms", -1), "invalid value: integer `-1`, expected u64"},
      {with("polls", "12"), "invalid type: string \"12\", expected usize"},
      {with("held_s", nullptr), "invalid type: null, expected f64"},
      {with("outcome", "Moved"), "unknown variant `Moved`, expected `moved` or `nothing_moved`"},
      {with("outcome", Doc{{"nothing_moved", nullptr}}),
       changed([](LoadReport& x) { x.outcome = LoadOutcome::NothingMoved; })},
      {with("outcome", Doc{{"moved", 1}}), "invalid type: integer `1`, expected unit"},
      {with("baseline_rollup", "fine"),
       "unknown variant `fine`, expected one of `ok`, `warning`, `error`"},
      {with("slots", Doc::parse("[[12]]")), "invalid length 1, expected a tuple of size 2"},
      {with("slots", Doc::parse("[[70000,1]]")), "invalid value: integer `70000`, expected u16"},
      {with("slots", Doc::parse("[[0,1],[600,2]]")),
       changed([](LoadReport& x) { x.slots = {{0, 1}, {600, 2}}; })},
      // A fault inside a nested record fails the whole report.
      {with("rested", Doc::parse(R"([{"channel":5,"value":0}])")),
       "missing field `from_default`"},
      {with("movements", Doc::parse(R"([{"sub_device":0}])")), "missing field `number`"},
      // Given twice: refused from text, the last one counts in a parsed value.
      {with_first(R"("uid":"7FF1:00000001")"), "duplicate field `uid`", r},
      {with_first(R"("model":null)"), "duplicate field `model`", r},
      // Several faults: text meets `uid` first, a parsed value `level` (by name).
      {replaced(with("level", "x"), R"("uid":"7FF1:00000042")", R"("uid":5)"),
       "invalid type: integer `5`, expected a string",
       "invalid type: string \"x\", expected u8"},
      // The array form.
      {full_array.dump(), r},
      {short_array.dump(), "invalid length 22, expected struct LoadReport with 23 elements"},
      {R"(["7FF1:00000042"])", "invalid length 3, expected struct LoadReport with 23 elements"},
      {"[]", "invalid length 0, expected struct LoadReport with 23 elements"},
      {long_array.dump(), "trailing characters",
       "invalid length 24, expected fewer elements in array"},
      {"null", "invalid type: null, expected struct LoadReport"},
  });
  // Only whitespace may follow a filed report.
  EXPECT_FALSE(json::read<LoadReport>(base().dump() + " {}"));
  EXPECT_FALSE(json::read<LoadReport>(base().dump() + ","));
}

TEST(LoadReportSchema, ReadingAndWritingViews) {
  const auto read = json::schema_document<LoadReport>(json::SchemaForm::Read);
  const auto written = json::schema_document<LoadReport>(json::SchemaForm::Written);
  // The order counts in this comparison and is the report's member order. The seven names left out
  // are those the first `without` row above removes.
  EXPECT_EQ(read["required"],
            nlohmann::json({"uid", "new_to_bench", "baseline_rollup", "level", "slots", "hold",
                            "held_s", "polls", "movements", "status_appeared", "events",
                            "outcome", "summary", "output_ended", "notes", "problems"}));
  // Has to be a `Doc`: a plain json object would give the keys sorted, and the comparison below
  // takes order into account.
  const Doc document = base();
  nlohmann::json all = nlohmann::json::array();
  for (const auto& [k, v] : document.items()) all.push_back(k);
  EXPECT_EQ(written["required"], all);  // the sample has no round trip: every other member

  const auto& p = read["properties"];
  EXPECT_EQ(p["model"], nlohmann::json({{"type", {"string", "null"}}, {"default", nullptr}}));
  EXPECT_EQ(p["profile_plan"]["anyOf"],
            nlohmann::json({{{"$ref", "#/$defs/ProfilePlan"}}, {{"type", "null"}}}));
  // Both may be missed when reading, yet the schema states no default for them, unlike `model`
  // with its null.
  EXPECT_FALSE(p["profile_plan"].contains("default"));
  EXPECT_FALSE(p["round_trip"].contains("default"));
  EXPECT_EQ(p["rested"]["default"], nlohmann::json::array());
  EXPECT_EQ(p["started_ms"]["default"], 0);
  EXPECT_EQ(p["started_ms"]["format"], "uint64");
  EXPECT_FALSE(p["started_ms"].contains("maximum"));
  EXPECT_EQ(p["polls"]["format"], "uint");
  EXPECT_EQ(p["hold"]["description"], "What went on the wire, in both channel numberings.");
  for (const char* bare : {"uid", "model", "device_label", "ended_ms", "outcome", "summary"})
    EXPECT_FALSE(p[bare].contains("description")) << bare;
  for (const char* def : {"ProfilePlan", "RestedSlot", "SensorMovement", "LoadOutcome", "Severity",
                          "HoldReport", "RoundTrip", "StatusEntry", "Event", "Sentence"})
    EXPECT_TRUE(read["$defs"].contains(def)) << def;

  // Skipping returns from the test here, so the checks above have run by then.
  if (!testing::have_jsonschema()) GTEST_SKIP() << "python3-jsonschema is not installed";
  // Takes the other choice from the sample on two members, a round trip present and a null plan,
  // so the writing view is tried both ways.
  LoadReport timed = sample();
  timed.round_trip = poll::RoundTrip{1, 5, 5, 5, 5};
  timed.profile_plan.reset();
  const std::string no_rested = without({"rested"});
  // A trailing `false` marks a document the schema must refuse. The report without `rested` passes
  // the reading view and fails the writing one, which is the difference between the two.
  EXPECT_EQ(testing::check_schemas({
                {"written, reading view", json::schema_text(read), json::write(sample())},
                {"written, writing view", json::schema_text(written), json::write(sample())},
                {"round trip, writing view", json::schema_text(written), json::write(timed)},
                {"no rested, reading view", json::schema_text(read), no_rested},
                {"no rested, writing view", json::schema_text(written), no_rested, false},
                {"bad outcome", json::schema_text(read), with("outcome", "Moved"), false},
            }),
            "");
}

}  // namespace load_report_test
}  // namespace veltrix::tasks::load
