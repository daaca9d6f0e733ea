// The quoted form refusals use for a text they found: every character that
// is not printable, or that would combine with the quote or escape before it,
// is written as its code.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "veltrix/json/json.hpp"
#include "veltrix/json/value_reader.hpp"

namespace json = veltrix::json;

namespace debug_quoted_test {

#define S(lit) std::string_view(lit, sizeof(lit) - 1)

struct Case {
  std::string_view text;
  const char* quoted;
};

TEST(DebugQuoted, EscapesWhatIsNotPrintable) {
  const Case cases[] = {
      {"", R"("")"},
      {"plain text ~", R"("plain text ~")"},
      {"say \"hi\" \\ bye", R"("say \"hi\" \\ bye")"},
      {S("\n\r\t\0"), R"("\n\r\t\0")"},
      // Other C0 controls, DEL and the C1 controls (Cc).
      {"\x01\x1f\x7f\u0080\u009f", R"("\u{1}\u{1f}\u{7f}\u{80}\u{9f}")"},
      // Space separators other than the space itself (Zs).
      {"a b\u00a0c\u2007d\u3000", R"("a b\u{a0}c\u{2007}d\u{3000}")"},
      // Line and paragraph separators (Zl, Zp).
      {"\u2028\u2029", R"("\u{2028}\u{2029}")"},
      // Format characters (Cf): soft hyphen, zero-width joiner, byte order
      // mark, a bidi isolate, a tag character.
      {"\u00ad\u200d\ufeff\u2066\U000E0041", R"("\u{ad}\u{200d}\u{feff}\u{2066}\u{e0041}")"},
      // Private use (Co), in the basic plane and in plane 16.
      {"\ue000\U0010fffd", R"("\u{e000}\u{10fffd}")"},
      // Unassigned (Cn) and noncharacters.
      {"\u0378\ufffe\U0003fffd", R"("\u{378}\u{fffe}\u{3fffd}")"},
      // Combining characters, wherever they stand, and variation selectors.
      {"e\u0301 \u0301x", R"("e\u{301} \u{301}x")"},
      {"\u2764\ufe0f", R"("❤\u{fe0f}")"},
      // Spacing marks do not extend graphemes and are shown.
      {"\u0903", "\"\u0903\""},
      // Printable text beyond ASCII is kept as it is.
      {"Grüße — 灯 🎭 \ufffd", "\"Grüße — 灯 🎭 \ufffd\""},
      // Invalid UTF-8 is shown as replacement characters.
      {"a\xff" "b", "\"a\ufffdb\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(json::debug_quoted(c.text), c.quoted) << c.quoted;
  }
}

TEST(DebugQuoted, RefusalsQuoteFoundStringsTheSameWay) {
  auto r = json::read<int>(R"("a\u00a0b")");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message(),
            R"(invalid type: string "a\u{a0}b", expected i32 at line 1 column 10)");
}

}  // namespace debug_quoted_test
