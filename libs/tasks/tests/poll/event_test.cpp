// Events and line events: how they are made and written, what readers make of
// stored ones, and their schemas against written events.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "snapshot/json_checks.hpp"
#include "veltrix/tasks/poll/event.hpp"

namespace veltrix::tasks::poll {
namespace event_test {

namespace checks = findings::snapshot::checks;
using findings::assess::Severity;

// Written as 02A0:00000007 in JSON: four hex digits for the manufacturer, eight for the device.
const rdm::Uid kUnit{0x02A0, 7};

// The sample uses a fixed time, so the JSON expected below can be spelled out in full.
Event config_event() {
  return Event::record(1700000000000, ConfigChanged{"start_address", "1", "17"}, text::Locale());
}

// Event::record renders the delta's message once and stores id, arguments and sentence next to the
// delta, so a stored event can be shown later without rendering it again.
TEST(Event, WrittenWithItsSentenceAndArgsByName) {
  const Event e = config_event();
  EXPECT_EQ(e.id, "delta-config-changed");
  EXPECT_EQ(e.text, "DMX start address changed 1 → 17");
  checks::expect_sinks(e, R"({"at_ms":1700000000000,)"
                          R"("delta":{"kind":"config_changed","field":"start_address","from":"1","to":"17"},)"
                          R"("id":"delta-config-changed","args":{"field":"start_address","from":"1","to":"17"},)"
                          R"("text":"DMX start address changed 1 → 17"})");
  // Arguments are written by name, whatever order the message added them in.
  const Event c = Event::record(5, CommsErrors{1, 2, {0, 1, 0}}, text::Locale());
  // {0, 1, 0} gives short 0, length 1 and checksum 0, yet the arguments come out sorted by name:
  // checksum, from, length, short, to.
  const std::string text = json::write(c);
  EXPECT_NE(text.find(R"("args":{"checksum":0,"from":1,"length":1,"short":0,"to":2})"),
            std::string::npos)
      << text;

  const LineEvent line{kUnit, e};
  const std::string flat = json::write(line);
  // A line event is flat: the uid stands beside the event's own keys. substr(1) drops the event's
  // opening brace so that the rest can follow the uid.
  EXPECT_EQ(flat, R"({"uid":"02A0:00000007",)" + json::write(e).substr(1));
  EXPECT_EQ(checks::read_both<LineEvent>(flat), line);
  EXPECT_EQ(json::from_value<LineEvent>(json::to_value(line)).value(), line);
}

TEST(Event, StoredEventsReadBackForgivingly) {
  // Only the time and the delta are needed. Id, arguments and text are left empty, not worked out
  // again from the delta, and the unknown key `x` is ignored.
  const auto bare = checks::read_both<Event>(R"({"delta":{"kind":"device_back"},"at_ms":3,"x":[1]})");
  ASSERT_TRUE(bare);
  EXPECT_EQ(*bare, (Event{3, DeviceBack{}, "", {}, ""}));
  // Stored texts come back cleaned, numbers stay numbers.
  const auto cleaned = checks::read_both<Event>(
      "{\"at_ms\":3,\"delta\":{\"kind\":\"device_back\"},\"id\":\"delta-device-back\",\"args\":"
      "{\"n\":1,\"f\":1.5,\"t\":\"a\\u0007b\\nc\"},\"text\":\"back\\u0000\\tagain\"}");
  ASSERT_TRUE(cleaned);
  // The bell character is dropped and the newline becomes a space, so "a, bell, b, newline, c"
  // reads as "ab c". In the text below, the NUL goes and the tab turns into a space in the same
  // way.
  EXPECT_EQ(cleaned->args.at("t"), text::Arg("ab c"));
  EXPECT_EQ(cleaned->args.at("n"), text::Arg(1));
  EXPECT_EQ(cleaned->args.at("f"), text::Arg(1.5));
  EXPECT_EQ(cleaned->text, "back again");
  // An event may also be an array in field order. Two elements are enough, since the other three
  // have defaults; the one-element array below is refused.
  EXPECT_EQ(checks::read_both<Event>(R"([3,{"kind":"device_silent"}])"),
            (Event{3, DeviceSilent{}, "", {}, ""}));
  // The uid may come last and in lower case; it still equals kUnit.
  const auto line = checks::read_both<LineEvent>(
      R"({"at_ms":3,"delta":{"kind":"device_back"},"uid":"02a0:00000007"})");
  ASSERT_TRUE(line);
  EXPECT_EQ(line->uid, kUnit);

  // Errors inside the delta come through unchanged: the last row names `from`, a field of the
  // delta and not of the event.
  checks::expect_refusals<Event>({
      {R"({"delta":{"kind":"device_back"}})", "missing field `at_ms`"},
      {R"({"at_ms":3})", "missing field `delta`"},
      {R"({"at_ms":3,"delta":{"kind":"device_back"},"id":"a","id":"b"})", "duplicate field `id`",
       ""},
      {"[3]", "invalid length 1, expected struct Event with 5 elements"},
      {"null", "invalid type: null, expected struct Event"},
      {R"({"at_ms":3,"delta":{"kind":"dmx_errors"}})", "missing field `from`"},
  });
  checks::expect_refusals<LineEvent>({
      {R"({"at_ms":3,"delta":{"kind":"device_back"}})", "missing field `uid`"},
  });
  checks::expect_required_as_read(config_event());
  checks::expect_required_as_read(LineEvent{kUnit, config_event()});
}

TEST(Event, SchemasHoldForWrittenEvents) {
  // A fractional reading and a nonzero sub-device put values into the schema check that the config
  // event does not have.
  const Event sensor = Event::record(
      9, SensorSeverityChanged{3, 1, "Fan", Severity::Ok, Severity::Error, 2.5, "V"}, text::Locale());
  std::vector<testing::SchemaCase> cases;
  checks::add_schema_cases<Event>(cases, "Event", {config_event(), sensor});
  checks::add_schema_cases<LineEvent>(cases, "LineEvent", {LineEvent{kUnit, sensor}});
  checks::expect_schemas_hold(cases);

  const auto read = json::schema_document<LineEvent>(json::SchemaForm::Read);
  // The two schema forms differ on purpose. A reader needs only uid, time and delta, while a
  // written event has all five of its fields, so the written form requires them all.
  EXPECT_EQ(read["required"], nlohmann::json::parse(R"(["uid","at_ms","delta"])"));
  EXPECT_EQ(read["properties"]["id"]["default"], "");
  EXPECT_EQ(read["properties"]["args"]["default"], nlohmann::json::object());
  const auto written = json::schema_document<Event>(json::SchemaForm::Written);
  EXPECT_EQ(written["required"], nlohmann::json::parse(R"(["at_ms","delta","id","args","text"])"));
}

}  // namespace event_test
}  // namespace veltrix::tasks::poll
