// JSON forms of status entries, queued messages and the unread-status note:
// the three sinks, both readers with their defaults and refusals, and the
// schemas against written documents.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json_checks.hpp"
#include "veltrix/findings/snapshot/queued.hpp"
#include "veltrix/findings/snapshot/status_entry.hpp"

namespace veltrix::findings::snapshot {
namespace status_json_test {

using assess::Severity;
using checks::expect_refusals;
using checks::read_both;

// Fills in the optional members as well. The text is not what the message would render, and the
// data values -1 and 300 differ from its arguments 3 and 71, so a writer that took one from the
// other would be caught.
StatusEntry overtemp() {
  StatusEntry e;
  e.severity = Severity::Warning;
  e.status_type = "warning";
  e.sub_device = 2;
  e.id = 0x0021;
  e.name = "STS_OVERTEMP";
  e.message = text::Message("status-overtemp").arg("d1", 3).arg("d2", 71);
  e.text = "Overtemp.";
  e.text_source = StatusTextSource::Standard;
  e.data1 = -1;
  e.data2 = 300;
  return e;
}

// The eight keys a reader requires, in declaration order.
const std::string kRequired =
    R"("severity":"ok","status_type":"none","cleared":false,"sub_device":0,"id":1,)"
    R"("text":"t","data1":0,"data2":0)";

TEST(StatusEntryJson, WrittenAlikeToEverySink) {
  // Keys come in declared order and the id as a decimal number: 0x0021 is 33.
  checks::expect_sinks(
      overtemp(),
      R"({"severity":"warning","status_type":"warning","cleared":false,"sub_device":2,"id":33,)"
      R"("name":"STS_OVERTEMP","message":{"id":"status-overtemp","args":{"d1":3,"d2":71}},)"
      R"("text":"Overtemp.","text_source":"standard","data1":-1,"data2":300})");
  StatusEntry fixture = overtemp();
  fixture.name.reset();
  fixture.message.reset();
  fixture.text_source = StatusTextSource::Fixture;
  // Written from a json value, so the keys are sorted. A missing name or message appears as null
  // and is not left out.
  EXPECT_EQ(json::write(json::to_value(fixture)),
            R"({"cleared":false,"data1":-1,"data2":300,"id":33,"message":null,"name":null,)"
            R"("severity":"warning","status_type":"warning","sub_device":2,"text":"Overtemp.",)"
            R"("text_source":"fixture"})");
}

TEST(StatusEntryJson, ReadsDefaultsAndCleansTexts) {
  // Severity, cleared, sub_device, the data values and text_source keep their initial values,
  // which must match what the documents state or omit.
  StatusEntry want;
  want.status_type = "none";
  want.id = 1;
  want.text = "t";
  // Four spellings of one entry: optional keys left out, the same keys as null beside an unknown
  // member, an array by position, and the array with the variant written as a map of one key to
  // null. kRequired has no braces of its own, so each document can add members before closing.
  const std::string docs[] = {
      "{" + kRequired + "}",
      "{" + kRequired + R"(,"name":null,"message":null,"extra":{"a":[1,2]}})",
      R"(["ok","none",false,0,1,null,null,"t","unknown",0,0])",
      R"(["ok","none",false,0,1,null,null,"t",{"unknown":null},0,0])",
  };
  for (const std::string& doc : docs) {
    auto e = read_both<StatusEntry>(doc);
    ASSERT_TRUE(e) << doc;
    EXPECT_EQ(*e, want) << doc;
  }
  std::string long_text;
  // The degree sign takes two bytes and C one, so the text is 9000 bytes long.
  for (int i = 0; i < 3000; ++i) long_text += "°C";  // three bytes a pair
  // The numbers sit at the edges of their types, 65535 for u16 and -32768 and 32767 for i16, and
  // must be accepted.
  auto e = read_both<StatusEntry>(
      R"({"severity":"error","status_type":"error\tcleared","cleared":true,"sub_device":65535,)"
      R"("id":65535,"text":")" +
      long_text + R"(","text_source":"fixture","data1":-32768,"data2":32767})");
  ASSERT_TRUE(e);
  EXPECT_LE(e->text.size(), 7623u);
  // 7623 is 3 * 2541, so the text is cut after a full pair and no degree sign is split.
  EXPECT_EQ(e->text, long_text.substr(0, 7623));
  EXPECT_EQ(e->text_source, StatusTextSource::Fixture);
  // The type word is cleaned of layout controls like other prose.
  EXPECT_EQ(e->status_type.find('\t'), std::string::npos);
}

TEST(StatusEntryJson, RefusedInTheReadersWords) {
  // Appends to an otherwise complete entry, so the added members are the sole cause of the
  // refusal.
  const auto with = [](const std::string& extra) { return "{" + kRequired + extra + "}"; };
  // With several keys missing, the first in declared order is named. In arrays, the reported
  // length is the position at which a required element was not found: five elements give 7,
  // because name and message may be absent and text, at index 7, may not. Eight give 9, as
  // text_source falls back to its default and data1 is missed. One element too many is noticed
  // differently on the two roads.
  expect_refusals<StatusEntry>({
      {R"({"severity":"ok"})", "missing field `status_type`"},
      {R"({"status_type":"x","cleared":false,"sub_device":0,"id":1,"text":"t","data1":0})",
       "missing field `severity`"},
      {R"({"severity":"ok","status_type":"x","cleared":false,"sub_device":0,"text":"t"})",
       "missing field `id`"},
      {R"({"severity":"ok","status_type":"x","cleared":false,"sub_device":0,"id":1,"text":"t","data1":0})",
       "missing field `data2`"},
      {with(R"(,"text_source":null)"), "expected value",
       "invalid type: null, expected string or map"},
      {with(R"(,"text_source":"Fixture")"),
       "unknown variant `Fixture`, expected one of `standard`, `fixture`, `unknown`"},
      {with(R"(,"text_source":{"fixture":{}})"), "invalid type: map, expected unit"},
      {with(R"(,"name":null,"name":"STS_OVERTEMP")"), "duplicate field `name`", ""},
      {with(R"(,"data1":1)"), "duplicate field `data1`", ""},
      {R"({"severity":"ok","status_type":"x","cleared":false,"sub_device":0,"id":1,"text":"t",)"
       R"("data1":32768,"data2":0})",
       "invalid value: integer `32768`, expected i16"},
      {R"({"sub_device":65536})", "invalid value: integer `65536`, expected u16"},
      {R"({"sub_device":-1})", "invalid value: integer `-1`, expected u16"},
      {R"({"data1":1.5})", "invalid type: floating point `1.5`, expected i16"},
      {"[]", "invalid length 0, expected struct StatusEntry with 11 elements"},
      {R"(["ok","x",false])", "invalid length 3, expected struct StatusEntry with 11 elements"},
      {R"(["ok","x",false,0,1])", "invalid length 7, expected struct StatusEntry with 11 elements"},
      {R"(["ok","x",false,0,1,null,null])",
       "invalid length 7, expected struct StatusEntry with 11 elements"},
      {R"(["ok","x",false,0,1,null,null,"t"])",
       "invalid length 9, expected struct StatusEntry with 11 elements"},
      {R"(["ok","x",false,0,1,null,null,"t","unknown",0])",
       "invalid length 10, expected struct StatusEntry with 11 elements"},
      {R"(["ok","x",false,0,1,null,null,"t","unknown",0,0,0])", "trailing characters",
       "invalid length 12, expected fewer elements in array"},
      {"\"warning\"", "invalid type: string \"warning\", expected struct StatusEntry"},
  });
  // A list: the third entry failing refuses the whole list.
  const std::string list = "[{" + kRequired + "},{" + kRequired + R"(},{"severity":"ok"}])";
  // The first two entries are complete, yet no partial list comes back; the sentence does not say
  // which entry failed.
  EXPECT_EQ(json::read<std::vector<StatusEntry>>(list).error().sentence(),
            "missing field `status_type`");
  EXPECT_EQ(json::read<std::vector<StatusEntry>>("null").error().sentence(),
            "invalid type: null, expected a sequence");
}

TEST(QueuedAndUnreadJson, WrittenAndRead) {
  // Has all four members filled; the pid 0x00F0 is written as 240.
  const QueuedEntry changed{0x00F0, "DMX_START_ADDRESS",
                            text::Sentence("queued-start-address", {}, "Address set to 5."),
                            "00 05"};
  checks::expect_sinks(
      changed,
      R"({"pid":240,"name":"DMX_START_ADDRESS","value":{"id":"queued-start-address","args":{},)"
      R"("text":"Address set to 5."},"value_hex":"00 05"})");
  // Absent values are written as null, so all four keys are present in any case shown here. 0x8123
  // is 33059.
  checks::expect_sinks(QueuedEntry{0x8123, std::nullopt, std::nullopt, ""},
                       R"({"pid":33059,"name":null,"value":null,"value_hex":""})");
  const StatusUnread unread{text::Sentence("status-unread", {}, "Not read."),
                            text::Sentence("rollup-without-status", {}, "Without status.")};
  checks::expect_sinks(
      unread, R"({"reason":{"id":"status-unread","args":{},"text":"Not read."},)"
              R"("rollup":{"id":"rollup-without-status","args":{},"text":"Without status."}})");

  // The array names each position, while the object leaves name and value out; both must give the
  // same entry.
  auto q = read_both<QueuedEntry>(R"([240,null,null,"00 05"])");
  ASSERT_TRUE(q);
  EXPECT_EQ(*q, read_both<QueuedEntry>(R"({"pid":240,"value_hex":"00 05"})"));
  // A value that is not valid hex is replaced by an empty one as a whole; the document itself is
  // still accepted.
  EXPECT_EQ(read_both<QueuedEntry>(R"({"pid":240,"value_hex":"00 0G"})")->value_hex, "");
  // The arrays differ from those of StatusEntry: name may be missing at the end but value may not,
  // so both one and two elements are reported as length 2, the index of value.
  expect_refusals<QueuedEntry>({
      {R"({"value_hex":""})", "missing field `pid`"},
      {R"({"pid":1})", "missing field `value_hex`"},
      {"[1]", "invalid length 2, expected struct QueuedEntry with 4 elements"},
      {R"([1,"NAME"])", "invalid length 2, expected struct QueuedEntry with 4 elements"},
      {R"([1,null,null])", "invalid length 3, expected struct QueuedEntry with 4 elements"},
      {R"([1,null,null,"",0])", "trailing characters",
       "invalid length 5, expected fewer elements in array"},
      {R"({"pid":1,"value_hex":"","value":"text"})",
       "invalid type: string \"text\", expected struct Sentence"},
  });
  // Both sentences are required, so a note with a reason alone is refused, as an object and as an
  // array.
  expect_refusals<StatusUnread>({
      {R"({"reason":{"id":"status-unread","args":{},"text":"x"}})", "missing field `rollup`"},
      {"[]", "invalid length 0, expected struct StatusUnread with 2 elements"},
      {R"([{"id":"a","args":{},"text":"x"}])",
       "invalid length 1, expected struct StatusUnread with 2 elements"},
  });
}

TEST(StatusJson, SchemasDescribeWhatIsWrittenAndRead) {
  // The second shape of the entry, with null in both optional places, so the schemas are held
  // against null as well as filled values.
  StatusEntry fixture = overtemp();
  fixture.name.reset();
  fixture.message.reset();
  checks::expect_required_as_read(overtemp());
  checks::expect_required_as_read(
      QueuedEntry{1, "X", text::Sentence("queued-start-address", {}, "x"), "01"});
  const auto read = json::schema_document<StatusEntry>(json::SchemaForm::Read);
  // Eight of the eleven keys; name, message and text_source may be left out when reading.
  EXPECT_EQ(read["required"], nlohmann::json({"severity", "status_type", "cleared", "sub_device",
                                              "id", "text", "data1", "data2"}));
  EXPECT_EQ(read["properties"]["text_source"]["default"], "unknown");
  const auto written = json::schema_document<QueuedEntry>(json::SchemaForm::Written);
  // The written form requires keys that a reader may do without, because the writer puts them in
  // even when they are null.
  EXPECT_EQ(written["required"], nlohmann::json({"pid", "name", "value", "value_hex"}));
  EXPECT_FALSE(written["properties"]["value"].contains("default"));

  std::vector<testing::SchemaCase> cases;
  // The schemas are checked with real documents in addition to the spot checks above, so a schema
  // that disagrees with the writer fails here.
  checks::add_schema_cases<StatusEntry>(cases, "StatusEntry", {overtemp(), fixture});
  checks::add_schema_cases<QueuedEntry>(cases, "QueuedEntry",
                                        {QueuedEntry{0x8123, std::nullopt, std::nullopt, ""}});
  checks::add_schema_cases<StatusUnread>(
      cases, "StatusUnread",
      {StatusUnread{text::Sentence("status-unread", {}, "a"), text::Sentence("r", {}, "b")}});
  checks::expect_schemas_hold(cases);
}

}  // namespace status_json_test
}  // namespace veltrix::findings::snapshot
