// JSON forms of the parameter records: written text, both readers, their
// refusals, and the schemas checked against written documents.
#include <gtest/gtest.h>

#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/rdm/pid/comms/comms_status.hpp"
#include "veltrix/rdm/pid/e1_37_1/minimum_level.hpp"
#include "veltrix/rdm/pid/e1_37_1/no_signal_mode.hpp"
#include "veltrix/rdm/pid/e1_37_1/preset_info.hpp"
#include "veltrix/rdm/pid/e1_37_5/comms_status_nsc.hpp"
#include "veltrix/rdm/pid/packed/pid_support.hpp"
#include "veltrix/testing/json_schema_check.hpp"

namespace records_json_test {

namespace json = veltrix::json;
using veltrix::rdm::pid::comms::CommsStatus;
using veltrix::rdm::pid::e1_37_1::MinimumLevel;
using veltrix::rdm::pid::e1_37_1::NoSignalMode;
using veltrix::rdm::pid::e1_37_1::PresetInfo;
using veltrix::rdm::pid::e1_37_1::TimeRange;
using veltrix::rdm::pid::e1_37_5::CommsStatusNsc;
using veltrix::rdm::pid::packed::PidSupport;

// Reads `text` both from text and from its parsed value; both must agree.
template <class T>
std::optional<T> read_both(std::string_view text) {
  // Compares the two reading paths and returns the value they agree on. A refusal by either gives
  // an empty result, which a caller can compare with `std::nullopt` to test that a text is
  // refused.
  auto from_text = json::read<T>(text);
  auto parsed = json::parse(text);
  EXPECT_TRUE(parsed) << text;
  // `EXPECT_TRUE` does not stop the function, and an `ASSERT` cannot be used where a value is
  // returned, so the early return keeps the failed result from being dereferenced.
  if (!parsed) return std::nullopt;
  auto from_value = json::from_value<T>(*parsed);
  // Checked before the return below, so a text that one path accepts and the other refuses is
  // reported even though the caller just sees an empty result.
  EXPECT_EQ(from_text.ok(), from_value.ok()) << text;
  if (!from_text || !from_value) return std::nullopt;
  EXPECT_EQ(*from_text, *from_value) << text;
  return *from_text;
}

// The sentence (without position) of a refusal from JSON text. Unless
// `text_only`, the parsed value must be refused with the same sentence: a
// parsed object cannot repeat a key, and an over-long array is worded
// differently on the two paths.
template <class T>
std::string refusal(std::string_view text, bool text_only) {
  auto from_text = json::read<T>(text);
  // An unexpected success is returned as a marker in angle brackets. It differs from the real
  // sentences, so the caller's comparison fails and shows what happened.
  if (from_text) return "<not refused>";
  if (!text_only) {
    auto parsed = json::parse(text);
    if (!parsed) return "<not parsed>";
    auto from_value = json::from_value<T>(*parsed);
    if (from_value) return "<value path did not refuse>";
    // The sentences are compared without the position, since a parsed value no longer knows where
    // it stood in the text.
    EXPECT_EQ(from_text.error().sentence(), from_value.error().sentence()) << text;
  }
  return from_text.error().sentence();
}

// One refused document and what is expected of it, for `expect_refusals`.
struct Refusal {
  const char* text;
  const char* sentence;    // null: refused, wording left to the reader
  bool text_only = false;  // a repeated key or an over-long array
};

// The record type cannot be deduced from the list of cases, so each call names it.
template <class T>
void expect_refusals(std::initializer_list<Refusal> cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string got = refusal<T>(c.text, c.text_only);
    if (c.sentence) {
      EXPECT_EQ(got, c.sentence);
    } else {
      // Looks for this one marker. The tables here set `text_only` wherever the sentence is null,
      // so the markers of the value path cannot arise.
      EXPECT_NE(got, "<not refused>");
    }
  }
}

TEST(PidSupportJson, WrittenAndRead) {
  // The six flags not named stay false, and the text below shows that false flags are written too.
  const PidSupport get_and_metadata{.get = true, .metadata = true};
  const std::string text = json::write(get_and_metadata);
  EXPECT_EQ(
      text,
      R"({"get":true,"set":false,"packed_sub_get":false,"packed_sub_set":false,)"
      R"("packed_index_get":false,"packed_index_set":false,"non_identical_sub_devices":false,)"
      R"("metadata":true})");
  EXPECT_EQ(read_both<PidSupport>(text), get_and_metadata);
  // The array form has no names, so position decides: the first place is `get` and the eighth is
  // `metadata`, in the order of the written object.
  EXPECT_EQ(read_both<PidSupport>("[true,false,false,false,false,false,false,true]"),
            get_and_metadata);
  // Members of other names are skipped, in any order.
  EXPECT_EQ(
      read_both<PidSupport>(
          R"({"metadata":true,"note":[1,{"x":2}],"set":false,"get":true,"packed_sub_get":false,)"
          R"("packed_sub_set":false,"packed_index_get":false,"packed_index_set":false,)"
          R"("non_identical_sub_devices":false})"),
      get_and_metadata);

  // A repeated key is reported as soon as it is met, before the members still missing are noticed.
  // An array must have exactly eight places, and the number 1 does not pass for true.
  expect_refusals<PidSupport>({
      {R"({"get":true,"set":false,"packed_sub_get":false,"packed_sub_set":false,"packed_index_get":false,"packed_index_set":false,"non_identical_sub_devices":false})",
       "missing field `metadata`"},
      {R"({"get":true,"get":false})", "duplicate field `get`", true},
      {"[true,false,false,false,false,false,false]",
       "invalid length 7, expected struct PidSupport with 8 elements"},
      {"[true,false,false,false,false,false,false,false,false]", nullptr, true},
      {R"("get")", "invalid type: string \"get\", expected struct PidSupport"},
      {"null", "invalid type: null, expected struct PidSupport"},
      {"[1,false,false,false,false,false,false,false]",
       "invalid type: integer `1`, expected a boolean"},
  });
}

TEST(CommsStatusJson, WrittenAndRead) {
  // Three different values, so two swapped members would show in the text or in the array form.
  const CommsStatus status{0, 2, 1};
  const std::string text = json::write(status);
  EXPECT_EQ(text, R"({"short_message":0,"length_mismatch":2,"checksum_fail":1})");
  EXPECT_EQ(read_both<CommsStatus>(text), status);
  EXPECT_EQ(read_both<CommsStatus>("[0,2,1]"), status);

  // The duplicate is refused even though both values are equal. 70000 has the right type but lies
  // above 65535, so it is an invalid value and not an invalid type.
  expect_refusals<CommsStatus>({
      {R"({"short_message":1,"length_mismatch":0})", "missing field `checksum_fail`"},
      {R"({"short_message":1,"short_message":1})", "duplicate field `short_message`", true},
      {R"({"short_message":70000,"length_mismatch":0,"checksum_fail":0})",
       "invalid value: integer `70000`, expected u16"},
      {"[1,2]", "invalid length 2, expected struct CommsStatus with 3 elements"},
      {"[1,2,3,4]", nullptr, true},
      {"true", "invalid type: boolean `true`, expected struct CommsStatus"},
  });
}

TEST(CommsStatusNscJson, WrittenAndRead) {
  // `min_slot_count` and `max_slot_count` are left unset. They are written as null and not
  // dropped, so a written document has all six keys.
  const CommsStatusNsc nsc{
      .checksum = 1234, .packet_count = 5120, .recent_slot_count = 513, .error_count = 0};
  const std::string text = json::write(nsc);
  EXPECT_EQ(text, R"({"checksum":1234,"packet_count":5120,"recent_slot_count":513,)"
                  R"("min_slot_count":null,"max_slot_count":null,"error_count":0})");
  EXPECT_EQ(read_both<CommsStatusNsc>(text), nsc);
  EXPECT_EQ(json::write(CommsStatusNsc{}),
            R"({"checksum":null,"packet_count":null,"recent_slot_count":null,)"
            R"("min_slot_count":null,"max_slot_count":null,"error_count":null})");

  // Every member optional: missing and null both read as absent.
  EXPECT_EQ(read_both<CommsStatusNsc>(R"({"checksum":7})"), CommsStatusNsc{.checksum = 7});
  // The empty result means that both readers refused. The same number fits the 32-bit `checksum`,
  // as the next case shows.
  EXPECT_EQ(read_both<CommsStatusNsc>(R"({"checksum":null,"max_slot_count":4294967295})"),
            std::nullopt);  // a slot count is 16 bits
  // In an array an absent member still needs its place, filled with null. Leaving places out is a
  // length error, as with `[1,2,3]` below.
  EXPECT_EQ(read_both<CommsStatusNsc>("[4294967295,null,null,null,null,3]"),
            (CommsStatusNsc{.checksum = 4294967295u, .error_count = 3}));

  // 4294967296 is 2^32, one more than a `u32` can hold.
  expect_refusals<CommsStatusNsc>({
      {R"({"checksum":1,"checksum":1})", "duplicate field `checksum`", true},
      {"[1,2,3]", "invalid length 3, expected struct CommsStatusNsc with 6 elements"},
      {R"({"packet_count":4294967296})", "invalid value: integer `4294967296`, expected u32"},
      {"7", "invalid type: integer `7`, expected struct CommsStatusNsc"},
  });
}

// All three members are required here, in contrast to the optional counters above.
TEST(MinimumLevelJson, WrittenAndRead) {
  const MinimumLevel level{100, 50, false};
  const std::string text = json::write(level);
  EXPECT_EQ(text, R"({"increasing":100,"decreasing":50,"on_below_minimum":false})");
  EXPECT_EQ(read_both<MinimumLevel>(text), level);
  EXPECT_EQ(read_both<MinimumLevel>(
                R"({"note":"x","increasing":100,"decreasing":50,"on_below_minimum":false})"),
            level);
  EXPECT_EQ(read_both<MinimumLevel>("[100,50,false]"), level);

  // When several members are missing, the first in declared order is named: a text with just
  // `on_below_minimum` complains about `increasing`. A negative number counts as out of range, not
  // as a wrong type.
  expect_refusals<MinimumLevel>({
      {R"({"increasing":100,"decreasing":50})", "missing field `on_below_minimum`"},
      {R"({"on_below_minimum":true})", "missing field `increasing`"},
      {R"({"increasing":1,"increasing":1,"decreasing":1,"on_below_minimum":true})",
       "duplicate field `increasing`", true},
      {"[100,50]", "invalid length 2, expected struct MinimumLevel with 3 elements"},
      {R"({"increasing":-1,"decreasing":50,"on_below_minimum":false})",
       "invalid value: integer `-1`, expected u16"},
      {R"({"increasing":1,"decreasing":50,"on_below_minimum":0})",
       "invalid type: integer `0`, expected a boolean"},
      {"\"floor\"", "invalid type: string \"floor\", expected struct MinimumLevel"},
  });
}

// Shared by the JSON test and the schema test. It sets three of the six flags and two of the six
// ranges, so one document shows true, false, filled and null members. `fail_delay` reaches the
// 16-bit maximum.
PresetInfo sample_preset_info() {
  return PresetInfo{.level_field = true,
                    .split_times = true,
                    .startup_infinite_hold = true,
                    .max_scene = 10,
                    .fade = TimeRange{0, 100},
                    .fail_delay = TimeRange{0, 65535}};
}

TEST(PresetInfoJson, WrittenAndRead) {
  const PresetInfo info = sample_preset_info();
  const std::string text = json::write(info);
  EXPECT_EQ(
      text,
      R"({"level_field":true,"sequence":false,"split_times":true,"fail_infinite_delay":false,)"
      R"("fail_infinite_hold":false,"startup_infinite_hold":true,"max_scene":10,)"
      R"("fade":{"min":0,"max":100},"wait":null,"fail_delay":{"min":0,"max":65535},)"
      R"("fail_hold":null,"startup_delay":null,"startup_hold":null})");
  EXPECT_EQ(read_both<PresetInfo>(text), info);

  // A missing range reads as absent, like null.
  PresetInfo no_fade = info;
  // Removes the one range that the text below leaves out but `info` has. The four other missing
  // ranges are already empty in `info`.
  no_fade.fade.reset();
  // `fail_delay` is an array inside an object: each level may use either form.
  EXPECT_EQ(
      read_both<PresetInfo>(
          R"({"level_field":true,"sequence":false,"split_times":true,"fail_infinite_delay":false,)"
          R"("fail_infinite_hold":false,"startup_infinite_hold":true,"max_scene":10,)"
          R"("fail_delay":[0,65535]})"),
      no_fade);
  EXPECT_EQ(read_both<TimeRange>("[5,50]"), (TimeRange{5, 50}));

  // Six flags, `max_scene` and six ranges make the 13 places of the array form. An object may omit
  // the ranges, an array may not, so seven places are refused. In the `fade` case the error inside
  // the range comes first, before the outer `level_field` is found missing.
  expect_refusals<PresetInfo>({
      {R"({"level_field":true,"sequence":false,"split_times":true,"fail_infinite_delay":false,"fail_infinite_hold":false,"startup_infinite_hold":true})",
       "missing field `max_scene`"},
      {R"({"sequence":false})", "missing field `level_field`"},
      {"[true,false,true,false,false,true,10]",
       "invalid length 7, expected struct PresetInfo with 13 elements"},
      {R"({"fade":{"min":1}})", "missing field `max`"},
      {"false", "invalid type: boolean `false`, expected struct PresetInfo"},
  });
  // Both ends of a range are required once a range is given, and each is limited to 16 bits.
  expect_refusals<TimeRange>({
      {"[5]", "invalid length 1, expected struct TimeRange with 2 elements"},
      {"[5,50,500]", nullptr, true},
      {R"({"min":5})", "missing field `max`"},
      {R"({"min":5,"max":65536})", "invalid value: integer `65536`, expected u16"},
      {"5", "invalid type: integer `5`, expected struct TimeRange"},
  });
}

TEST(NoSignalModeJson, WrittenAndRead) {
  // Fail mode: OFF, never act, hold five seconds, full.
  const NoSignalMode fail{{0}, 65535, 50, 255};
  const std::string text = json::write(fail);
  EXPECT_EQ(text, R"({"scene":0,"delay":65535,"hold":50,"level":255})");
  EXPECT_EQ(read_both<NoSignalMode>(text), fail);
  // Members are matched by name: the order is reversed and `tag` is skipped, yet 65535 lands in
  // the scene, 1 in the delay, 2 in the hold and 3 in the level.
  EXPECT_EQ(read_both<NoSignalMode>(R"({"tag":"fail","level":3,"hold":2,"delay":1,"scene":65535})"),
            (NoSignalMode{{65535}, 1, 2, 3}));
  EXPECT_EQ(read_both<NoSignalMode>("[7,0,0,128]"), (NoSignalMode{{7}, 0, 0, 128}));

  // `level` is the narrow member: 256 is too large for it, while the scene fails only from 65536
  // on. An empty object is reported by its first missing member, an empty array by its length.
  expect_refusals<NoSignalMode>({
      {R"({"scene":1,"delay":0,"hold":0})", "missing field `level`"},
      {R"({"delay":0,"hold":0,"level":0})", "missing field `scene`"},
      {R"({"scene":1,"scene":1})", "duplicate field `scene`", true},
      {R"({"scene":1,"delay":0,"hold":0,"level":256})",
       "invalid value: integer `256`, expected u8"},
      {R"({"scene":65536,"delay":0,"hold":0,"level":0})",
       "invalid value: integer `65536`, expected u16"},
      {"[1,2,3]", "invalid length 3, expected struct NoSignalMode with 4 elements"},
      {"[1,2,3,4,5]", nullptr, true},
      {"{}", "missing field `scene`"},
      {"[]", "invalid length 0, expected struct NoSignalMode with 4 elements"},
      {"0", "invalid type: integer `0`, expected struct NoSignalMode"},
  });
}

// Collects schema, document and expected verdict for each case, then has them all checked in one
// call at the end. This ties the schemas to what the writer really produces, and to some of the
// limits the readers enforce.
TEST(RecordSchemas, WrittenDocumentsValidate) {
  // The check relies on an outside Python module, so a machine without it skips the test and does
  // not fail.
  if (!veltrix::testing::have_jsonschema())
    GTEST_SKIP() << "python3 with the jsonschema module is not installed";
  using veltrix::testing::SchemaCase;
  // The pointer argument only carries the type. Callers pass a null pointer, and it is not
  // dereferenced.
  auto read_schema = [](auto* type) {
    using T = std::remove_pointer_t<decltype(type)>;
    return json::schema_text(json::schema_document<T>(json::SchemaForm::Read));
  };
  auto written_schema = [](auto* type) {
    using T = std::remove_pointer_t<decltype(type)>;
    return json::schema_text(json::schema_document<T>(json::SchemaForm::Written));
  };
  std::vector<SchemaCase> cases;
  // Every written document is valid in both forms.
  auto both = [&](const char* name, auto value) {
    using T = decltype(value);
    // The read form is paired with the indented text and the written form with the compact one, so
    // the output of both writers is validated.
    cases.push_back({std::string(name) + " (read form)", read_schema((T*)nullptr),
                     json::write_pretty(value), true});
    cases.push_back({std::string(name) + " (written form)", written_schema((T*)nullptr),
                     json::write(value), true});
  };
  both("PidSupport", PidSupport{.get = true, .metadata = true});
  // The values sit at the edges of their ranges, so a schema maximum that is one too small would
  // be caught.
  both("CommsStatus", CommsStatus{65535, 0, 7});
  both("CommsStatusNsc full", CommsStatusNsc{0xFFFFFFFF, 0, 513, 1, 513, 2});
  // A record with nothing set is written as six nulls, so both forms must allow null for these
  // members.
  both("CommsStatusNsc empty", CommsStatusNsc{});
  both("MinimumLevel", MinimumLevel{65535, 0, true});
  both("PresetInfo", sample_preset_info());
  both("PresetInfo no ranges", PresetInfo{});
  both("TimeRange", TimeRange{1, 2});
  both("NoSignalMode", NoSignalMode{{65535}, 65535, 0, 255});

  // What the forms refuse: values out of range, and (written form only)
  // optional members left out.
  cases.push_back({"CommsStatus above 16 bits", written_schema((CommsStatus*)nullptr),
                   R"({"short_message":70000,"length_mismatch":0,"checksum_fail":0})", false});
  // The flags are not optional: even the read form requires all eight.
  cases.push_back(
      {"PidSupport missing flag", read_schema((PidSupport*)nullptr), R"({"get":true})", false});
  // The same partial document goes to both forms. The read form accepts it because the reader
  // treats missing members as absent.
  cases.push_back({"CommsStatusNsc partial, read form", read_schema((CommsStatusNsc*)nullptr),
                   R"({"checksum":7})", true});
  // The written form refuses it because the writer puts out every key, with null for an absent
  // value.
  cases.push_back({"CommsStatusNsc partial, written form", written_schema((CommsStatusNsc*)nullptr),
                   R"({"checksum":7})", false});
  // Holds the seven required members and none of the ranges, so the two cases below differ only in
  // the form of the schema.
  const std::string no_ranges =
      R"({"level_field":true,"sequence":false,"split_times":true,"fail_infinite_delay":false,)"
      R"("fail_infinite_hold":false,"startup_infinite_hold":true,"max_scene":10})";
  cases.push_back(
      {"PresetInfo without ranges, read form", read_schema((PresetInfo*)nullptr), no_ranges, true});
  cases.push_back({"PresetInfo without ranges, written form", written_schema((PresetInfo*)nullptr),
                   no_ranges, false});
  cases.push_back({"NoSignalMode level above 8 bits", written_schema((NoSignalMode*)nullptr),
                   R"({"scene":0,"delay":0,"hold":0,"level":256})", false});
  // The schema must agree with the reader, which also refuses a number where a boolean is
  // expected.
  cases.push_back({"MinimumLevel flag as number", read_schema((MinimumLevel*)nullptr),
                   R"({"increasing":1,"decreasing":1,"on_below_minimum":1})", false});

  // The result is text, empty when each case got its expected verdict. Comparing it with an empty
  // string makes the failing cases part of the test output.
  EXPECT_EQ(veltrix::testing::check_schemas(cases), "");
}

}  // namespace records_json_test
