// The text reader's quick paths give what the plain byte-by-byte reading
// gives: strings scanned eight bytes at a time end, escape and refuse at
// whatever offset the byte falls, short decimals are rounded exactly as
// std::from_chars rounds them, a record's keys are matched in any order, and
// the expected next key and short integers, taken off the text at once, read
// and refuse as the full reading does.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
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

namespace scanning_test {

// Keys that are prefixes of one another, at and past the sixteen bytes one
// compare takes, one above 0x7F and one that must be escaped in the text;
// integers of every width.
struct Wide {
  std::uint8_t a = 0;
  std::int16_t ab = 0;
  std::int64_t abcdefghijklmno = 0;
  std::uint64_t abcdefghijklmnop = 0;
  std::int32_t e_acute = 0;
  std::uint16_t quoted = 0;
  std::int8_t last = 0;
  friend bool operator==(const Wide&, const Wide&) = default;
};
const json::Codec& json_codec(const Wide*) {
  static const auto r = json::Record<Wide>("Wide")
                            .field("a", &Wide::a)
                            .defaulted()
                            .field("ab", &Wide::ab)
                            .defaulted()
                            .field("abcdefghijklmno", &Wide::abcdefghijklmno)
                            .defaulted()
                            .field("abcdefghijklmnop", &Wide::abcdefghijklmnop)
                            .defaulted()
                            .field("\xc3\xa9", &Wide::e_acute)
                            .defaulted()
                            .field("q\"t", &Wide::quoted)
                            .defaulted()
                            .field("last", &Wide::last)
                            .defaulted();
  return r;
}

// The same sentence and position as the reader gives without its quick
// paths: each refusal right after the number, or the key, it is about.
TEST(Scanning, QuickKeysAndIntegersRefuseWhereTheFullReadDoes) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"a":255,"ab":-32768,"last":-128})", "ok"},
      {R"({"a":256})", "invalid value: integer `256`, expected u8 at line 1 column 8"},
      {R"({"a":-1})", "invalid value: integer `-1`, expected u8 at line 1 column 7"},
      {R"({"a":-0})", "invalid type: floating point `-0.0`, expected u8 at line 1 column 7"},
      {R"({"a":01})", "invalid number at line 1 column 7"},
      {R"({"a":1.0})", "invalid type: floating point `1.0`, expected u8 at line 1 column 8"},
      {R"({"a":1e0})", "invalid type: floating point `1.0`, expected u8 at line 1 column 8"},
      {R"({"ab":32768})", "invalid value: integer `32768`, expected i16 at line 1 column 11"},
      {R"({"ab":-32769})", "invalid value: integer `-32769`, expected i16 at line 1 column 12"},
      {R"({"abcdefghijklmno":-9223372036854775808})", "ok"},
      {R"({"abcdefghijklmno":-9223372036854775809})",
       "invalid type: floating point `-9223372036854776000.0`, expected i64 at line 1 column 39"},
      {R"({"abcdefghijklmnop":18446744073709551615})", "ok"},
      {R"({"abcdefghijklmnop":18446744073709551616})",
       "invalid type: floating point `18446744073709552000.0`, expected u64 at line 1 column 40"},
      {R"({"abcdefghijklmnop":-5})", "invalid value: integer `-5`, expected u64 at line 1 column 22"},
      {R"({"last":1})", "ok"},
      {R"({"last":1)", "EOF while parsing an object at line 1 column 9"},
      {R"({"last":)", "EOF while parsing a value at line 1 column 8"},
      {R"({"last":-)", "EOF while parsing a value at line 1 column 9"},
      {R"({"last":-x})", "invalid number at line 1 column 10"},
      {R"({"last":7x})", "expected `,` or `}` at line 1 column 10"},
      {R"({"last)", "EOF while parsing a string at line 1 column 6"},
      {R"({"last"})", "expected `:` at line 1 column 8"},
      {R"({"lastx":1,"last":2})", "ok"},
      {R"({"las":1,"last":2})", "ok"},
      {R"({"a":1,"a":2})", "duplicate field `a` at line 1 column 10"},
      {R"({"ab":1,"a\u0062":2})", "duplicate field `ab` at line 1 column 17"},
      {R"({"q\"t":1,"q\u0022t":2})", "duplicate field `q\"t` at line 1 column 20"},
      {"{\"\xc3\xa9\":1,\"\\u00e9\":2}", "duplicate field `\xc3\xa9` at line 1 column 16"},
      {"{\"\xc3\":1}", "invalid unicode code point at line 1 column 4"},
  };
  for (const auto& [doc, expected] : cases) {
    SCOPED_TRACE(doc);
    EXPECT_EQ(outcome(json::read<Wide>(doc)), expected);
  }
}

// Random records, keys in any order, written plainly or escaped, with unknown
// and repeated keys and integers at and past every width's bounds: read from
// the text they give what the reading of the parsed value gives (which
// matches each key by name and converts each number from its parsed form),
// and a repeated key is refused.
TEST(Scanning, QuickKeysAndIntegersReadAsTheParsedValue) {
  std::mt19937_64 rng(1611);
  const std::vector<std::string> keys = {"a",    "ab",   "abcdefghijklmno", "abcdefghijklmnop",
                                         "\xc3\xa9", "q\"t", "last"};
  const std::vector<std::string> strangers = {"abc", "abcdefghijklmn", "abcdefghijklmnopq", "la",
                                              "lastt", "", "A"};
  const std::vector<std::string> literals = {
      "0", "-0", "7", "-7", "1.0", "1e2", "127", "128", "-128", "-129", "255", "256", "32767",
      "32768", "-32768", "-32769", "65535", "65536", "2147483647", "2147483648", "-2147483648",
      "-2147483649", "999999999999999999", "-999999999999999999", "1000000000000000000",
      "9223372036854775807", "9223372036854775808", "-9223372036854775808",
      "-9223372036854775809", "18446744073709551615", "18446744073709551616",
      "123456789012345678901", "null", "\"5\""};
  // A key as the text holds it: plainly, or with its letters escaped.
  const auto written = [&](const std::string& key) {
    std::string out = "\"";
    for (const char c : key) {
      if (c == '"') {
        out += rng() % 2 ? "\\\"" : "\\u0022";
      } else if (c >= 'a' && c <= 'z' && rng() % 8 == 0) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\u%04x", c);
        out += hex;
      } else {
        out += c;
      }
    }
    return out + "\"";
  };
  int read_ok = 0, refused = 0, repeated = 0;
  for (int i = 0; i < 4000; ++i) {
    std::vector<std::string> order = keys;
    std::shuffle(order.begin(), order.end(), rng);
    if (i % 2) order = keys;  // in declaration order, as written
    order.resize(rng() % (order.size() + 1));
    if (rng() % 3 == 0) {
      const auto at = static_cast<std::ptrdiff_t>(rng() % (order.size() + 1));
      order.insert(order.begin() + at, strangers[rng() % strangers.size()]);
    }
    // A field's key given again (an unknown key may repeat).
    std::string twice_key;
    if (!order.empty() && rng() % 10 == 0) twice_key = order[rng() % order.size()];
    const bool twice = std::find(keys.begin(), keys.end(), twice_key) != keys.end();
    if (twice) order.push_back(twice_key);
    // The refusal expected is the first member's in the text's order that
    // is refused on its own.
    std::string doc = "{";
    std::string first_refusal;
    for (std::size_t m = 0; m < order.size(); ++m) {
      if (m) doc += rng() % 2 ? "," : ",\n  ";
      // Numbers that fit every width most of the time, so that later keys
      // are reached.
      const std::string& v =
          rng() % 2 ? literals[rng() % 4 == 0 ? 2 : 0] : literals[rng() % literals.size()];
      const std::string member = written(order[m]) + (rng() % 2 ? ":" : ": ") + v;
      doc += member;
      const auto alone = json::parse("{" + member + "}");
      ASSERT_TRUE(alone) << member;
      const auto read_alone = json::from_value<Wide>(*alone);
      if (!read_alone && first_refusal.empty()) first_refusal = read_alone.error().sentence();
    }
    doc += "}";
    SCOPED_TRACE(doc);
    const auto text = json::read<Wide>(doc);
    const auto tree = json::parse(doc);
    ASSERT_TRUE(tree) << tree.error().message();
    const auto value = json::from_value<Wide>(*tree);
    if (twice) {
      // Refused, for the repeated key unless a value before it was.
      ASSERT_FALSE(text);
      if (text.error().kind() == json::Error::Kind::DuplicateField) {
        EXPECT_EQ(text.error().sentence(), "duplicate field `" + twice_key + "`");
        ++repeated;
      } else {
        EXPECT_EQ(text.error().sentence(), first_refusal);
      }
    } else if (first_refusal.empty()) {
      ASSERT_TRUE(text) << text.error().message();
      ASSERT_TRUE(value) << value.error().message();
      EXPECT_EQ(*text, *value);
      ++read_ok;
    } else {
      ASSERT_FALSE(text);
      EXPECT_EQ(text.error().sentence(), first_refusal);
      ++refused;
    }
  }
  // Each outcome is met often enough to mean something.
  EXPECT_GT(read_ok, 500);
  EXPECT_GT(refused, 500);
  EXPECT_GT(repeated, 50);
}

}  // namespace scanning_test
