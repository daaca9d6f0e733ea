// Two snapshots compared: time order, the sentence of every kind of
// difference, and the written JSON form with its schema.
#include "veltrix/findings/compare/comparison.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "compare_fixtures.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/testing/json_schema_check.hpp"

namespace veltrix::findings::compare {
namespace comparison_test {

using namespace fixtures;  // NOLINT(google-build-using-namespace)

// Used for every expected English text here. It also leaves temperatures in °C, which the
// Fahrenheit test relies on for its contrast.
const text::Locale kEn;

// Sets a name and a type on top of the plain fixture, so the sentence shows the name ("new error
// STS_OVERTEMP: ...") instead of taking the wording for a status without one.
StatusEntry named_status(const char* name, const char* type, Severity severity) {
  StatusEntry e = status(0x0001, severity);
  e.name = name;
  e.status_type = type;
  e.text = "Sensor 1 over temperature";
  return e;
}

// One difference with the rating and text expected for it. Both expectations are written by hand
// and are never fed into the code under test, so a wrong rating or sentence shows up as a
// mismatch.
struct Row {
  Difference difference;
  Severity rating;
  std::string text;
};

// A row per kind (and the variants of its sentence), with its rating and its
// English text.
std::vector<Row> rows() {
  // Shared by the appeared and cleared rows, so only the kind and the sub-device number vary.
  // Number 0 is the root and gets no prefix, while 2 gives "sub-device 2: new warning: ...".
  const Finding hot = finding("sensor-hot", Severity::Warning);
  // The name stays unset, which selects the other wording: "new warning status: Fan stalled".
  StatusEntry unnamed = status(0x0002, Severity::Warning);
  unnamed.status_type = "warning";
  unnamed.text = "Fan stalled";
  // With neither a PID name nor a decoded value, the sentence falls back to the hex PID and the
  // raw bytes: "PID 0x8001 = 01 02".
  const snapshot::QueuedEntry raw{0x8001, std::nullopt, std::nullopt, "01 02"};
  // When both name and value are present they replace the hex PID and the bytes, so "00 11" must
  // not appear in the text.
  const snapshot::QueuedEntry decoded{0x00F0, "DMX_START_ADDRESS",
                                      Sentence("value-address", {{"address", 17}}, "17"), "00 11"};
  const Sentence full("state-word", {{"word", "full"}}, "full");
  const Sentence fuse("problem-fuse", {}, "the fuse reads open");
  // Ratings follow the later state: a rollup from OK to ERROR rates Error, one from WARNING to OK
  // rates Ok, and a sensor that stays at Error still rates Error. Whatever is cleared rates Ok,
  // while a sensor or sub-device found in one report only rates Warning on either side.
  return {
      {DifferentUnit{{0x4C55, 1}, {0x4C55, 2}}, Severity::Warning,
       "these are two different fixtures: 4C55:00000001 then 4C55:00000002 — not one unit over "
       "time"},
      {Rollup{Severity::Ok, Severity::Error}, Severity::Error, "overall OK → ERROR"},
      {Rollup{Severity::Warning, Severity::Ok}, Severity::Ok, "overall WARNING → OK"},
      {FindingAppeared{0, hot}, Severity::Warning, "new warning: text of sensor-hot"},
      {FindingAppeared{2, hot}, Severity::Warning, "sub-device 2: new warning: text of sensor-hot"},
      {FindingAppeared{0, finding("config-address-fits", Severity::Ok)}, Severity::Ok,
       "new note: text of config-address-fits"},
      {FindingCleared{3, hot}, Severity::Ok, "sub-device 3: no longer: text of sensor-hot"},
      {StatusAppeared{unnamed}, Severity::Warning, "new warning status: Fan stalled"},
      {StatusAppeared{named_status("STS_OVERTEMP", "error", Severity::Error)}, Severity::Error,
       "new error STS_OVERTEMP: Sensor 1 over temperature"},
      {StatusCleared{named_status("STS_OVERTEMP", "error", Severity::Error)}, Severity::Ok,
       "cleared STS_OVERTEMP: Sensor 1 over temperature"},
      {SensorChanged{0, 0, "Head", "°C", 40, 41.5, Severity::Ok, Severity::Ok}, Severity::Ok,
       "Head: 40 → 41.5 °C"},
      {SensorChanged{0, 0, "Head", "°C", 60, 71, Severity::Ok, Severity::Warning},
       Severity::Warning, "Head: 60 → 71 °C (OK → WARNING)"},
      {SensorChanged{2, 1, "Count", "", 3, 4, Severity::Error, Severity::Error}, Severity::Error,
       "sub-device 2 Count: 3 → 4 "},
      {SensorOnlyIn{Side::Before, 0, 3, "Head"}, Severity::Warning,
       "sensor Head is gone — it was in the earlier report only"},
      {SensorOnlyIn{Side::After, 1, 0, "Fan"}, Severity::Warning,
       "sub-device 1 sensor Fan is new — it was not in the earlier report"},
      {ConfigChanged{"start_address", "1", "17"}, Severity::Warning,
       "DMX start address changed 1 → 17"},
      {ConfigChanged{"personality", "1", "2 (Extended)"}, Severity::Warning,
       "DMX personality changed 1 → 2 (Extended)"},
      {SoftwareChanged{"0x00000000", "0x0000001A"}, Severity::Ok,
       "firmware changed \"0x00000000\" → \"0x0000001A\""},
      {LabelChanged{"FOH 3", std::nullopt}, Severity::Ok, "device label \"FOH 3\" → unset"},
      {LabelChanged{std::nullopt, "Stage left"}, Severity::Ok,
       "device label unset → \"Stage left\""},
      {CounterChanged{"lamp_hours", 120, 100}, Severity::Ok, "lamp hours 120 → 100 (-20 since)"},
      {CounterChanged{"power_cycles", 7, 9}, Severity::Ok, "power cycles 7 → 9 (2 since)"},
      {Queued{raw}, Severity::Ok, "changed at the device since: PID 0x8001 = 01 02"},
      {Queued{decoded}, Severity::Ok, "changed at the device since: DMX_START_ADDRESS: 17"},
      {ReadingChanged{"power_state", std::nullopt, full}, Severity::Ok,
       "power state: not reported → full"},
      {ReadingChanged{"dmx_fail_mode", full, std::nullopt}, Severity::Ok,
       "DMX-fail behavior: full → not reported"},
      {ProblemAppeared{fuse}, Severity::Warning, "new problem: the fuse reads open"},
      {ProblemCleared{fuse}, Severity::Ok, "no longer a problem: the fuse reads open"},
      {SubDeviceOnlyIn{Side::After, 2}, Severity::Warning,
       "sub-device 2 is new — it was not in the earlier report"},
      {SubDeviceOnlyIn{Side::Before, 4}, Severity::Warning,
       "sub-device 4 is gone — it was in the earlier report only"},
  };
}

// Builds a Change from a single difference without needing two snapshots that produce it. It reads
// only `row.difference`: the severity comes from `rating()`, not from `row.rating`, so callers may
// leave the other two members as fillers.
Change change_of(const Row& row) {
  // Rendering once keeps id, args and text consistent, as all three are taken from the same
  // sentence.
  const text::Sentence s(row.difference.message(), kEn);
  return Change{rating(row.difference), row.difference, s.id(), s.args(), s.text()};
}

TEST(CompareComparison, SentenceOfEveryKind) {
  // Holds variant indexes, so several rows of the same kind count once.
  std::set<std::size_t> kinds;
  for (const Row& row : rows()) {
    const Change c = change_of(row);
    EXPECT_EQ(c.text, row.text) << c.id;
    EXPECT_EQ(c.severity, row.rating) << row.text;
    kinds.insert(row.difference.index());
  }
  // Fails when a kind is added to the variant without a row in `rows()`, which also feeds the
  // schema test below.
  EXPECT_EQ(kinds.size(), std::variant_size_v<DifferenceKinds>);

  const auto args = [](const Difference& d) { return d.message().args(); };
  // The delta is signed and is later minus earlier: 100 - 120 = -20. A counter that went down must
  // not wrap around.
  EXPECT_EQ(args(CounterChanged{"lamp_hours", 120, 100}),
            (text::Args{{"counter", "lamp_hours"}, {"delta", -20}, {"from", 120}, {"to", 100}}));
  // An unset label becomes an empty string in the args, so `had` and `has` carry the distinction
  // that the sentence needs to print "unset".
  EXPECT_EQ(args(LabelChanged{std::nullopt, "x"}),
            (text::Args{{"from", ""}, {"had", "no"}, {"has", "yes"}, {"to", "x"}}));
  // The fixture status has no name, so `named` is "no" and `name` is present but empty.
  EXPECT_EQ(args(StatusCleared{status(9, Severity::Ok)}),
            (text::Args{{"name", ""}, {"named", "no"}, {"text", "status"}}));
}

TEST(CompareComparison, TimeOrderUnitAndWorst) {
  DiagnosticSnapshot early = base();
  DiagnosticSnapshot late = base();
  // The base is taken at 1000 ms, so the two visits lie 61000 - 1000 = 60000 ms apart.
  late.taken_at_unix_ms = 61000;
  late.rollup = Severity::Warning;
  late.config.start_address = 17;
  late.counters.lamp_hours = 130;

  // Passed in the wrong order on purpose: `compare` sorts by the time taken, so the swapped call
  // on the next line must give an equal result.
  const Comparison c = compare(late, early, kEn);
  EXPECT_EQ(c, compare(early, late, kEn));
  EXPECT_EQ(c.before, SnapshotRef::of(early));
  EXPECT_EQ(c.after, SnapshotRef::of(late));
  EXPECT_TRUE(c.same_unit);
  EXPECT_EQ(c.elapsed_ms, 60000u);
  // The rollup and the address change both rate Warning, and the lamp hours rate Ok, so the
  // maximum is Warning.
  EXPECT_EQ(c.worst, Severity::Warning);
  std::vector<std::string> texts;
  for (const Change& ch : c.changes) texts.push_back(ch.text);
  // The order of changes is part of the result: rollup first, then configuration, then counters.
  EXPECT_EQ(texts,
            (std::vector<std::string>{"overall OK → WARNING", "DMX start address changed 1 → 17",
                                      "lamp hours 100 → 130 (30 since)"}));

  const Comparison same = compare(early, early, kEn);
  EXPECT_TRUE(same.changes.empty());
  EXPECT_EQ(same.worst, Severity::Ok);
  EXPECT_EQ(same.elapsed_ms, 0u);
  EXPECT_TRUE(same.same_unit);

  // Equal times: the first argument is `before`.
  DiagnosticSnapshot other = base();
  // Only the UID differs from `early`, so the different-unit entry must be the sole change.
  other.uid = {0x1234, 9};
  const Comparison two = compare(other, early, kEn);
  EXPECT_EQ(two.before.uid, other.uid);
  EXPECT_FALSE(two.same_unit);
  // Stops the test here if the list is empty, because the next line indexes into it.
  ASSERT_EQ(two.changes.size(), 1u);
  EXPECT_EQ(two.changes[0].difference, Difference(DifferentUnit{{0x1234, 9}, {0x4C55, 1}}));
  EXPECT_EQ(two.worst, Severity::Warning);
}

TEST(CompareComparison, FahrenheitShowsOnlyInTheText) {
  DiagnosticSnapshot before = base();
  DiagnosticSnapshot after = base();
  after.taken_at_unix_ms = 2000;
  after.sensors[0].value = 50;
  // The value is cut short because a subtag in a Unicode locale extension holds at most eight
  // characters.
  const auto locale = text::Locale::parse("en-US-u-mu-fahrenhe");
  ASSERT_TRUE(locale.ok());
  const Comparison c = compare(before, after, *locale);
  ASSERT_EQ(c.changes.size(), 1u);
  // 40 × 9 / 5 + 32 = 104 and 50 × 9 / 5 + 32 = 122.
  EXPECT_EQ(c.changes[0].text, "Head: 104 → 122 °F");
  // The args keep the measured Celsius values and unit, so a program reading them gets the same
  // numbers whatever the reader's locale.
  EXPECT_EQ(c.changes[0].args.at("from"), text::Arg(40.0));
  EXPECT_EQ(c.changes[0].args.at("to"), text::Arg(50.0));
  EXPECT_EQ(c.changes[0].args.at("unit"), text::Arg("°C"));
  EXPECT_EQ(compare(before, after, kEn).changes[0].text, "Head: 40 → 50 °C");
}

TEST(CompareComparison, WrittenForm) {
  const DiagnosticSnapshot s = base();
  EXPECT_EQ(json::write(compare(s, s, kEn)),
            R"({"before":{"uid":"4C55:00000001","taken_at_unix_ms":1000,"model_description":null,)"
            R"("software_version_label":null,"rollup":"ok"},)"
            R"("after":{"uid":"4C55:00000001","taken_at_unix_ms":1000,"model_description":null,)"
            R"("software_version_label":null,"rollup":"ok"},)"
            R"("same_unit":true,"elapsed_ms":0,"worst":"ok","changes":[]})");

  // The rating and text are fillers, since `change_of` ignores them.
  const auto written = [](const Difference& d) {
    return json::write(change_of(Row{d, Severity::Ok, ""}));
  };
  // The unset label is written in two ways: null inside `difference`, but an empty string with
  // `had` set to "no" inside `args`.
  EXPECT_EQ(
      written(LabelChanged{std::nullopt, "Stage left"}),
      R"({"severity":"ok","difference":{"kind":"label_changed","from":null,"to":"Stage left"},)"
      R"("id":"compare-label-changed","args":{"from":"","had":"no","has":"yes","to":"Stage left"},)"
      R"("text":"device label unset → \"Stage left\""})");
  EXPECT_EQ(json::write(Difference(ReadingChanged{"lamp_state", std::nullopt,
                                                  Sentence("lamp-on", {{"hours", 3}}, "on")})),
            R"({"kind":"reading_changed","field":"lamp_state","from":null,)"
            R"("to":{"id":"lamp-on","args":{"hours":3},"text":"on"}})");
  // JSON has no NaN, so the reading is written as null. 40.25 is exact in binary and prints
  // without rounding digits.
  EXPECT_EQ(json::write(Difference(SensorChanged{1, 2, "Head", "°C", 40.25,
                                                 std::numeric_limits<double>::quiet_NaN(),
                                                 Severity::Ok, Severity::Error})),
            R"({"kind":"sensor","sub_device":1,"number":2,"name":"Head","unit":"°C",)"
            R"("from":40.25,"to":null,"severity_from":"ok","severity_to":"error"})");
  EXPECT_EQ(json::write(Difference(SubDeviceOnlyIn{Side::Before, 4})),
            R"({"kind":"sub_device_only_in","side":"before","number":4})");
}

TEST(CompareComparison, Schema) {
  const auto doc = json::schema_document<Comparison>(json::SchemaForm::Written);
  EXPECT_EQ(doc.at("required"), nlohmann::json::array({"before", "after", "same_unit", "elapsed_ms",
                                                       "worst", "changes"}));
  // Compared exactly, including the line break within the description.
  EXPECT_EQ(doc.at("properties").at("worst").at("description"),
            "Worst severity across `changes` — `Ok` when nothing changed for the\nworse.");
  const auto& defs = doc.at("$defs");
  EXPECT_EQ(defs.at("Change").at("required"),
            nlohmann::json::array({"severity", "difference", "id", "args", "text"}));
  EXPECT_EQ(defs.at("Side").at("enum"), nlohmann::json::array({"before", "after"}));
  const auto& kinds = defs.at("Difference").at("oneOf");
  // One entry per alternative of the variant. A new kind changes this count as well as needing its
  // own row in `rows()`.
  ASSERT_EQ(kinds.size(), 17u);
  std::vector<std::string> described;
  for (const auto& k : kinds) {
    const std::string name = k.at("properties").at("kind").at("const");
    EXPECT_EQ(k.at("required").at(0), "kind") << name;
    // Gathers only the kinds that carry a description, in schema order, so adding or dropping one
    // changes the list below.
    if (k.contains("description")) described.push_back(name);
  }
  EXPECT_EQ(described,
            (std::vector<std::string>{"different_unit", "finding_appeared", "status_appeared",
                                      "sensor", "sensor_only_in", "config_changed", "counter",
                                      "queued", "reading_changed", "sub_device_only_in"}));
  // Index 11 is the counter kind, counting from zero. A kind inserted before it shifts this
  // position.
  EXPECT_EQ(kinds.at(11).at("description"),
            "`device_hours`, `lamp_hours`, `lamp_strikes` or `power_cycles`.");

  // The skip leaves the test at this point, so the checks above run even without the Python
  // package, and only the validation of documents is lost.
  if (!testing::have_jsonschema()) GTEST_SKIP() << "python3-jsonschema is not installed";
  // Comparing equal snapshots gives a valid frame with no changes, which is then filled with one
  // entry per row. The schema checks shape, so `worst` need not match the added entries.
  Comparison every = compare(base(), base(), kEn);
  for (const Row& row : rows()) every.changes.push_back(change_of(row));
  // Infinity is no JSON number either, so the schema has to accept what is written for it as well
  // as for finite readings.
  every.changes.push_back(
      change_of(Row{SensorChanged{0, 0, "Head", "°C", 1, std::numeric_limits<double>::infinity(),
                                  Severity::Ok, Severity::Ok},
                    Severity::Ok, ""}));
  DiagnosticSnapshot early = base();
  DiagnosticSnapshot late = base();
  late.taken_at_unix_ms = 5000;
  // A different unit with new labels, a hotter sensor and a problem puts several kinds into one
  // document that `compare` itself produced.
  late.uid = {0x7FF1, 3};
  late.identity.model_description = shown("Spot 575");
  late.identity.software_version_label = shown("v2.1");
  late.sensors[0].value = 77;
  late.sensors[0].severity = Severity::Warning;
  late.problems = {Sentence("problem-fuse", {}, "the fuse reads open")};
  const std::string w = json::schema_text(doc);
  std::string wrong_kind = json::write(every);
  // The 16 characters are the 14 of the kind's name plus its two quotes. The search finds it
  // because the first row is a different-unit one; if it were absent, `replace` would throw.
  wrong_kind.replace(wrong_kind.find("\"different_unit\""), 16, "\"differing_unit\"");
  // An empty result means that each document was judged as expected. A trailing false marks one
  // the schema must reject: a kind it does not know, and an otherwise valid document with
  // `elapsed_ms` at -1, written by hand.
  EXPECT_EQ(testing::check_schemas({
                {"every kind", w, json::write(every)},
                {"two visits", w, json::write(compare(late, early, kEn))},
                {"nothing changed", w, json::write(compare(early, early, kEn))},
                {"unknown kind", w, wrong_kind, false},
                {"negative elapsed", w,
                 R"({"before":{"uid":"4C55:00000001","taken_at_unix_ms":1000,)"
                 R"("model_description":null,"software_version_label":null,"rollup":"ok"},)"
                 R"("after":{"uid":"4C55:00000001","taken_at_unix_ms":1000,)"
                 R"("model_description":null,"software_version_label":null,"rollup":"ok"},)"
                 R"("same_unit":true,"elapsed_ms":-1,"worst":"ok","changes":[]})",
                 false},
            }),
            "");
}

}  // namespace comparison_test
}  // namespace veltrix::findings::compare
