/*
 * Checks the decoder, repair, encoder and trimming against tables of byte strings. The cases sit
 * on both sides of each boundary in the encoding, and many ill-formed ones exist to fix how many
 * bytes are taken. Some literals are split in two so that a following letter is not read as part
 * of the hexadecimal escape.
 */
#include "veltrix/core/utf8.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace utf8 = veltrix::core::utf8;

namespace utf8_test {

constexpr char32_t kBad = utf8::kIllFormed;

TEST(Utf8, DecodeTakesOneCharacterOrOneMaximalSubpart) {
  struct Case {
    std::string_view bytes;
    char32_t code;
    std::size_t size;
  };
  // The well-formed rows are the lowest or highest values of their ranges. In the ill-formed rows
  // the size is what matters: E0 9F BF takes 1 byte, since 9F cannot follow E0, while E2 82 takes
  // 2, since both could begin a character.
  const Case cases[] = {
      {"A", U'A', 1},
      {"\xC2\x80", 0x80, 2},
      {"\xDF\xBF", 0x7FF, 2},
      {"\xE0\xA0\x80", 0x800, 3},
      {"\xED\x9F\xBF", 0xD7FF, 3},
      {"\xEF\xBF\xBD", 0xFFFD, 3},
      {"\xF0\x90\x80\x80", 0x10000, 4},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
      {"\x80", kBad, 1},              // lone continuation byte
      {"\xC0\xAF", kBad, 1},          // overlong lead
      {"\xE0\x9F\xBF", kBad, 1},      // overlong three-byte form
      {"\xED\xA0\x80", kBad, 1},      // surrogate
      {"\xF4\x90\x80\x80", kBad, 1},  // above U+10FFFF
      {"\xF5\x80", kBad, 1},
      {"\xE2\x82", kBad, 2},          // truncated at the end
      {"\xE2\x82" "A", kBad, 2},      // broken by an ASCII byte
      {"\xF0\x9F\x98" "A", kBad, 3},
  };
  for (const auto& c : cases) {
    const auto d = utf8::decode(c.bytes, 0);
    EXPECT_EQ(d.code, c.code) << testing::PrintToString(c.bytes);
    EXPECT_EQ(d.size, c.size) << testing::PrintToString(c.bytes);
  }
}

TEST(Utf8, RepairPutsOneReplacementPerMaximalSubpart) {
  struct Case {
    std::string_view in, out;
  };
  // The count of replacements follows the subparts: ED A0 80 gives three, because A0 cannot follow
  // ED and each remaining byte stands alone, but F0 9F 98 gives one.
  const Case cases[] = {
      {"", ""},
      {"caf\xC3\xA9 \xF0\x9F\x8E\xAD", "caf\xC3\xA9 \xF0\x9F\x8E\xAD"},
      {"a\x80" "b", "a\xEF\xBF\xBD" "b"},
      {"\xE2\x82" "A", "\xEF\xBF\xBD" "A"},
      {"\xF0\x9F\x98", "\xEF\xBF\xBD"},
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xF4\x90\x80\x80" "x", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" "x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8::to_valid(c.in), c.out) << testing::PrintToString(c.in);
    // Text is valid exactly when repair leaves it unchanged, so one table serves both functions.
    EXPECT_EQ(utf8::is_valid(c.in), c.in == c.out) << testing::PrintToString(c.in);
    const std::vector<std::uint8_t> bytes(c.in.begin(), c.in.end());
    // The vector selects the overload for byte spans.
    EXPECT_EQ(utf8::to_valid(bytes), c.out);
  }
}

TEST(Utf8, AppendEncodesEveryLengthAndDecodesBack) {
  // Both sides of each change of length, and of the surrogate gap between U+D7FF and U+E000.
  for (const char32_t code : {U'\0', U'~', char32_t{0x80}, char32_t{0x7FF}, char32_t{0x800},
                              char32_t{0xD7FF}, char32_t{0xE000}, char32_t{0xFFFF},
                              char32_t{0x10000}, char32_t{0x10FFFF}}) {
    std::string s;
    utf8::append(s, code);
    const auto d = utf8::decode(s, 0);
    EXPECT_EQ(d.code, code);
    EXPECT_EQ(d.size, s.size());
  }
  std::string s;
  // Fixes the actual bytes, which a round trip alone would not: 0xE9 >> 6 is 3, giving C3, and the
  // low six bits 0x29 give A9.
  utf8::append(s, 0xE9);
  EXPECT_EQ(s, "\xC3\xA9");
}

TEST(Utf8, TrimRemovesUnicodeWhiteSpaceOnly) {
  struct Case {
    std::string_view in, out;
  };
  // The kept cases guard the backward scan, which must not split a sequence or step over a stray
  // byte to reach a space.
  const Case cases[] = {
      {"", ""},
      {" \t\r\n", ""},
      {"\xE3\x80\x80" "a b\xC2\xA0", "a b"},        // U+3000 ... U+00A0
      {"\xE2\x80\xA8x\xC2\x85", "x"},                // U+2028, U+0085
      {"\xE2\x80\x8B" "x", "\xE2\x80\x8B" "x"},      // U+200B is not White_Space
      {" \xE2\x80", "\xE2\x80"},                     // truncated sequence is kept
      {"x \x80", "x \x80"},                          // stray continuation byte is kept
      {"\xC2 ", "\xC2"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(utf8::trim_white_space(c.in), c.out) << testing::PrintToString(c.in);
}

}  // namespace utf8_test
