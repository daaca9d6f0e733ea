// JSON forms of the DMX configuration with its slots and of sensor readings:
// the three sinks, both readers with their defaults and refusals, and the
// schemas against written documents.

#include <gtest/gtest.h>

#include <string>

#include "json_checks.hpp"
#include "veltrix/findings/snapshot/dmx_config.hpp"
#include "veltrix/findings/snapshot/sensor_reading.hpp"

namespace veltrix::findings::snapshot {
namespace config_sensor_json_test {

using assess::Finding;
using assess::Severity;
using checks::expect_refusals;
using checks::read_both;

// A configuration with its optional members filled, so that writing it shows the keys an empty one
// leaves out. Tests that need a variant change their own copy.
DmxConfig full_config() {
  DmxConfig c;
  c.start_address = 1;
  c.personality = 2;
  c.personality_count = 3;
  c.personality_name = "Mode 2";
  c.personality_id = "0012.0003";
  c.footprint = 16;
  // Present and zero, which is not the same as absent: this is written as 0, while a default
  // `DmxConfig` has no such key in its JSON.
  c.personality_footprint = 0;
  // Has to be true to appear in the JSON at all; the default, false, is left out.
  c.footprint_stuck = true;
  c.findings = {Finding(Severity::Warning, "config-footprint-stuck", {}, "Stuck.")};
  // The members are offset, channel, kind, label, label source, slot id, modified offset and
  // default value. The first slot has a label and no `modifies`; the second is the reverse and
  // modifies offset 0, so a zero there must be written as 0 and not as null.
  c.slots = {
      SlotReading{0, 1, "primary", "Dimmer", SlotLabelSource::Fixture, 1, std::nullopt, 0},
      SlotReading{1, 2, "fine", std::nullopt, SlotLabelSource::Unknown, std::nullopt, 0,
                  std::nullopt},
  };
  return c;
}

// A plain reading without history, notes or undefined limits. Severity is not set here, and the
// tests expect the default to be written as "ok".
SensorReading reading() {
  SensorReading r;
  r.number = 1;
  r.name = "Temp";
  r.kind = "temperature";
  // Not ASCII on purpose of the comparison: the degree sign is expected unescaped in the written
  // text.
  r.unit = "°C";
  // `value` is the scaled number and `raw` the one before scaling. They are stored side by side
  // and not derived from each other when read: a later test reads 118 beside a raw 205.
  r.value = 20.5;
  r.raw = 205;
  // Whole numbers in a pair of doubles, so they are written with a decimal, as -40.0 and 100.0.
  r.range = {-40, 100};
  r.normal = {0, 60};
  return r;
}

TEST(DmxConfigJson, WrittenAlikeToEverySink) {
  // This form keeps a fixed member order that starts with `start_address` and ends with `slots`.
  // Absent values inside a slot are written as null and not dropped.
  checks::expect_sinks(
      full_config(),
      R"({"start_address":1,"personality":2,"personality_count":3,"personality_name":"Mode 2",)"
      R"("personality_id":"0012.0003","footprint":16,"personality_footprint":0,"footprint_stuck":true,)"
      R"("findings":[{"severity":"warning","id":"config-footprint-stuck","args":{},"text":"Stuck."}],)"
      R"("slots":[{"offset":0,"channel":1,"kind":"primary","label":"Dimmer","label_source":"fixture",)"
      R"("slot_id":1,"modifies":null,"default_value":0},{"offset":1,"channel":2,"kind":"fine",)"
      R"("label":null,"label_source":"unknown","slot_id":null,"modifies":0,"default_value":null}]})");
  // No personality footprint and not stuck: eight members, absent texts as null.
  checks::expect_sinks(
      DmxConfig{},
      R"({"start_address":0,"personality":0,"personality_count":0,"personality_name":null,)"
      R"("personality_id":null,"footprint":0,"findings":[],"slots":[]})");
  // A value lists the keys by name.
  DmxConfig one_slot = full_config();
  // Drops the "fine" slot, so the expected text stays short and holds the slot with a label.
  one_slot.slots.resize(1);
  one_slot.findings.clear();
  // The expected order is alphabetical at both levels, so `findings` comes first and
  // `start_address` last. Emptying the findings leaves `[]`, and the key itself stays.
  EXPECT_EQ(
      json::write(json::to_value(one_slot)),
      R"({"findings":[],"footprint":16,"footprint_stuck":true,"personality":2,"personality_count":3,)"
      R"("personality_footprint":0,"personality_id":"0012.0003","personality_name":"Mode 2",)"
      R"("slots":[{"channel":1,"default_value":0,"kind":"primary","label":"Dimmer",)"
      R"("label_source":"fixture","modifies":null,"offset":0,"slot_id":1}],"start_address":1})");
}

TEST(DmxConfigJson, ReadsDefaultsAndCleansTexts) {
  const std::string forty(40, 'a');
  // The three slots use three accepted forms: an object with the label source as a one-key map, an
  // array by position, and an object with a key that is not known. Keys are case-sensitive, so
  // "Label" and "Footprint_Stuck" are skipped, and even the wrong type behind "Label" does no
  // harm.
  auto c = read_both<DmxConfig>(
      R"({"start_address":1,"personality":1,"personality_count":1,"footprint":4,"findings":[],)"
      R"("slots":[{"offset":0,"channel":1,"kind":"primary","label_source":{"standard":null}},)"
      R"([1,2,"fine",null,"fixture",null,null,null],)"
      R"({"offset":2,"channel":3,"kind":"speed","label":"","label_source":"unknown","Label":5}],)"
      R"("personality_name":")" +
      forty + R"(","Footprint_Stuck":true})");
  // The checks below read through `c`, so a failed read has to stop the test here.
  ASSERT_TRUE(c);
  // 40 bytes come in and 32 are kept; a name that is too long is shortened and not refused.
  EXPECT_EQ(c->personality_name, std::string(32, 'a'));
  // The key is missing from the document, which reads as none, just as null would.
  EXPECT_EQ(c->personality_id, std::nullopt);
  EXPECT_EQ(c->personality_footprint, std::nullopt);
  // The document says true under "Footprint_Stuck", which is another key, so the default of false
  // stands.
  EXPECT_FALSE(c->footprint_stuck);
  // Must hold before the slots are indexed below.
  ASSERT_EQ(c->slots.size(), 3u);
  // The map `{"standard":null}` names the same variant as the plain string "standard" would. The
  // label and the three numbers are missing from the object and read as none.
  EXPECT_EQ(c->slots[0], (SlotReading{0, 1, "primary", std::nullopt, SlotLabelSource::Standard,
                                      std::nullopt, std::nullopt, std::nullopt}));
  // In the array form position decides, so the nulls cannot be left out before a later value:
  // "fixture" has to stand in fifth place.
  EXPECT_EQ(c->slots[1], (SlotReading{1, 2, "fine", std::nullopt, SlotLabelSource::Fixture,
                                      std::nullopt, std::nullopt, std::nullopt}));
  EXPECT_EQ(c->slots[2].label, "");  // present and empty, not none

  // Names are cut at 32 bytes with trailing spaces dropped; `kind` is prose,
  // cut at a character boundary within 7623 bytes and otherwise kept.
  const std::string spaced = std::string(30, 'b') + "   tail";
  // Each "é" takes two bytes in UTF-8, so 4000 of them make 8000 bytes, well over the limit.
  std::string long_kind;
  for (int i = 0; i < 4000; ++i) long_kind += "é";
  // The whole configuration as an array of ten, with one slot nested as an array of eight. The
  // second null is `personality_footprint`, and the false after it is `footprint_stuck`.
  auto d = read_both<DmxConfig>(R"([1,1,1,")" + spaced + R"(",null,4,null,false,[],[[0,1,")" +
                                long_kind + R"(",null,"fixture",null,null,null]]])");
  ASSERT_TRUE(d);
  // The input is 30 letters, three spaces and "tail". The cut at 32 bytes leaves two spaces at the
  // end, and dropping them gives 30, so the trimming has to come after the cut.
  EXPECT_EQ(d->personality_name, std::string(30, 'b'));
  EXPECT_LE(d->slots[0].kind.size(), 7623u);
  // 7623 is odd and would split an "é", so the cut moves back to 7622 bytes, or 3811 whole
  // characters. `substr` counts bytes as well.
  EXPECT_EQ(d->slots[0].kind, long_kind.substr(0, 7622));
}

TEST(DmxConfigJson, RefusedInTheReadersWords) {
  // The required numbers without the outer braces, so that a row can add, repeat or leave out
  // single members. The two names are missing, which is allowed.
  const std::string head =
      R"("start_address":1,"personality":1,"personality_count":1,"footprint":4)";
  // A slot that lacks just `label_source`; rows append that member in a good or a bad form.
  const std::string slot = R"("offset":0,"channel":1,"kind":"primary")";
  // A row is a document and the expected wording, with a second wording where the readers differ.
  // Lengths count filled defaults: `[1,1,1]` is refused with 5, not 3, because the two names may
  // be missing and `footprint`, at index 5, may not. In the same way the slot `[0,1,"primary"]` is
  // refused with 4. The first problem met in reading order is the one reported, so a personality
  // of 256 comes before the missing fields after it.
  expect_refusals<DmxConfig>({
      {R"({"personality":1})", "missing field `start_address`"},
      {"{" + head + R"(,"findings":[]})", "missing field `slots`"},
      {"{" + head + R"(,"slots":[]})", "missing field `findings`"},
      {"{" + head + R"(,"footprint_stuck":null,"findings":[],"slots":[]})",
       "invalid type: null, expected a boolean"},
      {"{" + head + R"(,"findings":[],"slots":null})", "invalid type: null, expected a sequence"},
      {R"({"start_address":1,"personality":256})", "invalid value: integer `256`, expected u8"},
      {R"({"start_address":-1})", "invalid value: integer `-1`, expected u16"},
      {R"({"start_address":1.0})", "invalid type: floating point `1.0`, expected u16"},
      {R"({"personality_name":5})", "invalid type: integer `5`, expected a string"},
      {"null", "invalid type: null, expected struct DmxConfig"},
      {"[1,1,1]", "invalid length 5, expected struct DmxConfig with 10 elements"},
      {R"([1,1,1,null,null,4,null,false])",
       "invalid length 8, expected struct DmxConfig with 10 elements"},
      {R"([1,1,1,null,null,4,null,false,[],[],0])", "trailing characters",
       "invalid length 11, expected fewer elements in array"},
      // In a slot.
      {"{" + head + R"(,"findings":[],"slots":[{)" + slot + "}]}", "missing field `label_source`"},
      {"{" + head +
           R"(,"findings":[],"slots":[{"offset":0,"channel":1,"label_source":"fixture"}]})",
       "missing field `kind`"},
      {"{" + head + R"(,"findings":[],"slots":[{)" + slot + R"(,"label_source":"Fixture"}]})",
       "unknown variant `Fixture`, expected one of `fixture`, `standard`, `unknown`"},
      {"{" + head + R"(,"findings":[],"slots":[{)" + slot + R"(,"label_source":null}]})",
       "expected value", "invalid type: null, expected string or map"},
      {"{" + head + R"(,"findings":[],"slots":[{)" + slot + R"(,"label_source":{}}]})",
       "expected value", "invalid value: map, expected map with a single key"},
      {"{" + head + R"(,"findings":[],"slots":[{)" + slot +
           R"(,"label_source":"fixture","label":null,"label":"x"}]})",
       "duplicate field `label`", ""},
      {"{" + head + R"(,"findings":[],"slots":[[0,1,"primary"]]})",
       "invalid length 4, expected struct SlotReading with 8 elements"},
      {"{" + head + R"(,"findings":[],"slots":[{)" + slot +
           R"(,"label_source":"fixture","default_value":256}]})",
       "invalid value: integer `256`, expected u8"},
  });
}

TEST(SensorReadingJson, WrittenAlikeToEverySink) {
  // `undefined` and `notes` are empty here and their keys are left out, while `lowest`, `highest`
  // and `recorded` are written as null.
  checks::expect_sinks(
      reading(),
      R"({"number":1,"name":"Temp","kind":"temperature","unit":"°C","value":20.5,"raw":205,)"
      R"("range":[-40.0,100.0],"normal":[0.0,60.0],"lowest":null,"highest":null,"recorded":null,)"
      R"("severity":"ok"})");
  SensorReading odd = reading();
  // Raw values are signed, so the minus has to come through.
  odd.raw = -5;
  // The number of an undefined limit stays in `normal`; the flag on the next line is what tells a
  // reader not to take it as a limit.
  odd.normal.second = 3276.7;
  // Of the four flags just this one is set, and just this one is written inside `undefined`.
  odd.undefined.normal_max = true;
  odd.lowest = 1;
  odd.highest = 2;
  // A note has its own severity and does not have to change that of the reading, which stays "ok".
  odd.notes = {Finding(Severity::Ok, "sensor-definition-limits", {}, "Limits.")};
  // `undefined` comes between `normal` and `lowest`, and `notes` comes last, after `severity`. The
  // whole numbers 1 and 2 are written as 1.0 and 2.0.
  checks::expect_sinks(
      odd,
      R"({"number":1,"name":"Temp","kind":"temperature","unit":"°C","value":20.5,"raw":-5,)"
      R"("range":[-40.0,100.0],"normal":[0.0,3276.7],"undefined":{"normal_max":true},"lowest":1.0,)"
      R"("highest":2.0,"recorded":null,"severity":"ok","notes":[{"severity":"ok",)"
      R"("id":"sensor-definition-limits","args":{},"text":"Limits."}]})");
  // With the four flags set, the object shows that its keys are sorted by name as well.
  odd.undefined = {true, true, true, true};
  // Empties the list, so the `notes` key has to disappear and not turn into `[]`.
  odd.notes.clear();
  EXPECT_EQ(
      json::write(json::to_value(odd)),
      R"({"highest":2.0,"kind":"temperature","lowest":1.0,"name":"Temp","normal":[0.0,3276.7],)"
      R"("number":1,"range":[-40.0,100.0],"raw":-5,"recorded":null,"severity":"ok",)"
      R"("undefined":{"normal_max":true,"normal_min":true,"range_max":true,"range_min":true},)"
      R"("unit":"°C","value":20.5})");
}

TEST(SensorReadingJson, ReadsDefaultsOfOlderReports) {
  // Leaves out `undefined`, `lowest`, `highest`, `recorded` and `notes`, which must all read as
  // their defaults. The value and the limits are integers here and have to be accepted as doubles.
  const std::string base =
      R"("number":1,"name":"Temp","kind":"temperature","unit":"°C","value":118,"raw":205,)"
      R"("range":[-40,100],"normal":[0,60],"severity":"ok")";
  SensorReading want = reading();
  want.value = 118;
  const struct {
    std::string doc;
    // The flags expected from `doc`; the other members are the same for the whole table. An object
    // sets flags by exact name, so "Range_min" is ignored. An array fills them by position, so
    // `[true]` sets `range_min` and the rest stay false. The last document is an array of 13
    // elements that stops after the severity, so `notes` falls back to empty.
    UndefinedLimits undefined;
  } cases[] = {
      {"{" + base + "}", {}},
      {"{" + base + R"(,"undefined":{},"notes":[],"lowest":null})", {}},
      {"{" + base + R"(,"undefined":[]})", {}},
      {"{" + base + R"(,"undefined":{"range_max":true,"Range_min":true}})", {.range_max = true}},
      {"{" + base + R"(,"undefined":[true]})", {.range_min = true}},
      {R"([1,"Temp","temperature","°C",118,205,[-40,100],[0,60],{},null,null,null,"ok"])", {}},
  };
  for (const auto& c : cases) {
    auto r = read_both<SensorReading>(c.doc);
    ASSERT_TRUE(r) << c.doc;
    // Overwrites the flags from the previous row, so one expected reading serves the whole loop.
    want.undefined = c.undefined;
    EXPECT_EQ(*r, want) << c.doc;
  }
  // `name` is a device label (32 bytes), `kind` and `unit` prose.
  auto r = read_both<SensorReading>(R"({"number":1,"name":")" + std::string(40, 'n') +
                                    R"(","kind":"temp\u0007","unit":"V","value":1,"raw":1,)"
                                    R"("range":[0,1],"normal":[0,1],"severity":"warning"})");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->name, std::string(32, 'n'));
  // The escape in the document is a control character, and reading prose removes it without
  // refusing the text.
  EXPECT_EQ(r->kind, "temp");
  EXPECT_EQ(r->severity, Severity::Warning);
}

TEST(SensorReadingJson, RefusedInTheReadersWords) {
  // Ends with a comma, so what follows has to start with a member. `value` is missing and comes
  // from the row.
  const std::string head = R"("number":1,"name":"T","kind":"k","unit":"u",)";
  // The members after `value` that are still required. A row that needs one of them wrong writes
  // them out instead, because adding it a second time is a duplicate.
  const std::string tail = R"("raw":1,"range":[0,1],"normal":[0,1],"severity":"ok")";
  const auto with = [&](const std::string& middle) { return "{" + head + middle + "}"; };
  // For a repeated `range` one wording names the duplicate, while the other complains about the
  // second, short pair. The raw value is 16 bits and signed, so 32768 is the first number too
  // large. The array of eight is refused with 9: `undefined` may be missing from an array, but
  // `lowest`, at index 9, may not, although an object can leave it out. Null is refused for
  // `undefined` and `notes`; they have to be absent or have their proper type.
  expect_refusals<SensorReading>({
      {with(R"("value":null,)" + tail), "invalid type: null, expected f64"},
      {with(R"("value":"1",)" + tail), "invalid type: string \"1\", expected f64"},
      {with(R"("value":1,"value":2,)" + tail), "duplicate field `value`", ""},
      {with(R"("value":1,)" + tail + R"(,"range":[1])"), "duplicate field `range`",
       "invalid length 1, expected a tuple of size 2"},  // the last one is read
      {with(R"("value":1,"raw":1,"range":[1],"normal":[0,1],"severity":"ok")"),
       "invalid length 1, expected a tuple of size 2"},
      {with(R"("value":1,"raw":1,"range":[1,2,3],"normal":[0,1],"severity":"ok")"),
       "trailing characters", "invalid length 3, expected fewer elements in array"},
      {with(R"("value":1,"raw":1,"range":{},"normal":[0,1],"severity":"ok")"),
       "invalid type: map, expected a tuple of size 2"},
      {with(R"("value":1,"raw":1,"range":[null,1],"normal":[0,1],"severity":"ok")"),
       "invalid type: null, expected f64"},
      {with(R"("value":1,)" + tail + R"(,"undefined":null)"),
       "invalid type: null, expected struct UndefinedLimits"},
      {with(R"("value":1,)" + tail + R"(,"undefined":{"range_min":null})"),
       "invalid type: null, expected a boolean"},
      {with(R"("value":1,)" + tail + R"(,"undefined":[true,false,true,false,true])"),
       "trailing characters", "invalid length 5, expected fewer elements in array"},
      {with(R"("value":1,)" + tail + R"(,"notes":null)"),
       "invalid type: null, expected a sequence"},
      {with(R"("value":1,"raw":32768,"range":[0,1],"normal":[0,1],"severity":"ok")"),
       "invalid value: integer `32768`, expected i16"},
      {with(R"("value":1,"raw":1,"range":[0,1],"normal":[0,1],"severity":"Warning")"),
       "unknown variant `Warning`, expected one of `ok`, `warning`, `error`"},
      {R"({"number":256})", "invalid value: integer `256`, expected u8"},
      {R"({"number":-1})", "invalid value: integer `-1`, expected u8"},
      {R"({"number":3.0})", "invalid type: floating point `3.0`, expected u8"},
      {with(R"("value":1,"raw":1,"range":[0,1],"normal":[0,1])"), "missing field `severity`"},
      {R"({"number":1,"kind":"k","unit":"u","value":1,"raw":1,"range":[0,1],"normal":[0,1]})",
       "missing field `name`"},
      {R"([1,"T","k","u",1,1,[0,1],[0,1]])",
       "invalid length 9, expected struct SensorReading with 14 elements"},
      {R"([1,"T","k","u",1,1,[0,1],[0,1],{},null,null,null,"ok",[],0])", "trailing characters",
       "invalid length 15, expected fewer elements in array"},
      {"true", "invalid type: boolean `true`, expected struct SensorReading"},
  });
  // A list of readings is a sequence.
  for (const char* doc : {"null", "{}"}) {
    // An empty object is not taken as an empty list, and neither is null.
    auto r = json::read<std::vector<SensorReading>>(doc);
    // `r.error()` below needs a failed read.
    ASSERT_FALSE(r);
    // Looks for a part of the sentence, since its beginning depends on the document.
    EXPECT_NE(r.error().sentence().find("expected a sequence"), std::string::npos);
  }
}

TEST(ConfigSensorJson, SchemasDescribeWhatIsWrittenAndRead) {
  // Filled so that `undefined` and `notes` are written, which the plain reading does not show.
  // Together the two samples cover the optional keys both present and absent.
  SensorReading odd = reading();
  odd.undefined.range_min = true;
  odd.recorded = 3;
  odd.notes = {Finding(Severity::Ok, "sensor-definition-unit", {}, "Unit.")};
  for (const auto& r : {reading(), odd}) checks::expect_required_as_read(r);
  checks::expect_required_as_read(full_config());
  // Checks the slot as a document of its own, apart from the configuration that holds it.
  checks::expect_required_as_read(full_config().slots[0]);

  const auto written = json::schema_document<SensorReading>(json::SchemaForm::Written);
  // These twelve keys are in each written reading, with null where there is no value. `undefined`
  // and `notes` are not among them because they are left out when empty.
  EXPECT_EQ(written["required"],
            nlohmann::json({"number", "name", "kind", "unit", "value", "raw", "range", "normal",
                            "lowest", "highest", "recorded", "severity"}));
  // The pair is described as an array of exactly two numbers. The description is compared word for
  // word, including its line break, so rewording it means changing this string too.
  EXPECT_EQ(written["properties"]["range"],
            nlohmann::json::parse(
                R"({"type":"array","prefixItems":[{"type":"number","format":"double"},)"
                R"({"type":"number","format":"double"}],"minItems":2,"maxItems":2,)"
                R"("description":"The limits as the unit sent them, scaled — an undefined end\n)"
                R"(included, at the number that says so (`undefined`)."})"));
  // A flag is written just when it is set, so no key of this object can be required.
  EXPECT_FALSE(written["$defs"]["UndefinedLimits"].contains("required"));
  const auto config = json::schema_document<DmxConfig>(json::SchemaForm::Read);
  // Null is given as the default, which matches the reader taking a missing name as none.
  EXPECT_EQ(config["properties"]["personality_name"]["default"], nullptr);
  // A missing flag reads as false, but the schema does not state that as a default.
  EXPECT_FALSE(config["properties"]["footprint_stuck"].contains("default"));

  // Gathered over both types first, then handed over in one call.
  std::vector<testing::SchemaCase> cases;
  checks::add_schema_cases<SensorReading>(cases, "SensorReading", {reading(), odd});
  // The empty configuration lacks the two keys that the full one has, so the schema has to accept
  // both shapes.
  checks::add_schema_cases<DmxConfig>(cases, "DmxConfig", {full_config(), DmxConfig{}});
  checks::expect_schemas_hold(cases);
}

}  // namespace config_sensor_json_test
}  // namespace veltrix::findings::snapshot
