#include "veltrix/client/knowledge/file_slug.hpp"

#include <gtest/gtest.h>

#include "veltrix/core/utf8.hpp"
#include "veltrix/testing/command_output.hpp"

namespace veltrix::client {
namespace file_slug_test {

TEST(FileSlug, LowerCasedWordsJoinedByOneHyphen) {
  struct Case {
    std::string_view name, slug;
  };
  const Case cases[] = {
      {"Acme Lighting s.r.o.", "acme-lighting-s-r-o"},
      {"  --Acme--  ", "acme"},
      {"Con Lighting", "con-lighting"},
      {"", ""},
      {"+++ /// ...", ""},
      {"\u00C9LAN", "\u00E9lan"},    // accented letters lower-case and stay
      {"E\u0301lan", "e\u0301lan"},  // a letter with a combining mark is one character
      {"\u0301E", "e"},              // a mark that starts no character of its own
      {"\u5149\u6E90 \u7167\u660E", "\u5149\u6E90-\u7167\u660E"},  // CJK
      {"Stra\u00DFe", "stra\u00DFe"},
      {"\u0130STANBUL", "i\u0307stanbul"},  // full lower-casing, not locale rules
      {"\u039F\u0394\u039F\u03A3", "\u03BF\u03B4\u03BF\u03C2"},  // final sigma
      {"Beam\u00B2 \u00BD", "beam\u00B2-\u00BD"},  // superscripts and fractions are numbers
      {"\u216B Series", "\u217B-series"},          // a Roman numeral is a number (Nl)
      {"Acme\u2122 \u00A9 2024", "acme-2024"},     // symbols are not
      {"A\u00A0B\u2003C", "a-b-c"},                // nor other spaces
      {"\U0001F4A1Lamp", "lamp"},                  // nor an emoji
      {"\xFF"
       "Acme",
       "acme"},  // ill-formed UTF-8 is replaced, then dropped
  };
  for (const auto& c : cases) EXPECT_EQ(file_slug(c.name), c.slug) << '"' << c.name << '"';
}

// One code point between two letters: kept as a letter or number, or cut
// into a hyphen; Python's unicodedata gives the same classes (L and N).
TEST(FileSlug, LettersAndNumbersAsPythonsUnicodedataSeesThem) {
  const char32_t samples[] = {
      U'a',      U'Z',      U'0',      U'9',          U'\u00E9', U'\u00DF', U'\u0436',
      U'\u05D0', U'\u0661', U'\u0E01', U'\u3042',     U'\u5149', U'\uAC00', U'\u00B2',
      U'\u00B9', U'\u00BD', U'\u2160', U'\u2460',     U'\u3007', U'\u02B0', U'\U00010400',
      U'_',      U'-',      U'.',      U' ',          U'\u00A9', U'\u20AC', U'\u2122',
      U'\u00D7', U'\u2014', U'\u3000', U'\U0001F600', U'$',      U'@',
  };
  std::string list;
  for (const char32_t c : samples) list += std::to_string(static_cast<unsigned>(c)) + ",";
  const std::string script =
      "import unicodedata\nfor c in [" + list +
      "]:\n    print(int(unicodedata.category(chr(c).lower()[0])[0] in 'LN'))\n";
  const auto out = testing::command_output("python3 -c \"" + script + "\"");
  ASSERT_TRUE(out);
  const auto lines = testing::split(*out, '\n');
  ASSERT_GE(lines.size(), std::size(samples)) << *out;
  for (std::size_t i = 0; i < std::size(samples); ++i) {
    std::string utf8;
    core::utf8::append(utf8, samples[i]);
    const bool kept = file_slug("x" + utf8 + "y") != "x-y";
    EXPECT_EQ(kept, lines[i] == "1") << "U+" << std::hex << static_cast<unsigned>(samples[i]);
  }
}

}  // namespace file_slug_test
}  // namespace veltrix::client
