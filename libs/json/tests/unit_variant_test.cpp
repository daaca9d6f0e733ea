// Externally tagged unions with variants that carry nothing: written and read
// as the bare name, beside variants that carry a record, by both readers,
// and described in the schema.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>

#include "veltrix/json/json.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/json/tagged.hpp"

namespace json = veltrix::json;

namespace unit_fixture {

// With no members, the defaulted comparison holds for any two of these, so comparing two lamps
// that are off rests only on which alternative each one holds.
struct Off {
  friend bool operator==(const Off&, const Off&) = default;
};
struct Level {
  std::uint8_t value = 0;
  friend bool operator==(const Level&, const Level&) = default;
};
// Deriving from std::variant makes a distinct type that json_codec can be overloaded on, and the
// inherited constructors allow Lamp(Level{7}).
struct Lamp : std::variant<Off, Level> {
  using variant::variant;
};

const json::Codec& json_codec(const Off*) {
  // The pointer argument is unnamed and only selects the overload by type. The codec is built on
  // the first call and, being static, outlives the reference returned here.
  static const auto r = json::Record<Off>("Lamp::Off", "Dark.").struct_variant();
  return r;
}
const json::Codec& json_codec(const Level*) {
  static const auto r =
      json::Record<Level>("Lamp::Level", "Lit.").field("value", &Level::value, "How bright.").struct_variant();
  return r;
}
const json::Codec& json_codec(const Lamp*) {
  // Names pair with alternatives by position: "off" with Off, "level" with Level. Reordering the
  // variant without this list would write one kind under the other's name.
  static const json::Tagged<Lamp::variant> c("Lamp", "A lamp.", {"off", "level"});
  return c;
}

}  // namespace unit_fixture

namespace unit_variant_test {

using unit_fixture::Lamp;

TEST(UnitVariants, WrittenAndReadAsTheName) {
  EXPECT_EQ(json::write(Lamp(unit_fixture::Off{})), R"("off")");
  EXPECT_EQ(json::write(Lamp(unit_fixture::Level{7})), R"({"level":{"value":7}})");
  for (const char* text : {R"("off")", R"({"level":{"value":7}})"}) {
    const auto from_text = json::read<Lamp>(text);
    ASSERT_TRUE(from_text) << from_text.error().message();
    EXPECT_EQ(json::write(*from_text), text);
    const auto from_value = json::from_value<Lamp>(nlohmann::json::parse(text));
    ASSERT_TRUE(from_value) << from_value.error().message();
    EXPECT_EQ(*from_value, *from_text);
  }
  struct Case {
    const char* text;
    const char* says;
  };
  // A bare name is refused for a kind that carries a record, and a map is refused for one that
  // carries nothing, even when the map is empty.
  for (const Case& c : {Case{R"("level")", "invalid type: unit variant, expected struct variant"},
                        Case{R"({"off":{}})", "invalid type: map, expected unit variant"},
                        Case{R"("on")", "unknown variant `on`, expected `off` or `level`"}}) {
    const auto r = json::read<Lamp>(c.text);
    ASSERT_FALSE(r) << c.text;
    // Only part of the message is matched, so text around it may differ. The in-memory reader
    // below is held only to failing, not to a wording.
    EXPECT_NE(r.error().message().find(c.says), std::string::npos) << r.error().message();
    ASSERT_FALSE(json::from_value<Lamp>(nlohmann::json::parse(c.text))) << c.text;
  }
}

TEST(UnitVariants, Schema) {
  const auto doc = json::schema_document<Lamp>(json::SchemaForm::Read);
  const auto& alternatives = doc["oneOf"].is_array() ? doc["oneOf"] : doc["$defs"]["Lamp"]["oneOf"];
  ASSERT_TRUE(alternatives.is_array()) << doc.dump();
  EXPECT_EQ(alternatives[0], (nlohmann::json{{"type", "string"}, {"const", "off"}}));
  // A kind with a record is described as an object that must have the kind's name as a key,
  // matching the written {"level":{...}}.
  EXPECT_EQ(alternatives[1]["required"], nlohmann::json::array({"level"}));
}

}  // namespace unit_variant_test
