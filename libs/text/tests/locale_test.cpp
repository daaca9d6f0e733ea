/*
 * Runs tables of tags through Locale::parse and compares either the canonical tag and Fahrenheit
 * flag or the exact refusal. The list of locales on offer is checked apart from that, since tags
 * of other languages parse as well.
 */
#include "veltrix/text/locale.hpp"

#include <gtest/gtest.h>

namespace veltrix::text {
namespace locale_test {

TEST(Locale, ReadsTagsAndWritesThemCanonically) {
  struct Case {
    const char* tag;
    const char* canonical;
    bool fahrenheit;
  };
  // Underscores and letter case are normalised and variants sorted, so rozaj-biske-1994 comes out
  // as 1994-biske-rozaj. Of the extensions only mu-fahrenhe is kept: the calendar and celsius are
  // dropped, and the form after x is rewritten with u.
  const Case cases[] = {
      {"en", "en", false},
      {"EN_us", "en-US", false},
      {"en-US-u-mu-fahrenhe", "en-US-u-mu-fahrenhe", true},
      {"en_us_u_mu_fahrenhe", "en-US-u-mu-fahrenhe", true},
      {"en-u-mu-celsius", "en", false},
      {"en-u-ca-gregory-mu-fahrenhe", "en-u-mu-fahrenhe", true},
      {"en-x-mu-fahrenhe", "en-u-mu-fahrenhe", true},
      {"en-u-mu", "en", false},
      {"zh-hant-tw", "zh-Hant-TW", false},
      {"und", "und", false},
      {"es-419", "es-419", false},
      {"de-1996-fonipa", "de-1996-fonipa", false},
      {"sl-rozaj-biske-1994", "sl-1994-biske-rozaj", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    auto loc = Locale::parse(c.tag);
    ASSERT_TRUE(loc) << loc.error().message();
    EXPECT_EQ(loc->tag(), c.canonical);
    EXPECT_EQ(loc->fahrenheit(), c.fahrenheit);
  }
}

TEST(Locale, RefusesTagsThatAreNoLanguageIdentifier) {
  struct Case {
    const char* tag;
    const char* error;
  };
  // A bad first subtag gets the language error; a fault further on gets the general one. A
  // trailing or doubled hyphen leaves an empty subtag, which is refused too.
  const Case cases[] = {
      {"", "The given language subtag is invalid"},
      {"e", "The given language subtag is invalid"},
      {"x-private", "The given language subtag is invalid"},
      {"e1", "The given language subtag is invalid"},
      {"en-USA1", "Invalid subtag"},
      {"en--US", "Invalid subtag"},
      {"en-US-Latn", "Invalid subtag"},  // script after region
      {"en-", "Invalid subtag"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    auto loc = Locale::parse(c.tag);
    ASSERT_FALSE(loc);
    EXPECT_EQ(loc.error().message(), c.error);
  }
}

TEST(Locale, OffersEnglishOnly) {
  EXPECT_EQ(Locale::available(), std::vector<std::string>{"en"});
}

}  // namespace locale_test
}  // namespace veltrix::text
