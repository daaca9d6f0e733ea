/*
 * Feeds small Fluent sources through parse and Bundle and compares the formatted text, the
 * recovered messages or the reported errors with fixed expectations. The parser tests that care
 * about errors and line numbers look into the Resource directly. The others go through show, which
 * demands a parse without errors, moves the result into a fresh Bundle and formats one message
 * from it. A reference that cannot be resolved does not stop formatting but appears in the output
 * as a marker in braces.
 */
#include <gtest/gtest.h>

#include "veltrix/text/fluent/bundle.hpp"
#include "veltrix/text/fluent/parser.hpp"

namespace veltrix::text::fluent {
namespace fluent_parser_test {

// Renders the message `id` of `source` with `args` (numbers written plain).
std::string show(std::string_view source, std::string_view id, const Args& args = {}) {
  Resource r = parse(source);
  // The streamed part is evaluated only when the expectation fails, so front() is not called on an
  // empty error list.
  EXPECT_TRUE(r.errors.empty()) << r.errors.front().to_string();
  Bundle b("en");
  // The resource is given up here, which is why its errors are looked at first; r must not be read
  // after this.
  EXPECT_TRUE(b.add_resource(std::move(r)).empty());
  const Message* m = b.message(id);
  if (!m) return "<missing>";
  // The result of format is dropped on purpose: texts with unresolved references pass through here
  // too, and what is compared is the text itself.
  std::string out;
  (void)b.format(m->value, args, out);
  return out;
}

TEST(FluentParser, ReadsPatternsAcrossLines) {
  struct Case {
    const char* source;
    const char* text;
  };
  // Indentation shared by the continuation lines is removed and the rest stays: with 4 and 6
  // leading spaces, "second" starts at the margin and "third" keeps 2. Blanks at the end of a line
  // go, but a quoted literal such as { " " } keeps its blank. The select cases pass no n, so they
  // take the variant marked with a star.
  const Case cases[] = {
      {"a = Hello   \n", "Hello"},
      {"a =\n    Block value\n", "Block value"},
      {"a = First\n    second\n      third\n", "First\nsecond\n  third"},
      {"a =\n    one\n\n    two\n", "one\n\ntwo"},
      {"a = { \"\" }x{ \" \" }y\n", "x y"},
      {"a = {\"\\u00e9\\\"\\\\\"}\n", "é\"\\"},
      {"a = x\n# comment\nb = y\n", "x"},
      {"a = { $n ->\n        [one] one\n       *[other] many\n    } left\n", "many left"},
      {"a = { $n ->\n   *[x]\n        indented\n        block\n}\n", "indented\nblock"},
      {"a = A { { \"nested\" } } B\n", "A nested B"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(show(c.source, "a"), c.text);
  }
}

TEST(FluentParser, ReportsJunkAndKeepsTheRest) {
  struct Case {
    const char* source;
    std::size_t line;
  };
  const Case cases[] = {
      {"a = ok\nb = { $x\nc = ok\n", 2},                    // unclosed placeable
      {"a = ok\n-term = t\nc = ok\n", 2},                   // terms
      {"a = ok\nb = v\n    .attr = w\nc = ok\n", 2},        // attributes
      {"a = ok\nb = { NUMBER($x) }\nc = ok\n", 2},          // functions
      {"a = ok\nb = { $x ->\n   [one] 1\n}\nc = ok\n", 2},  // no default variant
      {"a = ok\nb = { $x ->\n  *[a] 1\n  *[b] 2\n}\nc = ok\n", 2},
      {"a = ok\nb =\nc = ok\n", 2},  // no value
      {"a = ok\nstray text }\nc = ok\n", 2},
      {"a = ok\n  [x] stray variant\nc = ok\n", 2},
      {"a = ok\n####### too deep\nc = ok\n", 2},
      {"a = ok\nb = { msg.attr }\nc = ok\n", 2},
      {"a = ok\nb = \"unclosed { \"x }\nc = ok\n", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    Resource r = parse(c.source);
    // Exactly one error is asked for, and the test stops otherwise, because errors[0] is read
    // next.
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0].line, c.line);
    std::vector<std::string> ids;
    for (const auto& m : r.messages) ids.push_back(m.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"a", "c"}));
  }
}

// Lines are told right all through a resource: of each message, and of
// each entry refused, wherever it stands after others.
TEST(FluentParser, EveryEntryKnowsItsLine) {
  const Resource r = parse(
      "a = ok\n"                 // 1
      "b = { $x\n"               // 2: refused
      "c = ok\n"                 // 3
      "\n"                       // 4
      "-term = t\n"              // 5: refused
      "# a comment\n"            // 6
      "d =\n    on two lines\n"  // 7
      "  [x] stray variant\n"    // 9: refused
      "e = ok\n");               // 10
  std::vector<std::pair<std::string, std::size_t>> messages;
  for (const auto& m : r.messages) messages.emplace_back(m.id, m.line);
  EXPECT_EQ(messages, (std::vector<std::pair<std::string, std::size_t>>{{"a", 1}, {"c", 3}, {"d", 7}, {"e", 10}}));
  // Errors are expected in source order, without sorting.
  std::vector<std::size_t> refused;
  for (const auto& e : r.errors) refused.push_back(e.line);
  EXPECT_EQ(refused, (std::vector<std::size_t>{2, 5, 9}));
}

TEST(FluentParser, RefusesNestingTooDeepWithoutCrashing) {
  std::string deep = "a = ";
  // None of the 100,000 braces is closed. Unbounded recursion, one call per brace, could exhaust
  // the stack here; the parser has to give up with a single error and pick up again at b.
  for (int i = 0; i < 100000; ++i) deep += "{ ";
  deep += "\nb = ok\n";
  Resource r = parse(deep);
  ASSERT_EQ(r.errors.size(), 1u);
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_EQ(r.messages[0].id, "b");
}

TEST(FluentBundle, StopsExpandingAfterAHundredPlaceables) {
  // A chain of 150 references expands 150 placeables: too many, as in the
  // reference implementation; 90 is fine.
  std::string src;
  // Each message refers to the next, the last one made here being m149, so m150 has to be added by
  // hand to end the chain.
  for (int i = 0; i < 150; ++i)
    src += "m" + std::to_string(i) + " = { m" + std::to_string(i + 1) + " }\n";
  src += "m150 = end\n";
  EXPECT_EQ(show(src, "m0"), "{???}");
  // Starting at m60 leaves 150 - 60 = 90 references to expand, which stays under the limit.
  EXPECT_EQ(show(src, "m60"), "end");
}

TEST(FluentBundle, ReportsDuplicateIdsAndKeepsTheFirst) {
  Bundle b("en");
  auto errors = b.add_resource(parse("a = first\nb = x\na = second\n"));
  ASSERT_EQ(errors.size(), 1u);
  // Only the part that names the id is pinned, so words around it may change.
  EXPECT_NE(errors[0].find("duplicate message id a"), std::string::npos);
  std::string out;
  (void)b.format(b.message("a")->value, {}, out);
  EXPECT_EQ(out, "first");
}

TEST(FluentBundle, SelectsOnTextNumbersAndPluralCategories) {
  const char* src =
      "a = { $n ->\n"
      "        [0] none\n"
      "        [one] one\n"
      "        [3] three\n"
      "       *[other] other\n"
      "    }\n"
      "b = { $s ->\n"
      "        [yes] Y\n"
      "        [1] number key\n"
      "       *[no] N\n"
      "    }\n";
  struct Case {
    const char* id;
    Arg value;
    const char* text;
  };
  // Number keys and plural categories work side by side: 3 is "other" in English but finds [3],
  // while 1 and 1.0 find [one] and 1.5 falls to the default. Text is matched by its characters, so
  // "one" finds [one], but "1" does not find [1], which takes the number 1.
  const Case cases[] = {
      {"a", Arg(0), "none"},    {"a", Arg(0.0), "none"},  {"a", Arg(1), "one"},
      {"a", Arg(1.0), "one"},   {"a", Arg(1.5), "other"}, {"a", Arg(3), "three"},
      {"a", Arg(2), "other"},   {"a", Arg("one"), "one"}, {"b", Arg("yes"), "Y"},
      {"b", Arg("maybe"), "N"}, {"b", Arg("1"), "N"},     {"b", Arg(1), "number key"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + c.text);
    // Message a selects on $n and b on $s, so the argument name follows from the id. The
    // std::string makes this a comparison of characters, not of pointers.
    EXPECT_EQ(show(src, c.id, {{c.id == std::string("a") ? "n" : "s", c.value}}), c.text);
  }
  // An argument that was not given takes the default variant.
  EXPECT_EQ(show(src, "a"), "other");
}

TEST(FluentBundle, WritesErrorsIntoTheText) {
  const char* src =
      "a = x { $d2 } y { missing } z\n"
      "loop = { loop }\n"
      "ref = [{ a }]\n"
      "n = { $v }\n";
  EXPECT_EQ(show(src, "a"), "x {$d2} y {missing} z");
  // A message that refers to itself ends in the same marker as a chain that is too long.
  EXPECT_EQ(show(src, "loop"), "{???}");
  // Arguments reach the referenced message: d2 is given to ref and used inside a.
  EXPECT_EQ(show(src, "ref", {{"d2", Arg(4)}}), "[x 4 y {missing} z]");
  // Without a number hook numbers are written plain.
  EXPECT_EQ(show(src, "n", {{"v", Arg(3.0)}}), "3");
  EXPECT_EQ(show(src, "n", {{"v", Arg(1234.5)}}), "1234.5");
  // Plain form has neither grouping nor exponent, and a whole float loses its fraction.
  EXPECT_EQ(show(src, "n", {{"v", Arg(1e21)}}), "1000000000000000000000");
  EXPECT_EQ(show(src, "n", {{"v", Arg(-0.001)}}), "-0.001");
}

}  // namespace fluent_parser_test
}  // namespace veltrix::text::fluent
