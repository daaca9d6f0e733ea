// Internally tagged unions and flattened records: writing, both readers on the
// same documents, and the schema.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "veltrix/json/internally_tagged.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"

namespace json = veltrix::json;

namespace tagged_fixture {

// Only the field "to" must be present in a document: sub falls back to its default and note may be
// absent.
struct Moved {
  std::uint16_t sub = 0;
  std::uint8_t to = 0;
  std::optional<std::string> note;
  friend bool operator==(const Moved&, const Moved&) = default;
};
struct Gone {
  friend bool operator==(const Gone&, const Gone&) = default;
};
// Deriving from the variant gives the union a type of its own, on which json_codec can be
// overloaded. The inherited constructors let a Moved or a Gone convert straight to a Change.
struct Change : std::variant<Moved, Gone> {
  using variant::variant;
};
struct At {
  std::uint64_t at = 0;
  Change change;
  std::string text;
  friend bool operator==(const At&, const At&) = default;
};
struct Tagged {
  std::string unit;
  At at;
  friend bool operator==(const Tagged&, const Tagged&) = default;
};

// The static record is built on the first call and shared by later ones, so the returned reference
// stays valid. The order of the field calls is the order in which fields are written and in which
// array elements are matched.
const json::Codec& json_codec(const Moved*) {
  // The defaulted() call applies to the field named just before it, here sub. Moved after "to", it
  // would make that field optional and leave sub required.
  static const auto r = json::Record<Moved>("Change::Moved", "It moved.")
                            .field("sub", &Moved::sub, "Where.")
                            .defaulted()
                            .field("to", &Moved::to)
                            .field("note", &Moved::note)
                            .struct_variant();
  return r;
}
const json::Codec& json_codec(const Gone*) {
  // With no fields, the written object holds the tag alone: {"kind":"gone"}.
  static const auto r = json::Record<Gone>("Change::Gone").struct_variant();
  return r;
}
const json::Codec& json_codec(const Change*) {
  // The names pair with the variant's alternatives by position, "moved" with Moved and "gone" with
  // Gone. Reordering one list without the other would swap the kinds.
  static const json::InternallyTagged<Change> c("Change", "What changed.", "kind",
                                                {"moved", "gone"});
  return c;
}
const json::Codec& json_codec(const At*) {
  static const auto r = json::Record<At>("At")
                            .field("at", &At::at)
                            .field("change", &At::change)
                            .field("text", &At::text)
                            .defaulted();
  return r;
}
const json::Codec& json_codec(const Tagged*) {
  // Flattening puts the keys of At beside unit instead of under a key of their own, so no "at"
  // object appears; the key "at" in the output is the number inside At.
  static const auto r = json::Record<Tagged>("Tagged").field("unit", &Tagged::unit).flatten(&Tagged::at);
  return r;
}

// A kind whose fields are a record declared on its own.
struct Point {
  std::int16_t x = 0;
  std::int16_t y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};
struct Shape : std::variant<Gone, Point> {
  using variant::variant;
};
const json::Codec& json_codec(const Point*) {
  // Unlike Moved, this record is not marked as a struct variant. It gets its own schema
  // definition, and its refusals speak of "struct Point".
  static const auto r =
      json::Record<Point>("Point", "A place.").field("x", &Point::x).field("y", &Point::y);
  return r;
}
const json::Codec& json_codec(const Shape*) {
  // describe() adds text to the kind, not to the record: the schema shows "One point." on the
  // alternative and keeps "A place." on Point itself.
  static const auto c =
      json::InternallyTagged<Shape>("Shape", "A shape.", "kind", {"none", "point"})
          .describe("point", "One point.");
  return c;
}

}  // namespace tagged_fixture

namespace internally_tagged_test {

using tagged_fixture::Change;
using tagged_fixture::Gone;
using tagged_fixture::Moved;

// Folds a result into one string, so that acceptance and the exact refusal sentence can be checked
// by the same comparison.
template <class T>
std::string outcome(const veltrix::Result<T, json::Error>& r) {
  return r ? "ok" : r.error().message();
}

// A missing note is written as null, not dropped, so the written object has the same keys whatever
// the value.
TEST(InternallyTagged, WritesTheTagFirstThenTheFields) {
  EXPECT_EQ(json::write(Change(Moved{3, 7, std::nullopt})),
            R"({"kind":"moved","sub":3,"to":7,"note":null})");
  EXPECT_EQ(json::write(Change(Gone{})), R"({"kind":"gone"})");
  EXPECT_EQ(json::to_value(Change(Gone{})), nlohmann::json::parse(R"({"kind":"gone"})"));
}

// The tag may come after the fields, as in {"to":7,"kind":"moved"}, so key order must not matter.
// A repeated tag is placed at the end of the object: the second "kind" ends at column 22, but the
// refusal names column 38, the closing brace.
TEST(InternallyTagged, BothReadersAcceptTheSameDocuments) {
  const struct {
    const char* input;
    const char* from_text;  // positions are those of the end of the value
    const char* from_value;
  } cases[] = {
      {R"({"to":7,"kind":"moved"})", "ok", "ok"},
      {R"({"kind":"gone","x":[1,{"y":2}]})", "ok", "ok"},
      {R"(["moved",3,7,"n"])", "ok", "ok"},
      {R"({"to":7})", "missing field `kind` at line 1 column 8", "missing field `kind`"},
      {"[]", "missing field `kind` at line 1 column 2", "missing field `kind`"},
      {R"({"kind":"moved","kind":"moved","to":1})",
       "duplicate field `kind` at line 1 column 38", nullptr},
      {R"({"kind":1})", "invalid type: integer `1`, expected variant identifier at line 1 column 10",
       "invalid type: integer `1`, expected variant identifier"},
      {R"({"kind":"left"})",
       "unknown variant `left`, expected `moved` or `gone` at line 1 column 15",
       "unknown variant `left`, expected `moved` or `gone`"},
      {R"({"kind":"moved"})", "missing field `to` at line 1 column 16", "missing field `to`"},
      {R"({"kind":"moved","to":1,"to":2})", "duplicate field `to` at line 1 column 30", nullptr},
      {R"({"kind":"moved","to":300})",
       "invalid value: integer `300`, expected u8 at line 1 column 25",
       "invalid value: integer `300`, expected u8"},
      {R"("moved")",
       "invalid type: string \"moved\", expected internally tagged enum Change at line 1 column 7",
       "invalid type: string \"moved\", expected internally tagged enum Change"},
      {"5", "invalid type: integer `5`, expected internally tagged enum Change at line 1 column 1",
       "invalid type: integer `5`, expected internally tagged enum Change"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(outcome(json::read<Change>(c.input)), c.from_text) << c.input;
    // A parsed value keeps one of a repeated key: nothing to refuse there.
    if (c.from_value) {
      EXPECT_EQ(outcome(json::from_value<Change>(nlohmann::json::parse(c.input))), c.from_value)
          << c.input;
    }
  }
  // The unknown key "extra" is ignored, sub takes its default 0 and note stays empty.
  const auto moved = json::read<Change>(R"({"to":7,"extra":null,"kind":"moved"})");
  EXPECT_EQ(moved.value(), Change(Moved{0, 7, std::nullopt}));
  // In the array form the first element is the tag and the rest fill sub, to and note in that
  // order.
  EXPECT_EQ(json::read<Change>(R"(["moved",3,7,"n"])").value(), Change(Moved{3, 7, "n"}));
}

TEST(InternallyTagged, RoundTripsInsideARecord) {
  const tagged_fixture::At at{5, Change(Moved{2, 9, "x"}), "t"};
  const std::string text = json::write(at);
  EXPECT_EQ(json::read<tagged_fixture::At>(text).value(), at);
  EXPECT_EQ(json::from_value<tagged_fixture::At>(json::to_value(at)).value(), at);
  // A refusal inside the union stops the record that holds it.
  EXPECT_EQ(outcome(json::read<tagged_fixture::At>(R"({"at":1,"change":{"kind":"gone"},"at":2})")),
            "duplicate field `at` at line 1 column 37");
  // The union starts at column 18 and closes at column 29, so the place is the end of the inner
  // object and not of the record.
  EXPECT_EQ(outcome(json::read<tagged_fixture::At>(R"({"at":1,"change":{"kind":"x"}})")),
            "unknown variant `x`, expected `moved` or `gone` at line 1 column 29");
}

// sub is missing from "required" because it has a default, and note because it is optional. The
// order inside "required" is checked, since JSON arrays compare element by element, while the
// order of properties is not.
TEST(InternallyTagged, SchemaIsOneObjectPerKindWithTheTagFirstInRequired) {
  const auto doc = json::schema_document<tagged_fixture::At>(json::SchemaForm::Read);
  EXPECT_EQ(doc["$defs"]["Change"], nlohmann::json::parse(R"({"description":"What changed.","oneOf":[
    {"type":"object","description":"It moved.","required":["kind","to"],"properties":{
      "kind":{"type":"string","const":"moved"},
      "sub":{"type":"integer","format":"uint16","minimum":0,"maximum":65535,"default":0,
             "description":"Where."},
      "to":{"type":"integer","format":"uint8","minimum":0,"maximum":255},
      "note":{"type":["string","null"]}}},
    {"type":"object","required":["kind"],"properties":{"kind":{"type":"string","const":"gone"}}}]})"));
}

TEST(InternallyTagged, AKindMayBeANamedRecord) {
  using tagged_fixture::Point;
  using tagged_fixture::Shape;
  // The fields of the named record stand next to the tag, just as those of an inline kind do.
  EXPECT_EQ(json::write(Shape(Point{1, -2})), R"({"kind":"point","x":1,"y":-2})");
  for (const char* input : {R"({"y":-2,"kind":"point","x":1})", R"(["point",1,-2])"}) {
    EXPECT_EQ(json::read<Shape>(input).value(), Shape(Point{1, -2})) << input;
    EXPECT_EQ(json::from_value<Shape>(nlohmann::json::parse(input)).value(), Shape(Point{1, -2}))
        << input;
  }
  // Refused as the record itself refuses.
  EXPECT_EQ(outcome(json::read<Shape>(R"(["point",1])")),
            "invalid length 1, expected struct Point with 2 elements at line 1 column 11");
  EXPECT_EQ(outcome(json::read<Shape>(R"({"kind":"point","x":1})")),
            "missing field `y` at line 1 column 22");
  const auto doc = json::schema_document<Shape>(json::SchemaForm::Read);
  // Index 1 is the second alternative, "point". Only the tag is spelled out here; x and y are
  // reached through the reference.
  EXPECT_EQ(doc["oneOf"][1], nlohmann::json::parse(R"({"$ref":"#/$defs/Point","type":"object",
    "description":"One point.","required":["kind"],
    "properties":{"kind":{"type":"string","const":"point"}}})"));
  EXPECT_EQ(doc["$defs"]["Point"]["description"], "A place.");
}

TEST(Flatten, NestedRecordIsWrittenAndReadFlat) {
  const tagged_fixture::Tagged t{"02A0:00000001", {5, Change(Gone{}), "t"}};
  const std::string text = json::write(t);
  // Keys come out in declaration order, with those of the nested record in the place where
  // flatten() was called.
  EXPECT_EQ(text, R"({"unit":"02A0:00000001","at":5,"change":{"kind":"gone"},"text":"t"})");
  EXPECT_EQ(json::read<tagged_fixture::Tagged>(text).value(), t);
  EXPECT_EQ(json::from_value<tagged_fixture::Tagged>(nlohmann::json::parse(text)).value(), t);
  // The nested record's defaults and required keys hold.
  EXPECT_EQ(json::read<tagged_fixture::Tagged>(R"({"change":{"kind":"gone"},"at":1,"unit":""})")
                .value()
                .at.text,
            "");
  EXPECT_EQ(outcome(json::read<tagged_fixture::Tagged>(R"({"unit":"u","at":1})")),
            "missing field `change` at line 1 column 19");
  const auto read = json::schema_document<tagged_fixture::Tagged>(json::SchemaForm::Read);
  // text is left out for reading because it has a default, while unit is joined by the required
  // keys of the nested record.
  EXPECT_EQ(read["required"], nlohmann::json::parse(R"(["unit","at","change"])"));
  // Four is unit plus the three fields of At; a nested "at" object would give two.
  EXPECT_EQ(read["properties"].size(), 4u);
  const auto written = json::schema_document<tagged_fixture::Tagged>(json::SchemaForm::Written);
  // Writing puts text out even when it holds its default, so the written form lists it as
  // required.
  EXPECT_EQ(written["required"], nlohmann::json::parse(R"(["unit","at","change","text"])"));
}

}  // namespace internally_tagged_test
