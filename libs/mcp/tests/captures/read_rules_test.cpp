// The read rules of the records inside stored captures, run in both input
// forms: JSON text as a stored document is read, and a parsed value as a
// journal line is read. One table of inputs to messages; a text-form message
// carries the place ("... at line L column C"), a value-form one none.

#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "veltrix/tasks/load/profile_plan.hpp"
#include "veltrix/tasks/poll/event.hpp"
#include "veltrix/tasks/monitor/session_summary.hpp"
#include "veltrix/knowledge/profile/slot_layout.hpp"
#include "veltrix/findings/snapshot/dmx_config.hpp"
#include "veltrix/findings/snapshot/self_test_entry.hpp"
#include "veltrix/findings/symptom/symptom.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/rdm/device_identity.hpp"

namespace veltrix::mcp::captures {
namespace read_rules_test {


// What reading `input` gave: "" when it read, else the message.
struct Readers {
  // Reads straight from the text, so it still sees what a parsed value has lost: a key given
  // twice, and the position of an error.
  std::function<std::string(std::string_view)> text;
  // Its message is compared whole by run(), so a place in it would fail the case.
  std::function<std::string(const nlohmann::json&)> value;
};

template <class T>
Readers readers() {
  // Both functions drop the value they read and keep only the message. The tables therefore settle
  // what is accepted and how the rest is refused; tests that care about the content read the input
  // again themselves.
  return {[](std::string_view input) {
            auto r = json::read<T>(input);
            return r ? std::string() : r.error().message();
          },
          [](const nlohmann::json& input) {
            auto r = json::from_value<T>(input);
            return r ? std::string() : r.error().message();
          }};
}

// A message without its trailing place; empty when it had none.
std::string without_place(const std::string& message, bool& placed) {
  // Anchored at the end, so similar words quoted from the input earlier in a message are left
  // alone. Static, so that the pattern is compiled once and not for every case.
  static const std::regex place(" at line [0-9]+ column [0-9]+$");
  placed = std::regex_search(message, place);
  return std::regex_replace(message, place, "");
}

struct Case {
  const char* what;
  Readers read;
  // Must be well-formed JSON even where a refusal is expected, because run() also parses it for
  // the value form.
  std::string input;
  std::string text;   // "" reads
  std::string value;  // "=" as the text form
};

// A marker of its own is needed because "" already means that the input reads.
constexpr const char* kSame = "=";

// Runs every case through both forms. The expectations name the case and its input, so a failure
// deep in a table can be found.
void run(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    bool placed = false;
    const std::string text = without_place(c.read.text(c.input), placed);
    EXPECT_EQ(text, c.text) << c.what << " (text form): " << c.input;
    // Ties the place to failure: a refused text must carry one, and a text that reads must not.
    EXPECT_EQ(placed, !c.text.empty()) << c.what << " (text form): the place";
    const auto parsed = json::parse(c.input);
    // ASSERT leaves run() at once, since there would be no value to dereference; the remaining
    // cases of that table are then not run.
    ASSERT_TRUE(parsed) << c.what << ": " << c.input;
    const std::string want = c.value == kSame ? c.text : c.value;
    EXPECT_EQ(c.read.value(*parsed), want) << c.what << " (value form): " << c.input;
  }
}

// Fixes the general rules on a small record: it may be an object by field name or an array by
// position, unknown keys are skipped with their whole value, and a null optional counts as absent.
TEST(StoredReadRules, SelfTestEntry) {
  const auto one = readers<veltrix::findings::snapshot::SelfTestEntry>();
  const auto list = readers<std::vector<veltrix::findings::snapshot::SelfTestEntry>>();
  // Number and kind are told apart: 256 and -1 are integers outside u8 and give "invalid value",
  // while 3.0 is a float and gives "invalid type" although it is whole. The forms part in two
  // cases. A repeated `status` is refused in text but reads as a value, because a parsed object
  // holds a key once. Eight elements for seven fields are "trailing characters" in text, where
  // reading stops after the seventh, while the value form knows the full length. In the last case
  // [300] fails on its number before the missing description is noticed.
  run({
      {"number and description only", one, R"({"number":3,"description":"Pan"})", "", kSame},
      {"the same as an array", one, R"([3,"Pan"])", "", kSame},
      {"only a number", one, R"([3])",
       "invalid length 1, expected struct SelfTestEntry with 7 elements", kSame},
      {"no number", one, R"({"description":"Pan"})", "missing field `number`", kSame},
      {"number 256", one, R"({"number":256,"description":"Pan"})",
       "invalid value: integer `256`, expected u8", kSame},
      {"number -1", one, R"({"number":-1,"description":"Pan"})",
       "invalid value: integer `-1`, expected u8", kSame},
      {"number 3.0", one, R"({"number":3.0,"description":"Pan"})",
       "invalid type: floating point `3.0`, expected u8", kSame},
      {"auto_terminates null", one, R"({"number":3,"description":"Pan","auto_terminates":null})",
       "", kSame},
      {"auto_terminates a string", one,
       R"({"number":3,"description":"Pan","auto_terminates":"yes"})",
       R"(invalid type: string "yes", expected a boolean)", kSame},
      {"status twice", one, R"({"number":3,"description":"Pan","status":null,"status":null})",
       "duplicate field `status`", ""},
      {"a key of a later version", one, R"({"number":3,"later":{"a":[1]},"description":"Pan"})", "",
       kSame},
      {"eight elements", one, R"([3,"Pan",null,null,null,null,null,null])", "trailing characters",
       "invalid length 8, expected fewer elements in array"},
      {"empty list", list, "[]", "", kSame},
      {"a list given as an object", list, "{}", "invalid type: map, expected a sequence", kSame},
      {"a list with a bad element", list, R"([[3,"Pan"],[300]])",
       "invalid value: integer `300`, expected u8", kSame},
  });
}

TEST(StoredReadRules, DeviceIdentityAndInfo) {
  const auto identity = readers<rdm::DeviceIdentity>();
  const auto info = readers<rdm::pid::DeviceInfo>();
  // A DeviceInfo by position, in the field order spelled out in the "info without sensor_count"
  // case: footprint 16, personality 1 of 3, start address 1, no sub-devices, 2 sensors.
  const std::string i10 = "[256,1,28672,1,16,1,3,1,0,2]";
  // Past the 32-character limit, yet expected to read: a long label is cut, not refused.
  const std::string label40(40, 'x');
  // Integers are checked against the width of their type and not against each other: personality 9
  // of 3 and start address 65535 read, while 65536 no longer fits u16 and 4294967296 no longer
  // fits u32. A null label is the same as none, but null for a required field such as `uid` or
  // `sensor_count` is a type error.
  run({
      {"uid and info only", identity, R"({"uid":"7FF1:0000002A","info":)" + i10 + "}", "", kSame},
      {"as an array of two", identity, R"(["7FF1:0000002A",)" + i10 + "]", "", kSame},
      {"labels null", identity,
       R"({"uid":"7FF1:0000002A","info":)" + i10 +
           R"(,"model_description":null,"device_label":null})",
       "", kSame},
      {"a 40-character label", identity,
       R"({"uid":"7FF1:0000002A","info":)" + i10 + R"(,"device_label":")" + label40 + R"("})", "",
       kSame},
      {"no info", identity, R"({"uid":"7FF1:0000002A"})", "missing field `info`", kSame},
      {"a bad uid", identity, R"({"uid":"7FF1-2A","info":)" + i10 + "}",
       "invalid UID `7FF1-2A`: expected MMMM:DDDDDDDD in hex", kSame},
      {"a uid null", identity, R"({"uid":null,"info":)" + i10 + "}",
       "invalid type: null, expected a string", kSame},
      {"a label a number", identity,
       R"({"uid":"7FF1:0000002A","info":)" + i10 + R"(,"device_label":7})",
       "invalid type: integer `7`, expected a string", kSame},
      {"seven elements", identity, R"(["7FF1:0000002A",)" + i10 + ",null,null,null,null,null]",
       "trailing characters", "invalid length 7, expected fewer elements in array"},
      {"identity given as a string", identity, R"("7FF1:0000002A")",
       R"(invalid type: string "7FF1:0000002A", expected struct DeviceIdentity)", kSame},
      {"info in full", info, i10, "", kSame},
      {"info without sensor_count", info,
       R"({"protocol_version":256,"model_id":1,"product_category":28672,"software_version_id":1,"dmx_footprint":16,"personality_current":1,"personality_count":3,"dmx_start_address":1,"sub_device_count":0})",
       "missing field `sensor_count`", kSame},
      {"info short", info, "[256,1,28672]",
       "invalid length 3, expected struct DeviceInfo with 10 elements", kSame},
      {"start address 65536", info, "[256,1,28672,1,16,1,3,65536,0,2]",
       "invalid value: integer `65536`, expected u16", kSame},
      {"start address 0xFFFF", info, "[256,1,28672,1,16,1,3,65535,0,2]", "", kSame},
      {"personality above its count", info, "[256,1,28672,1,16,9,3,0,0,2]", "", kSame},
      {"software version id past 32 bits", info, "[256,1,28672,4294967296,16,1,3,1,0,2]",
       "invalid value: integer `4294967296`, expected u32", kSame},
      {"sensor count null", info, "[256,1,28672,1,16,1,3,1,0,null]",
       "invalid type: null, expected u8", kSame},
  });
}

// A label past 32 characters is kept cut, with the whole stored text as raw
// bytes, the same way in both forms.
TEST(StoredReadRules, LongLabelCutInBothForms) {
  // 40 characters, with the blanks placed across the limit: the first 32 are 31 x and one blank.
  const std::string stored = std::string(31, 'x') + "  " + std::string(7, 'y');
  const std::string doc =
      R"({"uid":"7FF1:0000002A","info":[256,1,28672,1,16,1,3,1,0,2],"device_label":")" + stored +
      R"("})";
  const auto text = json::read<rdm::DeviceIdentity>(doc);
  const auto value = json::from_value<rdm::DeviceIdentity>(*json::parse(doc));
  ASSERT_TRUE(text);
  ASSERT_TRUE(value);
  // Compares the whole records, so the checks on `text` below hold for the value form too.
  EXPECT_EQ(*text, *value);
  ASSERT_TRUE(text->device_label);
  // The cut at 32 leaves a trailing blank, which is then dropped; 31 characters remain. Without
  // that trimming the label would end in a space.
  EXPECT_EQ(text->device_label->shown, std::string(31, 'x'));
  // All 40 bytes are kept, including the blanks and the part that was cut off.
  EXPECT_EQ(text->device_label->raw, std::vector<std::uint8_t>(stored.begin(), stored.end()));
  // Labels missing from the document stay unset and do not become empty strings.
  EXPECT_EQ(text->model_description, std::nullopt);
  EXPECT_EQ(text->software_version_label, std::nullopt);
}

TEST(StoredReadRules, SensorStats) {
  const auto one = readers<veltrix::tasks::monitor::SensorStats>();
  const auto list = readers<std::vector<veltrix::tasks::monitor::SensorStats>>();
  // The fields without their braces and without `sub_device`. `samples` must stay last with a
  // one-digit value, because two cases below chop off the final character to put -1 or 2.0 in its
  // place.
  const std::string rest =
      R"("number":1,"name":"Head","unit":"°C","min":5,"max":6.5,"avg":5.5,"last":6,"worst":"ok","samples":3)";
  // A missing `sub_device` is filled in, but a null one is refused. This also explains the empty
  // array: position 0 gets its default, so the first element truly missed is `number` at position
  // 1, and the message says length 1 and not 0.
  run({
      {"without sub_device", one, "{" + rest + "}", "", kSame},
      {"sub_device null", one, R"({"sub_device":null,)" + rest + "}",
       "invalid type: null, expected u16", kSame},
      {"an empty object", one, "{}", "missing field `number`", kSame},
      {"an empty array", one, "[]",
       "invalid length 1, expected struct SensorStats with 10 elements", kSame},
      {"samples -1", one, "{" + rest.substr(0, rest.size() - 1) + "-1}",
       "invalid value: integer `-1`, expected usize", kSame},
      {"samples 2.0", one, "{" + rest.substr(0, rest.size() - 1) + "2.0}",
       "invalid type: floating point `2.0`, expected usize", kSame},
      {"ten values in order", one, R"([0,1,"Head","°C",5,6.5,5.5,6,"warning",3])", "", kSame},
      {"eleven values", one, R"([0,1,"Head","°C",5,6.5,5.5,6,"warning",3,0])",
       "trailing characters", "invalid length 11, expected fewer elements in array"},
      {"worst unknown", one, R"([0,1,"Head","°C",5,6.5,5.5,6,"bad",3])",
       "unknown variant `bad`, expected one of `ok`, `warning`, `error`", kSame},
      {"empty list", list, "[]", "", kSame},
      {"a list given as an object", list, "{}", "invalid type: map, expected a sequence", kSame},
  });
  auto got = json::from_value<veltrix::tasks::monitor::SensorStats>(*json::parse("{" + rest + "}"));
  ASSERT_TRUE(got);
  // The default for an absent `sub_device`.
  EXPECT_EQ(got->sub_device, 0);
  // Stored as the integer 5: a float field takes whole numbers, whereas an integer field refuses
  // 2.0.
  EXPECT_EQ(got->min, 5.0);
}

TEST(StoredReadRules, DmxConfig) {
  const auto config = readers<veltrix::findings::snapshot::DmxConfig>();
  // Starts with a comma and closes the object, so a case can slip extra fields in between `base`
  // and `tail`.
  const std::string tail = R"(,"findings":[],"slots":[]})";
  // Left open on purpose; each case that uses it must supply `findings`, `slots` and the closing
  // brace.
  const std::string base =
      R"({"start_address":1,"personality":1,"personality_count":3,"footprint":16)";
  // In the array form, positions 3 and 4 are optional. So [1,1,3] passes over them and fails at
  // position 5, the footprint, hence "invalid length 5"; and in [1,1,3,16] the 16 lands on the
  // name and is refused as not a string. Errors come in reading order: {"personality":256} reports
  // the bad value, not the missing `start_address`. Personality 7 of 3 reads, as the fields are
  // not checked against each other.
  run({
      {"required fields only", config, base + tail, "", kSame},
      {"the array with nulls and false", config, "[1,1,3,null,null,16,null,false,[],[]]", "",
       kSame},
      {"1, 1, 3", config, "[1,1,3]", "invalid length 5, expected struct DmxConfig with 10 elements",
       kSame},
      {"1, 1, 3, 16", config, "[1,1,3,16]", "invalid type: integer `16`, expected a string", kSame},
      {"start address 65536", config, "[65536,1,3,null,null,16,null,false,[],[]]",
       "invalid value: integer `65536`, expected u16", kSame},
      {"start address -1", config, "[-1,1,3,null,null,16,null,false,[],[]]",
       "invalid value: integer `-1`, expected u16", kSame},
      {"start address 65535", config, "[65535,1,3,null,null,16,null,false,[],[]]", "", kSame},
      {"start address 1.0", config, "[1.0,1,3,null,null,16,null,false,[],[]]",
       "invalid type: floating point `1.0`, expected u16", kSame},
      {"personality 7 of 3", config, "[1,7,3,null,null,16,null,false,[],[]]", "", kSame},
      {"footprint_stuck null", config, base + R"(,"footprint_stuck":null)" + tail,
       "invalid type: null, expected a boolean", kSame},
      {"no slots", config, base + R"(,"findings":[]})", "missing field `slots`", kSame},
      {"slots null", config, base + R"(,"findings":[],"slots":null})",
       "invalid type: null, expected a sequence", kSame},
      {"slots twice", config, base + R"(,"findings":[],"slots":[],"slots":[]})",
       "duplicate field `slots`", ""},
      {"a key of a later version", config, base + R"(,"later":[1,{"a":null}])" + tail, "", kSame},
      {"eleven elements", config, "[1,1,3,null,null,16,null,false,[],[],0]", "trailing characters",
       "invalid length 11, expected fewer elements in array"},
      {"a bad value before a missing field", config, R"({"personality":256})",
       "invalid value: integer `256`, expected u8", kSame},
      {"config given as null", config, "null", "invalid type: null, expected struct DmxConfig",
       kSame},
  });
  // The name is two blanks, 40 n and an escaped é, 43 characters in all.
  auto got = json::read<veltrix::findings::snapshot::DmxConfig>(
      base + R"(,"personality_name":"  )" + std::string(40, 'n') +
      R"(\u00e9","personality_footprint":null)" + tail);
  ASSERT_TRUE(got) << got.error().message();
  // 32 n show that the leading blanks go before the cut; cutting first would leave only 30.
  EXPECT_EQ(got->personality_name, std::string(32, 'n'));
  EXPECT_EQ(got->personality_footprint, std::nullopt);
  // Absent means false, while the table above shows that null is refused for the same field.
  EXPECT_FALSE(got->footprint_stuck);
}

TEST(StoredReadRules, EventsPlansSymptomsAndHeldLevels) {
  const auto events = readers<std::vector<veltrix::tasks::poll::Event>>();
  // An optional at the top level, so a bare null reads as no plan.
  const auto plan = readers<std::optional<veltrix::tasks::load::ProfilePlan>>();
  const auto symptoms = readers<std::optional<std::vector<veltrix::findings::symptom::Symptom>>>();
  const auto held = readers<std::vector<veltrix::knowledge::profile::HeldLevel>>();
  veltrix::tasks::poll::Event silent;
  silent.delta = veltrix::tasks::poll::DeviceSilent{};
  // The delta is written by the codec itself, so the cases do not depend on how a delta looks in
  // JSON and test only the event around it.
  const std::string delta = json::write(silent.delta);
  // Slot pairs are tuples and not records, so their length errors say "a tuple of size 2". The
  // largest `at_ms`, 18446744073709551615, is the top of u64 and must not pass through a double,
  // which cannot hold it exactly. An event's `id` and `args` may be left out but not be null. One
  // list may mix both forms of a held level, as in {"channel":2,"value":255} next to [3,0].
  run({
      {"an event of at_ms and delta", events, R"([{"at_ms":5,"delta":)" + delta + "}]", "", kSame},
      {"an event id null", events, R"([{"at_ms":5,"delta":)" + delta + R"(,"id":null}])",
       "invalid type: null, expected a string", kSame},
      {"at_ms the largest", events, R"([{"at_ms":18446744073709551615,"delta":)" + delta + "}]", "",
       kSame},
      {"at_ms -1", events, R"([{"at_ms":-1,"delta":)" + delta + "}]",
       "invalid value: integer `-1`, expected u64", kSame},
      {"an event of at_ms only", events, "[[5]]",
       "invalid length 1, expected struct Event with 5 elements", kSame},
      {"an event without delta", events, R"([{"at_ms":5}])", "missing field `delta`", kSame},
      {"args null", events, R"([{"at_ms":5,"delta":)" + delta + R"(,"args":null}])",
       "invalid type: null, expected a map", kSame},
      {"events given as a map", events, "{}", "invalid type: map, expected a sequence", kSame},
      {"no plan", plan, "null", "", kSame},
      {"a plan", plan,
       R"({"file":"a.json","personality":1,"slots":[[1,255]],"notes":[[1,"dim"]],"source":"s"})",
       "", kSame},
      {"a plan without source", plan, R"({"file":"a.json","personality":1,"slots":[],"notes":[]})",
       "missing field `source`", kSame},
      {"a slot pair of one", plan, R"(["a.json",1,[[1]],[],"s"])",
       "invalid length 1, expected a tuple of size 2", kSame},
      {"a slot pair of three", plan, R"(["a.json",1,[[1,2,3]],[],"s"])", "trailing characters",
       "invalid length 3, expected fewer elements in array"},
      {"a slot pair not an array", plan, R"(["a.json",1,[7],[],"s"])",
       "invalid type: integer `7`, expected a tuple of size 2", kSame},
      {"a level of 256", plan, R"(["a.json",1,[[1,256]],[],"s"])",
       "invalid value: integer `256`, expected u8", kSame},
      {"a plan of four", plan, R"(["a.json",1,[],[]])",
       "invalid length 4, expected struct ProfilePlan with 5 elements", kSame},
      {"a plan given as a string", plan, R"("a.json")",
       R"(invalid type: string "a.json", expected struct ProfilePlan)", kSame},
      {"symptoms null", symptoms, "null", "", kSame},
      {"symptoms empty", symptoms, "[]", "", kSame},
      {"symptoms with repeats", symptoms, R"(["dim","flickers","dim"])", "", kSame},
      {"an unknown symptom", symptoms, R"(["dim","noisy"])",
       "unknown variant `noisy`, expected one of `wrong-colors`, `flickers`, `no-response`, "
       "`moves-wrong`, "
       "`overheats`, `dim`, `wrong-address`",
       kSame},
      {"held levels", held, R"([{"channel":2,"value":255},[3,0]])", "", kSame},
      {"a held level without value", held, R"([{"channel":2}])", "missing field `value`", kSame},
      {"a held level of one", held, "[[2]]",
       "invalid length 1, expected struct HeldLevel with 2 elements", kSame},
  });
  // The table only shows that repeats are accepted; this reads them again to see what is kept.
  auto kept =
      json::read<std::optional<std::vector<veltrix::findings::symptom::Symptom>>>(R"(["dim","flickers","dim"])");
  ASSERT_TRUE(kept);
  // Three entries from ["dim","flickers","dim"]: repeats are neither merged nor dropped.
  EXPECT_EQ(kept->value().size(), 3u);
}

}  // namespace read_rules_test
}  // namespace veltrix::mcp::captures
