// The text reader's quick paths give what the plain byte-by-byte reading
// gives: strings scanned eight bytes at a time end, escape and refuse at
// whatever offset the byte falls, short decimals are rounded exactly as
// std::from_chars rounds them, and a record's keys are matched in any order.

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "veltrix/json/json.hpp"
#include "veltrix/json/record.hpp"

namespace json = veltrix::json;

namespace scanning_test {

struct Pair {
  int a = 0;
  std::string b;
  std::optional<int> c;
};
const json::Codec& json_codec(const Pair*) {
  static const auto r = json::Record<Pair>("Pair")
                            .field("a", &Pair::a)
                            .field("b", &Pair::b)
                            .field("c", &Pair::c);
  return r;
}

template <class T>
std::string outcome(const veltrix::Result<T, json::Error>& r) {
  return r ? "ok" : r.error().message();
}

TEST(Scanning, StringsEndEscapeAndRefuseAtEveryOffset) {
  struct Special {
    const char* raw;       // as written inside the quotes
    const char* decoded;   // the content it reads as, or null when refused
    const char* sentence;  // the refusal
    std::size_t column;    // past the opening quote and the leading bytes
  };
  const Special specials[] = {
      {"", "", nullptr, 0},
      {"\\n", "\n", nullptr, 0},
      {"\\\"", "\"", nullptr, 0},
      {"\\\\", "\\", nullptr, 0},
      {"\\u00e9", "\xc3\xa9", nullptr, 0},
      {"\xc3\xa9", "\xc3\xa9", nullptr, 0},
      {"\x7f~ ", "\x7f~ ", nullptr, 0},
      {"\x01", nullptr, "control character (\\u0000-\\u001F) found while parsing a string", 2},
      {"\x1f", nullptr, "control character (\\u0000-\\u001F) found while parsing a string", 2},
      {"\\x", nullptr, "invalid escape", 3},
  };
  for (std::size_t before = 0; before < 20; ++before) {
    for (std::size_t after = 0; after < 10; after += 3) {
      for (const Special& s : specials) {
        const std::string lead(before, 'a'), tail(after, 'b');
        const std::string doc = "\"" + lead + s.raw + tail + "\"";
        SCOPED_TRACE(doc);
        auto r = json::read<std::string>(doc);
        if (s.decoded) {
          ASSERT_TRUE(r) << r.error().message();
          EXPECT_EQ(*r, lead + s.decoded + tail);
        } else {
          EXPECT_EQ(outcome(r), std::string(s.sentence) + " at line 1 column " +
                                    std::to_string(before + s.column));
        }
      }
    }
  }
  // Invalid UTF-8 is refused after the closing quote, wherever the byte is,
  // as a value and as a key; and a string cut short anywhere ends the text.
  for (std::size_t before = 0; before < 20; ++before) {
    const std::string lead(before, 'a');
    const std::string bad = "\"" + lead + "\xff" + "bb\"";
    const std::string at = " at line 1 column " + std::to_string(bad.size());
    EXPECT_EQ(outcome(json::read<std::string>(bad)), "invalid unicode code point" + at);
    EXPECT_EQ(outcome(json::read<Pair>("{" + bad + ":1}")),
              "invalid unicode code point at line 1 column " + std::to_string(bad.size() + 1));
    const std::string cut = "\"" + lead;
    EXPECT_EQ(outcome(json::read<std::string>(cut)),
              "EOF while parsing a string at line 1 column " + std::to_string(cut.size()));
  }
}

TEST(Scanning, DecimalsRoundAsFromChars) {
  std::vector<std::string> tokens = {
      "0.0", "-0.0", "0e5", "1.5", "0.1", "0.125", "2.675", "1e22", "1e23", "1e-22", "1e-23",
      "9007199254740992.0", "9007199254740993.0", "9007199254740993e-5", "1234567890123456789.5",
      "123456789012345678.9", "0.30000000000000004", "5e-324", "1.7976931348623157e308",
      "4.35679104e-7", "1E+2", "-12.5e-3", "0.000000000000000000001"};
  std::mt19937_64 rng(151);
  for (int i = 0; i < 20000; ++i) {
    std::string t = (rng() % 2) ? "-" : "";
    const int digits = 1 + static_cast<int>(rng() % 20);
    const int point = static_cast<int>(rng() % static_cast<unsigned>(digits));
    for (int d = 0; d < digits; ++d) {
      t += static_cast<char>('0' + (d == 0 ? 1 + rng() % 9 : rng() % 10));
      if (d == point) t += '.';
    }
    if (t.back() == '.') t += '0';
    if (rng() % 3 == 0) t += "e" + std::to_string(static_cast<int>(rng() % 61) - 30);
    tokens.push_back(t);
  }
  for (const std::string& t : tokens) {
    SCOPED_TRACE(t);
    const bool negative = t[0] == '-';
    double expected = 0;
    std::from_chars(t.data() + (negative ? 1 : 0), t.data() + t.size(), expected);
    if (negative) expected = -expected;
    auto r = json::read<double>(t);
    ASSERT_TRUE(r) << r.error().message();
    EXPECT_EQ(std::bit_cast<std::uint64_t>(*r), std::bit_cast<std::uint64_t>(expected));
  }
}

// A 32-bit float is rounded once, from the digits: through a double first,
// a value just above a halfway point lands on the halfway point and then
// rounds to even, one step off.
TEST(Scanning, FloatsRoundOnceAsFromChars) {
  std::vector<std::string> tokens = {
      "1.000000059604644775390625001",  // 1 + 2^-24 and a little: up
      "1.000000059604644775390625",     // the halfway point itself: to even
      "-1.000000059604644775390625001", "16777217.0000000001", "3.4028235e38", "1.17549435e-38",
      "1.4e-45", "0.1", "1e10", "123456789", "18446744073709551615", "-9223372036854775808"};
  std::mt19937_64 rng(160);
  for (int i = 0; i < 20000; ++i) {
    std::string t = (rng() % 2) ? "-" : "";
    const int digits = 1 + static_cast<int>(rng() % 30);
    const int point = static_cast<int>(rng() % static_cast<unsigned>(digits));
    for (int d = 0; d < digits; ++d) {
      t += static_cast<char>('0' + (d == 0 ? 1 + rng() % 9 : rng() % 10));
      if (d == point) t += '.';
    }
    if (t.back() == '.') t += '0';
    if (rng() % 3 == 0) t += "e" + std::to_string(static_cast<int>(rng() % 49) - 40);
    tokens.push_back(t);
  }
  for (const std::string& t : tokens) {
    SCOPED_TRACE(t);
    float expected = 0;
    const auto r0 = std::from_chars(t.data(), t.data() + t.size(), expected);
    ASSERT_EQ(r0.ec, std::errc{});
    auto r = json::read<float>(t);
    ASSERT_TRUE(r) << r.error().message();
    EXPECT_EQ(std::bit_cast<std::uint32_t>(*r), std::bit_cast<std::uint32_t>(expected));
  }
}

// Random documents with random white space between every two tokens (none,
// one space, runs of spaces, line breaks with indents, tabs) read as the
// same tree, and the same record, as without it.
TEST(Scanning, WhiteSpaceAnywhereBetweenTokensReadsAsWithout) {
  std::mt19937_64 rng(1601);
  const std::vector<std::string> spaces = {"", " ", "  ", "\n", "\n  ", "\n" + std::string(13, ' '),
                                           "\t", "\r\n", " \n", std::string(17, ' ') + "\t"};
  const auto gap = [&] { return spaces[rng() % spaces.size()]; };
  // Compact and spaced text of one random value.
  const auto value = [&](auto& self, int depth, std::string& compact, std::string& spaced) -> void {
    const auto token = [&](const std::string& t) {
      compact += t;
      spaced += t;
      spaced += gap();
    };
    const unsigned kind = depth > 3 ? rng() % 4 : rng() % 6;
    if (kind == 0) {
      token(std::to_string(static_cast<std::int64_t>(rng() % 2000) - 1000));
    } else if (kind == 1) {
      token("\"k" + std::to_string(rng() % 100) + " \\n\"");
    } else if (kind == 2) {
      token(rng() % 2 ? "true" : "null");
    } else if (kind == 3) {
      token(std::to_string(rng() % 1000) + "." + std::to_string(rng() % 1000) + "e-3");
    } else if (kind == 4) {
      token("[");
      const unsigned n = rng() % 4;
      for (unsigned i = 0; i < n; ++i) {
        if (i) token(",");
        self(self, depth + 1, compact, spaced);
      }
      token("]");
    } else {
      token("{");
      const unsigned n = rng() % 4;
      for (unsigned i = 0; i < n; ++i) {
        if (i) token(",");
        token("\"m" + std::to_string(i) + "\"");
        token(":");
        self(self, depth + 1, compact, spaced);
      }
      token("}");
    }
  };
  for (int i = 0; i < 3000; ++i) {
    std::string compact, spaced = gap();
    value(value, 0, compact, spaced);
    SCOPED_TRACE(spaced);
    auto tree = json::parse(spaced);
    ASSERT_TRUE(tree) << tree.error().message();
    EXPECT_EQ(*tree, nlohmann::json::parse(compact));
  }
  for (int i = 0; i < 3000; ++i) {
    std::string doc = gap() + "{" + gap();
    const auto member = [&](const std::string& key, const std::string& v) {
      return "\"" + key + "\"" + gap() + ":" + gap() + v + gap();
    };
    doc += member("a", std::to_string(i)) + "," + gap() + member("b", "\"x y\"");
    if (i % 2) doc += "," + gap() + member("c", "7");
    if (i % 3 == 0) doc += "," + gap() + member("c", "null");
    doc += "}" + gap();
    SCOPED_TRACE(doc);
    auto r = json::read<Pair>(doc);
    if (i % 2 && i % 3 == 0) {
      EXPECT_EQ(outcome(r).substr(0, 19), "duplicate field `c`");
      continue;
    }
    ASSERT_TRUE(r) << r.error().message();
    EXPECT_EQ(r->a, i);
    EXPECT_EQ(r->b, "x y");
    EXPECT_EQ(r->c.has_value(), i % 2 == 1);
  }
}

TEST(Scanning, KeysMatchInAnyOrderAndWithEscapes) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"a":1,"b":"x","c":2})", "ok 1 x 2"},
      {R"({"c":2,"b":"x","a":1})", "ok 1 x 2"},
      {R"({"b":"x","z":[1,{"a":3}],"a":1})", "ok 1 x none"},
      {R"({"\u0061":1,"\u0062":"x"})", "ok 1 x none"},
      {R"({"a":1,"b":"x","a":2})", "duplicate field `a` at line 1 column 18"},
      {R"({"a":1,"\u0061":2,"b":"x"})", "duplicate field `a` at line 1 column 15"},
      {R"({"b":"x","c":null})", "missing field `a` at line 1 column 18"},
  };
  for (const auto& [doc, expected] : cases) {
    SCOPED_TRACE(doc);
    auto r = json::read<Pair>(doc);
    std::string got = outcome(r);
    if (r) got += " " + std::to_string(r->a) + " " + r->b + " " + (r->c ? std::to_string(*r->c) : "none");
    EXPECT_EQ(got, expected);
  }
}

}  // namespace scanning_test
