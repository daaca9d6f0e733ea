#include "veltrix/text/args.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "veltrix/json/json.hpp"
#include "veltrix/text/fluent/bundle.hpp"
#include "veltrix/text/fluent/parser.hpp"
#include "veltrix/text/message.hpp"

namespace veltrix::text {
namespace args_test {

// What the arguments were held in before they sat side by side: an ordered
// map, the oracle of every check here.
using MapArgs = std::map<std::string, Arg, std::less<>>;

// Names whose byte order differs from a case-blind or signed-char order; the
// first ones are Fluent identifiers, the last two never are.
const std::vector<std::string> kNames = {"a",      "a_slots", "B",     "b",   "b_slots", "same_setup",
                                         "shared", "count",   "count2", "Z",  "z",       "\xc3\xa9", ""};
constexpr std::size_t kFluentNames = 11;

std::vector<std::pair<std::string, Arg>> items(const Args& a) { return {a.begin(), a.end()}; }
std::vector<std::pair<std::string, Arg>> items(const MapArgs& m) { return {m.begin(), m.end()}; }

Arg random_arg(std::mt19937& rng) {
  switch (rng() % 4) {
    case 0:
      return Arg(static_cast<std::int64_t>(rng() % 2000) - 1000);
    case 1:
      return Arg(static_cast<double>(rng() % 1000) / 8.0);
    case 2:
      return Arg(std::string(rng() % 2 ? "standby" : "a text longer than a short string holds"));
    default:
      return Arg(rng() % 2 == 0);
  }
}

// Every look-up the callers make, for every name, alike in both.
void expect_same_look_ups(const Args& flat, const MapArgs& map) {
  ASSERT_EQ(items(flat), items(map));
  EXPECT_EQ(flat.size(), map.size());
  EXPECT_EQ(flat.empty(), map.empty());
  for (const std::string& name : kNames) {
    SCOPED_TRACE("name \"" + name + "\"");
    EXPECT_EQ(flat.contains(name), map.contains(name));
    EXPECT_EQ(flat.count(name), map.count(name));
    const auto f = flat.find(name);
    const auto m = map.find(name);
    ASSERT_EQ(f == flat.end(), m == map.end());
    if (m != map.end()) {
      EXPECT_EQ(f->first, m->first);
      EXPECT_EQ(f->second, m->second);
      EXPECT_EQ(flat.at(name), map.at(name));
    } else {
      EXPECT_THROW((void)flat.at(name), std::out_of_range);
    }
    EXPECT_EQ(std::distance(flat.begin(), flat.lower_bound(name)),
              std::distance(map.begin(), map.lower_bound(name)));
  }
}

// The Fluent text of every name's placeable at once, against the text of
// each placeable formatted alone with only the map's value for it (or none).
void expect_same_formatting(const fluent::Bundle& bundle, const Args& flat, const MapArgs& map) {
  std::string all;
  (void)bundle.format(bundle.message("all")->value, flat, all);
  std::string each;
  for (std::size_t i = 0; i < kFluentNames; ++i) {
    Args alone;
    if (auto m = map.find(kNames[i]); m != map.end()) alone.emplace(m->first, m->second);
    std::string one;
    (void)bundle.format(bundle.message("n" + std::to_string(i))->value, alone, one);
    each += (i ? "|" : "") + one;
  }
  EXPECT_EQ(all, each);
}

fluent::Bundle placeables_bundle() {
  std::string source = "all =";
  for (std::size_t i = 0; i < kFluentNames; ++i) source += (i ? "|{ $" : " { $") + kNames[i] + " }";
  source += "\n";
  for (std::size_t i = 0; i < kFluentNames; ++i)
    source += "n" + std::to_string(i) + " = { $" + kNames[i] + " }\n";
  fluent::Bundle bundle("en");
  fluent::Resource resource = fluent::parse(source);
  EXPECT_TRUE(resource.errors.empty());
  EXPECT_TRUE(bundle.add_resource(std::move(resource)).empty());
  return bundle;
}

TEST(Args, RandomEditsLookUpFormatAndWriteAsTheOrderedMapDoes) {
  const fluent::Bundle bundle = placeables_bundle();
  for (unsigned seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    Args flat;
    MapArgs map;
    const int steps = 1 + static_cast<int>(rng() % 40);
    for (int step = 0; step < steps; ++step) {
      const std::string& name = kNames[rng() % kNames.size()];
      const Arg value = random_arg(rng);
      const unsigned op = rng() % 9;
      SCOPED_TRACE("step " + std::to_string(step) + " op " + std::to_string(op) + " \"" + name + "\"");
      switch (op) {
        case 0: {
          auto [f, f_in] = flat.emplace(name, value);
          auto [m, m_in] = map.emplace(name, value);
          EXPECT_EQ(f_in, m_in);
          EXPECT_EQ(f->second, m->second);
          break;
        }
        case 1: {
          // A hint anywhere, right or wrong; a pair finding's is the end.
          const auto at = static_cast<std::ptrdiff_t>(rng() % (map.size() + 1));
          auto f = flat.emplace_hint(flat.begin() + at, name, value);
          auto m = map.emplace_hint(std::next(map.begin(), at), name, value);
          EXPECT_EQ(f->first, m->first);
          EXPECT_EQ(f->second, m->second);
          break;
        }
        case 2:
          flat[name] = value;
          map[name] = value;
          break;
        case 3:
          EXPECT_EQ(flat.insert_or_assign(name, value).second, map.insert_or_assign(name, value).second);
          break;
        case 4:
          EXPECT_EQ(flat.erase(name), map.erase(name));
          break;
        case 5:
          if (!map.empty()) {
            const auto at = static_cast<std::ptrdiff_t>(rng() % map.size());
            auto f = flat.erase(flat.begin() + at);
            auto m = map.erase(std::next(map.begin(), at));
            EXPECT_EQ(std::distance(flat.begin(), f), std::distance(map.begin(), m));
          }
          break;
        case 6:
          EXPECT_EQ(flat.insert({name, value}).second, map.insert({name, value}).second);
          break;
        case 7: {
          // A message's chained arguments: the last value of a name stays.
          const std::string& other = kNames[rng() % kNames.size()];
          const Arg second = random_arg(rng);
          Message chained = Message("x", flat).arg(name, value).arg(other, second);
          map.insert_or_assign(name, value);
          map.insert_or_assign(other, second);
          flat = std::move(chained).take_args();
          break;
        }
        default: {
          // Built from a list, with names twice: the first of them stays.
          const std::string& other = kNames[rng() % kNames.size()];
          const Arg second = random_arg(rng);
          flat = Args{{name, value}, {other, second}, {name, second}};
          map = MapArgs{{name, value}, {other, second}, {name, second}};
          break;
        }
      }
      expect_same_look_ups(flat, map);
    }
    expect_same_formatting(bundle, flat, map);

    // Written byte for byte as the map is, and read back as the map reads.
    const std::string written = json::write(flat);
    EXPECT_EQ(written, json::write(map));
    auto read = json::read<Args>(written);
    ASSERT_TRUE(read) << read.error().message();
    EXPECT_EQ(*read, flat);

    // An object from elsewhere: names in any order, some twice.
    std::string scrambled = "{";
    for (int i = 0, n = static_cast<int>(rng() % 8); i < n; ++i)
      scrambled += (i ? ",\"" : "\"") + kNames[rng() % kNames.size()] + "\":" + std::to_string(rng() % 50);
    scrambled += "}";
    auto flat_read = json::read<Args>(scrambled);
    auto map_read = json::read<MapArgs>(scrambled);
    ASSERT_EQ(static_cast<bool>(flat_read), static_cast<bool>(map_read)) << scrambled;
    if (map_read) expect_same_look_ups(*flat_read, *map_read);

    // Equal exactly when the maps are.
    MapArgs map_copy = map;
    Args flat_copy = flat;
    if (rng() % 2) {
      const std::string& name = kNames[rng() % kNames.size()];
      const Arg value = random_arg(rng);
      map_copy[name] = value;
      flat_copy[name] = value;
    }
    EXPECT_EQ(flat_copy == flat, map_copy == map);
  }
}

}  // namespace args_test
}  // namespace veltrix::text
