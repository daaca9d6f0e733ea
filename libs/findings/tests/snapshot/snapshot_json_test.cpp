// The snapshot document: its keys and omissions in every sink, older and
// faulty documents on both roads, both schema documents, the worst line and
// the URL-capped copy.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json_checks.hpp"
#include "sim_bench.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/findings/snapshot/take_snapshot.hpp"
#include "no_quirks.hpp"

namespace veltrix::findings::snapshot {

using findings::manufacturer_pids::EnumValue;
using findings::assess::UnlistedCounter;

namespace snapshot_json_test {

using assess::Finding;
using assess::Severity;
using checks::expect_refusals;
using checks::read_both;

// Default-constructed locale; the English sentence expected in the URL test depends on it.
const text::Locale kEn;

// The sparse fixture: universe, manufacturer, status_unread and parameter_list stay as a new
// snapshot has them, and the tests below rely on their being absent. The uid goes in twice, at the
// top and inside the identity, so a change to one has to be made to the other.
DiagnosticSnapshot widget_unit() {
  DiagnosticSnapshot s;
  s.taken_at_unix_ms = 1766000000000;
  s.uid = rdm::Uid{0x4D50, 0x00000102};
  s.identity.uid = s.uid;
  s.extras.product_category = "fixture";
  return s;
}

// Starts from widget_unit and fills in what may be absent, so that this one document carries all
// twenty keys. The rollup is set by hand and written as stored; nothing here derives it from the
// parts. A new optional field belongs here too, or the key list below would not cover it.
DiagnosticSnapshot rig_unit() {
  DiagnosticSnapshot s = widget_unit();
  // The three parts pack into one integer: 1 * 256 + 2 * 16 + 3 = 291, the number expected in the
  // written document.
  s.universe = rdm::PortAddress::from_parts(1, 2, 3);
  s.manufacturer = "Martin";
  s.manufacturer_source = ManufacturerSource::Fixture;
  s.rollup = Severity::Warning;
  s.status_unread = StatusUnread{text::Sentence("status-unread", {}, "Not read."),
                                 text::Sentence("rollup-without-status", {}, "Without status.")};
  s.parameter_list = ParameterList::Standard;
  SubDeviceReport module;
  module.number = 1;
  module.product_category = "dimmer";
  s.sub_devices = {module};
  // The shown text keeps the printable part of the raw bytes: 43 and 48 are C and H in ASCII,
  // while B0 lies outside ASCII.
  s.non_printable_text = {NonPrintableText{0x0082, "DEVICE_LABEL", "CH", "43 48 B0"}};
  s.problems = {text::Sentence("problem-silent", {}, "No answer.")};
  return s;
}

// Parses into ordered_json because plain nlohmann::json sorts object keys, which would hide the
// order the writer chose. It lists the top level, not the members of nested objects.
std::vector<std::string> text_keys(const std::string& compact) {
  std::vector<std::string> keys;
  const auto parsed = nlohmann::ordered_json::parse(compact);
  for (const auto& [k, v] : parsed.items()) keys.push_back(k);
  return keys;
}

TEST(SnapshotJson, KeysAndOmissionsInEverySink) {
  // Listed in writing order; the comparison goes element by element, so a key that is moved,
  // renamed or added fails here.
  const std::vector<std::string> all = {"taken_at_unix_ms",
                                        "uid",
                                        "universe",
                                        "identity",
                                        "manufacturer",
                                        "manufacturer_source",
                                        "rollup",
                                        "sensors",
                                        "config",
                                        "status",
                                        "status_unread",
                                        "queued",
                                        "counters",
                                        "extras",
                                        "self_test",
                                        "parameters",
                                        "parameter_list",
                                        "sub_devices",
                                        "non_printable_text",
                                        "problems"};
  const std::string rig = json::write(rig_unit());
  EXPECT_EQ(text_keys(rig), all);
  EXPECT_NE(rig.find(R"("universe":291,)"), std::string::npos);
  EXPECT_NE(rig.find(R"("uid":"4D50:00000102",)"), std::string::npos);
  checks::expect_sinks(rig_unit(), rig);
  // to_value gives a plain json object, which holds its keys sorted by name, so the same twenty
  // names are compared in that order.
  std::vector<std::string> sorted = all;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(checks::keys_of(json::to_value(rig_unit())), sorted);

  // A widget's unit: no universe, brand or unread note, not even as null;
  // the list kind is null and every list is there, empty.
  const std::string widget = json::write(widget_unit());
  // Twenty keys less the three left out makes seventeen, which is also the count the written
  // schema requires further down.
  std::vector<std::string> seventeen;
  for (const std::string& k : all)
    if (k != "universe" && k != "manufacturer" && k != "status_unread") seventeen.push_back(k);
  EXPECT_EQ(text_keys(widget), seventeen);
  // The part that ends in a closing brace also pins problems as the last member of the document.
  for (const char* part : {R"("parameter_list":null,)", R"("sub_devices":[],)",
                           R"("non_printable_text":[],"problems":[]})", R"("rollup":"ok",)",
                           R"("manufacturer_source":"unknown",)"})
    EXPECT_NE(widget.find(part), std::string::npos) << part;
  checks::expect_sinks(widget_unit(), widget);
}

TEST(SnapshotJson, OlderDocumentsReadWithTheirDefaults) {
  // A plain json value is written back with its keys sorted, so this read also shows that members
  // are accepted in an order other than the declared one.
  nlohmann::json doc = json::to_value(rig_unit());
  // These seven are the twenty keys less the thirteen the read schema requires. Erasing one of the
  // thirteen would make the read a refusal instead.
  for (const char* key : {"manufacturer_source", "parameter_list", "sub_devices",
                          "non_printable_text", "universe", "manufacturer", "status_unread"})
    doc.erase(key);
  // A member the snapshot does not know, here with an object inside, has to be skipped whole and
  // leave no trace in the result.
  doc["comment"] = {{"written", "by hand"}};
  auto old = read_both<DiagnosticSnapshot>(json::write(doc));
  ASSERT_TRUE(old);
  // Starts from the full unit, so fields that were not erased, such as the rollup and the
  // problems, must come through unchanged.
  DiagnosticSnapshot want = rig_unit();
  want.universe.reset();
  want.manufacturer.reset();
  want.manufacturer_source = ManufacturerSource::Unknown;
  want.status_unread.reset();
  want.parameter_list.reset();
  want.sub_devices.clear();
  want.non_printable_text.clear();
  EXPECT_EQ(*old, want);
  // The brand is read back as prose: layout controls become spaces.
  doc["manufacturer"] = "  Martin\tProfessional ";
  // The tab turns into a single space and the spaces at both ends stay: the text is neither
  // trimmed nor collapsed.
  EXPECT_EQ(read_both<DiagnosticSnapshot>(json::write(doc))->manufacturer, "  Martin Professional ");
}

TEST(SnapshotJson, FaultyDocumentsReadAlikeOnBothRoads) {
  const std::string good = json::write(widget_unit());
  // Going through a json value leaves the remaining members intact, so the one missing key is the
  // sole reason for the refusal.
  const auto without = [&](const char* key) {
    nlohmann::json v = json::to_value(widget_unit());
    v.erase(key);
    return json::write(v);
  };
  // Works on the text, because a json object cannot hold one key twice. The closing brace is cut
  // off and the member appended: a document ending in "problems":[]} then ends in
  // "problems":[],"rollup":"ok"}.
  const auto with = [&](const std::string& member) {
    return good.substr(0, good.size() - 1) + "," + member + "}";
  };
  // Rows with a third string are those where the two roads answer differently. A repeated key is
  // seen while reading text, but a parsed value has kept just the last one, so the second
  // parameter_list is refused there for its word `both`. A bad value is reported before missing
  // keys are looked for: the one-member documents lack nearly everything, yet the answer names
  // their value.
  expect_refusals<DiagnosticSnapshot>({
      {without("taken_at_unix_ms"), "missing field `taken_at_unix_ms`"},
      {without("problems"), "missing field `problems`"},
      {without("extras"), "missing field `extras`"},
      {with(R"("rollup":"ok")"), "duplicate field `rollup`", ""},
      {with(R"("parameter_list":"both")"), "duplicate field `parameter_list`",
       "unknown variant `both`, expected `enhanced` or `standard`"},
      {R"({"manufacturer_source":"Fixture"})",
       "unknown variant `Fixture`, expected one of `fixture`, `registry`, `unknown`"},
      {R"({"taken_at_unix_ms":-1})", "invalid value: integer `-1`, expected u64"},
      {R"({"sub_devices":null})", "invalid type: null, expected a sequence"},
      {R"({"status_unread":{"reason":null}})", "invalid type: null, expected struct Sentence"},
      {"[1]", "invalid length 1, expected struct DiagnosticSnapshot with 20 elements"},
      {"[]", "invalid length 0, expected struct DiagnosticSnapshot with 20 elements"},
      {"\"snapshot\"", "invalid type: string \"snapshot\", expected struct DiagnosticSnapshot"},
  });
}

TEST(SnapshotJson, SchemaDocumentsInBothForms) {
  // The two forms differ in what they require. Reading asks for the thirteen keys without a
  // default; writing adds manufacturer_source, parameter_list, sub_devices and non_printable_text,
  // which are written even when they hold their defaults, and 13 + 4 = 17.
  const auto read = json::schema_document<DiagnosticSnapshot>(json::SchemaForm::Read);
  const auto written = json::schema_document<DiagnosticSnapshot>(json::SchemaForm::Written);
  EXPECT_EQ(read["title"], "DiagnosticSnapshot");
  EXPECT_EQ(read["required"], nlohmann::json({"taken_at_unix_ms", "uid", "identity", "rollup",
                                              "sensors", "config", "status", "queued", "counters",
                                              "extras", "self_test", "parameters", "problems"}));
  EXPECT_EQ(written["required"].size(), 17u);
  EXPECT_EQ(read["properties"]["manufacturer_source"]["default"], "unknown");
  // A default of null is a key that is present with the value null, unlike universe below, which
  // has no default key at all.
  EXPECT_EQ(read["properties"]["parameter_list"]["default"], nullptr);
  EXPECT_EQ(read["properties"]["sub_devices"]["default"], nlohmann::json::array());
  // Asked with contains because indexing a const json object requires the key to exist.
  EXPECT_FALSE(read["properties"]["universe"].contains("default"));
  // An optional structure is described by two branches, the structure itself and null, and null
  // has to be the second.
  EXPECT_EQ(read["properties"]["status_unread"]["anyOf"][1], nlohmann::json({{"type", "null"}}));
  // The last 17 characters are the closing words and six newlines mean seven lines, so the whole
  // description must reach the schema with its line breaks kept.
  const std::string description = read["properties"]["non_printable_text"]["description"];
  EXPECT_EQ(description.substr(description.size() - 17), "are skipped here.");
  EXPECT_EQ(std::count(description.begin(), description.end(), '\n'), 6);
  // Nested types have to be found under $defs by their plain names; a type added to the snapshot
  // needs its name here to be covered.
  for (const char* name : {"ManufacturerSource", "DeviceExtras",
                           "PresetEntry",        "DimmerSettings",
                           "ParamInfo",          "ParamNameSource",
                           "ParamMetadata",      "EnumValue",
                           "ParameterList",      "SensorReading",
                           "UndefinedLimits",    "StatusEntry",
                           "StatusTextSource",   "QueuedEntry",
                           "StatusUnread",       "DmxConfig",
                           "SlotReading",        "SlotLabelSource",
                           "Counters",           "CounterTotal",
                           "UnlistedCounter",    "SelfTestInfo",
                           "SelfTestEntry",      "SubDeviceReport",
                           "NonPrintableText",   "Uid",
                           "PortAddress",        "DeviceIdentity",
                           "MuteReply",          "PidSupport",
                           "CommsStatus",        "CommsStatusNsc",
                           "PresetInfo",         "DecodedField",
                           "Sentence",           "Message",
                           "Severity",           "Finding"})
    EXPECT_TRUE(read["$defs"].contains(name)) << name;
  for (const auto& [name, body] : read["$defs"].items())
    EXPECT_EQ(name.find_first_of("0123456789"), std::string::npos) << name;  // no Name2
  // The 14 characters are a brace, a newline, two spaces, the nine characters of the quoted key
  // and a colon. Sorted by name, `$defs` would come before `$schema`, so this also pins which of
  // them is printed first.
  const std::string text = json::schema_text(read);
  EXPECT_EQ(text.substr(0, 14), "{\n  \"$schema\":");

  checks::expect_required_as_read(rig_unit());
  std::vector<testing::SchemaCase> cases;
  // The pair covers both ends: absent keys, null and empty lists from one unit, filled values from
  // the other.
  checks::add_schema_cases<DiagnosticSnapshot>(cases, "DiagnosticSnapshot",
                                               {widget_unit(), rig_unit()});
  checks::expect_schemas_hold(cases);
}

// Snapshots taken from simulated devices hold values the hand-made fixtures lack. Each is written
// three ways and must read back equal on both roads, so a field that is written but not read, or
// changed on the way, shows up here.
TEST(SnapshotJson, BenchFixturesReadBackFromEverySink) {
  using namespace std::chrono_literals;
  const manufacturer_pids::ManufacturerPids no_tables;
  const test::NoQuirks no_models;
  std::vector<DiagnosticSnapshot> taken;
  for (const rdm::Uid& uid : {test::kAura, test::kDimmer, test::kRack}) {
    // A new bench for each uid keeps state left by one device's reading out of the next.
    test::Bench bench;
    auto read = take_snapshot_within(bench.controller, uid, no_tables, no_models, kEn, 300s);
    ASSERT_TRUE(read) << uid;
    // The reference points into read, which lasts for this turn of the loop; push_back below
    // copies the snapshot before it goes.
    const DiagnosticSnapshot& s = read->first;
    // The third text is written from a json value, so its keys are sorted instead of in declared
    // order.
    for (const std::string& text :
         {json::write(s), json::write_pretty(s), json::write(json::to_value(s))}) {
      auto back = read_both<DiagnosticSnapshot>(text);
      ASSERT_TRUE(back) << uid;
      EXPECT_EQ(*back, s) << uid;
    }
    // Recomputing the rollup from the finished snapshot must give the stored one, so the two
    // cannot drift apart unnoticed.
    EXPECT_EQ(rollup_of(s), s.rollup) << uid;
    taken.push_back(s);
  }
  // Index 2 follows the order of the uids in the loop above, where the rack comes last.
  EXPECT_FALSE(taken[2].sub_devices.empty());  // the rack reports its modules
  std::vector<testing::SchemaCase> cases;
  checks::add_schema_cases<DiagnosticSnapshot>(cases, "bench", taken);
  checks::expect_schemas_hold(cases);
}

// The same snapshot is worsened step by step and not reset, so the last two checks also show that
// the more severe part decides.
TEST(SnapshotRollup, WorstOfWhatTheRollupCounts) {
  DiagnosticSnapshot s = widget_unit();
  EXPECT_EQ(rollup_of(s), Severity::Ok);
  // Queued messages, counters and problems do not count.
  s.problems = {text::Sentence("problem-silent", {}, "x")};
  s.queued = {QueuedEntry{1, std::nullopt, std::nullopt, ""}};
  EXPECT_EQ(rollup_of(s), Severity::Ok);
  SubDeviceReport module;
  // The module holds no findings here, so the Warning can come from nowhere but its own stored
  // rollup.
  module.rollup = Severity::Warning;
  s.sub_devices = {module};
  EXPECT_EQ(rollup_of(s), Severity::Warning);
  s.extras.findings = {Finding(Severity::Error, "id", {}, "Boot loader.")};
  EXPECT_EQ(rollup_of(s), Severity::Error);
}

// The severity is given directly and not derived from limits, so a case can pair any value with
// any severity.
SensorReading sensor(const char* name, double value, const char* unit, Severity severity) {
  SensorReading r;
  r.name = name;
  r.value = value;
  r.unit = unit;
  r.severity = severity;
  return r;
}

// Leaves the message unset; worst_line therefore has to take its words from the text.
StatusEntry status(Severity severity, bool cleared, const char* text) {
  StatusEntry e;
  e.severity = severity;
  e.cleared = cleared;
  e.text = text;
  return e;
}

Finding finding(Severity severity, const char* text) {
  return Finding(severity, "id", {}, text);
}

// worst_line picks the highest severity above Ok and, among equals, the point it visits last. The
// ties below show sensors ranking after configuration findings, status entries after self-test
// findings, and later entries after earlier ones. With no such point the result is empty.
TEST(WorstLine, NamesTheMostSevereLatestPoint) {
  const struct {
    const char* name;
    DiagnosticSnapshot snapshot;
    std::optional<std::string> line;
  } cases[] = {
      {"nothing",
       [] {
         DiagnosticSnapshot s = widget_unit();
         // The stored rollup says Error, yet no line is expected: the parts decide, and neither a
         // problem nor a sensor at Ok counts as one.
         s.rollup = Severity::Error;
         s.problems = {text::Sentence("p", {}, "Silent.")};
         s.sensors = {sensor("Temp", 20, "°C", Severity::Ok)};
         return s;
       }(),
       std::nullopt},
      {"cleared error",
       [] {
         DiagnosticSnapshot s = widget_unit();
         // Severity alone would win here; the cleared flag is what takes the entry out.
         s.status = {status(Severity::Error, true, "Was hot.")};
         return s;
       }(),
       std::nullopt},
      {"error config over warning sensors",
       [] {
         DiagnosticSnapshot s = widget_unit();
         // Severity is compared before position, so this Error beats the Warning of a sensor that
         // would win a tie.
         s.config.findings = {finding(Severity::Error, "Overlaps.")};
         s.sensors = {sensor("Temp", 81.5, "°C", Severity::Warning)};
         return s;
       }(),
       "Overlaps."},
      {"sensor wins a tie",
       [] {
         DiagnosticSnapshot s = widget_unit();
         // Both points are Warnings, so position decides and the sensor replaces the finding.
         s.config.findings = {finding(Severity::Warning, "Odd address.")};
         s.sensors = {sensor("Temp", 40.5, "°C", Severity::Warning)};
         return s;
       }(),
       "Temp 40.5 °C"},
      {"later status wins",
       [] {
         DiagnosticSnapshot s = widget_unit();
         s.self_test.findings = {finding(Severity::Warning, "Test failed.")};
         // Three Warnings tie: the first status replaces the self-test finding, then the second
         // replaces the first.
         s.status = {status(Severity::Warning, false, "First."),
                     status(Severity::Warning, false, "Second.")};
         return s;
       }(),
       "Second."},
      {"whole number, no unit",
       [] {
         DiagnosticSnapshot s = widget_unit();
         s.extras.findings = {finding(Severity::Warning, "Locked.")};
         // 40 is printed without a decimal part, and the space before the empty unit stays, hence
         // "Count 40 " with a trailing blank. The Volts reading comes later but is less severe, so
         // it does not take over.
         s.sensors = {sensor("Count", 40, "", Severity::Error),
                      sensor("Volts", -0.25, "V", Severity::Warning)};
         return s;
       }(),
       "Count 40 "},
      {"large values stay plain",
       [] {
         DiagnosticSnapshot s = widget_unit();
         // Default stream formatting would turn 1e21 into exponent form; the line must spell out
         // all 22 digits.
         s.sensors = {sensor("Flux", 1e21, "lm", Severity::Warning)};
         return s;
       }(),
       "Flux 1000000000000000000000 lm"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.snapshot.worst_line(), c.line) << c.name;
}

// The limit counts bytes of UTF-8, not characters. A cut that would land inside a character moves
// back to where that character starts, so the result may be shorter than the limit.
TEST(UrlCappedCopy, CutsAtACharacterStartAndTellsEachCut) {
  DiagnosticSnapshot s = widget_unit();
  s.problems = {text::Sentence("problem-silent", {}, "Earlier.")};
  // Exactly at the limit: nothing is cut, so no problem may be added for it.
  s.extras.manufacturer_url = std::string(512, 'm');             // stays whole
  s.extras.product_url = std::string(513, 'p');                  // cut to 512
  // 511 + 3 + 4 = 518 bytes. A cut at 512 would keep one byte of the three-byte sign, so it moves
  // back to 511.
  s.extras.firmware_url = std::string(511, 'f') + "€" + "tail";  // € at 511..513
  s.extras.metadata_url = "€" + std::string(600, 'x');           // 3 + 600 bytes
  ParamInfo url_param;
  url_param.pid = 0x00D0;
  std::string hex;
  // 600 bytes in hex, separated by spaces, take 600 * 3 - 1 = 1799 characters.
  for (int i = 0; i < 600; ++i) hex += (i ? " 41" : "41");
  url_param.value_hex = hex;
  url_param.value_text = std::string(600, 'A');
  // The same contents under another pid; it must come back unchanged, which shows that the pid
  // decides and not the length.
  ParamInfo other = url_param;
  other.pid = 0x0082;
  s.parameters = {url_param, other};
  s.non_printable_text = {NonPrintableText{0x00D1, "PRODUCT_URL", std::string(600, 'a'), hex},
                          NonPrintableText{0x0082, "DEVICE_LABEL", std::string(600, 'a'), hex}};
  // Kept to show that capping works on a copy and leaves the original whole.
  const DiagnosticSnapshot before = s;

  const DiagnosticSnapshot capped = s.with_urls_capped(512, kEn);
  EXPECT_EQ(s, before);
  EXPECT_EQ(capped.extras.manufacturer_url->size(), 512u);
  EXPECT_EQ(capped.extras.product_url, std::string(512, 'p'));
  EXPECT_EQ(capped.extras.firmware_url, std::string(511, 'f'));
  EXPECT_EQ(capped.extras.metadata_url, "€" + std::string(509, 'x'));
  // 512 bytes in hex take 512 * 3 - 1 = 1535 characters, so the cut ends on a full byte without a
  // trailing space.
  EXPECT_EQ(capped.parameters[0].value_hex, hex.substr(0, 1535));
  EXPECT_EQ(capped.parameters[0].value_text, url_param.value_text);
  EXPECT_EQ(capped.parameters[1], other);
  EXPECT_EQ(capped.non_printable_text[0].shown, std::string(512, 'a'));
  EXPECT_EQ(capped.non_printable_text[0].raw_hex, hex.substr(0, 1535));
  EXPECT_EQ(capped.non_printable_text[1], s.non_printable_text[1]);

  // One earlier problem plus three cut URLs. The shortened hex and the shortened non-printable
  // text add no sentence of their own.
  ASSERT_EQ(capped.problems.size(), 4u);
  EXPECT_EQ(capped.problems[0].text(), "Earlier.");
  // shown is the number of bytes kept, not the limit, which is why the firmware row says 511.
  const struct {
    const char* what;
    std::int64_t sent, shown;
  } cuts[] = {
      {"PRODUCT_URL", 513, 512}, {"FIRMWARE_URL", 518, 511}, {"METADATA_JSON_URL", 603, 512}};
  for (std::size_t i = 0; i < 3; ++i) {
    // Index 0 is the earlier problem; new sentences are appended after it.
    const text::Sentence& p = capped.problems[i + 1];
    EXPECT_EQ(p.id(), "problem-url-cut");
    EXPECT_EQ(p.args().at("what"), text::Arg(cuts[i].what));
    EXPECT_EQ(p.args().at("sent"), text::Arg(cuts[i].sent));
    EXPECT_EQ(p.args().at("shown"), text::Arg(cuts[i].shown));
    EXPECT_EQ(p.args().at("sub_device"), text::Arg(0));
  }
  EXPECT_EQ(capped.problems[1].text(),
            "PRODUCT_URL: 513 bytes long; only the first 512 are given here, and the saved report "
            "has all of it");
  // A limit of one keeps no part of a character that does not fit.
  EXPECT_EQ(s.with_urls_capped(1, kEn).extras.metadata_url, "");
}

}  // namespace snapshot_json_test
}  // namespace veltrix::findings::snapshot
