// The JSON form of decoded values: writing, the schema, reading back on both
// paths, and validation of written values against the schema.

#include "veltrix/rdm/pid/metadata/decoded_json.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

#include "fixtures.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/rdm/pid/metadata/description.hpp"
#include "veltrix/testing/command_output.hpp"

namespace veltrix::rdm::pid::metadata {
namespace decoded_json_test {

using Fields = std::vector<DecodedField>;

// A description whose get_response has one field of every type, and data for it.
const char* const kEveryType = R"({"manufacturer_id": 1, "pid": 32768, "version": 1,
  "get_request": [], "get_response": [
    {"name": "temp", "displayName": "Temperature", "notes": "at the \"lamp\"/base", "type": "int16",
     "units": 1, "prefixPower": -1},
    {"name": "mode", "type": "uint8", "restrictToLabeled": true,
     "labels": [{"name": "off", "value": 0}, {"name": "on", "displayName": "On", "value": 1}]},
    {"name": "flag", "type": "boolean", "labels": [{"name": "no", "value": false}, {"name": "yes", "value": true}]},
    {"name": "uid", "type": "bytes", "minLength": 2, "maxLength": 2},
    {"name": "label", "type": "string", "maxBytes": 8},
    {"name": "status", "type": "bitField", "size": 8, "bits": [{"name": "hot", "index": 0}, {"index": 1}]},
    {"name": "outer", "type": "compound", "subtypes": [
      {"name": "count", "type": "uint8"},
      {"name": "rows", "type": "list", "maxItems": 2, "itemType":
        {"type": "compound", "subtypes": [{"name": "a", "type": "uint8"}, {"name": "b", "type": "int8"}]}}]},
    {"name": "env", "type": "pdEnvelope"}
  ]})";
// In field order: 00 D7 is temp 215, 01 mode "on", 01 flag true, AB CD uid, then the label's text
// up to and including its 00. 03 sets both status bits, 02 is count, and the rows are (1, -1) and
// (2, -2), where maxItems ends the list. env takes the last three bytes, so nothing is left over.
const std::vector<std::uint8_t> kEveryTypeData = {0x00, 0xD7, 0x01, 0x01, 0xAB, 0xCD, 'L',
                                                  '/',  0xC3, 0xA9, 0x1B, 0x00, 0x03, 0x02,
                                                  1,    0xFF, 2,    0xFE, 0x02, 0x0A, 0x0B};

// Uses EXPECT and not ASSERT because gtest's ASSERT macros return without a value, which a
// function returning Fields cannot do.
Fields every_type() {
  auto d = Description::parse(kEveryType);
  EXPECT_TRUE(d.ok()) << d.error().message();
  auto r = d->decode(CommandKey::GetResponse, kEveryTypeData);
  EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().message());
  EXPECT_EQ(r->left_over, 0u);
  return r->fields;
}

// Builds a field straight from a raw number, without a description, so tests can reach values at
// the ends of the 128-bit range. Label and unit stay absent.
DecodedField integer(Int128 raw, std::optional<double> scaled = std::nullopt) {
  DecodedField f;
  f.kind = "int128";
  f.value = IntegerValue{raw, std::nullopt, scaled, std::nullopt};
  return f;
}

// Taking a Value makes each alternative convert first, so the output carries the outer key that
// names the alternative, such as "integer" or "bits".
std::string written(const Value& v) {
  return json::write(v);
}

TEST(MetadataDecodedJson, FieldsWriteEveryMember) {
  // A field with labels but no value, as a layout gives it. Absent members are written as null and
  // not left out, so the set of keys is the same for each field.
  DecodedField blank;
  blank.name = "load_type";
  blank.kind = "uint8";
  blank.labels = {{0, "Off"}};
  blank.enumerated = true;
  EXPECT_EQ(json::write(blank),
            R"({"name":"load_type","display_name":null,"notes":null,"kind":"uint8",)"
            R"("labels":[{"value":0,"label":"Off"}],"enumerated":true,"value":null,"text":null})");
  // Only the kind is set, which shows the defaults: an empty label list, enumerated false and null
  // for the rest.
  DecodedField plain;
  plain.kind = "string";
  EXPECT_EQ(json::write(plain),
            R"({"name":null,"display_name":null,"notes":null,"kind":"string","labels":[],)"
            R"("enumerated":false,"value":null,"text":null})");

  EXPECT_EQ(written(IntegerValue{5, std::nullopt, std::nullopt, std::nullopt}),
            R"({"integer":{"raw":5,"label":null,"scaled":null,"unit":null}})");
  EXPECT_EQ(written(BooleanValue{true, "On"}), R"({"boolean":{"value":true,"label":"On"}})");
  // An empty byte string is still an alternative with an empty array, distinct from a field whose
  // value is null.
  EXPECT_EQ(written(BytesValue{}), R"({"bytes":{"bytes":[]}})");
  EXPECT_EQ(written(BytesValue{{0, 255}}), R"({"bytes":{"bytes":[0,255]}})");
  EXPECT_EQ(written(TextValue{"a/é\x1b\"\\\t"}), R"({"text":{"text":"a/é\u001b\"\\\t"}})");
  EXPECT_EQ(written(BitsValue{{{3, std::nullopt, true}}}),
            R"({"bits":{"bits":[{"index":3,"name":null,"set":true}]}})");
  // The pretty layout indents by two spaces and gives each array element its own line, even for
  // plain numbers.
  EXPECT_EQ(json::write_pretty(Value{BytesValue{{1, 2}}}),
            "{\n  \"bytes\": {\n    \"bytes\": [\n      1,\n      2\n    ]\n  }\n}");
}

TEST(MetadataDecodedJson, NumbersKeepTheirFullRangeInText) {
  // The lowest 128-bit value is reached by negating 2^126 and then doubling, because 2^127 itself
  // does not fit a signed 128-bit integer. Its complement, ~min, is the highest value, 2^127 - 1.
  const Int128 min = -(Int128{1} << 126) * 2;
  const std::vector<std::pair<Int128, std::string>> raws = {
      {min, "-170141183460469231731687303715884105728"},
      {~min, "170141183460469231731687303715884105727"},
      {-1, "-1"},
      {(Int128{1} << 64), "18446744073709551616"}};
  // The text writer prints integers digit by digit at full width; 2^64, one past the 64-bit range,
  // must not turn into a float.
  for (const auto& [raw, text] : raws) {
    EXPECT_EQ(written(IntegerValue{raw, {}, {}, {}}),
              R"({"integer":{"raw":)" + text + R"(,"label":null,"scaled":null,"unit":null}})");
  }
  // A scaled number stays recognisable as a float: 12 is written "12.0". Plain notation still
  // holds at 1e-5 and gives way to an exponent at 1e-6 and at 1e16. The sign of zero is kept. NaN
  // and infinity have no JSON form, so they become null.
  const std::vector<std::pair<double, std::string>> scaled = {
      {12, "12.0"},
      {1e16, "1e+16"},
      {0.000001, "1e-6"},
      {1e-5, "0.00001"},
      {-0.0, "-0.0"},
      {21.5, "21.5"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
      {std::numeric_limits<double>::infinity(), "null"}};
  for (const auto& [x, text] : scaled) {
    EXPECT_EQ(written(IntegerValue{0, {}, x, {}}),
              R"({"integer":{"raw":0,"label":null,"scaled":)" + text + R"(,"unit":null}})");
  }
}

TEST(MetadataDecodedJson, InMemoryDocumentsHoldOnlyTheSixtyFourBitRanges) {
  const Int128 min = -(Int128{1} << 126) * 2;
  // An in-memory number is a signed or an unsigned 64-bit integer, so the range runs from -2^63 to
  // 2^64 - 1. The cases sit on both ends and one step outside each.
  const std::vector<std::pair<Int128, bool>> cases = {{min, false},
                                                      {(Int128{1} << 64), false},
                                                      {(Int128{1} << 64) - 1, true},
                                                      {-(Int128{1} << 63), true},
                                                      {-(Int128{1} << 63) - 1, false}};
  for (const auto& [raw, fits] : cases) {
    SCOPED_TRACE(to_decimal(raw));
    // The lowest value is refused here though the text writer accepts it, so a caller holding wide
    // values has to write text directly.
    auto doc = json::to_value_checked(Fields{integer(raw)});
    ASSERT_EQ(doc.ok(), fits);
    if (!fits) {
      EXPECT_EQ(doc.error().message(), "number out of range");
    }
  }
  // A label's value counts too, however deep.
  DecodedField outer;
  outer.kind = "list";
  // The inner value, 1, fits; only its label's 2^64 does not. The refusal therefore shows that the
  // walk goes through a list's items and into their labels.
  DecodedField inner = integer(1);
  inner.labels = {{(Int128{1} << 64), "huge"}};
  outer.value = ListValue{{inner}};
  EXPECT_FALSE(json::to_value_checked(Fields{outer}).ok());

  auto doc = json::to_value_checked(every_type());
  ASSERT_TRUE(doc.ok());
  // The in-memory form sorts its keys, so display_name comes first and value last, unlike the
  // declared order that json::write gives for a field.
  const std::string text = json::write((*doc)[0]);
  EXPECT_EQ(text.substr(0, text.find("\"value\"")),
            R"({"display_name":"Temperature","enumerated":false,"kind":"int16","labels":[],)"
            R"("name":"temp","notes":"at the \"lamp\"/base","text":"21.5 °C",)");
  // prefixPower is -1, so raw 215 is scaled to 215 × 10^-1 = 21.5, and the unit's symbol is stored
  // beside it.
  EXPECT_EQ(json::write((*doc)[0]["value"]),
            R"({"integer":{"label":null,"raw":215,"scaled":21.5,"unit":"°C"}})");
}

TEST(MetadataDecodedJson, EveryFormReadsBackAsWritten) {
  const Fields fields = every_type();
  // One field for each type in the description, so the round trip covers each alternative of
  // Value.
  ASSERT_EQ(fields.size(), 8u);
  for (auto layout : {json::Layout::Compact, json::Layout::Pretty}) {
    const std::string text = json::write(fields, layout);
    // The direct path goes from text to fields without building a document in between.
    auto back = json::read<Fields>(text);
    ASSERT_TRUE(back.ok()) << back.error().message();
    EXPECT_EQ(*back, fields);
    auto parsed = json::parse(text);
    ASSERT_TRUE(parsed.ok());
    // The second path starts from a parsed document. Both must agree with the original, so a
    // difference between the two readers shows up here.
    auto from_value = json::from_value<Fields>(*parsed);
    ASSERT_TRUE(from_value.ok()) << from_value.error().message();
    EXPECT_EQ(*from_value, fields);
  }
  auto doc = json::to_value_checked(fields);
  ASSERT_TRUE(doc.ok());
  // The third source is a document built in memory and never written as text.
  EXPECT_EQ(*json::from_value<Fields>(*doc), fields);
  // The full 128-bit range reads back from text.
  const Fields wide = {integer(-(Int128{1} << 126) * 2), integer(~(-(Int128{1} << 126) * 2))};
  // Only the text path is tried: to_value_checked refuses both of these numbers.
  EXPECT_EQ(*json::read<Fields>(json::write(wide)), wide);
}

// Each case reads `text` on both paths: the sentence on each (without the
// text path's position), or "" when it reads.
TEST(MetadataDecodedJson, ReadingBackRefusesWithItsSentences) {
  struct Case {
    // Arrays may stand for a struct, with members in declared order. The length in a refusal is
    // the place of the first missing element that has no default: with four elements given, labels
    // and enumerated are filled in, and `value` at place 6 is missed, hence "invalid length 6".
    // Seven elements are enough, since only `text` is then absent.
    std::string text;
    // This reader works through the characters as they come. It sees a repeated key and refuses
    // it, and it takes the 1 of "1.5" as a whole integer, then complains about the dot as a
    // missing comma or brace.
    std::string from_text;
    // By the time this reader runs, the document has been built: of two equal keys one is left, so
    // the repeat passes unnoticed. Where the text is not JSON at all, as with 01, this holds the
    // sentence of json::parse instead.
    std::string from_value;
  };
  // The shared tail of the messages about an unknown alternative, listing the names in declared
  // order.
  const std::string kVariants =
      "one of `integer`, `boolean`, `bytes`, `text`, `bits`, `compound`, `list`";
  // Wide integers split the two paths. From text, 2^127 - 1 reads and 2^127 is out of range. A
  // parsed document turns whole numbers past 64 bits into floats, so 18446744073709551615 reads on
  // both paths, while 18446744073709551616 reads from text only. The paths also differ on an
  // alternative's body given as an array: text accepts [1, null, 3], the document reader wants an
  // object.
  const std::vector<Case> cases = {
      {R"([{"kind": "uint8"}])", "", ""},
      {R"([{"name": "x"}])", "missing field `kind`", "missing field `kind`"},
      {R"([{}])", "missing field `kind`", "missing field `kind`"},
      {R"([{"Kind": "uint8", "kind ": "x"}])", "missing field `kind`", "missing field `kind`"},
      {R"([{"kind": null}])", "invalid type: null, expected a string",
       "invalid type: null, expected a string"},
      {R"([{"kind": 5}])", "invalid type: integer `5`, expected a string",
       "invalid type: integer `5`, expected a string"},
      {R"([{"kind": "x", "kind": "uint8"}])", "duplicate field `kind`", ""},
      {R"([{"kind": "x", "name": null, "name": "a"}])", "duplicate field `name`", ""},
      {R"({"kind": "uint8"})", "invalid type: map, expected a sequence",
       "invalid type: map, expected a sequence"},
      {R"([5])", "invalid type: integer `5`, expected struct DecodedField",
       "invalid type: integer `5`, expected struct DecodedField"},
      {R"([[null, null, null, "uint8", [], false, null]])", "", ""},
      {R"([[null, null, null, "uint8"]])",
       "invalid length 6, expected struct DecodedField with 8 elements",
       "invalid length 6, expected struct DecodedField with 8 elements"},
      {R"([[null, null, null, "uint8", [], false, null, null, 1]])", "trailing characters",
       "invalid length 9, expected fewer elements in array"},
      {R"([{"kind": "uint8", "enumerated": 1}])", "invalid type: integer `1`, expected a boolean",
       "invalid type: integer `1`, expected a boolean"},
      {R"([{"kind": "uint8", "labels": [{"value": 1}]}])", "missing field `label`",
       "missing field `label`"},
      {R"([{"kind": "uint8", "labels": [{"label": "a"}]}])", "missing field `value`",
       "missing field `value`"},
      {R"([{"kind": "uint8", "labels": [{"value": 1, "label": null}]}])",
       "invalid type: null, expected a string", "invalid type: null, expected a string"},
      {R"([{"kind": "uint8", "labels": [[1]]}])",
       "invalid length 1, expected struct LabelValue with 2 elements",
       "invalid length 1, expected struct LabelValue with 2 elements"},
      {R"([{"kind": "uint8", "labels": "x"}])", "invalid type: string \"x\", expected a sequence",
       "invalid type: string \"x\", expected a sequence"},
      // Values.
      {R"([{"kind": "uint8", "value": {"integer": {"raw": 170141183460469231731687303715884105727}}}])",
       "",
       "invalid type: floating point `170141183460469230000000000000000000000.0`, expected i128"},
      {R"([{"kind": "uint8", "value": {"integer": {"raw": 170141183460469231731687303715884105728}}}])",
       "number out of range",
       "invalid type: floating point `170141183460469230000000000000000000000.0`, expected i128"},
      {R"([{"kind": "uint8", "value": {"integer": {"raw": -170141183460469231731687303715884105729}}}])",
       "number out of range",
       "invalid type: floating point `-170141183460469230000000000000000000000.0`, expected i128"},
      {R"([{"kind": "uint8", "value": {"integer": {"raw": 18446744073709551615}}}])", "", ""},
      {R"([{"kind": "uint8", "value": {"integer": {"raw": -9223372036854775808}}}])", "", ""},
      {R"([{"kind": "uint8", "value": {"integer": {"raw": 18446744073709551616}}}])", "",
       "invalid type: floating point `18446744073709552000.0`, expected i128"},
      {R"([{"kind": "uint8", "value": {"integer": {"raw": 1.5}}}])", "expected `,` or `}`",
       "invalid type: floating point `1.5`, expected i128"},
      {R"([{"kind": "uint8", "value": {"integer": {"raw": "1"}}}])", "invalid number",
       "invalid type: string \"1\", expected i128"},
      {R"([{"kind": "uint8", "value": {"integer": {"raw": 01}}}])", "invalid number",
       "invalid number"},
      {R"([{"kind": "uint8", "value": {"integer": {"raw": -}}}])", "invalid number",
       "invalid number"},
      {R"([{"kind": "uint8", "value": {"integer": [1, null]}}])",
       "invalid length 2, expected struct variant Value::Integer with 4 elements",
       "invalid type: sequence, expected struct variant"},
      {R"([{"kind": "uint8", "value": {"integer": [1, null, 3]}}])", "",
       "invalid type: sequence, expected struct variant"},
      {R"([{"kind": "uint8", "value": {"integer": [1.5]}}])", "expected `,` or `]`",
       "invalid type: sequence, expected struct variant"},
      {R"([{"kind": "uint8", "value": {"integer": 5}}])",
       "invalid type: integer `5`, expected struct variant Value::Integer",
       "invalid type: integer `5`, expected struct variant"},
      {R"([{"kind": "uint8", "value": {"integer": {"scaled": 1}}}])", "missing field `raw`",
       "missing field `raw`"},
      {R"([{"kind": "uint8", "value": {"integer": {"raw": 1, "scaled": "x"}}}])",
       "invalid type: string \"x\", expected f64", "invalid type: string \"x\", expected f64"},
      {R"([{"kind": "uint8", "value": "integer"}])",
       "invalid type: unit variant, expected struct variant",
       "invalid type: unit variant, expected struct variant"},
      {R"([{"kind": "uint8", "value": "float"}])", "unknown variant `float`, expected " + kVariants,
       "unknown variant `float`, expected " + kVariants},
      {R"([{"kind": "uint8", "value": {"float": {}}}])",
       "unknown variant `float`, expected " + kVariants,
       "unknown variant `float`, expected " + kVariants},
      {R"([{"kind": "uint8", "value": {"text": {"text": "a"}, "bits": {"bits": []}}}])",
       "expected value", "invalid value: map, expected map with a single key"},
      {R"([{"kind": "uint8", "value": {}}])", "expected value",
       "invalid value: map, expected map with a single key"},
      {R"([{"kind": "uint8", "value": 5}])", "expected value",
       "invalid type: integer `5`, expected string or map"},
      {R"([{"kind": "uint8", "value": {"text": {"text": null}}}])",
       "invalid type: null, expected a string", "invalid type: null, expected a string"},
      {R"([{"kind": "uint8", "value": {"boolean": {"value": 1}}}])",
       "invalid type: integer `1`, expected a boolean",
       "invalid type: integer `1`, expected a boolean"},
      {R"([{"kind": "uint8", "value": {"boolean": []}}])",
       "invalid length 0, expected struct variant Value::Boolean with 2 elements",
       "invalid type: sequence, expected struct variant"},
      {R"([{"kind": "uint8", "value": {"bytes": {"bytes": [0, 255]}}}])", "", ""},
      {R"([{"kind": "uint8", "value": {"bytes": {"bytes": [256]}}}])",
       "invalid value: integer `256`, expected u8", "invalid value: integer `256`, expected u8"},
      {R"([{"kind": "uint8", "value": {"bytes": {"bytes": [-1]}}}])",
       "invalid value: integer `-1`, expected u8", "invalid value: integer `-1`, expected u8"},
      {R"([{"kind": "uint8", "value": {"bits": {"bits": [[3, null, true]]}}}])", "", ""},
      {R"([{"kind": "uint8", "value": {"bits": {"bits": [[3, "x"]]}}}])",
       "invalid length 2, expected struct BitValue with 3 elements",
       "invalid length 2, expected struct BitValue with 3 elements"},
      {R"([{"kind": "uint8", "value": {"bits": {"bits": [{"set": true}]}}}])",
       "missing field `index`", "missing field `index`"},
      {R"([{"kind": "uint8", "value": {"bits": {"bits": [{"index": -1, "set": true}]}}}])",
       "invalid value: integer `-1`, expected u32", "invalid value: integer `-1`, expected u32"},
      {R"([{"kind": "uint8", "value": {"compound": {"fields": [{"kind": "list", "value": {"list": {"items": [{}]}}}]}}}])",
       "missing field `kind`", "missing field `kind`"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto from_text = json::read<Fields>(c.text);
    // sentence() leaves out the line and column, so the table need not carry them.
    EXPECT_EQ(from_text.ok() ? "" : from_text.error().sentence(), c.from_text);
    if (!from_text.ok()) {
      // Each refusal on the text path must still be able to say where it happened.
      EXPECT_TRUE(from_text.error().position().has_value());
    }
    auto parsed = json::parse(c.text);
    if (!parsed.ok()) {
      // With no document there is nothing to convert, so the parser's own refusal is compared and
      // the row ends.
      EXPECT_EQ(parsed.error().sentence(), c.from_value);
      continue;
    }
    auto from_value = json::from_value<Fields>(*parsed);
    // Conversion from a document is compared by its full message, which names no place in a text.
    EXPECT_EQ(from_value.ok() ? "" : from_value.error().message(), c.from_value);
  }
}

TEST(MetadataDecodedJson, ReadingBackCleansTextsAndKinds) {
  // Longer than the 7623 bytes a name may keep, and plain ASCII, so the cut lands exactly on the
  // cap.
  const std::string long_name(8000, 'n');
  std::string two_byte_cut(7622, 'a');
  two_byte_cut += "é";  // bytes 7622 and 7623: the cut falls inside it
  const std::string text = R"([{"kind": "uint8", "name": ")" + long_name +
                           R"(", "display_name": ")" + two_byte_cut +
                           R"(", "notes": "two\r\nwords", "text": "\tlead",
      "value": {"integer": {"raw": 1, "label": null, "unit": "\u200B", "scaled": 3}}},
    {"kind": "Uint8", "name": "\u200B\u2060"}, {"kind": ""}, {"kind": "$ref"}])";
  auto parsed = json::parse(text);
  ASSERT_TRUE(parsed.ok());
  // Both results go through the same expectations, so neither path can skip the cleaning.
  for (const auto& read : {json::read<Fields>(text), json::from_value<Fields>(*parsed)}) {
    ASSERT_TRUE(read.ok()) << read.error().message();
    const Fields& f = *read;
    ASSERT_EQ(f.size(), 4u);
    EXPECT_EQ(f[0].name, std::string(7623, 'n'));
    EXPECT_EQ(f[0].display_name, std::string(7622, 'a'));
    // CR LF collapses into one space, and the leading tab of `text` becomes a space that is not
    // trimmed.
    EXPECT_EQ(f[0].notes, "two words");
    EXPECT_EQ(f[0].text, " lead");
    // The unit was only a zero-width space: it is cleaned to an empty string but stays present,
    // while the null label stays absent. The integer 3 is read as 3.0.
    EXPECT_EQ(f[0].value, Value{(IntegerValue{1, std::nullopt, 3.0, ""})});
    // Kinds are matched by exact spelling: "Uint8" is not a known kind and becomes empty, though
    // "$ref" is kept.
    EXPECT_EQ(f[1].kind, "");
    EXPECT_EQ(f[1].name, "");  // present, though cleaned empty
    EXPECT_EQ(f[2].kind, "");
    EXPECT_EQ(f[3].kind, "$ref");
    // A name that was never given stays absent, unlike the name of f[1], which was given and
    // cleaned to nothing.
    EXPECT_FALSE(f[2].name.has_value());
  }
}

TEST(MetadataDecodedJson, TextPathPlacesFailuresAndBoundsNesting) {
  auto r = json::read<Fields>("[{\"kind\": \"uint8\",\n \"value\": {\"integer\": {\"raw\": 01}}}]");
  ASSERT_FALSE(r.ok());
  // Lines and columns count from 1. Column 32 of the second line is the 1 of "01", the digit that
  // may not follow a leading zero.
  EXPECT_EQ(r.error().message(), "invalid number at line 2 column 32");
  // Keys skipped under other keys nest as deep as they like.
  const std::string deep =
      R"([{"kind": "uint8", "other": )" + std::string(500, '[') + std::string(500, ']') + "}]";
  // The 500 brackets go far past 128 levels but sit under an unknown key, whose content is skipped
  // and not counted.
  EXPECT_TRUE(json::read<Fields>(deep).ok());
  // Each level of a list value costs four of the 128 levels.
  auto nested = [](int levels) {
    std::string open, close;
    for (int i = 0; i < levels; ++i) {
      // The four levels are the field's object, the object under "value", the one under "list",
      // and the items array.
      open += R"({"kind": "list", "value": {"list": {"items": [)";
      close = "]}}}" + close;
    }
    return "[" + open + R"({"kind": "uint8"})" + close + "]";
  };
  // 30 × 4 plus the outer array and the innermost field make 122 levels, within 128. With 32 the
  // sum is 130.
  EXPECT_TRUE(json::read<Fields>(nested(30)).ok());
  auto too_deep = json::read<Fields>(nested(32));
  ASSERT_FALSE(too_deep.ok());
  EXPECT_EQ(too_deep.error().sentence(), "recursion limit exceeded");
}

TEST(MetadataDecodedJson, SchemaDefinesEachTypeOnce) {
  // The Read form describes what the reader accepts, so members with a fallback are not required.
  const nlohmann::json doc = json::schema_document<Fields>(json::SchemaForm::Read);
  const auto& defs = doc.at("$defs");
  std::vector<std::string> names;
  for (const auto& [k, v] : defs.items()) names.push_back(k);
  // DecodedField contains Value, and Value's compound and list hold DecodedField again. Named
  // definitions with references let the schema close that loop, and each type appears once.
  EXPECT_EQ(names, (std::vector<std::string>{"BitValue", "DecodedField", "LabelValue", "Value"}));
  const auto& field = defs.at("DecodedField");
  // Agrees with the reader, whose refusal for an empty object is "missing field `kind`".
  EXPECT_EQ(field.at("required"), nlohmann::json::array({"kind"}));
  EXPECT_EQ(field.at("properties").at("labels").at("default"), nlohmann::json::array());
  EXPECT_EQ(field.at("properties").at("enumerated").at("default"), false);
  EXPECT_EQ(field.at("properties").at("name").at("default"), nullptr);
  // `value` may be left out but has no default in the schema, unlike `name`. The positional form
  // above differs in the same way: it cannot end before `value`.
  EXPECT_FALSE(field.at("properties").at("value").contains("default"));
  EXPECT_EQ(field.at("properties").at("value").at("anyOf"),
            nlohmann::json::parse(R"([{"$ref": "#/$defs/Value"}, {"type": "null"}])"));
  // The description is part of the published schema text, so a change of wording in it fails here.
  EXPECT_EQ(field.at("description"),
            "One field: its naming, its type, and — after a decode — its value.\n"
            "[`Description::layout`] produces these without values, for a PID whose\n"
            "data wasn't read.");
  const auto& one_of = defs.at("Value").at("oneOf");
  // One entry for each alternative of Value, in the order the reader's messages list them; the
  // indexes below depend on that order.
  ASSERT_EQ(one_of.size(), 7u);
  // Forbidding additional properties beside one required key makes a value hold exactly one
  // alternative. nlohmann's comparison ignores key order, so the layout of this literal does not
  // matter.
  EXPECT_EQ(one_of[0], nlohmann::json::parse(R"({"type": "object", "additionalProperties": false,
      "required": ["integer"], "properties": {"integer": {"type": "object", "required": ["raw"],
      "properties": {"raw": {"type": "integer", "format": "int128"},
                     "label": {"type": ["string", "null"], "default": null},
                     "scaled": {"type": ["number", "null"], "format": "double",
                                "description": "`raw × prefixBase^prefixPower`, when either is given."},
                     "unit": {"type": ["string", "null"], "default": null,
                              "description": "Table A-13 symbol, when `units` is given."}}}}})"));
  // Index 2 is `bytes`. The limits 0 and 255 match the reader, which refuses 256 and -1.
  EXPECT_EQ(one_of[2]["properties"]["bytes"]["properties"]["bytes"]["items"],
            nlohmann::json::parse(
                R"({"type": "integer", "format": "uint8", "minimum": 0, "maximum": 255})"));
  EXPECT_EQ(defs.at("BitValue"),
            nlohmann::json::parse(R"({"type": "object", "required": ["index", "set"],
      "properties": {"index": {"type": "integer", "format": "uint32", "minimum": 0},
                     "name": {"type": ["string", "null"], "default": null}, "set": {"type": "boolean"}}})"));
  EXPECT_EQ(defs.at("LabelValue").at("required"), nlohmann::json::array({"value", "label"}));
}

// Written decoded values validate against their schema with a real validator.
TEST(MetadataDecodedJson, WrittenValuesValidateAgainstTheSchema) {
  // The validator is an outside program, so a machine without it skips the test.
  if (std::system("/usr/bin/python3 -c 'import jsonschema' >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "python3 with the jsonschema module is not installed";
  }
  // The process id in the name keeps test processes running at the same time out of each other's
  // files.
  const auto dir = std::filesystem::temp_directory_path() /
                   ("veltrix-decoded-schema-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto put = [&](const std::string& name, const std::string& text) {
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the script opens it.
    std::ofstream(dir / name) << text;
  };
  auto d = Description::parse(kEveryType);
  ASSERT_TRUE(d.ok());
  put("read.json", json::schema_text(json::schema_document<Fields>(json::SchemaForm::Read)));
  put("written.json", json::schema_text(json::schema_document<Fields>(json::SchemaForm::Written)));
  put("decoded.json", json::write_pretty(every_type()));
  // A layout has no decoded values, so this covers fields whose `value` is null.
  put("layout.json", json::write(*d->layout(CommandKey::GetResponse)));
  // The lowest 128-bit integer with NaN as its scaled value, which is written as null; the schema
  // has to allow both.
  put("wide.json", json::write(Fields{integer(-(Int128{1} << 126) * 2,
                                              std::numeric_limits<double>::quiet_NaN())}));
  // Leaves out members that have a fallback. The Read schema accepts it, while the Written one
  // requires the members the writer always puts out.
  put("short.json", R"([{"kind": "uint8", "value": {"integer": {"raw": 1}}}])");
  // Two alternatives in one value, which the reader refuses as well, so the schema must not accept
  // it.
  put("bad.json",
      R"([{"kind": "uint8", "value": {"integer": {"raw": 1}, "text": {"text": "x"}}}])");
  // The word "valid" is printed only after each assertion has held; a failed one ends the script
  // first with a traceback.
  put("check.py", R"(
import json, sys, jsonschema
d = sys.argv[1]
load = lambda n: json.load(open(d + "/" + n))
read, written = load("read.json"), load("written.json")
for s in (read, written):
    jsonschema.Draft202012Validator.check_schema(s)
ok = lambda s, n: jsonschema.Draft202012Validator(s).is_valid(load(n))
for n in ("decoded.json", "layout.json", "wide.json"):
    assert ok(read, n) and ok(written, n), n
assert ok(read, "short.json") and not ok(written, "short.json"), "short"
assert not ok(read, "bad.json"), "bad"
print("valid")
)");
  // Joining standard error to the output puts a Python traceback into `out`, where the failed
  // comparison shows it.
  const std::string cmd =
      "/usr/bin/python3 " + (dir / "check.py").string() + " " + dir.string() + " 2>&1";
  // If no output can be had, the empty string takes its place and fails the comparison below.
  const std::string out = veltrix::testing::command_output(cmd).value_or("");
  // Removed before the comparison, so the files go away whether or not the output matches.
  std::filesystem::remove_all(dir);
  EXPECT_EQ(out, "valid\n");
}

}  // namespace decoded_json_test
}  // namespace veltrix::rdm::pid::metadata
