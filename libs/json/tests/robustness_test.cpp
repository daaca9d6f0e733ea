// Bad input of any kind gives one error, never a crash, a hang or a read past
// the end (run under the sanitizers): every truncation of a document, and
// documents with bytes changed at random (fixed seed).

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "fixtures.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/record.hpp"

namespace json = veltrix::json;

namespace robust {
// A record that nests itself, to any depth.
struct Node {
  std::vector<Node> children;
};
// defaulted() covers the children field, so `{}` reads as a Node without children; the innermost
// value of the depth test below relies on that.
const json::Codec& json_codec(const Node*) {
  static const auto r = json::Record<Node>("Node").field("children", &Node::children).defaulted();
  return r;
}
}  // namespace robust

namespace robustness_test {

template <class T>
std::string outcome_of(const veltrix::Result<T, json::Error>& r) {
  return r ? "ok" : r.error().message();
}

std::string document() {
  fixture::Doc d;
  d.taken = 42;
  d.universe = fixture::Universe{12};
  d.list = fixture::ListKind::Enhanced;
  d.readings.push_back({1,
                        "Temp \"\\\xc3\xa9",
                        2,
                        fixture::Severity::Error,
                        {{1, -1}, {2, 3}},
                        true,
                        fixture::Code{1, 2},
                        -1.5e-7});
  d.counters = {{"k", -5}};
  d.extra = nlohmann::json::parse(R"({"a":[1,2.5,"\u00e9",{"b":null}],"c":true})");
  return json::write_pretty(d) + "\n";
}

TEST(Robustness, EveryTruncationIsRefused) {
  const std::string doc = document();
  ASSERT_TRUE(json::read<fixture::Doc>(doc));
  // The document ends in "}\n", and a cut that loses just the newline is still complete. The bound
  // stops one short of it: for 100 bytes the last n is 98, which drops the brace too.
  for (std::size_t n = 0; n + 1 < doc.size(); ++n) {
    const std::string cut = doc.substr(0, n);
    SCOPED_TRACE(cut);
    // A copy on the heap of exactly n bytes, so a read past the end is caught.
    const std::vector<char> exact(cut.begin(), cut.end());
    auto r = json::read<fixture::Doc>(std::string_view(exact.data(), exact.size()));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().position().has_value(), true);
    // The parsed tree gets the same check: a cut may fail in parse() or in from_value(), but must
    // not pass both. The && keeps the failed result from being dereferenced.
    ASSERT_FALSE(json::parse(cut) && json::from_value<fixture::Doc>(*json::parse(cut)));
  }
}

TEST(Robustness, ChangedBytesGiveARecordOrOneError) {
  const std::string doc = document();
  std::mt19937 rng(20240611);
  // The length is given because the text holds a zero byte, where the constructor without a count
  // would stop: 39 characters before it and 5 from it on make 44.
  const std::string alphabet =
      std::string("{}[],:\"\\-+.eE0123456789 \n\tnulltruefalse\x00\x01\xff\xc3\xed", 44);
  int refused = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string bad = doc;
    const int changes = 1 + static_cast<int>(rng() % 3);
    for (int k = 0; k < changes; ++k) {
      // The modulus needs a text that is not empty. Three changes erase at most 12 bytes, far
      // fewer than the document has.
      const std::size_t at = rng() % bad.size();
      switch (rng() % 3) {
        case 0:
          bad[at] = alphabet[rng() % alphabet.size()];
          break;
        case 1:
          bad.erase(at, 1 + rng() % 4);
          break;
        default:
          bad.insert(at, 1, alphabet[rng() % alphabet.size()]);
          break;
      }
    }
    SCOPED_TRACE("round " + std::to_string(round));
    auto r = json::read<fixture::Doc>(bad);
    if (!r) {
      ++refused;
      EXPECT_FALSE(r.error().message().empty());
    }
    if (auto v = json::parse(bad)) {
      auto from_value = json::from_value<fixture::Doc>(*v);
      if (from_value) {
        // A record taken from a damaged tree must still be a proper one: written out, it has to
        // read back from text.
        EXPECT_TRUE(json::read<fixture::Doc>(json::write(*from_value)).ok());
      }
    }
  }
  EXPECT_GT(refused, 1000);
}

TEST(Robustness, DeepValuesBuiltElsewhereAreRefusedNotRecursedInto) {
  nlohmann::json deep = nlohmann::json::object();
  // Built from the inside out by moves, as a copy would walk the whole chain again in every round.
  for (int i = 0; i < 100000; ++i) {
    nlohmann::json outer = nlohmann::json::object();
    outer["children"] = nlohmann::json::array();
    outer["children"].push_back(std::move(deep));
    deep = std::move(outer);
  }
  // A tree has no text behind it, so this message carries no line and column, unlike the last one
  // below.
  EXPECT_EQ(outcome_of(json::from_value<robust::Node>(deep)), "recursion limit exceeded");
  // Whatever parse() accepts reads: its own budget is the same.
  std::string text;
  // Each round opens an object and an array, so 63 rounds and the inner `{}` nest 127 deep, which
  // is accepted.
  for (int i = 0; i < 63; ++i) text += R"({"children":[)";
  text += "{}";
  for (int i = 0; i < 63; ++i) text += "]}";
  auto parsed = json::parse(text);
  ASSERT_TRUE(parsed) << parsed.error().message();
  EXPECT_EQ(outcome_of(json::from_value<robust::Node>(*parsed)), "ok");
  EXPECT_EQ(outcome_of(json::read<robust::Node>(text)), "ok");
  // One more wrapping makes 64 openings of 13 characters. The last `[` is the 128th container and
  // stands at column 64 * 13 = 832, where the reader refuses.
  EXPECT_EQ(outcome_of(json::read<robust::Node>(R"({"children":[)" + text + "]}")),
            "recursion limit exceeded at line 1 column 832");
}

}  // namespace robustness_test
