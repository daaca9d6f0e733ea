// The built-in English resource: it parses cleanly, holds every message the
// engine says with exactly the arguments the engine passes, and every message
// renders completely.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "resources.hpp"
#include "veltrix/text/fluent/bundle.hpp"
#include "veltrix/text/fluent/parser.hpp"
#include "veltrix/text/render.hpp"

namespace veltrix::text {
namespace resource_test {

// These tests compare the parsed English resource with a plain text list of ids and argument
// names, then render each listed message. The list is read by expected_messages, while the two
// collect overloads walk a message's parsed tree and call each other to gather the variables it
// uses. One test checks the parse itself, one matches ids, order and arguments, and one renders
// with sample values. Adding, removing or reordering a message means changing the text list too,
// and the count of 617 when the total changes.
struct Expected {
  std::string id;
  std::vector<std::string> args;
};

// en_messages.txt: "id: arg arg ..." per line, in resource order.
std::vector<Expected> expected_messages() {
  std::ifstream in(std::string(VELTRIX_SOURCE_DIR) +
                   "/libs/text/tests/en_messages.txt");
  std::vector<Expected> out;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const auto colon = line.find(':');
    Expected e{line.substr(0, colon), {}};
    // The words after the colon become the arguments, so "greet: name count" gives id "greet" and
    // args {name, count}, and "greet:" gives none.
    std::istringstream rest(line.substr(colon + 1));
    for (std::string a; rest >> a;) e.args.push_back(a);
    out.push_back(std::move(e));
  }
  return out;
}

// The variables a message uses, its references' included, in order of first use.
void collect(const fluent::Bundle& b, const fluent::Pattern& p, std::vector<std::string>& out,
             std::vector<const fluent::Pattern*>& seen);

void collect(const fluent::Bundle& b, const fluent::Expression& e, std::vector<std::string>& out,
             std::vector<const fluent::Pattern*>& seen) {
  using K = fluent::Expression::Kind;
  switch (e.kind) {
    case K::Variable:
      // Each name is kept once, at its first use, which fixes the order the text list must follow.
      if (std::find(out.begin(), out.end(), e.name) == out.end()) out.push_back(e.name);
      break;
    case K::MessageRef:
      if (const auto* m = b.message(e.name)) collect(b, m->value, out, seen);
      break;
    case K::Select:
      // The selector is walked before the variants, so its variable comes ahead of those used only
      // inside a variant.
      collect(b, *e.inner, out, seen);
      for (const auto& v : e.variants) collect(b, v.value, out, seen);
      break;
    case K::Placeable:
      collect(b, *e.inner, out, seen);
      break;
    default:
      break;
  }
}

void collect(const fluent::Bundle& b, const fluent::Pattern& p, std::vector<std::string>& out,
             std::vector<const fluent::Pattern*>& seen) {
  // Here seen holds just the patterns now being walked, so a message that refers back to itself
  // ends here instead of recursing forever. Because of the pop below, a pattern referenced twice
  // in sequence is walked twice, which adds no duplicate names.
  if (std::find(seen.begin(), seen.end(), &p) != seen.end()) return;
  seen.push_back(&p);
  for (const auto& el : p.elements)
    if (el.expression) collect(b, *el.expression, out, seen);
  seen.pop_back();
}

TEST(EnglishResource, ParsesWithoutJunkOrDuplicateIds) {
  fluent::Resource r = fluent::parse(resources::en_ftl());
  // Errors are read before r is moved into the bundle, and as non-fatal failures they are all
  // reported in one run.
  for (const auto& e : r.errors) ADD_FAILURE() << e.to_string();
  fluent::Bundle b("en");
  for (const auto& e : b.add_resource(std::move(r))) ADD_FAILURE() << e;
  EXPECT_EQ(b.size(), 617u);
  const std::string_view src = resources::en_ftl();
  EXPECT_EQ(src.back(), '\n');
  EXPECT_EQ(src.find('\r'), std::string_view::npos);
}

TEST(EnglishResource, HoldsEveryMessageWithExactlyItsArguments) {
  const auto expected = expected_messages();
  ASSERT_EQ(expected.size(), 617u);
  fluent::Bundle b("en");
  (void)b.add_resource(fluent::parse(resources::en_ftl()));
  // The bundle is asked by id, so a second parse supplies the messages in file order.
  fluent::Resource order = fluent::parse(resources::en_ftl());
  ASSERT_EQ(order.messages.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& e = expected[i];
    SCOPED_TRACE(e.id);
    EXPECT_EQ(order.messages[i].id, e.id) << "resource order";
    const fluent::Message* m = b.message(e.id);
    ASSERT_NE(m, nullptr);
    std::vector<std::string> used;
    std::vector<const fluent::Pattern*> seen;
    collect(b, m->value, used, seen);
    // The comparison is sensitive to order: {a, b} does not match {b, a}.
    EXPECT_EQ(used, e.args);
  }
}

// Every message renders completely with its arguments given (numbers where the
// message selects on plural categories, keys elsewhere), with no unresolved
// placeable and no isolation mark.
TEST(EnglishResource, EveryMessageRendersCompletely) {
  const Locale en;
  for (const auto& e : expected_messages()) {
    SCOPED_TRACE(e.id);
    // Each message is rendered twice, with all its arguments 2 and then all "other"; English puts
    // 2 in the plural category "other".
    for (const Arg& value : {Arg(2), Arg("other")}) {
      Args args;
      for (const auto& a : e.args) args.emplace(a, value);
      const std::string text = render(e.id, args, en);
      // Any opening brace left in the text fails, even a literal one.
      EXPECT_EQ(text.find("{"), std::string::npos) << text;
      EXPECT_EQ(text.find("\u2068"), std::string::npos);
      EXPECT_EQ(text.find("\u2069"), std::string::npos);
      EXPECT_NE(text, e.id);
    }
  }
}

}  // namespace resource_test
}  // namespace veltrix::text
