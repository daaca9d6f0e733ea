#include "line/unit_pairs.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace veltrix::findings::line::parts {
namespace unit_pairs_test {

// Units come and go on a short line in a seeded order, in line order and
// out of it, each pairing with some of those there, and a state changed in
// place now and then: after every step the pairs hold what an ordered map
// of the same pairs holds, each unit's partners above it in order, and a
// unit taken out hands over every pair it had, in order, with its state.
TEST(UnitPairs, HoldWhatAMapOfThePairsHolds) {
  for (std::uint32_t seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    const std::size_t line = seed % 2 ? 24 : 90;
    UnitPairs<int> pairs;
    std::map<std::pair<std::size_t, std::size_t>, int> oracle;
    std::set<std::size_t> there;
    int next = 0;
    // Each unit's pairs above it as (partner, state): found one by one, and listed.
    const auto check = [&](const std::string& step) {
      for (std::size_t low = 0; low < line; ++low) {
        std::vector<std::pair<std::size_t, int>> found, held, listed;
        for (std::size_t high = low + 1; high < line; ++high)
          if (const int* state = pairs.find(low, high)) found.emplace_back(high, *state);
        for (auto at = oracle.lower_bound({low, 0}); at != oracle.end() && at->first.first == low; ++at)
          held.emplace_back(at->first.second, at->second);
        for (const std::uint32_t high : pairs.above(low)) listed.emplace_back(high, pairs.at(low, high));
        ASSERT_EQ(found, held) << step << ": pairs of " << low;
        ASSERT_EQ(listed, held) << step << ": above " << low;
      }
    };
    for (int step = 0; step < 400; ++step) {
      // Mostly in line order, as a line is read; sometimes anywhere.
      const std::size_t unit = step < static_cast<int>(line) && below(4) != 0 ? static_cast<std::size_t>(step)
                                                                                 : below(line);
      if (there.contains(unit)) {
        std::vector<std::pair<std::size_t, int>> handed, expected;
        pairs.remove_unit(unit, [&](std::size_t other, const int& state) { handed.emplace_back(other, state); });
        for (auto at = oracle.begin(); at != oracle.end();) {
          if (at->first.first == unit || at->first.second == unit) {
            expected.emplace_back(at->first.first == unit ? at->first.second : at->first.first, at->second);
            at = oracle.erase(at);
          } else {
            ++at;
          }
        }
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(handed, expected) << "step " << step << ": " << unit << " out";
        there.erase(unit);
      } else {
        for (const std::size_t other : there) {
          if (below(3) == 0) continue;
          const auto pair = std::minmax(unit, other);
          pairs.add(pair.first, pair.second, next);
          oracle[{pair.first, pair.second}] = next++;
        }
        there.insert(unit);
      }
      if (!oracle.empty() && below(5) == 0) {
        auto at = oracle.begin();
        std::advance(at, static_cast<std::ptrdiff_t>(below(oracle.size())));
        pairs.at(at->first.first, at->first.second) = at->second = -next++;
      }
      check("step " + std::to_string(step));
    }
  }
}

}  // namespace unit_pairs_test
}  // namespace veltrix::findings::line::parts
