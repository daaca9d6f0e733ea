/*
 * Pins how text is cut into words and how a query becomes terms. Search compares the stems made
 * here, so a change to a stem or a synonym group shifts which pages are found.
 */
#include "veltrix/help/search/words.hpp"

#include <gtest/gtest.h>

#include "veltrix/help/search/terms.hpp"

namespace veltrix::help::search {
namespace words_test {

using Words = std::vector<std::string>;

// Endings are looked at, not meaning: batteries gives battery and in the same way dies gives dy,
// while ies alone is left as it is. Words in ss, us and is, such as address, status and analysis,
// keep their s.
TEST(HelpSearchWords, Stems) {
  const struct {
    const char* word;
    const char* stem;
  } cases[] = {
      {"parameters", "parameter"},
      {"pids", "pid"},
      {"bytes", "byte"},
      {"address", "address"},
      {"this", "this"},
      {"batteries", "battery"},
      {"classes", "class"},
      {"boxes", "box"},
      {"switches", "switch"},
      {"flashes", "flash"},
      {"status", "status"},
      {"analysis", "analysis"},
      {"fans", "fan"},
      {"gas", "gas"},
      {"ies", "ies"},
      {"dies", "dy"},
      {"lampes\xc3\xa9", "lampes\xc3\xa9"},
      {"modes", "mode"},
      {"trends", "trend"},
  };
  for (const auto& c : cases) EXPECT_EQ(stem(c.word), c.stem) << c.word;
}

TEST(HelpSearchWords, SplitsLowersAndStems) {
  EXPECT_EQ(words("The fixture's Parameters"), (Words{"the", "fixture", "s", "parameter"}));
  EXPECT_EQ(words("art-net: 512 channels!"), (Words{"art", "net", "512", "channel"}));
  // The literals are split because a hex escape takes in all hex digits that follow it; the C of
  // CLAIRAGE would otherwise become part of the escape.
  EXPECT_EQ(words("\xc3\x89"
                  "CLAIRAGE Stra\xc3\x9f"
                  "e \xe2\x85\xa0"),  // ÉCLAIRAGE Straße Ⅰ (a number)
            (Words{"\xc3\xa9"
                   "clairage",
                   "stra\xc3\x9f"
                   "e",
                   "\xe2\x85\xb0"}));
  EXPECT_EQ(words("  \xe2\x80\xa6 -- \xff "), Words{});
  const auto spans = word_spans("ab, cd");
  ASSERT_EQ(spans.size(), 2U);
  // Offsets count bytes and the end lies one past the last: cd in "ab, cd" runs from 4 to 6.
  EXPECT_EQ(spans[1].start, 4U);
  EXPECT_EQ(spans[1].end, 6U);
}

TEST(HelpSearchTerms, QueriesBecomeTerms) {
  auto ts = terms("why does the fixture flicker");
  ASSERT_EQ(ts.size(), 2U);
  EXPECT_EQ(ts[0].word, "fixture");
  // Sorted first so that the test does not depend on the order in which synonyms are listed.
  std::sort(ts[0].synonyms.begin(), ts[0].synonyms.end());
  EXPECT_EQ(ts[0].synonyms, (Words{"responder", "unit"}));
  EXPECT_FALSE(ts[0].prefix);
  EXPECT_EQ(ts[1], (Term{"flicker", {}, true}));

  EXPECT_EQ(terms("moni"), (std::vector<Term>{{"moni", {}, true}}));
  EXPECT_EQ(terms("moni "), (std::vector<Term>{{"moni", {}, false}}));
  EXPECT_EQ(terms("dmx x"), (std::vector<Term>{{"dmx", {}, false}, {"x", {}, false}}));
  // The last word counts stop words: "fixture" is not the last word here.
  EXPECT_FALSE(terms("fixture to").at(0).prefix);

  // Both are stop words, and with nothing else in the query they are kept rather than leaving no
  // terms.
  ts = terms("how to");
  ASSERT_EQ(ts.size(), 2U);
  EXPECT_EQ(ts[0].word, "how");
  EXPECT_TRUE(ts[1].prefix);

  ts = terms("colours");
  ASSERT_EQ(ts.size(), 1U);
  EXPECT_EQ(ts[0].word, "colour");
  EXPECT_EQ(ts[0].synonyms, Words{"color"});

  ts = terms("trends ");
  ASSERT_EQ(ts.size(), 1U);
  EXPECT_EQ(ts[0].word, "trend");
  EXPECT_EQ(std::count(ts[0].synonyms.begin(), ts[0].synonyms.end(), "trend"), 0);
  EXPECT_EQ(ts[0].synonyms.size(), 3U);

  for (const char* q : {"", "   ", "?!", " -- "}) EXPECT_TRUE(terms(q).empty()) << q;
  EXPECT_EQ(synonym_group("parameter"), synonym_group("pid"));
  EXPECT_FALSE(synonym_group("flicker").has_value());
}

}  // namespace words_test
}  // namespace veltrix::help::search
