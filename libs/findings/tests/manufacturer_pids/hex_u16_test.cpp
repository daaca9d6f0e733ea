// The 16-bit id form of parameter tables and model files, in a record as
// every user meets it.
#include "veltrix/findings/manufacturer_pids/hex_u16.hpp"

#include <gtest/gtest.h>

#include "veltrix/json/json.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/json/schema.hpp"

namespace hexids {

namespace json = veltrix::json;
namespace mp = veltrix::findings::manufacturer_pids;

// One single id and one list of ids, so that both the hex_u16 and the hex_u16_list codecs are used
// through a record. The defaulted equality is what lets the write test compare a record read back
// with the one it wrote.
struct Ids {
  std::uint16_t pid = 0;
  std::vector<std::uint16_t> wanted;
  friend bool operator==(const Ids&, const Ids&) = default;
};

// The pointer parameter is never read; its type alone picks this overload for Ids. The record is a
// function-local static because a reference to it is returned, so it is built once and outlives
// every call. Since the record is defaulted, a text such as {"pid":1} without "wanted" reads,
// which the tests below depend on.
const json::Codec& json_codec(const Ids*) {
  static const auto record = json::Record<Ids>("Ids")
                                 .field("pid", &Ids::pid, mp::hex_u16())
                                 .field("wanted", &Ids::wanted, mp::hex_u16_list())
                                 .defaulted();
  return record;
}

namespace hex_u16_test {

TEST(HexU16, ReadFromIntegersAndHexText) {
  struct Case {
    const char* value;
    std::uint16_t want;
  };
  // Each value is raw JSON, its quotes included where it is text. A number is taken by its value,
  // so 32769 gives 0x8001, while the text "1234" gives 0x1234, which is 4660. Leading zeros do not
  // count against the width: "0x00FFFF" still fits 16 bits. A plus may stand before bare digits or
  // after the prefix.
  for (const Case& c : std::initializer_list<Case>{
           {"32769", 0x8001},
           {R"("8001")", 0x8001},
           {R"("0x8001")", 0x8001},
           {R"("0X8001")", 0x8001},
           {R"("0X8a01")", 0x8A01},
           {R"("1234")", 0x1234},  // bare text is hexadecimal too
           {R"("0x00FFFF")", 0xFFFF},
           {R"("+1f")", 0x1F},
           {R"("0x+1F")", 0x1F},
           {"0", 0},
           {"65535", 0xFFFF},
       }) {
    SCOPED_TRACE(c.value);
    const std::string text = std::string(R"({"pid":)") + c.value + "}";
    const auto from_text = json::read<Ids>(text);
    ASSERT_TRUE(from_text) << from_text.error().message();
    EXPECT_EQ(from_text->pid, c.want);
    // The same text goes through a parsed value as well, since reading from text and reading from
    // a value are two entry points that must agree.
    const auto from_value = json::from_value<Ids>(*json::parse(text));
    ASSERT_TRUE(from_value);
    EXPECT_EQ(from_value->pid, c.want);
  }
}

TEST(HexU16, RefusalsQuoteTheTextOrSayNoVariantMatched) {
  const std::string raw = "data did not match any variant of untagged enum Raw";
  struct Case {
    const char* value;
    std::string sentence;
  };
  // Text that is not a 16-bit hex value is quoted back in the sentence, with control characters
  // escaped. A number out of range, a number written with a fraction or exponent, and any other
  // JSON type listed here get the general sentence instead.
  for (const Case& c : std::initializer_list<Case>{
           {R"("0x")", R"("0x" is not a 16-bit hex value)"},
           {R"("")", R"("" is not a 16-bit hex value)"},
           {R"("0x12345")", R"("0x12345" is not a 16-bit hex value)"},
           {R"("-1F")", R"("-1F" is not a 16-bit hex value)"},
           {R"(" 1F")", R"(" 1F" is not a 16-bit hex value)"},
           {R"("0x0x1")", R"("0x0x1" is not a 16-bit hex value)"},
           {R"("+")", R"("+" is not a 16-bit hex value)"},
           {R"("a\t\u0000\u007f\"\\é")", R"("a\t\0\u{7f}\"\\é" is not a 16-bit hex value)"},
           {"65536", raw},
           {"-1", raw},
           {"1.5", raw},
           {"1e2", raw},
           {"null", raw},
           {"true", raw},
           {"[1]", raw},
           {R"({"0x1":null})", raw},
       }) {
    SCOPED_TRACE(c.value);
    const std::string text = std::string(R"({"pid":)") + c.value + "}";
    const auto from_text = json::read<Ids>(text);
    ASSERT_FALSE(from_text);
    // Placed after the value and the closing brace, as every field check is.
    EXPECT_EQ(from_text.error().message(),
              c.sentence + " at line 1 column " + std::to_string(text.size()));
    // A parsed value has no line or column, so only the bare sentence is compared here.
    const auto from_value = json::from_value<Ids>(*json::parse(text));
    ASSERT_FALSE(from_value);
    EXPECT_EQ(from_value.error().sentence(), c.sentence);
  }
}

TEST(HexU16, WrittenWithFourUpperCaseDigitsAndListsInOrder) {
  const Ids ids{.pid = 7, .wanted = {0x8a01, 0xFFDF, 0}};
  const std::string text = json::write(ids);
  EXPECT_EQ(text, R"({"pid":"0x0007","wanted":["0x8A01","0xFFDF","0x0000"]})");
  EXPECT_EQ(json::read<Ids>(text).value(), ids);
  // The elements of one list may mix the forms: 32769, "0x8002" and "8003" read as three
  // neighbouring ids.
  EXPECT_EQ(json::read<Ids>(R"({"pid":1,"wanted":[32769,"0x8002","8003"]})").value().wanted,
            (std::vector<std::uint16_t>{0x8001, 0x8002, 0x8003}));
  EXPECT_EQ(json::write(Ids{}), R"({"pid":"0x0000","wanted":[]})");

  // A null is not taken as an empty list; it is refused by the list itself, before any element is
  // looked at.
  const auto not_a_list = json::read<Ids>(R"({"pid":1,"wanted":null})");
  ASSERT_FALSE(not_a_list);
  EXPECT_EQ(not_a_list.error().sentence(), "invalid type: null, expected a sequence");
  const auto bad_element = json::read<Ids>(R"({"pid":1,"wanted":["0x8001","zz"]})");
  ASSERT_FALSE(bad_element);
  EXPECT_EQ(bad_element.error().sentence(), R"("zz" is not a 16-bit hex value)");
}

TEST(HexU16, SchemaDefinition) {
  const auto doc = json::schema_document<Ids>(json::SchemaForm::Read);
  EXPECT_EQ(doc["$defs"]["HexU16"], nlohmann::json::parse(R"({
    "type": "string",
    "description": "16-bit value as `0xABCD` (a bare `ABCD` or a plain number is accepted on read).",
    "pattern": "^(0[xX])?[0-9A-Fa-f]{1,4}$"})"));
  EXPECT_EQ(doc["properties"]["pid"], nlohmann::json::parse(R"({"$ref":"#/$defs/HexU16"})"));
  EXPECT_EQ(doc["properties"]["wanted"]["items"],
            nlohmann::json::parse(R"({"$ref":"#/$defs/HexU16"})"));
}

}  // namespace hex_u16_test
}  // namespace hexids
