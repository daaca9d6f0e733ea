// JSON forms of the device extras with their presets and dimmer settings,
// and of the supported parameters: the three sinks, both readers with their
// positional tables, cleaning and refusals, and the schemas against written
// documents.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json_checks.hpp"
#include "veltrix/findings/snapshot/device_extras.hpp"
#include "veltrix/findings/snapshot/param_info.hpp"
#include "veltrix/findings/snapshot/parameter_list.hpp"

namespace veltrix::findings::snapshot {

using findings::manufacturer_pids::EnumValue;

namespace extras_params_json_test {

using assess::Finding;
using assess::Severity;
using checks::expect_refusals;
using checks::read_both;

text::Sentence said(const char* id, const char* text) {
  return text::Sentence(id, {}, text);
}

// The category is the only field set, so everything else in the expected text shows a default.
DeviceExtras bare_extras() {
  DeviceExtras e;
  e.product_category = "fixture moving yoke";
  return e;
}

// Sets values that a careless writer could take for absent: zeros, engaged but empty lists and a
// default mute reply. Each has to be written as a value, since null means unknown.
DeviceExtras busy_extras() {
  DeviceExtras e = bare_extras();
  e.serial_number_pid = 0x8700;
  // The number itself stays unset: a pid was asked and its answer was blank, which the two extra
  // keys tell apart from a number never read.
  e.serial_number_blank = true;
  e.product_details = {"LED"};
  e.manufacturer_url = "https://example.com";
  e.tags = {" rig A "};
  e.identify_mode = said("reading-identify-mode", "loud");
  e.burn_in_hours = 0;
  e.identify_timeout_s = 0;
  // After the scene come the references, the state as a sentence and as a code, then up fade 10,
  // down fade 20 and wait 30. The different numbers would show a swapped pair.
  e.presets = {PresetEntry{
      3, {"playback", "fail"}, said("reading-preset-programmed", "not programmed"), 0, 10, 20, 30}};
  e.dimmer = DimmerSettings{std::nullopt, said("reading-minimum-level", "5%"),
                            std::nullopt, std::nullopt,
                            std::nullopt, std::nullopt};
  e.controller_flags = std::vector<std::string>{};
  e.queued_sensors = std::vector<std::uint8_t>{0, 2};
  e.discovery = rdm::MuteReply{};
  e.proxied_devices = std::vector<rdm::Uid>{};
  e.findings = {Finding(Severity::Error, "extras-boot-loader", {}, "Boot loader.")};
  return e;
}

TEST(DeviceExtrasJson, WrittenAlikeToEverySink) {
  // The pid and the blank flag of the serial number are not written at their defaults, while every
  // other field is, if only as null or an empty list.
  checks::expect_sinks(
      bare_extras(),
      R"({"serial_number":null,"product_category":"fixture moving yoke","product_details":[],)"
      R"("manufacturer_url":null,"product_url":null,"firmware_url":null,"metadata_url":null,)"
      R"("shipping_lock":null,"unit_number":null,"tags":[],"lamp_on_mode":null,"power_state":null,)"
      R"("preset_playback":null,"pan_invert":null,"tilt_invert":null,"pan_tilt_swap":null,)"
      R"("lock_state":null,"dmx_fail_mode":null,"dmx_startup_mode":null,"burn_in_hours":null,)"
      R"("identify_mode":null,"identifying":null,"power_on_self_test":null,)"
      R"("preset_merge_mode":null,"preset_info":null,"presets":[],"dmx_block_address":null,)"
      R"("dimmer":null,"comms":null,"comms_nsc":null,"identify_timeout_s":null,)"
      R"("power_off_ready":null,"controller_flags":null,"queued_sensors":null,"discovery":null,)"
      R"("proxied_devices":null,"findings":[]})");
  // 39 fields less those two.
  EXPECT_EQ(json::to_value(bare_extras()).size(), 37u);

  const std::string busy = json::write(busy_extras());
  const std::string serial =
      R"({"serial_number":null,"serial_number_pid":34560,"serial_number_blank":true,"product_)";
  // The two extra keys must come directly after serial_number, in declared order, and not at the
  // end.
  EXPECT_EQ(busy.substr(0, serial.size()), serial);
  // The long text is checked in pieces that hold the risky values, so a failure prints the piece
  // that is missing.
  for (const char* part :
       {R"("burn_in_hours":0,)", R"("identify_timeout_s":0,)", R"("controller_flags":[],)",
        R"("queued_sensors":[0,2],)", R"("proxied_devices":[],)",
        R"("presets":[{"scene":3,"referenced_by":["playback","fail"],"programmed":{"id":)"
        R"("reading-preset-programmed","args":{},"text":"not programmed"},"programmed_code":0,)"
        R"("up_fade":10,"down_fade":20,"wait":30}],)",
        R"("dimmer":{"level_resolution_bits":null,"minimum_level":{"id":"reading-minimum-level",)"
        R"("args":{},"text":"5%"},"maximum_level":null,"curve":null,"response_time":null,)"
        R"("modulation_frequency":null},)",
        R"("discovery":{"managed_proxy":false,"sub_devices":false,"boot_loader":false,)"
        R"("proxied":false,"binding_uid":null},)"})
    EXPECT_NE(busy.find(part), std::string::npos) << part;
  // The text came from the writer itself, so this line only proves that the sinks agree; the
  // checks above tie it to fixed content.
  checks::expect_sinks(busy_extras(), busy);
  // The value tree sorts by name, so burn_in_hours comes first although serial_number is declared
  // first.
  const std::vector<std::string> keys = checks::keys_of(json::to_value(busy_extras()));
  EXPECT_EQ(keys.front(), "burn_in_hours");
  EXPECT_EQ(keys.back(), "unit_number");
  EXPECT_EQ(checks::keys_of(json::to_value(*busy_extras().dimmer)),
            (std::vector<std::string>{"curve", "level_resolution_bits", "maximum_level",
                                      "minimum_level", "modulation_frequency", "response_time"}));
}

TEST(DeviceExtrasJson, ReadsOlderAndNewerReports) {
  // A report from before most fields: the four required ones only.
  auto old = read_both<DeviceExtras>(
      R"({"product_category":"dimmer","product_details":[],"tags":[],"findings":[],)"
      R"("serial_number":"  SN 42 \u0000","firmware":"2.1"})");
  ASSERT_TRUE(old);
  // The unknown firmware key is ignored, and the serial number loses its outer spaces and the
  // trailing NUL.
  DeviceExtras want;
  want.product_category = "dimmer";
  want.serial_number = "SN 42";
  EXPECT_EQ(*old, want);

  // Serial numbers are device texts cut at 231 bytes; URLs at 7623.
  const std::string url(8000, 'u');
  auto cut = read_both<DeviceExtras>(
      R"({"product_category":"c","product_details":["a\tb"],"tags":[" t\u0001 "],"findings":[],)"
      R"("serial_number":")" +
      std::string(300, 's') + R"(","product_url":")" + url +
      R"(","controller_flags":["unicode"]})");
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->serial_number, std::string(231, 's'));
  EXPECT_EQ(cut->product_url, url.substr(0, 7623));
  // A tab inside a text becomes a space, so the words stay apart.
  EXPECT_EQ(cut->product_details, std::vector<std::string>{"a b"});
  // Tags lose control characters but keep their outer spaces, unlike the serial number, which is
  // trimmed. That is why " rig A " survives above.
  EXPECT_EQ(cut->tags, std::vector<std::string>{" t "});
  EXPECT_EQ(cut->controller_flags, std::vector<std::string>{"unicode"});

  // Positional forms end where the table allows: the count names the first
  // field without a default after the last element.
  std::vector<std::string> elements = {
      "null", "null", "false", R"("c")", "[]",   "null", "null", "null", "null", "null",
      "null", "[]",   "null",  "null",   "null", "null", "null", "null", "null", "null",
      "null", "null", "null",  "null",   "null", "null", "null", "[]",   "null", "null",
      "null", "null", "null",  "null",   "null", "null", "null", "null", "[]"};
  ASSERT_EQ(elements.size(), 39u);
  // Joins the first n elements into an array; n may be 0, which gives [].
  const auto first = [&](std::size_t n) {
    std::string doc = "[";
    for (std::size_t i = 0; i < n; ++i) doc += (i ? "," : "") + elements[i];
    return doc + "]";
  };
  EXPECT_EQ(read_both<DeviceExtras>(first(39))->product_category, "c");
  // The count can be higher than the number of elements given. After five elements the four URLs
  // at indexes 5 to 8 have defaults, so the reader passes them and stops at shipping_lock, index
  // 9: invalid length 9. With nine elements given it stops at the same place. After 31 it runs on
  // to findings, index 38. A new field, or a changed default, moves these numbers.
  const struct {
    std::size_t elements;
    std::size_t count;
  } lengths[] = {{0, 3},   {3, 3},   {4, 4},   {5, 9},   {9, 9},   {10, 10}, {22, 22},
                 {23, 24}, {25, 25}, {26, 29}, {30, 30}, {31, 38}, {38, 38}};
  for (const auto& l : lengths) {
    // Every length here is below 39 and must fail, since findings, the last field, has no default
    // by position.
    auto r = json::read<DeviceExtras>(first(l.elements));
    ASSERT_FALSE(r) << l.elements;
    EXPECT_EQ(r.error().sentence(), "invalid length " + std::to_string(l.count) +
                                        ", expected struct DeviceExtras with 39 elements")
        << l.elements;
  }
  // On a repeated key one reader stops at once, while the other gets past it and complains about
  // the missing category. Values are checked as they are met, so the 256 in queued_sensors is
  // reported before any missing field.
  expect_refusals<DeviceExtras>({
      {first(39).substr(0, first(39).size() - 1) + ",0]", "trailing characters",
       "invalid length 40, expected fewer elements in array"},
      {R"({"product_details":[],"tags":[],"findings":[]})", "missing field `product_category`"},
      {R"({"product_category":"c","tags":[],"findings":[]})", "missing field `product_details`"},
      {R"({"product_category":"c","product_details":[],"tags":[]})", "missing field `findings`"},
      {R"({"product_category":"c","product_details":[],"tags":[],"findings":[],"presets":null})",
       "invalid type: null, expected a sequence"},
      {R"({"product_category":"c","product_details":[],"tags":[],"findings":[],)"
       R"("serial_number_blank":null})",
       "invalid type: null, expected a boolean"},
      {R"({"serial_number":"a","serial_number":null})", "duplicate field `serial_number`",
       "missing field `product_category`"},
      {R"({"queued_sensors":[256]})", "invalid value: integer `256`, expected u8"},
      {"null", "invalid type: null, expected struct DeviceExtras"},
  });
}

TEST(PresetAndDimmerJson, ReadAndRefused) {
  // A programmed code without a known meaning is kept as the number 7 and also shown in the
  // sentence, so nothing the device sent is lost.
  const PresetEntry scene{7, {"startup"}, said("reading-preset-programmed", "unknown: 7"), 7, 0, 0,
                          0};
  EXPECT_EQ(
      read_both<PresetEntry>(
          R"([7,["startup"],{"id":"reading-preset-programmed","args":{},"text":"unknown: 7"},7,0,0,0])"),
      scene);
  // All six dimmer settings may be missing from an object, but an array has to give all six, as
  // the refusals of lengths 0 and 5 below show.
  EXPECT_EQ(read_both<DimmerSettings>("[null,null,null,null,null,null]"),
            read_both<DimmerSettings>("{}"));
  // A preset has no defaults by position, so even six of its seven elements are refused, with the
  // count equal to the elements given.
  expect_refusals<PresetEntry>({
      {"[]", "invalid length 0, expected struct PresetEntry with 7 elements"},
      {R"([7,[],{"id":"a","args":{},"text":"b"},0,0,0])",
       "invalid length 6, expected struct PresetEntry with 7 elements"},
      {R"({"scene":7})", "missing field `referenced_by`"},
      {R"({"scene":65536})", "invalid value: integer `65536`, expected u16"},
      {R"({"programmed":"not programmed"})",
       "invalid type: string \"not programmed\", expected struct Sentence"},
  });
  expect_refusals<DimmerSettings>({
      {"[]", "invalid length 0, expected struct DimmerSettings with 6 elements"},
      {"[null,null,null,null,null]",
       "invalid length 5, expected struct DimmerSettings with 6 elements"},
      {R"({"curve":null,"curve":null})", "duplicate field `curve`", ""},
      {R"({"level_resolution_bits":-1})", "invalid value: integer `-1`, expected u8"},
  });
}

// Fills every field, among them the largest 32-bit enum value and a label outside ASCII, which
// must be written as it is and not escaped.
ParamInfo described() {
  ParamInfo p;
  p.pid = 0x8F03;
  p.name = "Load Type";
  p.name_source = ParamNameSource::Fixture;
  p.manufacturer_specific = true;
  p.data_type = "enum";
  p.settable = true;
  // A default support record is present with all flags false; it is written as an object, where an
  // unset one is null.
  p.support = rdm::pid::packed::PidSupport{};
  p.value_hex = "41 00";
  p.value_text = "A";
  p.enum_labels = {EnumValue{4294967295u, "Ångström"}};
  p.value_label = "LED driver";
  p.metadata_version = 2;
  // This is a string that happens to hold JSON, so its quotes are escaped in the output, while the
  // metadata field next to it is written as a real object.
  p.metadata_json = R"({"name":"Load Type"})";
  p.metadata = ParamMetadata{"Load Type", std::nullopt, {}, {}, 0, {}};
  return p;
}

TEST(ParamInfoJson, WrittenAlikeToEverySink) {
  checks::expect_sinks(
      described(),
      R"({"pid":36611,"name":"Load Type","name_source":"fixture","manufacturer_specific":true,)"
      R"("data_type":"enum","settable":true,"support":{"get":false,"set":false,)"
      R"("packed_sub_get":false,"packed_sub_set":false,"packed_index_get":false,)"
      R"("packed_index_set":false,"non_identical_sub_devices":false,"metadata":false},)"
      R"("value_hex":"41 00","value_text":"A","enum_labels":[{"value":4294967295,"label":"Ångström"}],)"
      R"("value_label":"LED driver","metadata_version":2,"metadata_json":"{\"name\":\"Load Type\"}",)"
      R"("metadata":{"name":"Load Type","notes":null,"resources":[],"fields":[],"leftover":0,)"
      R"("set_fields":[]}})");
  // A parameter known only by its number writes null for what is unknown but leaves value_text
  // out, so 13 of the 14 fields appear.
  ParamInfo plain;
  plain.pid = 0x0060;
  checks::expect_sinks(
      plain, R"({"pid":96,"name":null,"name_source":"unknown","manufacturer_specific":false,)"
             R"("data_type":null,"settable":null,"support":null,"value_hex":null,"enum_labels":[],)"
             R"("value_label":null,"metadata_version":null,"metadata_json":null,"metadata":null})");
  EXPECT_EQ(json::to_value(plain).size(), 13u);
  EXPECT_EQ(json::write(ParameterList::Enhanced), R"("enhanced")");
  EXPECT_EQ(json::write(std::optional<ParameterList>()), "null");
}

TEST(ParamInfoJson, ReadsPositionalFormsAndCleansTexts) {
  ParamInfo six;
  six.pid = 1;
  six.name = "X";
  six.name_source = ParamNameSource::Standard;
  // Six elements are the shortest array accepted, ending with settable; support and all that
  // follows take their defaults.
  EXPECT_EQ(read_both<ParamInfo>(R"([1,"X","standard",false,null,null])"), six);
  // The fields list is the only part of the metadata that must be given: the object needs just
  // that key, and the array may end right after it, at the fourth element.
  EXPECT_EQ(read_both<ParamMetadata>("[null,null,[],[]]"),
            read_both<ParamMetadata>(R"({"fields":[]})"));

  // The cleaning bounds: 231 for the text, 7623 for the description, 22869
  // for the dump; a refused dump or description reads as none.
  const std::string head = R"({"pid":1,"name_source":"table","manufacturer_specific":true,)";
  // The text is cut at its bound, but a dump or a description over the bound is dropped whole:
  // 22869 characters pass and 22870 give none. The dump's bound is three times the description's
  // 7623, which fits two digits and a space for each byte. The "41 0x" is dropped because x is no
  // hex digit, and the control character in the description is taken out while the rest is kept.
  const struct {
    std::string field;
    std::optional<std::string> value_hex, value_text, metadata_json;
  } cases[] = {
      {R"("value_text":")" + std::string(300, 't') + R"(")", std::nullopt, std::string(231, 't'),
       std::nullopt},
      {R"("value_hex":")" + std::string(22869, 'a') + R"(")", std::string(22869, 'a'), std::nullopt,
       std::nullopt},
      {R"("value_hex":")" + std::string(22870, 'a') + R"(")", std::nullopt, std::nullopt,
       std::nullopt},
      {R"("value_hex":"41 0x")", std::nullopt, std::nullopt, std::nullopt},
      {R"("metadata_json":"{\"a\":\"b\u0007\"}")", std::nullopt, std::nullopt, R"({"a":"b"})"},
      {R"("metadata_json":")" + std::string(7623, 'x') + R"(")", std::nullopt, std::nullopt,
       std::string(7623, 'x')},
      {R"("metadata_json":")" + std::string(7624, 'x') + R"(")", std::nullopt, std::nullopt,
       std::nullopt},
  };
  for (const auto& c : cases) {
    // Dropping a field must not fail the whole parameter, so the read has to succeed in every
    // case.
    auto p = read_both<ParamInfo>(head + c.field + "}");
    ASSERT_TRUE(p) << c.field.substr(0, 40);
    // All three fields are compared each time, which also shows that a text does not land in a
    // neighbouring field.
    EXPECT_EQ(p->value_hex, c.value_hex) << c.field.substr(0, 40);
    EXPECT_EQ(p->value_text, c.value_text) << c.field.substr(0, 40);
    EXPECT_EQ(p->metadata_json, c.metadata_json) << c.field.substr(0, 40);
  }
  // The array [1] reports length 2, because the name has a default by position and name_source has
  // not. Four elements report 5 in the same way: data_type is passed over and settable is missing.
  // Empty metadata reports 3, the index of fields.
  expect_refusals<ParamInfo>({
      {"[1]", "invalid length 2, expected struct ParamInfo with 14 elements"},
      {R"([1,null,"fixture",true])",
       "invalid length 5, expected struct ParamInfo with 14 elements"},
      {R"({"pid":1,"manufacturer_specific":true})", "missing field `name_source`"},
      {head + R"("name_source":"table"})", "duplicate field `name_source`", ""},
      {head + R"("enum_labels":null})", "invalid type: null, expected a sequence"},
      {R"({"name_source":"x"})",
       "unknown variant `x`, expected one of `standard`, `fixture`, `table`, `unknown`"},
      {head + R"("enum_labels":[[1]]})",
       "invalid length 1, expected struct EnumValue with 2 elements"},
      {head + R"("metadata":[]})",
       "invalid length 3, expected struct ParamMetadata with 6 elements"},
      {head + R"("metadata":{"fields":[],"leftover":-1}})",
       "invalid value: integer `-1`, expected usize"},
      {head + R"("metadata":{"fields":[],"leftover":1.5}})",
       "invalid type: floating point `1.5`, expected usize"},
      {head + R"("support":[true]})",
       "invalid length 1, expected struct PidSupport with 8 elements"},
  });
}

// Ties the schemas to the rules tested above: which keys are left out in writing, which are
// demanded in reading and which have a stated default.
TEST(ExtrasParamsJson, SchemasDescribeWhatIsWrittenAndRead) {
  checks::expect_required_as_read(busy_extras());
  checks::expect_required_as_read(described());
  checks::expect_required_as_read(*described().metadata);
  checks::expect_required_as_read(busy_extras().presets[0]);
  checks::expect_required_as_read(DimmerSettings{});

  const auto read = json::schema_document<DeviceExtras>(json::SchemaForm::Read);
  // These are the four keys of the older report that reads successfully above; a fifth here would
  // shut such reports out.
  EXPECT_EQ(read["required"],
            nlohmann::json({"product_category", "product_details", "tags", "findings"}));
  std::size_t defaults = 0;
  for (const auto& [key, property] : read["properties"].items())
    defaults += property.contains("default");
  EXPECT_EQ(defaults, 16u);
  // A missing pid reads as unset, yet the schema states no default for it, so it is not among the
  // 16.
  EXPECT_FALSE(read["properties"]["serial_number_pid"].contains("default"));
  const auto written = json::schema_document<DeviceExtras>(json::SchemaForm::Written);
  // The same 37 keys that bare_extras writes; the two that can be left out are not promised.
  EXPECT_EQ(written["required"].size(), 37u);
  const auto param = json::schema_document<ParamInfo>(json::SchemaForm::Written);
  EXPECT_EQ(param["$defs"]["ParamMetadata"]["properties"]["leftover"]["format"], "uint");
  EXPECT_FALSE(param["properties"]["value_text"].contains("default"));

  std::vector<testing::SchemaCase> cases;
  checks::add_schema_cases<DeviceExtras>(cases, "DeviceExtras", {bare_extras(), busy_extras()});
  // The plain parameter brings in the document without value_text, which described() always has.
  ParamInfo plain;
  plain.pid = 0x0060;
  checks::add_schema_cases<ParamInfo>(cases, "ParamInfo", {described(), plain});
  checks::expect_schemas_hold(cases);
}

}  // namespace extras_params_json_test
}  // namespace veltrix::findings::snapshot
