// Untagged unions tried in order: each kind an object-only record, the first
// that reads the whole value wins.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>

#include "veltrix/json/json.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/json/untagged.hpp"

namespace json = veltrix::json;

namespace in_order_fixture {

struct Opened {
  std::uint16_t opened = 0;
  friend bool operator==(const Opened&, const Opened&) = default;
};
struct Moved {
  std::uint8_t to = 0;
  bool fast = false;
  friend bool operator==(const Moved&, const Moved&) = default;
};
struct Line : std::variant<Opened, Moved> {
  using variant::variant;
};

const json::Codec& json_codec(const Opened*) {
  static const auto r = json::Record<Opened>("Opened").field("opened", &Opened::opened).struct_variant();
  return r;
}
const json::Codec& json_codec(const Moved*) {
  static const auto r = json::Record<Moved>("Moved")
                            .field("to", &Moved::to)
                            .field("fast", &Moved::fast)
                            .defaulted()
                            .struct_variant();
  return r;
}
const json::Codec& json_codec(const Line*) {
  static const json::Untagged<Line> c("Line", "One line.");
  return c;
}

}  // namespace in_order_fixture

namespace untagged_in_order_test {

using in_order_fixture::Line;
using in_order_fixture::Moved;
using in_order_fixture::Opened;

constexpr const char* kNoMatch = "data did not match any variant of untagged enum Line";

TEST(UntaggedInOrder, TheFirstKindThatReadsWins) {
  struct Case {
    const char* text;
    std::variant<Line, const char*> want;
  };
  const Case cases[] = {
      {R"({"opened":7})", Line(Opened{7})},
      {R"({"to":3,"fast":true})", Line(Moved{3, true})},
      // Both read: the first kind; a bad first kind leaves the second.
      {R"({"to":3,"opened":7})", Line(Opened{7})},
      {R"({"opened":70000,"to":3})", Line(Moved{3, false})},
      {R"( {"to":255} )", Line(Moved{255, false})},
      // None reads: one sentence, the kinds' own errors dropped.
      {R"({"opened":7,"opened":8})", kNoMatch},
      {R"({"to":3.0})", kNoMatch},
      {R"({})", kNoMatch},
      {R"([7])", kNoMatch},
      {R"("opened")", kNoMatch},
      {"null", kNoMatch},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto read = json::read<Line>(c.text);
    if (const Line* want = std::get_if<Line>(&c.want)) {
      ASSERT_TRUE(read) << read.error().message();
      EXPECT_EQ(*read, *want);
      continue;
    }
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().sentence(), std::get<const char*>(c.want));
    // The parsed value reads alike (a repeated key is lost to parsing).
    if (std::string(c.text).find("\"opened\":8") != std::string::npos) continue;
    const auto from_value = json::from_value<Line>(nlohmann::json::parse(c.text));
    ASSERT_FALSE(from_value);
    EXPECT_EQ(from_value.error().message(), kNoMatch);
  }
  // A syntax error is the parser's, placed.
  const auto broken = json::read<Line>(R"({"to":)");
  ASSERT_FALSE(broken);
  EXPECT_NE(broken.error().message().find("line 1 column"), std::string::npos)
      << broken.error().message();
  // Trailing text after the value fails as any document does.
  EXPECT_FALSE(json::read<Line>(R"({"opened":7} x)"));
  EXPECT_EQ(json::write(Line(Moved{3, true})), R"({"to":3,"fast":true})");
}

TEST(UntaggedInOrder, SchemaIsAnyOfTheKindsInPlace) {
  const auto doc = json::schema_document<Line>(json::SchemaForm::Read);
  ASSERT_TRUE(doc.contains("anyOf"));
  ASSERT_EQ(doc["anyOf"].size(), 2u);
  EXPECT_EQ(doc["anyOf"][0]["required"], nlohmann::json({"opened"}));
  EXPECT_EQ(doc["anyOf"][1]["required"], nlohmann::json({"to"}));
  EXPECT_EQ(doc["description"], "One line.");
}

}  // namespace untagged_in_order_test
