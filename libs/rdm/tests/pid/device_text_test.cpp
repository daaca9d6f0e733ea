#include "veltrix/rdm/pid/text/device_text.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace device_text_test {

using namespace veltrix::rdm::pid::text;
using veltrix::rdm::pid::ParamError;
using Bytes = std::vector<std::uint8_t>;

Bytes bytes(std::string_view s) {
  return {s.begin(), s.end()};
}

struct DecodeCase {
  const char* name;
  Bytes input;
  std::string shown;
  bool has_raw;
  std::size_t dropped;
};

TEST(DeviceText, DecodeUnbounded) {
  using namespace std::string_literals;
  const DecodeCase cases[] = {
      {"trailing NULs", bytes("Dimmer\0\0\0"s), "Dimmer", false, 0},
      {"trailing CR LF", bytes("Dimmer\r\n"), "Dimmer", false, 0},
      {"spaces both ends", bytes("   Dimmer   "), "Dimmer", false, 0},
      {"empty", {}, "", false, 0},
      {"32 NULs", Bytes(32, 0x00), "", false, 0},
      {"control inside", bytes("Spot\x01 1"), "Spot 1", true, 1},
      {"leading TAB stays in window", bytes("\tWash"), "Wash", true, 1},
      {"trailing VT not trimmed", bytes("Wash\v"), "Wash", true, 1},
      {"UTF-8", bytes("Lumi\xC3\xA8re"), "Lumire", true, 2},
      {"spaces trimmed after dropping", bytes("\x01  A  "), "A", true, 1},
      {"trimmed NULs not counted", bytes("A\x01\0\0"s), "A", true, 1},
      {"DEL is not printable", bytes("A\x7F"), "A", true, 1},
      {"inner spaces kept", bytes("a  b"), "a  b", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Text t = decode_unbounded_text(c.input);
    EXPECT_EQ(t.shown, c.shown);
    ASSERT_EQ(t.raw.has_value(), c.has_raw);
    if (c.has_raw) {
      EXPECT_EQ(*t.raw, c.input);  // the whole input, untrimmed
    }
    EXPECT_EQ(t.dropped(), c.dropped);
  }
}

TEST(DeviceText, RawHexAndDisplay) {
  const Text t = decode_unbounded_text(bytes("Spot\x01 1"));
  EXPECT_EQ(t.raw_hex(), "53 70 6F 74 01 20 31");
  EXPECT_EQ(decode_unbounded_text(bytes("CH12\xB0\xB0")).raw_hex(), "43 48 31 32 B0 B0");
  EXPECT_EQ(decode_unbounded_text(bytes("clean")).raw_hex(), std::nullopt);
  std::ostringstream out;
  out << t;
  EXPECT_EQ(out.str(), "Spot 1");
  EXPECT_EQ(Text(t).into_display(), "Spot 1");
}

TEST(DeviceText, LabelLength) {
  EXPECT_EQ(decode_label(Bytes(32, 'A'))->shown, std::string(32, 'A'));
  EXPECT_EQ(decode_label(Bytes(33, 'A')).error(), ParamError::too_long(32, 33));
  EXPECT_EQ(decode_label(Bytes(33, 0)).error(), ParamError::too_long(32, 33));
  EXPECT_EQ(*decode_label({}), Text{});
}

TEST(DeviceText, Verbatim) {
  using namespace std::string_literals;
  EXPECT_EQ(decode_verbatim_text(bytes("  red  ")), (Text{"  red  ", std::nullopt}));
  const Text t = decode_verbatim_text(bytes("red\0blue"s));
  EXPECT_EQ(t.shown, "redblue");
  EXPECT_EQ(t.raw, bytes("red\0blue"s));
  EXPECT_EQ(decode_verbatim_text(bytes(" \x01 x ")).shown, "  x ");
}

TEST(DeviceText, ReadBack) {
  EXPECT_EQ(Text::read_back("ABC", 32), (Text{"ABC", std::nullopt}));

  // Cut at the cap, then the spaces the cut exposed are removed.
  const std::string forty = std::string(30, 'x') + "   " + std::string(7, 'y');
  const Text cut = Text::read_back(forty, 32);
  EXPECT_EQ(cut.shown, std::string(30, 'x'));
  EXPECT_EQ(cut.raw, bytes(forty));
  EXPECT_EQ(cut.dropped(), 0u);  // only cut, nothing left out

  const Text zero = Text::read_back("ABC", 0);
  EXPECT_EQ(zero.shown, "");
  EXPECT_EQ(zero.raw, bytes("ABC"));

  // A text that already lost bytes keeps its raw when also cut.
  const Text both = Text::read_back("Caf\xC3\xA9 " + std::string(40, 'z'), 10);
  EXPECT_EQ(both.shown, "Caf zzzzzz");
  EXPECT_EQ(both.dropped(), 2u);

  EXPECT_EQ(Text::read_back(std::string(231, 'a'), 231).raw, std::nullopt);
}

TEST(DeviceText, EncodeLabel) {
  EXPECT_EQ(encode_label(std::string(40, 'a')), Bytes(32, 'a'));
  EXPECT_EQ(encode_label("Lumi\xC3\xA8re"), bytes("Lumi\xC3\xA8re"));
  EXPECT_EQ(encode_label(""), Bytes{});
  EXPECT_EQ(encode_label(std::string(32, 'a')), Bytes(32, 'a'));

  // A character straddling byte 32 is left out whole rather than split.
  const std::string two = std::string(31, 'a') + "\xC3\xA8";           // bytes 31-32
  const std::string four = std::string(30, 'a') + "\xF0\x9F\x92\xA1";  // bytes 30-33
  const std::string ends_at_32 = std::string(30, 'a') + "\xC3\xA8" + "b";
  EXPECT_EQ(encode_label(two), Bytes(31, 'a'));
  EXPECT_EQ(encode_label(four), Bytes(30, 'a'));
  EXPECT_EQ(encode_label(ends_at_32), bytes(std::string(30, 'a') + "\xC3\xA8"));
  // Bytes that are not well-formed UTF-8 are cut like single characters.
  EXPECT_EQ(encode_label(std::string(40, '\xB0')), Bytes(32, 0xB0));
}

}  // namespace device_text_test

#include <nlohmann/json.hpp>

#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"

namespace device_text_test {

TEST(TextJson, WrittenAsShownOnly) {
  namespace json = veltrix::json;
  const Text t = decode_unbounded_text(bytes("Spot\x01 1"));
  EXPECT_EQ(json::write(t), R"("Spot 1")");
  EXPECT_EQ(json::write(std::optional<Text>{}), "null");
  EXPECT_EQ(json::schema_document<Text>(json::SchemaForm::Written)["type"], "string");
  EXPECT_FALSE(json::schema_document<Text>(json::SchemaForm::Written).contains("$defs"));
}

}  // namespace device_text_test
