// Laying out and decoding parameter data with a description.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "fixtures.hpp"
#include "veltrix/rdm/pid/metadata/description.hpp"
#include "veltrix/rdm/pid/metadata/format.hpp"

namespace veltrix::rdm::pid::metadata {
namespace decoding_test {

using Bytes = std::vector<std::uint8_t>;

// EXPECT rather than ASSERT, because ASSERT can only be used in a function returning void. A parse
// failure is therefore recorded together with the text, and the caller goes on with a default
// Description, so later failures in the same test may only be a consequence of this one.
Description parse_ok(const std::string& text) {
  auto d = Description::parse(text);
  EXPECT_TRUE(d.ok()) << (d.ok() ? "" : d.error().message()) << "\n" << text;
  return d.ok() ? std::move(d).value() : Description{};
}

// A description whose get_response is `fields` (a JSON array's contents).
Description response(const std::string& fields) {
  // The brackets are added here, so callers may pass several fields separated by commas. Their
  // position matters: a string, bytes or list field may consume different amounts when another
  // field follows it.
  return parse_ok(testing::with_response("[" + fields + "]"));
}

TEST(MetadataDecoding, DimmerLoadType) {
  const Description d = parse_ok(std::string(testing::kDimmer));
  auto one = d.decode(CommandKey::GetResponse, Bytes{0x01});
  ASSERT_TRUE(one.ok()) << one.error().message();
  // Nothing remains because the single byte is exactly the width of the uint8 field.
  EXPECT_EQ(one->left_over, 0u);
  ASSERT_EQ(one->fields.size(), 1u);
  const DecodedField& f = one->fields[0];
  EXPECT_EQ(f.kind, "uint8");
  EXPECT_TRUE(f.enumerated);
  // The extra parentheses are needed: the preprocessor splits macro arguments at commas inside
  // braces, but not at commas inside parentheses.
  EXPECT_EQ(f.labels,
            (std::vector<LabelValue>{
                {0, "Incandescent"}, {1, "LED driver"}, {2, "Fluorescent"}, {3, "Non-dim"}}));
  // The parts are the raw number, its label, the scaled number and the unit. The last two stay
  // empty for a field with neither a prefix nor a unit.
  EXPECT_EQ(f.value, Value{(IntegerValue{1, "LED driver", std::nullopt, std::nullopt})});
  EXPECT_EQ(f.text, "LED driver (1)");
  EXPECT_EQ(f.display_name, "Load Type");

  // Surplus bytes are not an error. They are counted in left_over, and it is up to the caller to
  // decide whether they matter.
  EXPECT_EQ(d.decode(CommandKey::GetResponse, Bytes{0x01, 0x02})->left_over, 1u);
  // The two counts are the bytes still missing and the bytes that were there when the field began,
  // here 1 and 0.
  EXPECT_EQ(d.decode(CommandKey::GetResponse, Bytes{}).error(),
            MetadataError::short_data("load_type", 1, 0));
  // No byte of this request is consumed by a field, so both come back as left over.
  EXPECT_EQ(d.decode(CommandKey::GetRequest, Bytes{0xAA, 0xBB})->left_over, 2u);

  // A layout is what a decode gives without data: the same kind, labels and names, but no value
  // and no text. Clearing those two members of the decoded field must therefore produce an equal
  // one.
  auto layout = d.layout(CommandKey::GetResponse);
  ASSERT_TRUE(layout.ok());
  DecodedField blank = f;
  blank.value.reset();
  blank.text.reset();
  EXPECT_EQ(*layout, std::vector<DecodedField>{blank});
}

// One field, some data: the text it renders to and the bytes left after it.
TEST(MetadataDecoding, ValuesRenderAsText) {
  struct Case {
    // Whether the first field is also the last one decides how much it takes. With data 0A FF,
    // bytes of maxLength 1 stops after 0A when a uint8 follows, but takes both bytes when it is
    // last. Equal minimum and maximum lengths fix the size in either position.
    std::string fields;
    // Integers are big-endian: FF 38 is 65336 as uint16 and -200 as int16. A pdEnvelope takes its
    // length from its first data byte, so 03 AA BB CC yields three bytes although the description
    // says length 1.
    Bytes data;
    // A matching label replaces scaling and unit, and the first of two labels with the same value
    // wins. Without a label, 215 with power -1 and unit 1 gives "21.5 °C". A bit field lists its
    // set bits by displayName, then name, then "?", and falls back to hex when no described bit is
    // set.
    std::string text;  // of the first field
    // Counted after all fields have decoded, not just the first. In the list case with maxItems 2,
    // five bytes lose two to the list and one to the uint8 behind it, leaving 2.
    std::uint64_t left;
  };
  // Strings end at a zero byte, but a last string without a fixed size still consumes what
  // follows: 41 00 43 shows "A" with nothing left. A tab becomes a space, an invalid byte becomes
  // U+FFFD and a zero-width space is dropped.
  const std::vector<Case> cases = {
      {R"({"type": "int16"})", {0xFF, 0x38}, "-200", 0},
      {R"({"type": "uint16"})", {0xFF, 0x38}, "65336", 0},
      {R"({"type": "uint16", "prefixPower": -1, "units": 1})", {0x00, 0xD7}, "21.5 °C", 0},
      {R"({"type": "uint16", "prefixPower": -1, "units": 0})", {0x00, 0xD7}, "21.5", 0},
      {R"({"type": "uint16", "units": 0})", {0x00, 0xD7}, "215", 0},
      {R"({"type": "uint8", "units": 48})", {0x05}, "5 ?", 0},
      {R"({"type": "uint8", "units": 33})", {0x05}, "5 %", 0},
      {R"({"type": "uint8", "prefixBase": 2, "prefixPower": 3})", {0x05}, "40", 0},
      {R"({"type": "uint8", "prefixBase": 10})", {0x05}, "5", 0},
      {R"({"type": "uint32", "prefixPower": -7})", {0, 0, 0, 1}, "0", 0},
      {R"({"type": "uint8", "prefixPower": 1, "units": 10,
           "labels": [{"name": "max", "value": 255}]})",
       {0xFF},
       "max (255)",
       0},
      {R"({"type": "int8", "labels": [{"name": "a", "value": -1}, {"name": "b", "value": -1}]})",
       {0xFF},
       "a (-1)",
       0},
      {R"({"type": "uint128"})", Bytes(16, 0xFF), "340282366920938463463374607431768211455", 0},
      {R"({"type": "int128"})", Bytes(16, 0xFF), "-1", 0},
      {R"({"type": "boolean"})", {0x02}, "1", 0},
      {R"({"type": "boolean", "labels": [{"name": "off", "value": false},
                                         {"name": "on", "displayName": "On", "value": true}]})",
       {0x00},
       "off (0)",
       0},
      {R"({"type": "string"}, {"type": "uint8"})", {0x41, 0x42, 0x00, 0x43}, "\"AB\"", 0},
      {R"({"type": "string"})", {0x41, 0x42, 0x43}, "\"ABC\"", 0},
      {R"({"type": "string"})", {0x41, 0x00, 0x43}, "\"A\"", 0},
      {R"({"type": "string", "minBytes": 4, "maxBytes": 4})",
       {0x41, 0x42, 0x00, 0x00, 0x09},
       "\"AB\"",
       1},
      {R"({"type": "string"})",
       {0x61, 0x09, 0x62, 0xFF, 0xE2, 0x80, 0x8B},
       "\"a b\xEF\xBF\xBD\"",
       0},
      {R"({"type": "bytes"})", {0x0A, 0xFF}, "0AFF", 0},
      {R"({"type": "bytes"})", {}, "", 0},
      {R"({"type": "bytes", "maxLength": 1}, {"type": "uint8"})", {0x0A, 0xFF}, "0A", 0},
      {R"({"type": "bytes", "maxLength": 1})", {0x0A, 0xFF}, "0AFF", 0},
      {R"({"type": "bytes", "minLength": 2, "maxLength": 2})", {1, 2, 3}, "0102", 1},
      {R"({"type": "bitField", "size": 16, "bits": [{"name": "low", "index": 0},
           {"name": "high", "index": 15}]})",
       {0x80, 0x01},
       "low, high",
       0},
      {R"({"type": "bitField", "size": 16, "bits": [{"name": "three", "index": 3}]})",
       {0x80, 0x01},
       "8001",
       0},
      {R"({"type": "bitField", "size": 8, "bits": [{"index": 0}, {"name": "n", "displayName": "N", "index": 1}]})",
       {0x03},
       "?, N",
       0},
      {R"({"type": "list", "itemType": {"type": "uint8"}})", {1, 2, 3}, "[1; 2; 3]", 0},
      {R"({"type": "list", "maxItems": 2, "itemType": {"type": "uint8"}}, {"type": "uint8"})",
       {1, 2, 3, 4, 5},
       "[1; 2]",
       2},
      {R"({"type": "list", "itemType": {"type": "compound", "subtypes": []}})", {}, "[]", 0},
      {R"({"type": "compound", "subtypes": [{"name": "a", "type": "uint8"},
           {"displayName": "B", "type": "uint8"}, {"type": "uint8"}]})",
       {1, 2, 3},
       "a: 1, B: 2, 3",
       0},
      {R"({"type": "compound", "subtypes": [{"type": "string"}]}, {"type": "uint8"})",
       {0x41, 0x00, 0x07},
       "\"A\"",
       0},
      {R"({"type": "pdEnvelope", "length": 1})", {0x03, 0xAA, 0xBB, 0xCC}, "AABBCC", 0},
      {R"({"type": "pdEnvelope"})", {0x00, 0x01}, "", 1},
      {R"({"$ref": "#/get_request/0", "name": "via"})", {0x00, 0x2A}, "42", 0},
  };
  for (const auto& c : cases) {
    // All rows share one test body, so the trace is what tells which row a failure belongs to. A
    // failed ASSERT below ends the whole test, and the remaining rows do not run.
    SCOPED_TRACE(c.fields);
    // Built by hand instead of through response() because the last row's reference points at
    // get_request/0, which must exist and be an int16 for 00 2A to give 42.
    auto d = parse_ok(R"({"manufacturer_id": 1, "pid": 2, "version": 3,
        "get_request": [{"type": "int16"}], "get_response": [)" +
                      c.fields + "]}");
    auto r = d.decode(CommandKey::GetResponse, c.data);
    ASSERT_TRUE(r.ok()) << r.error().message();
    ASSERT_FALSE(r->fields.empty());
    EXPECT_EQ(r->fields[0].text, c.text);
    EXPECT_EQ(r->left_over, c.left);
  }
}

TEST(MetadataDecoding, ValuesCarryTheirParts) {
  auto d = response(R"({"type": "uint16", "prefixPower": -1, "units": 1},
                       {"type": "string"},
                       {"type": "bitField", "size": 8, "bits": [{"name": "a", "index": 1}, {"index": 0}, {"index": 9}]},
                       {"type": "pdEnvelope"})");
  // The nine bytes split as 00 D7 for the integer, "hi" with its terminator for the string, 02 for
  // the bit field, then length 02 with AA BB for the envelope.
  auto r =
      d.decode(CommandKey::GetResponse, Bytes{0x00, 0xD7, 'h', 'i', 0x00, 0x02, 0x02, 0xAA, 0xBB});
  ASSERT_TRUE(r.ok()) << r.error().message();
  ASSERT_EQ(r->fields.size(), 4u);
  EXPECT_EQ(r->fields[0].value, Value{(IntegerValue{215, std::nullopt, 21.5, "°C"})});
  EXPECT_EQ(r->fields[1].value, Value{TextValue{"hi"}});
  // Bits keep the order of the description, not of their index, and clear bits are listed too.
  // From 0x02, bit 1 is set and bit 0 is clear.
  EXPECT_EQ(r->fields[2].value,
            Value{(BitsValue{{{1, "a", true}, {0, std::nullopt, false}}})});  // 9 lies outside
  EXPECT_EQ(r->fields[3].value, Value{(BytesValue{{0xAA, 0xBB}})});
  EXPECT_TRUE(r->fields[1].labels.empty());
  // Scaling and a unit do not make a field enumerated.
  EXPECT_FALSE(r->fields[0].enumerated);
}

// Bit k is bit k mod 8 of the k/8-th byte from the end, for fields of any
// width, and wider than sixteen bytes in particular.
TEST(MetadataDecoding, WideBitFieldsNumberBitsFromTheLastByte) {
  auto d = response(R"({"type": "bitField", "size": 192, "bits": [
      {"name": "b0", "index": 0}, {"name": "b9", "index": 9}, {"name": "b127", "index": 127},
      {"name": "b128", "index": 128}, {"name": "b191", "index": 191}, {"name": "b190", "index": 190}]})");
  // 192 bits are 24 bytes, so bit k sits in data[23 - k/8]. For bit 127 that is data[8] with mask
  // 0x80, and for bit 128 data[7] with mask 0x01.
  Bytes data(24, 0);
  data[23] = 0x01;  // bit 0
  data[22] = 0x02;  // bit 9
  data[8] = 0x80;   // bit 127
  data[7] = 0x01;   // bit 128
  data[0] = 0x80;   // bit 191
  auto r = d.decode(CommandKey::GetResponse, data);
  ASSERT_TRUE(r.ok()) << r.error().message();
  EXPECT_EQ(r->fields[0].text, "b0, b9, b127, b128, b191");
  const auto& bits = std::get<BitsValue>(*r->fields[0].value).bits;
  ASSERT_EQ(bits.size(), 6u);
  // b190 is described last, hence index 5. It shares data[0] with b191, but its mask is 0x40 and
  // the byte is 0x80. Clear bits stay in the value and are left out of the text.
  EXPECT_FALSE(bits[5].set);
  // A size that is no multiple of 8 takes whole bytes only; bits past them are clear.
  d = response(
      R"({"type": "bitField", "size": 12, "bits": [{"name": "b0", "index": 0}, {"name": "b10", "index": 10}]})");
  // 12 / 8 gives one byte, so b10 reads as clear even though the second byte is 0xFF, and that
  // byte is left over.
  r = d.decode(CommandKey::GetResponse, Bytes{0xFF, 0xFF});
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r->fields[0].text, "b0");
  EXPECT_EQ(r->left_over, 1u);
}

TEST(MetadataDecoding, FailuresNameTheFieldAndCounts) {
  struct Case {
    std::string fields;
    Bytes data;
    // Errors are compared whole, so the field name and both counts must match. The name falls back
    // from name to displayName to a "#" number.
    MetadataError error;
  };
  // The missing count is the need minus what is present. An envelope of 05 AA needs 1 + 5 bytes
  // and has 2, so 4 are missing. A 4294967295-bit field needs 536870911 whole bytes and has 1, so
  // 536870910 are missing. A list whose items take no bytes could never use up its data and is
  // refused, while the same list over empty data decodes to "[]".
  const std::vector<Case> cases = {
      {R"({"name": "level", "type": "uint16"})", {0x01}, MetadataError::short_data("level", 1, 1)},
      {R"({"type": "uint32"})", {}, MetadataError::short_data("#0", 4, 0)},
      {R"({"displayName": "Flag", "type": "boolean"})",
       {},
       MetadataError::short_data("Flag", 1, 0)},
      {R"({"name": "env", "type": "pdEnvelope"})",
       {0x05, 0xAA},
       MetadataError::short_data("env", 4, 2)},
      {R"({"name": "env", "type": "pdEnvelope"})", {}, MetadataError::short_data("env", 1, 0)},
      {R"({"name": "s", "type": "string", "minBytes": 4, "maxBytes": 4})",
       {1, 2},
       MetadataError::short_data("s", 2, 2)},
      {R"({"name": "b", "type": "bytes", "minLength": 18446744073709551615, "maxLength": 18446744073709551615})",
       {1},
       MetadataError::short_data("b", 18446744073709551614u, 1)},
      {R"({"name": "bits", "type": "bitField", "size": 4294967295, "bits": []})",
       {1},
       MetadataError::short_data("bits", 536870910, 1)},
      {R"({"name": "l", "type": "list", "itemType": {"type": "compound", "subtypes": []}})",
       {0x00},
       MetadataError::endless_list("l")},
      {R"({"type": "list", "itemType": {"$ref": "#/nowhere"}})",
       {0x00},
       MetadataError::bad_ref("#/nowhere")},
      {R"({"type": "compound", "subtypes": [{"$ref": "#/x"}]})",
       {0x00},
       MetadataError::bad_ref("#/x")},
      {R"({"name": "c", "type": "compound", "subtypes": [{"type": "uint8"}, {"type": "uint8"}]})",
       {0x01},
       MetadataError::short_data("#0", 1, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    // The description must still parse in each row, including those with dangling references:
    // bad_ref is expected from the decode, not from the parse.
    auto r = response(c.fields).decode(CommandKey::GetResponse, c.data);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), c.error) << r.error().message();
  }
  // A description without any commands is valid. Asking for an absent command is an error of its
  // own, even with no data to decode.
  EXPECT_EQ(parse_ok(R"({"manufacturer_id": 1, "pid": 2, "version": 3})")
                .decode(CommandKey::SetRequest, Bytes{})
                .error(),
            MetadataError::missing_command(CommandKey::SetRequest));
}

TEST(MetadataDecoding, WalkLimitsBoundTheResult) {
  // A compound that contains itself through a reference.
  auto deep = response(R"({"type": "compound", "subtypes": [{"$ref": "#/get_response/0"}]})");
  // The compound consumes nothing on its way down, so running out of data cannot stop the
  // recursion; only the depth limit does.
  EXPECT_EQ(deep.decode(CommandKey::GetResponse, Bytes{1}).error(), MetadataError::too_deep());
  // One field per byte, each counting 32 bytes and its text: the text budget
  // ends a long list before the field count does.
  auto many = response(R"({"type": "list", "itemType": {"type": "uint8"}})");
  // Each item costs 32 plus one digit of text: 20000 items come to 660000, and 65536 items to
  // 2162688.
  EXPECT_TRUE(many.decode(CommandKey::GetResponse, Bytes(20000, 0)).ok());
  EXPECT_EQ(many.decode(CommandKey::GetResponse, Bytes(65536, 0)).error(),
            MetadataError::too_much_text());
  // Each item counts its 64 KiB of notes.
  auto wordy = response(R"({"type": "list", "itemType": {"type": "uint8", "notes": ")" +
                        std::string(65536, 'n') + R"("}})");
  // Fourteen items carry 917504 bytes of notes and pass; sixteen carry 1048576 and are refused.
  // Changing the text budget or the cost per field may mean choosing new counts here.
  EXPECT_TRUE(wordy.decode(CommandKey::GetResponse, Bytes(14, 0)).ok());
  EXPECT_EQ(wordy.decode(CommandKey::GetResponse, Bytes(16, 0)).error(),
            MetadataError::too_much_text());
  // Bytes whose text would not fit are refused before the text is built.
  auto bulk = response(R"({"type": "bytes"})");
  // In hex, 400000 bytes would take 800000 digits.
  EXPECT_EQ(bulk.decode(CommandKey::GetResponse, Bytes(400000, 0)).error(),
            MetadataError::too_much_text());
}

TEST(MetadataDecoding, LayoutListsTheCommandsLabels) {
  auto d = response(R"({"type": "boolean", "labels": [{"name": "yes", "value": true}]},
                       {"type": "boolean", "labels": [{"name": "no", "value": false}, {"name": "yes", "value": true}]},
                       {"type": "compound", "subtypes": [{"type": "uint8", "labels": [{"name": "x", "value": 1}]}]},
                       {"$ref": "#/get_response/1", "name": "again"})");
  auto l = d.layout(CommandKey::GetResponse);
  ASSERT_TRUE(l.ok());
  ASSERT_EQ(l->size(), 4u);
  // One label does not cover both values of a boolean, so the field is not enumerated. The second
  // field labels both and is.
  EXPECT_FALSE((*l)[0].enumerated);
  EXPECT_EQ((*l)[1].labels, (std::vector<LabelValue>{{0, "no"}, {1, "yes"}}));
  EXPECT_TRUE((*l)[1].enumerated);
  EXPECT_EQ((*l)[2].kind, "compound");
  // The labels of a subtype are not lifted into the compound that holds it.
  EXPECT_TRUE((*l)[2].labels.empty());
  // A name beside the reference overrides the target's name, while the kind comes from the target.
  EXPECT_EQ((*l)[3].name, "again");
  EXPECT_EQ((*l)[3].kind, "boolean");
  // Nested fields list no labels after a decode either.
  auto r = d.decode(CommandKey::GetResponse, Bytes{1, 1, 1, 0});
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(std::get<CompoundValue>(*(*r).fields[2].value).fields[0].labels.empty());
  // The nested label is still used to render the text, although the nested field's label list is
  // empty.
  EXPECT_EQ(std::get<CompoundValue>(*(*r).fields[2].value).fields[0].text, "x (1)");
}

TEST(MetadataFormat, FloatsHexAndUnits) {
  // Values are rounded to six decimals and then lose trailing zeros: 2.0000004 becomes "2" and
  // 2.0000006 becomes "2.000001". Large whole numbers are written out without an exponent.
  const std::vector<std::pair<double, std::string>> floats = {
      {12, "12"},
      {-3, "-3"},
      {12.5, "12.5"},
      {0.0000001, "0"},
      {1e15, "1000000000000000"},
      {0.1 + 0.2, "0.3"},
      {2.0000004, "2"},
      {2.0000006, "2.000001"},
      {-0.25, "-0.25"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
      {std::nan(""), "NaN"}};
  for (const auto& [v, text] : floats) EXPECT_EQ(trim_float(v), text) << v;
  EXPECT_EQ(hex(Bytes{0x0A, 0xFF, 0x00}), "0AFF00");
  EXPECT_EQ(hex(Bytes{}), "");
  // Unit 0 gives an empty symbol, which is why decoded values with that unit carry no trailing
  // space.
  EXPECT_EQ(unit_symbol(0x00), "");
  EXPECT_EQ(unit_symbol(0x09), "Ω");
  EXPECT_EQ(unit_symbol(0x22), "mol/m³");
  EXPECT_EQ(unit_symbol(0x24), "B/s");
  // A code without a known symbol gives "?" rather than an error, as in the "5 ?" decoding case.
  EXPECT_EQ(unit_symbol(0x25), "?");
}

}  // namespace decoding_test
}  // namespace veltrix::rdm::pid::metadata
