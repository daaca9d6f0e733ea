/*
 * Checks search from its parts up: how one term scores against one word, how title, heading and
 * text add up, how a snippet is cut, and how rank orders pages. The rank tests use three small
 * pages with fixed weights so that scores can be worked out by hand, and the last tests run
 * queries over the real pages. A trailing space in a query matters throughout, as it marks the
 * last word as finished.
 */
#include "veltrix/help/search/search.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "veltrix/help/help.hpp"
#include "veltrix/json/json.hpp"

namespace veltrix::help::search {
namespace search_test {

constexpr std::string_view kMac[] = {"macos"};
constexpr std::string_view kLinux[] = {"linux"};

// A small page set made for these tests.
const RawSection kFanSections[] = {
    {kMac, {}, "On a Mac the fan sits in the sidebar.", std::nullopt, std::nullopt},
    {{}, {}, "Fans cool the fixture.", std::nullopt, std::nullopt},
    {{}, {}, "Clean the fan. Then the fan again. And the fan (twice).", "Cleaning", "cleaning"},
};
const RawSection kFlickerSections[] = {
    {{}, {}, "A fixture that flickers.", std::nullopt, std::nullopt},
    {{}, {}, "Fan fan fan fan fan.", "Fans", "fans"},
    {kLinux, {}, "The flickering fixture on Linux.", "Linux", "linux"},
};
const RawSection kMacSections[] = {
    {{}, {}, "The fan menu of the grid.", std::nullopt, std::nullopt},
};

// Sets just the fields these tests need and leaves the rest empty. The sections are viewed, not
// copied, so the arrays passed in must live as long as the page.
RawTopic page(std::string_view id, std::string_view title, std::uint32_t weight,
              std::span<const RawSection> sections, std::span<const std::string_view> os = {}) {
  RawTopic p{};
  p.lang = "en";
  p.id = id;
  p.title = title;
  p.weight = weight;
  p.sections = sections;
  p.os = os;
  return p;
}

const RawTopic kPages[] = {
    page("fans", "Fan care", 20, kFanSections),
    page("flicker", "Flicker", 10, kFlickerSections),
    page("grid", "The grid", 5, kMacSections, kMac),
};
const RawTopic* const kSet[] = {&kPages[0], &kPages[1], &kPages[2]};

TEST(HelpSearchScore, WeightsAndParts) {
  const Term fan{"fan", {"sensor", "temperature", "voltage"}, false};
  // An exact word counts 1, a synonym 0.8 and a prefix match 0.6; fanfare gets nothing from a term
  // whose prefix flag is off.
  EXPECT_EQ(weight(fan, "fan"), 1.0F);
  EXPECT_EQ(weight(fan, "voltage"), 0.8F);
  EXPECT_EQ(weight(fan, "fanfare"), 0.0F);
  EXPECT_EQ(weight(Term{"fan", {}, true}, "fanfare"), 0.6F);

  const std::vector<Term> one = {Term{"fan", {}, false}};
  // Three in the text count 3; five still 3.
  EXPECT_EQ(search(one, Indexed{{}, {}, {"fan", "fan", "fan"}}), 3.0F);
  EXPECT_EQ(search(one, Indexed{{}, {}, {"fan", "fan", "fan", "fan", "fan"}}), 3.0F);
  // One hit in each part: 6 for the title, 3 for the heading and 1 for the text, 10 together.
  EXPECT_EQ(search(one, Indexed{{"fan", "care"}, {"fan"}, {"fan"}}), 6.0F + 3.0F + 1.0F);
  // Every term must score.
  const std::vector<Term> two = {Term{"fan", {}, false}, Term{"dust", {}, false}};
  EXPECT_FALSE(search(two, Indexed{{}, {}, {"fan"}}).has_value());
  // colours is cut to colour, which has color as a synonym: one hit in the text at 0.8.
  EXPECT_EQ(search(terms("colours"), Indexed{{}, {}, {"color"}}), 0.8F);
}

TEST(HelpSearchSnippet, CutsOnWordBoundaries) {
  const auto fan = terms("fan ");
  EXPECT_EQ(snippet("Clean the fan.", fan), "Clean the fan.");
  EXPECT_EQ(snippet("Clean the fan (twice).", fan), "Clean the fan (twice\xe2\x80\xa6");
  EXPECT_EQ(snippet("No match here.", fan), "No match here.");

  std::string long_text;
  // The filler puts 130 bytes before the match and 270 after it, enough to force a cut on both
  // sides.
  for (int i = 0; i < 20; ++i) long_text += "word" + std::to_string(i) + " ";
  long_text += "the fan ";
  for (int i = 0; i < 40; ++i) long_text += "more" + std::to_string(i) + " ";
  const std::string s = snippet(long_text, fan);
  EXPECT_TRUE(s.starts_with("\xe2\x80\xa6")) << s;
  EXPECT_TRUE(s.ends_with("\xe2\x80\xa6")) << s;
  const std::size_t match = long_text.find("the fan");
  // Each ellipsis is three bytes long in UTF-8, so dropping 3 at the front and 6 in all leaves the
  // quoted text.
  const std::string_view body = std::string_view(s).substr(3, s.size() - 6);
  EXPECT_LE(body.size(), 160U);
  const std::size_t start = long_text.find(body);
  ASSERT_NE(start, std::string::npos);
  // Both values are unsigned, so a cut that began after the match would wrap to a huge number and
  // fail here too.
  EXPECT_LE(match - start, 53U);
  EXPECT_EQ(long_text[start - 1], ' ');
}

TEST(HelpSearchRank, OrderHitsAndSnippets) {
  Help linux("en", "linux", "x86_64");
  auto hits = rank(linux, kSet, "fan");
  // The grid page also contains fan, but it is for macOS and is not listed on Linux.
  ASSERT_EQ(hits.size(), 2U);
  // Every term in the title: the hit is the page, its snippet from the first
  // section that applies here (not the macOS passage).
  EXPECT_EQ(hits[0], (Hit{"fans", "Fan care", std::nullopt, std::nullopt, "Fans cool the fixture.",
                          true, std::nullopt}));
  // Otherwise the best section: heading part 3 and text part 3 over "flicker"'s intro.
  EXPECT_EQ(hits[1], (Hit{"flicker", "Flicker", "Fans", "fans", "Fan fan fan fan fan.", true,
                          std::nullopt}));

  // Prefix of the last word; the passage for Linux counts on Linux.
  hits = rank(linux, kSet, "flickering fix");
  // flickering is matched whole and fix as the start of fixture; only the Linux section of flicker
  // holds both.
  ASSERT_EQ(hits.size(), 1U);
  EXPECT_EQ(hits[0].anchor, "linux");
  EXPECT_EQ(hits[0].snippet, "The flickering fixture on Linux.");

  // On a Mac the Linux passage is never searched, and the grid page is listed.
  Help mac("en", "macos", "arm64");
  EXPECT_TRUE(rank(mac, kSet, "flickering fix").empty());
  hits = rank(mac, kSet, "grid");
  ASSERT_EQ(hits.size(), 1U);
  EXPECT_TRUE(hits[0].available);

  // A query made up of nothing but a stop word still searches for it instead of finding nothing.
  hits = rank(linux, kSet, "the");
  ASSERT_EQ(hits.size(), 2U);  // grid is not listed on Linux
  linux.set_show_all(true);
  hits = rank(linux, kSet, "menu");
  ASSERT_EQ(hits.size(), 1U);
  // With show_all the grid page can be found on Linux, but the hit says that it is unavailable and
  // why.
  EXPECT_EQ(hits[0], (Hit{"grid", "The grid", std::nullopt, std::nullopt,
                          "The fan menu of the grid.", false, "For macOS only."}));
  hits = rank(linux, kSet, "fixture");
  ASSERT_EQ(hits.size(), 2U);
  // Equal scores (one "fixture" in a section each): the smaller weight first.
  EXPECT_EQ(hits[0].id, "flicker");
  EXPECT_EQ(hits[1].id, "fans");

  for (const char* q : {"", "   ", "!?"}) EXPECT_TRUE(rank(linux, kSet, q).empty()) << q;
}

TEST(HelpSearchRank, TheMacPassageWithShowAll) {
  Help linux("en", "linux", "x86_64");
  linux.set_show_all(true);
  const auto hits = rank(linux, kSet, "sidebar");
  ASSERT_EQ(hits.size(), 1U);
  EXPECT_EQ(hits[0].snippet, "On a Mac the fan sits in the sidebar.");
  // Title hits take their snippet from the first section, the passage included.
  EXPECT_EQ(rank(linux, kSet, "fan care").at(0).snippet, "On a Mac the fan sits in the sidebar.");
}

TEST(HelpSearchRank, HitJson) {
  EXPECT_EQ(
      json::write(Hit{"a", "A", "H", "h", "s", false, "R"}),
      R"({"id":"a","title":"A","heading":"H","anchor":"h","snippet":"s","available":false,"reason":"R"})");
  // Absent heading, anchor and reason are left out of the JSON, not written as null.
  EXPECT_EQ(json::write(Hit{"a", "A", std::nullopt, std::nullopt, "s", true, std::nullopt}),
            R"({"id":"a","title":"A","snippet":"s","available":true})");
}

TEST(HelpSearchPages, QueriesOverTheRealPages) {
  const Help help("en", "linux", "x86_64");
  const struct {
    const char* query;
    const char* first;
  } cases[] = {
      {"send dmx", "send-dmx"},           {"load test", "load"},
      {"gdtf share", "console-mode"},     {"dialout", "connect"},
      {"backup schedule", "backup"},      {"why does the fixture overheat", "load"},
      {"duplicate uid", "no-fixtures"},   {"channel walk", "channel-walk"},
      {"pid library upd", "pid-library"}, {"assistant", "assistants"},
  };
  for (const auto& c : cases) {
    const auto hits = help.search(c.query);
    ASSERT_FALSE(hits.empty()) << c.query;
    EXPECT_EQ(hits[0].id, c.first) << c.query;
  }
  const auto moni = help.search("moni");
  ASSERT_FALSE(moni.empty());
  EXPECT_EQ(moni[0].id, "monitor");
  // The space ends the word: moni then has to match as a whole word and finds nothing, while
  // without the space it counts as the start of monitor.
  EXPECT_TRUE(help.search("moni ").empty());
  const auto hold = help.search("hold done release");
  ASSERT_FALSE(hold.empty());
  EXPECT_EQ(hold[0].anchor, "hold-done-and-release");
  for (const auto& h : help.search("grid")) EXPECT_NE(h.id, "line-grid");
}

}  // namespace search_test
}  // namespace veltrix::help::search

namespace veltrix::help::search {
namespace search_test {

TEST(HelpSearchPages, ConcurrentSearchesShareTheTables) {
  // Run alone (as CTest runs each test), the threads race to build the tables.
  const Help help("en");
  // All four slots exist before the threads start, so the references they capture stay valid, and
  // each thread writes to its own slot.
  std::vector<std::vector<Hit>> results(4);
  std::vector<std::thread> threads;
  for (auto& r : results) threads.emplace_back([&help, &r] { r = help.search("fixture fan"); });
  for (auto& t : threads) t.join();
  const auto expected = help.search("fixture fan");
  EXPECT_FALSE(expected.empty());
  for (const auto& r : results) EXPECT_EQ(r, expected);
}

}  // namespace search_test
}  // namespace veltrix::help::search
