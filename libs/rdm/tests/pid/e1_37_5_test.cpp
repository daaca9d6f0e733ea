/*
 * Compares the bytes, texts and error messages of a group of RDM parameter encoders and decoders
 * with exact expected values. Several tests walk a table of cases: each row is decoded, and
 * whether it succeeded is asserted before its value or message is read. The tests share no state,
 * only a helper that turns text into bytes. Lengths on both sides of a limit are tried, and round
 * trips show what an encoder gives back after a decode.
 */
#include <gtest/gtest.h>

#include "veltrix/rdm/pid/e1_37_5/custom_define.hpp"
#include "veltrix/rdm/pid/e1_37_5/device_strings.hpp"
#include "veltrix/rdm/pid/e1_37_5/metadata_json.hpp"
#include "veltrix/rdm/pid/e1_37_5/offstage.hpp"
#include "veltrix/rdm/pid/e1_37_5/personality_id.hpp"
#include "veltrix/rdm/pid/e1_37_5/power_off_ready.hpp"
#include "veltrix/rdm/pid/e1_37_5/shipping_lock.hpp"
#include "veltrix/rdm/pid/e1_37_5/test_data.hpp"

namespace e1_37_5_test {

using namespace veltrix::rdm::pid::e1_37_5;
using Bytes = std::vector<std::uint8_t>;

// Copies the view's whole length, so a NUL inside the text survives only when the caller builds
// the view with an explicit length. A bare literal ends at its first NUL.
Bytes bytes_of(std::string_view s) {
  return Bytes(s.begin(), s.end());
}

TEST(E137_5Values, PowerOffReady) {
  struct Case {
    Bytes data;
    std::optional<bool> ready;
    const char* error;
  };
  // Length is judged apart from value: {0x01, 0x00} starts with a valid byte but is refused for
  // being 2 bytes long.
  const Case cases[] = {
      {{0x01}, true, nullptr},
      {{0x00}, false, nullptr},
      {{0x02}, std::nullopt, "parameter value 0x02 is not one the spec allows here"},
      {{0x01, 0x00}, std::nullopt, "expected 1 bytes of parameter data, got 2"},
      {{}, std::nullopt, "expected 1 bytes of parameter data, got 0"},
  };
  for (const auto& c : cases) {
    auto r = decode_power_off_ready(c.data);
    // Tests whether an answer is expected, not what it is: the 0x00 row holds an engaged `false`
    // and still takes the success branch.
    if (c.ready) {
      ASSERT_TRUE(r);
      EXPECT_EQ(*r, *c.ready);
    } else {
      ASSERT_FALSE(r);
      EXPECT_EQ(r.error().message(), c.error);
    }
  }
  // Braces pick the initializer-list constructor, so Bytes{1} is one byte of value 1. Bytes(1)
  // would be one zero byte.
  EXPECT_EQ(encode_shipping_lock(true), Bytes{1});
  EXPECT_EQ(encode_shipping_lock(false), Bytes{0});
}

TEST(E137_5Values, PersonalityId) {
  struct Case {
    std::uint16_t major, minor;
    const char* text;
  };
  // The two special names need both halves to match. {0, 1} and {0xFFFF, 0} each match in one half
  // only and are printed as numbers, four upper-case hex digits a side.
  const Case cases[] = {{0, 0, "undefined"},
                        {0xFFFF, 0xFFFF, "user-defined"},
                        {0, 1, "0000.0001"},
                        {0xFFFF, 0, "FFFF.0000"},
                        {0x12, 0xAB, "0012.00AB"}};
  // The outer parentheses stop the preprocessor from splitting the macro's arguments at the commas
  // inside the braces.
  for (const auto& c : cases) EXPECT_EQ((PersonalityId{1, c.major, c.minor}.describe()), c.text);

  // Both 16-bit halves go out high byte first, after the one-byte number 3.
  EXPECT_EQ((PersonalityId{3, 0x0102, 0x0304}.encode()), (Bytes{0x03, 0x01, 0x02, 0x03, 0x04}));
  EXPECT_EQ(PersonalityId::encode_request(3), Bytes{0x03});
}

TEST(E137_5Values, TestDataAndRequests) {
  EXPECT_TRUE(test_data_pattern(0).empty());
  const Bytes p = test_data_pattern(258);
  ASSERT_EQ(p.size(), 258u);
  EXPECT_EQ(p[0], 0x00);
  // Byte i holds i modulo 256, so indexes 255, 256 and 257 give FF, 00, 01. A length of 258 is
  // just enough to show the wrap.
  EXPECT_EQ(Bytes(p.end() - 3, p.end()), (Bytes{0xFF, 0x00, 0x01}));
  EXPECT_EQ(encode_test_data_request(0x0102), (Bytes{0x01, 0x02}));

  EXPECT_EQ((OffstageRequest{2, 0x0304, 5}.encode()), (Bytes{0x02, 0x03, 0x04, 0x05}));
  veltrix::rdm::pid::DeviceInfo info;
  info.protocol_version = 0x0100;
  info.sensor_count = 9;
  const Bytes offstage = OffstageInfo{{2, 0x0304, 5}, info}.encode();
  // 4 bytes of request echo plus 19 of device info make 23. The two comparisons below split the
  // data at that point.
  ASSERT_EQ(offstage.size(), 23u);
  EXPECT_EQ(Bytes(offstage.begin(), offstage.begin() + 4), (Bytes{0x02, 0x03, 0x04, 0x05}));
  EXPECT_EQ(Bytes(offstage.begin() + 4, offstage.end()), info.encode());
  EXPECT_EQ((MetadataVersion{0x8053, 7}.encode()), (Bytes{0x80, 0x53, 0x00, 0x07}));
}

TEST(E137_5MetadataJson, DocumentCleaning) {
  struct Case {
    const char* name;
    Bytes body;  // after the PID
    // Literals are broken after a hex escape when the next character is itself a hex digit: in
    // "\xBD" followed by "b", the b would otherwise join the escape.
    std::string document;
  };
  // The number of U+FFFD depends on how far a sequence could still have been valid. E2 82 is a
  // good start, so both bytes share one mark. A0 cannot follow ED, and C0 never starts a sequence,
  // so there each byte gets its own.
  const Case cases[] = {
      {"trimmed and cut at NUL", bytes_of(std::string_view("  {}  \0{\"more\"", 15)), "{}"},
      {"no NUL runs to the end", bytes_of("{\"a\":1}"), "{\"a\":1}"},
      {"empty", {}, ""},
      // Unicode white space (NBSP, ideographic space) is trimmed too.
      {"unicode white space", bytes_of("\xC2\xA0{}\xE3\x80\x80\n"), "{}"},
      // One U+FFFD per maximal ill-formed subsequence.
      {"lone continuation",
       {'a', 0x80, 'b'},
       "a\xEF\xBF\xBD"
       "b"},
      {"truncated 3-byte sequence",
       {'a', 0xE2, 0x82, 'b'},
       "a\xEF\xBF\xBD"
       "b"},
      {"surrogate", {0xED, 0xA0, 0x80}, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"overlong", {0xC0, 0xAF}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"above U+10FFFF",
       {0xF4, 0x90, 0x80, 0x80},
       "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"cut at the end", {'x', 0xF0, 0x9F, 0x98}, "x\xEF\xBF\xBD"},
      {"valid multibyte kept", bytes_of("\xF0\x9F\x98\x80 \xC3\xA9"), "\xF0\x9F\x98\x80 \xC3\xA9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The PID comes first, high byte first: 80 53 reads as 0x8053.
    Bytes data = {0x80, 0x53};
    data.insert(data.end(), c.body.begin(), c.body.end());
    auto doc = MetadataJson::decode(data);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->pid, 0x8053);
    EXPECT_EQ(doc->json, c.document);
  }

  // One byte cannot hold the PID. Two bytes with nothing after them do decode, to an empty
  // document, as the "empty" row shows.
  auto short_data = MetadataJson::decode(Bytes{0x80});
  ASSERT_FALSE(short_data);
  EXPECT_EQ(short_data.error().message(), "expected at least 2 bytes of parameter data, got 1");

  const MetadataJson doc{0x0102, "{\"x\":true}"};
  auto back = MetadataJson::decode(doc.encode());
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, doc);
  EXPECT_EQ(doc.encode().size(), 2 + doc.json.size());
}

TEST(E137_5Text, CustomDefine) {
  struct Case {
    const char* name;
    Bytes data;
    const char* error;
  };
  // The first byte is the code, so 33 bytes carry a label of 32, the longest accepted. With 34 the
  // label is 33, and the error counts the label alone.
  Bytes longest(33, 'A');
  Bytes too_long(34, 'A');
  const Case cases[] = {
      {"empty", {}, "expected at least 1 bytes of parameter data, got 0"},
      {"label of 33", too_long, "parameter data longer than the 32-byte maximum (33)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = CustomDefine::decode(c.data);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message(), c.error);
  }

  auto bare = CustomDefine::decode(Bytes{0x05});
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->code, 5);
  EXPECT_EQ(bare->label.shown, "");

  auto full = CustomDefine::decode(longest);
  ASSERT_TRUE(full);
  EXPECT_EQ(full->label.shown, std::string(32, 'A'));
  EXPECT_EQ(full->encode(), longest);

  // A label that kept the device's bytes goes back out as those bytes.
  Bytes odd = {0x80};
  const Bytes name = bytes_of("Lumi\xC3\xA8re");
  odd.insert(odd.end(), name.begin(), name.end());
  auto kept = CustomDefine::decode(odd);
  ASSERT_TRUE(kept);
  // The two bytes of the accented letter are missing from the shown text, so encoding from `shown`
  // would lose them.
  EXPECT_EQ(kept->label.shown, "Lumire");
  EXPECT_EQ(kept->encode(), odd);

  // A plain label is written as at most 32 bytes.
  const CustomDefine made{9, {std::string(40, 'x'), std::nullopt}};
  // One code byte plus 32 of the 40 letters.
  EXPECT_EQ(made.encode().size(), 33u);
}

TEST(E137_5Text, UrlAndSerialNumber) {
  Bytes url = bytes_of("abc");
  url.insert(url.end(), {0x00, 0xFF, 0xFF});
  EXPECT_EQ(decode_url(url).shown, "abc");
  EXPECT_FALSE(decode_url(url).raw);  // the filler is gone before decoding
  // Unlike the serial number below, a URL of 300 bytes is neither refused nor cut.
  EXPECT_EQ(decode_url(Bytes(300, 'u')).shown, std::string(300, 'u'));

  auto serial = decode_serial_number(Bytes(231, '7'));
  ASSERT_TRUE(serial);
  EXPECT_EQ(serial->shown.size(), 231u);
  auto too_long = decode_serial_number(Bytes(232, '7'));
  ASSERT_FALSE(too_long);
  EXPECT_EQ(too_long.error().message(), "parameter data longer than the 231-byte maximum (232)");
}

TEST(E137_5Text, Tags) {
  auto shown = [](const std::vector<veltrix::rdm::pid::text::Text>& tags) {
    std::vector<std::string> out;
    for (const auto& t : tags) out.push_back(t.shown);
    return out;
  };
  using Strings = std::vector<std::string>;
  // NUL separates tags, and empty pieces between, before or after separators are dropped. The last
  // tag needs no NUL, and spaces within a tag stay.
  EXPECT_EQ(shown(decode_tags(bytes_of(std::string_view("\0red\0\0blue", 10)))),
            (Strings{"red", "blue"}));
  EXPECT_EQ(shown(decode_tags(bytes_of(std::string_view("red\0blue", 8)))),
            (Strings{"red", "blue"}));
  EXPECT_EQ(shown(decode_tags(bytes_of(std::string_view(" red \0", 6)))), (Strings{" red "}));
  EXPECT_TRUE(decode_tags({}).empty());

  const Strings tags = {"red", "blue"};
  EXPECT_EQ(encode_tags(tags), bytes_of(std::string_view("red\0blue\0", 9)));
  const Strings long_tag = {std::string(40, 'q')};
  Bytes cut(32, 'q');
  cut.push_back(0);
  // Each tag is cut to 32 bytes and then closed with a NUL, so 40 letters become 33 bytes.
  EXPECT_EQ(encode_tags(long_tag), cut);
  const Strings with_nul = {std::string("a\0b", 3), ""};
  // A tag stops at its own NUL, so "a\0b" is written as "a". The empty tag still writes its
  // closing NUL, which decode_tags would skip, so empty tags do not survive a round trip.
  EXPECT_EQ(encode_tags(with_nul), (Bytes{'a', 0x00, 0x00}));
  EXPECT_TRUE(encode_tags(Strings{}).empty());
}

}  // namespace e1_37_5_test
