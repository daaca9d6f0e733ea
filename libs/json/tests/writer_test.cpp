// Writing: number and string forms, the compact and pretty layouts, field
// order and omissions, in-memory values, and writer -> reader round trips.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "fixtures.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/json/schema.hpp"

namespace json = veltrix::json;

namespace writer_test {

// A record of flags left out when false, inside one left out when empty.
struct Ends {
  bool low = false;
  bool high = false;
  friend bool operator==(const Ends&, const Ends&) = default;
};
// The three fields differ in when they vanish: step is written even at zero, ends goes when its
// own codec calls it empty, and note goes only when unset, so an empty string still shows.
struct Band {
  std::int8_t step = 0;
  Ends ends;
  std::optional<std::string> note;
  friend bool operator==(const Band&, const Band&) = default;
};
const json::Codec& json_codec(const Ends*) {
  // Each omission is paired with defaulted() so that the reader accepts what the writer leaves
  // out. For {false, true} the text is {"high":true}, and low reads back as false from its
  // default.
  static const auto r = json::Record<Ends>("Ends")
                            .field("low", &Ends::low)
                            .defaulted()
                            .omit_when_false()
                            .field("high", &Ends::high)
                            .defaulted()
                            .omit_when_false();
  return r;
}
const json::Codec& json_codec(const Band*) {
  static const auto r = json::Record<Band>("Band")
                            .field("step", &Band::step)
                            .field("ends", &Band::ends)
                            .defaulted()
                            .omit_when_empty()
                            .field("note", &Band::note)
                            .defaulted()
                            .omit_when_none();
  return r;
}

TEST(Writer, NumbersTakeTheShortestFormThatReadsBack) {
  // The pairs sit on both sides of each change of notation: 1e15 is spelled out while 1e16 takes
  // an exponent, and 0.00001 is spelled out while 0.000001 becomes 1e-6. Whole numbers keep a
  // ".0", so 12.0 doesn't turn into an integer.
  const struct {
    double x;
    const char* text;
  } cases[] = {
      {12.0, "12.0"},
      {100, "100.0"},
      {12.5, "12.5"},
      {0.1, "0.1"},
      {1e15, "1000000000000000.0"},
      {1e16, "1e+16"},
      {1.5e17, "1.5e+17"},
      {0.00001, "0.00001"},
      {0.000123, "0.000123"},
      {0.000001, "1e-6"},
      {1.5e-7, "1.5e-7"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {-2.25, "-2.25"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {std::numeric_limits<double>::denorm_min(), "5e-324"},
      {std::nan(""), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
      {-std::numeric_limits<double>::infinity(), "null"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(json::write(nlohmann::json(c.x)), c.text);
    // NaN and the infinities are written as null, which leaves no number to read back.
    if (std::isfinite(c.x)) {
      // ... and reads back as the same double.
      auto back = json::read<double>(c.text);
      ASSERT_TRUE(back);
      // Since -0.0 == 0.0, this comparison can't see a lost sign; the text check above is what
      // pins "-0.0".
      EXPECT_EQ(*back, c.x);
    }
  }
  // Widened to double, 0.1f is about 0.10000000149, so "0.1" comes out only if the shortest form
  // is sought at float precision.
  EXPECT_EQ(json::write(0.1f), "0.1");
  // The minimum is spelled as a subtraction because 9223372036854775808 doesn't fit in a long long
  // before the minus sign applies.
  EXPECT_EQ(json::write(nlohmann::json(-9223372036854775807LL - 1)), "-9223372036854775808");
  EXPECT_EQ(json::write(nlohmann::json(18446744073709551615ULL)), "18446744073709551615");
}

// Hex escapes take in every hex digit that follows, so the bad inputs are split into pieces:
// "\xffb" would be read as one escape. In them, \xe2\x82 is a cut-off three-byte character and
// gives one replacement, while \xed\xa0\x80 encodes a surrogate, where no byte starts a valid
// sequence, and gives three.
TEST(Writer, StringsEscapeOnlyWhatJsonNeeds) {
  EXPECT_EQ(json::write(std::string("q\"b\\s\b\t\n\f\r\x1b\x01\x7f/\xc3\xa9")),
            R"("q\"b\\s\b\t\n\f\r\u001b\u0001)"
            "\x7f"
            R"(/)"
            "\xc3\xa9\"");
  // Ill-formed UTF-8: one replacement character per maximal bad sequence.
  EXPECT_EQ(json::write(std::string("a\xff"
                                    "b\xe2\x82"
                                    "c\xed\xa0\x80")),
            "\"a\xef\xbf\xbd"
            "b\xef\xbf\xbd"
            "c\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\"");
  // Bad bytes are replaced on the way into an in-memory value too, not only when text is written.
  const auto v = json::to_value(std::string("x\xff"));
  EXPECT_EQ(v.get<std::string>(), "x\xef\xbf\xbd");
}

// The first reading fills its optional fields and the second leaves them out, so one document
// covers both the written and the omitted forms. The list member is left unset and is expected as
// null.
fixture::Doc sample() {
  fixture::Doc d;
  d.taken = 1700000000000;
  d.code = {0x7FF0, 0x12345678};
  d.universe = fixture::Universe{3};
  d.source = fixture::Source::Registry;
  d.readings.push_back(
      {1, "Temp", 412, fixture::Severity::Warning, {{1, -2}}, true, fixture::Code{1, 2}, 0.5});
  d.readings.push_back(
      {2, "Fan", std::nullopt, fixture::Severity::Ok, {}, false, std::nullopt, 1e16});
  // Given out of key order on purpose; the expected text has "a" before "b".
  d.counters = {{"b", -1}, {"a", 2}};
  // The outer braces make an object because every element is a pair led by a string; {true,
  // nullptr} isn't, so it becomes an array.
  d.extra = nlohmann::json{{"z", 1}, {"k", {true, nullptr}}};
  d.leftover = 3;
  return d;
}

TEST(Writer, CompactKeepsDeclarationOrderAndWriteRules) {
  EXPECT_EQ(
      json::write(sample()),
      R"({"taken":1700000000000,"code":"7FF0:12345678","universe":3,"source":"registry","list":null,)"
      R"("readings":[{"number":1,"label":"Temp","value":412,"severity":"warning","points":[{"x":1,"y":-2}],)"
      R"("stuck":true,"code":"0001:00000002","scale":0.5},{"number":2,"label":"Fan","value":null,)"
      R"("severity":"ok","points":[],"scale":1e+16}],"counters":{"a":2,"b":-1},"extra":{"k":[true,null],"z":1},)"
      R"("leftover":3})");
  // Untouched defaults show which fields disappear and which stay: universe, counters and extra
  // are gone, while list remains as null and readings as [].
  fixture::Doc bare;
  EXPECT_EQ(
      json::write(bare),
      R"({"taken":0,"code":"0000:00000000","source":"unknown","list":null,"readings":[],"leftover":0})");
}

TEST(Writer, PrettyUsesTwoSpacesAndEmptyBracketsInPlace) {
  fixture::Doc d;
  d.readings.push_back({});
  EXPECT_EQ(json::write_pretty(d),
            "{\n"
            "  \"taken\": 0,\n"
            "  \"code\": \"0000:00000000\",\n"
            "  \"source\": \"unknown\",\n"
            "  \"list\": null,\n"
            "  \"readings\": [\n"
            "    {\n"
            "      \"number\": 0,\n"
            "      \"label\": \"\",\n"
            "      \"value\": null,\n"
            "      \"severity\": \"ok\",\n"
            "      \"points\": [],\n"
            "      \"scale\": 0.0\n"
            "    }\n"
            "  ],\n"
            "  \"leftover\": 0\n"
            "}");
  EXPECT_EQ(json::write_pretty(nlohmann::json::parse(R"({"a":{},"b":[1,[]]})")),
            "{\n  \"a\": {},\n  \"b\": [\n    1,\n    []\n  ]\n}");
}

TEST(Writer, InMemoryValueHasTheSameMembers) {
  const auto v = json::to_value(sample());
  // nlohmann objects sort their keys, so the value can't match the declaration-order text
  // directly. Parsing that text and writing it again puts both sides in the same order.
  EXPECT_EQ(json::write(v), json::write(nlohmann::json::parse(json::write(sample()))));
  EXPECT_FALSE(v["readings"][1].contains("code"));
  EXPECT_TRUE(v["readings"][1]["value"].is_null());
  // The number's kind is checked by itself because nlohmann compares signed and unsigned integers
  // by value, so an equality check would miss a change.
  EXPECT_TRUE(v["taken"].is_number_unsigned());
  fixture::Reading nan_scale;
  nan_scale.scale = std::nan("");
  // The value holds a real null here, not a floating-point NaN that merely prints as null.
  EXPECT_TRUE(json::to_value(nan_scale)["scale"].is_null());
}

TEST(RoundTrip, EveryWriterReadsBackToTheSameRecord) {
  const fixture::Doc d = sample();
  for (json::Layout layout : {json::Layout::Compact, json::Layout::Pretty}) {
    auto back = json::read<fixture::Doc>(json::write(d, layout));
    ASSERT_TRUE(back) << back.error().message();
    EXPECT_EQ(*back, d);
  }
  auto from_value = json::from_value<fixture::Doc>(json::to_value(d));
  ASSERT_TRUE(from_value) << from_value.error().message();
  EXPECT_EQ(*from_value, d);
  auto parsed = json::parse(json::write_pretty(d));
  ASSERT_TRUE(parsed);
  // Going through text and going straight to a value must agree, so neither path may drop or add a
  // member.
  EXPECT_EQ(*parsed, json::to_value(d));

  // Awkward texts survive: escapes, controls, non-ASCII, extreme numbers.
  fixture::Reading r;
  r.label = "\"\\/\b\f\n\r\t\x01\x1f \xf0\x9f\x98\x80 \xe2\x82\xac";
  // This is the negative double closest to zero; any loss of precision in writing or reading would
  // turn it into zero.
  r.scale = -std::numeric_limits<double>::denorm_min();
  r.value = 65535;
  auto rb = json::read<fixture::Reading>(json::write(r));
  ASSERT_TRUE(rb) << rb.error().message();
  EXPECT_EQ(*rb, r);
}

TEST(Writer, RecordIsEmptyWhenEveryFieldIsEmpty) {
  const struct {
    Band band;
    const char* text;
  } cases[] = {
      {Band{0, {false, false}, std::nullopt}, R"({"step":0})"},
      {Band{0, {false, true}, std::nullopt}, R"({"step":0,"ends":{"high":true}})"},
      {Band{0, {true, true}, std::nullopt}, R"({"step":0,"ends":{"low":true,"high":true}})"},
      {Band{0, {false, false}, ""}, R"({"step":0,"note":""})"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(json::write(c.band), c.text);
    EXPECT_EQ(json::read<Band>(c.text).value(), c.band) << c.text;
  }
  // A record with a field that is never empty (a number) is never left out.
  EXPECT_FALSE(json::codec_of<Band>().is_empty(&cases[0].band));
  // Both flags are false in this case, so each field's omission rule holds and the record as a
  // whole counts as empty. That answer is what drops "ends" from the first expected text.
  EXPECT_TRUE(json::codec_of<Ends>().is_empty(&cases[0].band.ends));
}

TEST(Writer, TextDefaultsFromLiterals) {
  // The text has no "unit", so the reader must supply the default, and the schema must advertise
  // the same "C".
  auto l = json::read<fixture::Limits>(R"({"range":[1,2]})");
  ASSERT_TRUE(l) << l.error().message();
  EXPECT_EQ(l->unit, "C");
  EXPECT_EQ(json::schema_document<fixture::Limits>(
                json::SchemaForm::Read)["properties"]["unit"]["default"],
            "C");
}

TEST(Writer, TaggedValuesAnd128BitIntegers) {
  // The bit is shifted as unsigned and then converted, giving -2^127, the lowest 128-bit value,
  // without shifting into a signed type's sign bit.
  const __int128 min128 = static_cast<__int128>(static_cast<unsigned __int128>(1) << 127);
  fixture::Holder h{fixture::IntegerValue{min128, std::nullopt, 2.0}, {0, 255}};
  EXPECT_EQ(
      json::write(h),
      R"({"value":{"integer":{"raw":-170141183460469231731687303715884105728,"label":null,"scaled":2.0}},)"
      R"("bytes":[0,255]})");
  auto back = json::read<fixture::Holder>(json::write_pretty(h));
  ASSERT_TRUE(back) << back.error().message();
  EXPECT_EQ(*back, h);
  // An in-memory value holds 64-bit integers only.
  EXPECT_EQ(json::to_value_checked(h).error().message(), "number out of range");
  // The largest unsigned 64-bit value is the upper end of what an in-memory value can hold, so the
  // conversion succeeds from here.
  std::get<fixture::IntegerValue>(*h.value).raw = static_cast<__int128>(UINT64_MAX);
  ASSERT_TRUE(json::to_value_checked(h));
  EXPECT_EQ(
      json::write(*json::to_value_checked(h)),
      R"({"bytes":[0,255],"value":{"integer":{"label":null,"raw":18446744073709551615,"scaled":2.0}}})");
  // One below the signed 64-bit minimum is the first value refused at the lower end. Widening
  // before subtracting keeps the arithmetic from overflowing in 64 bits.
  std::get<fixture::IntegerValue>(*h.value).raw = static_cast<__int128>(INT64_MIN) - 1;
  EXPECT_FALSE(json::to_value_checked(h));
  EXPECT_EQ(
      json::write_pretty(fixture::Holder{fixture::TextValue{"a"}, {}}),
      "{\n  \"value\": {\n    \"text\": {\n      \"text\": \"a\"\n    }\n  },\n  \"bytes\": []\n}");
}

}  // namespace writer_test
