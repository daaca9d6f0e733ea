// Change deltas: the message and English sentence of every kind, the JSON of
// every kind written and read back, the reader's forgiveness and refusals on
// both roads, and the schema against written deltas.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "snapshot/json_checks.hpp"
#include "veltrix/tasks/poll/delta.hpp"

namespace veltrix::tasks::poll {
namespace delta_test {

namespace checks = findings::snapshot::checks;
using findings::assess::Severity;

// With `named` false the name stays unset, which makes the sentence say "status" where the name
// would stand.
findings::snapshot::StatusEntry entry(bool named) {
  findings::snapshot::StatusEntry e;
  e.severity = Severity::Warning;
  e.status_type = "warning";
  e.sub_device = 1;
  e.id = 0x0021;
  if (named) e.name = "STS_OVERTEMP";
  e.text = "Lamp over temperature.";
  return e;
}

// One delta of every kind, in declaration order.
std::vector<Delta> every_kind() {
  // The order matters: the JSON test below picks entries 4 and 5 by position. A new kind also
  // needs a row here, or the round-trip and schema tests will not cover it.
  return {
      SensorSeverityChanged{2, 1, "Fan speed", Severity::Ok, Severity::Warning, 900, "rpm"},
      StatusAppeared{entry(true)},
      StatusCleared{entry(false)},
      ConfigChanged{"start_address", "1", "17"},
      QueuedMessage{0x00E1, std::nullopt, std::nullopt, "00 01"},
      CommsErrors{3, 9, {4, 3, 2}},
      DmxErrors{0, 12},
      DeviceSilent{},
      DeviceBack{},
      AnsweredLate{},
      MissedRequest{},
  };
}

// Checks each kind's message id, its argument count and its rendered English. Variants of one kind
// share an id and a count, so the wording is chosen from argument values, not from which arguments
// are present.
TEST(Delta, MessagesAndEnglishSentences) {
  const text::Locale en;
  // Stands for a value that was already decoded. The queued message then shows this sentence in
  // place of the raw hex "02".
  const text::Sentence decoded("dmx-personality", {}, "personality 2 (8 channels)");
  // Rows are also read by position after the loop: 0 is the sensor on sub-device 2, 3 the unnamed
  // status and 7 the undecoded queued message. Insert new rows at the end, or adjust those
  // indexes.
  const struct {
    Delta delta;
    const char* id;
    std::size_t args;
    const char* text;
  } cases[] = {
      {SensorSeverityChanged{2, 1, "Fan speed", Severity::Ok, Severity::Warning, 900, "rpm"},
       "delta-sensor-severity", 6, "sub-device 2 Fan speed: OK → WARNING (900 rpm)"},
      {SensorSeverityChanged{0, 1, "Fan speed", Severity::Ok, Severity::Warning, 900, "rpm"},
       "delta-sensor-severity", 6, "Fan speed: OK → WARNING (900 rpm)"},
      {StatusAppeared{entry(true)}, "delta-status-appeared", 4,
       "warning STS_OVERTEMP: Lamp over temperature."},
      {StatusAppeared{entry(false)}, "delta-status-appeared", 4,
       "warning status: Lamp over temperature."},
      {StatusCleared{entry(false)}, "delta-status-cleared", 3,
       "cleared status: Lamp over temperature."},
      {ConfigChanged{"start_address", "1", "17"}, "delta-config-changed", 3,
       "DMX start address changed 1 → 17"},
      {ConfigChanged{"personality", "1", "2"}, "delta-config-changed", 3,
       "DMX personality changed 1 → 2"},
      {QueuedMessage{0x00E1, std::nullopt, std::nullopt, "00 01"}, "delta-queued-message", 4,
       "device reported PID 0x00E1 = 00 01"},
      {QueuedMessage{0x00E1, std::nullopt, std::nullopt, ""}, "delta-queued-message", 4,
       "device reported PID 0x00E1 = "},
      {QueuedMessage{0x00E0, "DMX_PERSONALITY", decoded, "02"}, "delta-queued-message", 4,
       "device reported DMX_PERSONALITY: personality 2 (8 channels)"},
      {CommsErrors{3, 9, {4, 3, 2}}, "delta-comms-errors", 5,
       "corrupt frames on DMX input 3 → 9 (4 short, 3 length mismatch, 2 bad checksum)"},
      {DmxErrors{0, 12}, "delta-dmx-errors", 2, "DMX512 packets with errors 0 → 12"},
      {DeviceSilent{}, "delta-device-silent", 0, "device stopped responding"},
      {DeviceBack{}, "delta-device-back", 0, "device responding again"},
      {AnsweredLate{}, "delta-answered-late", 0,
       "device answered late — past the usual wait, where E1.20 allows 2 ms; heard, so not "
       "counted as silent"},
      {MissedRequest{}, "delta-missed-request", 0,
       "a request went unanswered and was answered when asked again — a dropped request, not "
       "counted as silent"},
  };
  for (const auto& c : cases) {
    const text::Message m = c.delta.message();
    EXPECT_EQ(m.id(), c.id);
    EXPECT_EQ(m.args().size(), c.args) << c.id;
    EXPECT_EQ(m.render(en), c.text) << c.id;
  }
  const auto sensor = cases[0].delta.message();
  // The sensor's number is kept in the delta but is not an argument of the sentence, which tells
  // sensors apart by name.
  EXPECT_FALSE(sensor.args().contains("number"));
  // The reading is passed as a floating-point argument and the sub-device as an integer one; the
  // sentence still prints 900 without decimals.
  EXPECT_EQ(sensor.args().at("value"), text::Arg(900.0));
  EXPECT_EQ(sensor.args().at("sub_device"), text::Arg(2));
  const auto unnamed = cases[3].delta.message();
  // A missing name becomes an empty `name` plus the flag `named` = "no". The argument is still
  // there, so the count stays at 4 for named and unnamed entries alike.
  EXPECT_EQ(unnamed.args().at("named"), text::Arg("no"));
  EXPECT_EQ(unnamed.args().at("name"), text::Arg(""));
  const auto queued = cases[7].delta.message();
  // Without a PID name, `what` falls back to the number in hex, and `decoded` = "no" selects the
  // form that shows the raw bytes.
  EXPECT_EQ(queued.args().at("what"), text::Arg("PID 0x00E1"));
  EXPECT_EQ(queued.args().at("decoded"), text::Arg("no"));
}

// Each delta goes to text and back, then through a JSON value and back. Writing the result again
// must give the same text, so nothing is lost or reordered on the way.
TEST(Delta, EveryKindReadsBackToTheSameJson) {
  for (const Delta& d : every_kind()) {
    const std::string text = json::write(d);
    SCOPED_TRACE(text);
    // The kind has to be the first key written, although the reader accepts it anywhere.
    EXPECT_EQ(text.rfind(R"({"kind":")", 0), 0u);
    const auto back = checks::read_both<Delta>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, d);
    EXPECT_EQ(json::write(*back), text);
    EXPECT_EQ(json::from_value<Delta>(json::to_value(d)).value(), d);
  }
  // PID 0x00E1 is written as the decimal 225, and the unset name and value are written as null
  // rather than left out.
  EXPECT_EQ(json::write(every_kind()[4]),
            R"({"kind":"queued_message","pid":225,"name":null,"value":null,"value_hex":"00 01"})");
  // The three counts in {4, 3, 2} are short messages, length mismatches and checksum failures, in
  // that order.
  EXPECT_EQ(json::write(every_kind()[5]),
            R"({"kind":"comms_errors","from":3,"to":9,)"
            R"("status":{"short_message":4,"length_mismatch":3,"checksum_fail":2}})");
}

// Keys may come in any order, even with `kind` last. A missing `sub_device` reads as 0, a missing
// or null `name` or `value` as unset, and keys that belong to another kind are skipped without
// looking at their type.
TEST(Delta, ReadersForgiveWhatTheyMay) {
  const struct {
    const char* doc;
    Delta want;
  } cases[] = {
      {R"({"to":"warning","number":1,"name":"Fan","from":"ok","value":900,"unit":"rpm",)"
       R"("kind":"sensor_severity_changed"})",
       SensorSeverityChanged{0, 1, "Fan", Severity::Ok, Severity::Warning, 900, "rpm"}},
      {R"({"kind":"queued_message","pid":225,"value_hex":""})",
       QueuedMessage{225, std::nullopt, std::nullopt, ""}},
      {R"({"kind":"queued_message","pid":225,"name":null,"value":null,"value_hex":""})",
       QueuedMessage{225, std::nullopt, std::nullopt, ""}},
      {R"({"kind":"device_back","from":1,"entry":{}})", DeviceBack{}},
      {R"({"kind":"dmx_errors","from":1,"to":2,"status":"ignored"})", DmxErrors{1, 2}},
  };
  for (const auto& c : cases) EXPECT_EQ(checks::read_both<Delta>(c.doc), c.want) << c.doc;

  // The error texts are compared in full, so a change of wording, or of the order in which kinds
  // are listed, shows up here. 65536 is one more than a u16 can hold, and -1 is below its range;
  // both are refused rather than wrapped. Numbers are not turned into strings either: `from` of a
  // config change must be text.
  checks::expect_refusals<Delta>({
      {R"("device_back")",
       "invalid type: string \"device_back\", expected internally tagged enum Delta"},
      {R"({"from":1,"to":2})", "missing field `kind`"},
      {R"({"kind":"device_gone"})",
       "unknown variant `device_gone`, expected one of `sensor_severity_changed`, "
       "`status_appeared`, `status_cleared`, `config_changed`, `queued_message`, "
       "`comms_errors`, `dmx_errors`, `device_silent`, `device_back`, `answered_late`, "
       "`missed_request`"},
      {R"({"kind":"dmx_errors","from":1})", "missing field `to`"},
      {R"({"kind":"status_cleared"})", "missing field `entry`"},
      {R"({"kind":"dmx_errors","from":1,"from":1,"to":2})", "duplicate field `from`", ""},
      {R"({"kind":"device_back","kind":"device_back"})", "duplicate field `kind`", ""},
      {R"({"kind":"sensor_severity_changed","sub_device":65536,"number":1,"name":"F",)"
       R"("from":"ok","to":"error","value":1,"unit":""})",
       "invalid value: integer `65536`, expected u16"},
      {R"({"kind":"queued_message","pid":-1,"value_hex":""})",
       "invalid value: integer `-1`, expected u16"},
      {R"({"kind":"config_changed","field":"personality","from":1,"to":"2"})",
       "invalid type: integer `1`, expected a string"},
      {R"({"kind":"sensor_severity_changed","number":1,"name":"F","from":"bad","to":"ok",)"
       R"("value":1,"unit":""})",
       "unknown variant `bad`, expected one of `ok`, `warning`, `error`"},
  });
}

TEST(Delta, SchemaHoldsForEveryKind) {
  std::vector<testing::SchemaCase> cases;
  // Every kind is written out and held against the schema, so the writer and the schema cannot
  // drift apart unnoticed.
  checks::add_schema_cases<Delta>(cases, "Delta", every_kind());
  // A delta of no kind the schema knows, and one without its kind, are not
  // deltas.
  const std::string schema = json::schema_text(json::schema_document<Delta>(json::SchemaForm::Read));
  // The trailing false means the schema must reject the document, just as the reader does.
  cases.push_back({"unknown kind", schema, R"({"kind":"device_gone"})", false});
  cases.push_back({"no kind", schema, R"({"from":1,"to":2})", false});
  checks::expect_schemas_hold(cases);

  const auto doc = json::schema_document<Delta>(json::SchemaForm::Read);
  EXPECT_EQ(doc["description"], "Something that changed between two polls.");
  // One alternative per kind. The checks below pick them by position: 0 is the sensor change, 4
  // the queued message and 8 the returned device.
  ASSERT_EQ(doc["oneOf"].size(), 11u);
  const auto& sensor = doc["oneOf"][0];
  EXPECT_EQ(sensor["properties"]["kind"],
            nlohmann::json::parse(R"({"type":"string","const":"sensor_severity_changed"})"));
  // `sub_device` is not required, because the reader fills in the default of 0 checked below.
  EXPECT_EQ(sensor["required"], nlohmann::json::parse(
                                    R"(["kind","number","name","from","to","value","unit"])"));
  EXPECT_EQ(sensor["properties"]["sub_device"]["default"], 0);
  // `name` and `value` may be left out, matching the reader, which takes them as unset.
  EXPECT_EQ(doc["oneOf"][4]["required"], nlohmann::json::parse(R"(["kind","pid","value_hex"])"));
  EXPECT_EQ(doc["oneOf"][4]["properties"]["name"]["default"], nullptr);
  // A kind without data is an object with `kind` alone. Nothing forbids further properties, which
  // fits a reader that skips them.
  EXPECT_EQ(doc["oneOf"][8], nlohmann::json::parse(
                                 R"({"type":"object","required":["kind"],)"
                                 R"("properties":{"kind":{"type":"string","const":"device_back"}}})"));
}

}  // namespace delta_test
}  // namespace veltrix::tasks::poll
