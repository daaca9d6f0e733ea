// Cross-check with the reference Fluent implementation: every message of the
// built-in resource, rendered with a spread of arguments that reaches each of
// its variants, must read the same from @fluent/bundle (tools/fluent-check) as
// from the engine's renderer.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "../../../text/src/resources.hpp"
#include "veltrix/findings/readings/queued.hpp"
#include "veltrix/findings/readings/readings.hpp"
#include "veltrix/text/fluent/bundle.hpp"
#include "veltrix/text/fluent/parser.hpp"
#include "veltrix/text/render.hpp"

namespace veltrix::text {
namespace fluent_check_test {

namespace fs = std::filesystem;
using nlohmann::json;

// (variable, key) for every select on a variable, in and under `p`.
void select_keys(const fluent::Bundle& b, const fluent::Pattern& p,
                 std::set<std::pair<std::string, fluent::VariantKey const*>>& out,
                 std::set<const fluent::Pattern*>& seen) {
  // A pattern is walked once even when several messages refer to it. This also ends the recursion
  // if references lead back to a pattern already seen.
  if (!seen.insert(&p).second) return;
  for (const auto& el : p.elements) {
    if (!el.expression) continue;
    // Nested placeables are unwrapped with this stack; recursion is used only for the patterns of
    // variants and of referenced messages.
    std::vector<const fluent::Expression*> todo{el.expression.get()};
    while (!todo.empty()) {
      const fluent::Expression* e = todo.back();
      todo.pop_back();
      using K = fluent::Expression::Kind;
      if (e->kind == K::Placeable) todo.push_back(e->inner.get());
      if (e->kind == K::MessageRef)
        if (const auto* m = b.message(e->name)) select_keys(b, m->value, out, seen);
      if (e->kind == K::Select) {
        for (const auto& v : e->variants) {
          // The key is stored as a pointer into the bundle, so the bundle must outlive the set and
          // its messages must stay in place. A select on something other than a variable adds no
          // key, but its variants are still walked for selects inside them.
          if (e->inner->kind == K::Variable) out.insert({e->inner->name, &v.key});
          select_keys(b, v.value, out, seen);
        }
      }
    }
  }
}

// Numbers stay JSON numbers and are not turned into text, because Fluent selects variants and
// formats by the type of an argument: a number can match a plural category, a string cannot.
json to_json(const Args& args) {
  json j = json::object();
  for (const auto& [name, a] : args) {
    if (a.is_int())
      j[name] = a.as_int();
    else if (a.is_float())
      j[name] = a.as_float();
    else
      j[name] = a.as_text();
  }
  return j;
}

// Every reading over a spread of codes and records, and a queued message of
// every parameter the readings put in words.
std::vector<Message> readings_samples() {
  namespace r = findings::readings;
  std::vector<Message> out;
  // The same codes go to every function below, whether or not a function has words of its own for
  // each of them.
  for (int code : {0, 1, 2, 3, 4, 5, 7, 8, 0x7F, 0xFF}) {
    const auto c = static_cast<std::uint8_t>(code);
    for (auto* f : {r::lamp_state, r::power_state, r::lamp_on_mode, r::identify_mode, r::merge_mode,
                    r::self_test_status, r::shipping_lock, r::preset_programmed})
      out.push_back(f(c));
  }
  for (std::uint16_t v : {0, 100, 1000, 32768, 65534, 65535}) out.push_back(r::level(v));
  out.push_back(r::lock_state({0, 3}, "Open"));
  out.push_back(r::lock_state({2, 3}, "Menu locked"));
  out.push_back(r::lock_state({2, 3}));
  out.push_back(r::block_address({12, 101}));
  out.push_back(r::block_address({12, std::nullopt}));
  out.push_back(r::minimum_level({1000, 100, true}));
  out.push_back(r::minimum_level({32768, 32768, false}));
  // Three scenes with three levels, three delays and three holds make 81 messages for loss of
  // signal, besides one playback message for each scene.
  for (std::uint16_t scene : {0, 4, 0xFFFF}) {
    out.push_back(r::preset_playback({{scene}, 128}));
    for (std::uint8_t level : {0, 128, 255})
      for (std::uint16_t delay : {0, 15, 0xFFFF})
        for (std::uint16_t hold : {0, 25, 0xFFFF})
          out.push_back(r::no_signal({{scene}, delay, hold, level}));
  }
  out.push_back(r::numbered({2, 4}, "Square law"));
  out.push_back(r::numbered({2, 4}, ""));
  out.push_back(r::numbered({1, 3}, "Fast", 25000));
  out.push_back(r::numbered({1, 3}, std::nullopt, 600));
  // Some parameters are listed more than once with different data, so that more than one wording
  // of their message is reached.
  const std::pair<std::uint16_t, std::vector<std::uint8_t>> queued[] = {
      {0x0082, {'S', 'p', 'o', 't'}},
      {0x00E0, {2, 5}},
      {0x00F0, {0, 1}},
      {0x0140, {0, 12, 0, 101}},
      {0x0141, {0, 3, 0, 15, 0, 25, 128}},
      {0x0142, {0, 0, 0, 30, 0xFF, 0xFF, 0}},
      {0x0201, {4, 0xFF, 0xFE, 0, 0, 0, 0, 0, 0}},
      {0x0341, {0x80, 0, 0, 0, 1}},
      {0x0342, {3, 0xE8}},
      {0x0343, {3, 5}},
      {0x0345, {2, 4}},
      {0x0347, {1, 2}},
      {0x0400, {0, 0, 0x30, 0x39}},
      {0x0401, {0, 0, 0, 7}},
      {0x0402, {0, 0, 1, 0}},
      {0x0403, {5}},
      {0x0404, {1}},
      {0x0405, {0, 0, 0, 9}},
      {0x0440, {0}},
      {0x0440, {12}},
      {0x0500, {2}},
      {0x0501, {200}},
      {0x0600, {1}},
      {0x0601, {0}},
      {0x0602, {1}},
      {0x0641, {1, 3}},
      {0x0650, {2}},
      {0x0656, {0, 0, 0, 0}},
      {0x0656, {0, 0, 0, 42}},
      {0x1000, {1}},
      {0x1010, {0xFF}},
      {0x1031, {0, 0, 0x40}},
      {0x1031, {0, 3, 0xFF}},
      {0x1040, {1}},
      {0x1042, {0, 5, 0, 0, 0, 0, 0, 0, 2}},
      {0x1043, {0xFF}},
      {0x1043, {4}},
      {0x1044, {3}},
      {0x1050, {0, 0}},
      {0x1050, {0, 90}},
      {0x1051, {0}}};
  // A parameter that yields no message adds no sample and is not reported as a failure here.
  for (const auto& [pid, data] : queued)
    if (auto m = r::queued(pid, data)) out.push_back(std::move(*m));
  return out;
}

TEST(FluentCheck, RendersLikeTheReferenceImplementation) {
  const fs::path tool = fs::path(VELTRIX_SOURCE_DIR) / "tools" / "fluent-check";
  // The comparison needs node and the installed package. Without either the test is skipped, so a
  // run without them says nothing about the renderer.
  if (std::system("node --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "node is not installed";
  if (!fs::exists(tool / "node_modules" / "@fluent" / "bundle"))
    GTEST_SKIP() << "tools/fluent-check has no node_modules (run scripts/setup)";

  fluent::Bundle bundle("en");
  fluent::Resource resource = fluent::parse(resources::en_ftl());
  ASSERT_TRUE(resource.errors.empty());
  std::vector<std::string> ids;
  // The ids are collected before the resource is moved into the bundle, after which it may no
  // longer be read.
  for (const auto& m : resource.messages) ids.push_back(m.id);
  (void)bundle.add_resource(std::move(resource));

  // The cases: every message with a few uniform argument sets, then once per
  // variant key of each of its selects.
  std::vector<std::pair<std::string, Args>> cases;
  for (const auto& id : ids) {
    const fluent::Message* m = bundle.message(id);
    std::set<std::string> names;
    std::set<std::pair<std::string, fluent::VariantKey const*>> keys;
    std::set<const fluent::Pattern*> seen;
    select_keys(bundle, m->value, keys, seen);
    // The arguments: every variable the message reaches.
    for (const auto& [name, _] : keys) names.insert(name);
    // A std::function, because the walk calls itself for variants and referenced messages. Unlike
    // select_keys it also gathers variables that are only shown, so that no argument is missing
    // when the message is rendered.
    std::function<void(const fluent::Pattern&)> vars = [&](const fluent::Pattern& p) {
      for (const auto& el : p.elements) {
        std::vector<const fluent::Expression*> todo{el.expression.get()};
        while (!todo.empty()) {
          const auto* e = todo.back();
          todo.pop_back();
          // An element of plain text has no expression and puts a null on the stack.
          if (!e) continue;
          using K = fluent::Expression::Kind;
          if (e->kind == K::Variable) names.insert(e->name);
          if (e->kind == K::Placeable || e->kind == K::Select) todo.push_back(e->inner.get());
          if (e->kind == K::Select)
            for (const auto& v : e->variants) vars(v.value);
          if (e->kind == K::MessageRef && e->name != id)
            if (const auto* r = bundle.message(e->name)) vars(r->value);
        }
      }
    };
    vars(m->value);
    // Gives every variable of the message the same value, whatever the variable stands for; the
    // point is to compare two renderers, not to make a sensible sentence.
    auto uniform = [&](const Arg& v) {
      Args a;
      for (const auto& n : names) a.insert_or_assign(n, v);
      // The renderer gives the two status temperatures a unit of their own.
      if (id == "status-overtemp" || id == "status-undertemp")
        a.insert_or_assign("unit", Arg("°C"));
      return a;
    };
    // Covers the English plural forms (1 is "one", 7 is "other"), fractions, a negative number and
    // texts, since each can take another path through selection or number formatting.
    for (const Arg& v :
         {Arg(1), Arg(7), Arg(1234.5), Arg(0.125), Arg(-3), Arg("yes"), Arg("no"), Arg("other")})
      cases.emplace_back(id, uniform(v));
    // Aims one case at each variant key: the variable selected on gets a value that matches the
    // key, and the others stay at 7. A numeric key is matched by its own number, "one" by 1 and
    // "other" by 5, which are plural categories and need a number; other names are passed as text.
    for (const auto& [name, key] : keys) {
      Args a = uniform(Arg(7));
      if (key->numeric)
        a.insert_or_assign(name, Arg(key->number));
      else if (key->name == "one")
        a.insert_or_assign(name, Arg(1));
      else if (key->name == "other")
        a.insert_or_assign(name, Arg(std::int64_t{5}));
      else
        a.insert_or_assign(name, Arg(key->name));
      cases.emplace_back(id, std::move(a));
    }
  }
  // An id that is not in the resource must also come out the same on both sides.
  cases.emplace_back("no-such-message", Args{});
  // The readings as the engine builds them: their arguments reach the
  // referenced pieces (scene, position, when, tenths) with real values.
  for (const Message& m : readings_samples()) cases.emplace_back(m.id(), m.args());

  // The process id keeps test runs going on at the same time out of each other's files.
  const fs::path dir =
      fs::temp_directory_path() / ("veltrix-fluent-check-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  {
    // Like the stream for the cases, this one is a temporary closed at the end of its statement,
    // so both files are complete on disk before node is started.
    std::ofstream(dir / "en.ftl", std::ios::binary) << resources::en_ftl();
    json j = json::array();
    for (const auto& [id, args] : cases) j.push_back({{"id", id}, {"args", to_json(args)}});
    std::ofstream(dir / "cases.json") << j.dump();
  }
  // The paths are quoted so that a space in one does not split it into two arguments.
  const std::string cmd = "node \"" + (tool / "render.mjs").string() + "\" \"" +
                          (dir / "en.ftl").string() + "\" \"" + (dir / "cases.json").string() +
                          "\" > \"" + (dir / "out.json").string() + "\"";
  const int rc = std::system(cmd.c_str());
  // Stops before the output is read. The folder is then not removed, so the inputs remain for
  // running the printed command by hand.
  ASSERT_EQ(rc, 0) << cmd;
  json out = json::parse(std::ifstream(dir / "out.json"));
  fs::remove_all(dir);

  // Both parsers must find the same number of messages. Otherwise the reference could have dropped
  // an entry that the engine's parser accepts.
  EXPECT_EQ(out.at("messages").get<std::size_t>(), ids.size())
      << "the reference parser skipped entries";
  const auto& texts = out.at("texts");
  // Texts and cases are matched by position alone, so unequal lengths must end the test before the
  // loop.
  ASSERT_EQ(texts.size(), cases.size());
  const Locale en;
  std::size_t mismatches = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& [id, args] = cases[i];
    const std::string ours = render(id, args, en);
    // The count goes up only when the texts differ, since the second condition is not evaluated
    // otherwise. Every mismatch is counted, but only the first 20 are printed; the total is
    // checked after the loop.
    if (ours != texts[i].get<std::string>() && ++mismatches <= 20)
      ADD_FAILURE() << id << " " << to_json(args).dump() << "\n  ours:      " << ours
                    << "\n  reference: " << texts[i].get<std::string>();
  }
  EXPECT_EQ(mismatches, 0u) << "of " << cases.size() << " cases";
}

}  // namespace fluent_check_test
}  // namespace veltrix::text
