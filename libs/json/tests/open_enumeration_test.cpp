// Open enumerations (known names, and any other text kept as it was read) and
// the write rule that leaves a field out when it holds its default.
#include "veltrix/json/open_enumeration.hpp"

#include <gtest/gtest.h>

#include "veltrix/json/json.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/json/schema.hpp"

namespace openenum {

namespace json = veltrix::json;

// These enumerators are the known cases only; json::Open adds the room for any other text.
enum class Counter { DeviceHours, LampHours };
using CounterName = json::Open<Counter>;
enum class Fault { Inverted, Stuck };
using FaultKind = json::Open<Fault>;

// Only by_eye may be left out of a document. kind has an initial value in C++, but its codec gives
// it no default, so the schema still requires it.
struct Mark {
  CounterName of;
  FaultKind kind = Fault::Stuck;
  bool by_eye = true;
  friend bool operator==(const Mark&, const Mark&) = default;
};

const json::Codec& json_codec(const CounterName*) {
  // The last argument describes the free-string branch of the schema, not any of the known names.
  static const json::OpenEnumeration<Counter> e(
      "CounterName", "The counters.",
      {{Counter::DeviceHours, "device_hours"}, {Counter::LampHours, "lamp_hours"}},
      "A counter named by a newer build.");
  return e;
}

const json::Codec& json_codec(const FaultKind*) {
  // A third entry in a pair describes that one name. A single such entry changes the schema of the
  // whole list from one "enum" to one "const" per name.
  static const json::OpenEnumeration<Fault> e(
      "FaultKind", "", {{Fault::Inverted, "inverted", "Backwards."}, {Fault::Stuck, "stuck"}}, "");
  return e;
}

const json::Codec& json_codec(const Mark*) {
  // defaults(true) lets by_eye be absent when read, and omit_when_default() drops it when written.
  // The two belong together: a field dropped on writing must be optional on reading, or the output
  // could not be read back.
  static const auto record = json::Record<Mark>("Mark")
                                 .field("of", &Mark::of)
                                 .field("kind", &Mark::kind)
                                 .field("by_eye", &Mark::by_eye)
                                 .defaults(true)
                                 .omit_when_default();
  return record;
}

namespace open_enumeration_test {

// Reads from text and from the parsed value; both must agree.
std::optional<CounterName> read_both(std::string_view text) {
  // The text is read directly and also through a parsed value, and the two must agree on success
  // and on the result. An empty return means the text was refused.
  auto from_text = json::read<CounterName>(text);
  auto parsed = json::parse(text);
  EXPECT_TRUE(parsed) << text;
  if (!parsed) return std::nullopt;
  auto from_value = json::from_value<CounterName>(*parsed);
  EXPECT_EQ(from_text.ok(), from_value.ok()) << text;
  if (!from_text) return std::nullopt;
  EXPECT_EQ(*from_text, *from_value) << text;
  return *from_text;
}

TEST(OpenEnumeration, KnownNamesAndEveryOtherTextRoundTrip) {
  struct Case {
    const char* text;
    CounterName want;
    const char* written;
  };
  const Case cases[] = {
      {R"("lamp_hours")", Counter::LampHours, R"("lamp_hours")"},
      {R"({"device_hours":null})", Counter::DeviceHours, R"("device_hours")"},
      // Other texts are held byte for byte: case, spaces, the empty text.
      {R"("Lamp_Hours")", CounterName::unknown("Lamp_Hours"), R"("Lamp_Hours")"},
      {R"("lamp hours ")", CounterName::unknown("lamp hours "), R"("lamp hours ")"},
      {R"("")", CounterName::unknown(""), R"("")"},
      {R"("caf\u00e9\n")", CounterName::unknown("caf\xc3\xa9\n"), R"("café\n")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto got = read_both(c.text);
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, c.want);
    EXPECT_EQ(json::write(*got), c.written);
  }
  EXPECT_EQ(json::text_of(CounterName(Counter::LampHours)), "lamp_hours");
  EXPECT_EQ(json::text_of(CounterName::unknown("x y")), "x y");
}

// unknown() does not look the text up: even "lamp_hours" stays unknown and differs from
// Counter::LampHours. Two unknown values are equal exactly when their texts are, as "a" and "b"
// show.
TEST(OpenEnumeration, UnknownNeverMatchesAKnownCase) {
  const auto unknown = CounterName::unknown("lamp_hours");
  EXPECT_FALSE(unknown == Counter::LampHours);
  EXPECT_NE(unknown, CounterName(Counter::LampHours));
  EXPECT_NE(CounterName::unknown("a"), CounterName::unknown("b"));
  EXPECT_EQ(CounterName::unknown("a"), CounterName::unknown("a"));
  EXPECT_FALSE(unknown.known());
  EXPECT_EQ(CounterName(Counter::LampHours).known(), Counter::LampHours);
}

// The object form takes only a known name, exactly one key and null as its value. {"lamp
// hours":null} is refused although the same text as a plain string would be kept as unknown.
TEST(OpenEnumeration, OnlyStringsAndTheOneKeyObjectRead) {
  const std::string sentence = "data did not match any variant of untagged enum CounterName";
  for (const char* text :
       {"3", "-1", "1.5", "true", "null", R"(["lamp_hours"])", "{}", R"({"lamp hours":null})",
        R"({"lamp_hours":{}})", R"({"lamp_hours":null,"device_hours":null})"}) {
    SCOPED_TRACE(text);
    const auto from_text = json::read<CounterName>(text);
    ASSERT_FALSE(from_text);
    EXPECT_EQ(from_text.error().sentence(), sentence);
    const auto from_value = json::from_value<CounterName>(*json::parse(text));
    ASSERT_FALSE(from_value);
    EXPECT_EQ(from_value.error().sentence(), sentence);
  }
  // Inside a record the refusal stands after the whole value; a broken value
  // is the reader's own syntax error.
  const auto inside = json::read<Mark>("{\"of\":\n [1, 2] , \"kind\":\"x\"}");
  ASSERT_FALSE(inside);
  EXPECT_EQ(inside.error().message(), sentence + " at line 2 column 8");
  const auto broken = json::read<Mark>(R"({"of":[1,})");
  ASSERT_FALSE(broken);
  // [1,} is not valid JSON, so the syntax error wins over the sentence about the enumeration.
  EXPECT_EQ(broken.error().kind(), json::Error::Kind::Syntax);
}

TEST(OpenEnumeration, SchemaIsKnownNamesOrAFreeString) {
  const auto doc = json::schema_document<Mark>(json::SchemaForm::Read);
  EXPECT_EQ(doc["$defs"]["CounterName"],
            nlohmann::json::parse(R"({"description":"The counters.","anyOf":[
              {"type":"string","enum":["device_hours","lamp_hours"]},
              {"type":"string","description":"A counter named by a newer build."}]})"));
  // With a description on any known name, one "const" per name.
  EXPECT_EQ(doc["$defs"]["FaultKind"], nlohmann::json::parse(R"({"anyOf":[
              {"type":"string","const":"inverted","description":"Backwards."},
              {"type":"string","const":"stuck"},{"type":"string"}]})"));
  // A field left out when it holds its default states no default.
  EXPECT_FALSE(doc["properties"]["by_eye"].contains("default"));
  // of and kind are required; by_eye is not, and the written form below agrees because the field
  // may be dropped there.
  EXPECT_EQ(doc["required"], nlohmann::json::parse(R"(["of","kind"])"));
  EXPECT_EQ(json::schema_document<Mark>(json::SchemaForm::Written)["required"],
            nlohmann::json::parse(R"(["of","kind"])"));
}

TEST(OmitWhenDefault, WrittenOnlyWhenItDiffersFromTheDefault) {
  const Mark plain{.of = Counter::LampHours};
  EXPECT_EQ(json::write(plain), R"({"of":"lamp_hours","kind":"stuck"})");
  // Each member differs from plain, so nothing is left out: false is written because the default
  // is true.
  const Mark dark{.of = CounterName::unknown("?"), .kind = Fault::Inverted, .by_eye = false};
  EXPECT_EQ(json::write(dark), R"({"of":"?","kind":"inverted","by_eye":false})");
  EXPECT_EQ(json::to_value(plain), nlohmann::json::parse(R"({"of":"lamp_hours","kind":"stuck"})"));
  for (const Mark& m : {plain, dark}) EXPECT_EQ(json::read<Mark>(json::write(m)).value(), m);
  // Spelled out, the default reads the same and is not written back.
  EXPECT_EQ(json::read<Mark>(R"({"of":"lamp_hours","kind":"stuck","by_eye":true})").value(), plain);
  // Null does not stand for the default: leaving the key out is accepted, an explicit null is
  // refused.
  EXPECT_FALSE(json::read<Mark>(R"({"of":"lamp_hours","kind":"stuck","by_eye":null})"));
}

}  // namespace open_enumeration_test
}  // namespace openenum
