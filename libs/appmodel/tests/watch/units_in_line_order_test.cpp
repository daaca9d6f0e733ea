// UnitsInLineOrder: the units kept in line order as they change stand as
// the same units ordered anew, whatever was changed and however many
// changes came between two asks.

#include "veltrix/appmodel/watch/units_in_line_order.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace veltrix::appmodel {
namespace units_in_line_order_test {

std::string uid_of(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "7FF0:%08X", n);
  return text;
}

std::vector<std::string> uids(const std::vector<Fixture>& units) {
  std::vector<std::string> out;
  for (const auto& unit : units) out.push_back(unit.uid);
  return out;
}

TEST(UnitsInLineOrder, KeptAsChangesComeStandsAsOrderedAnew) {
  const std::vector<std::optional<std::uint16_t>> universes = {std::nullopt, 1, 2};
  for (unsigned seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const auto pick = [&](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
    std::map<std::string, int> keys;  // the patch key each unit's reading gives it now
    const UnitsInLineOrder::KeyOf key_of = [&keys](const Fixture& unit) {
      const auto found = keys.find(unit.uid);
      return found == keys.end() ? 1000 : found->second;
    };
    std::vector<Fixture> fixtures;
    int next = 1;
    for (; next <= 40; ++next)
      fixtures.push_back(Fixture{uid_of(next), std::nullopt, universes[static_cast<std::size_t>(pick(3))]});
    UnitsInLineOrder order(key_of);
    order.all_changed();
    // Few distinct keys, so units share them and the UID decides.
    const auto some_key = [&] { return pick(4) == 0 ? 1000 : 1 + pick(12) * 8; };
    // Each universe's revision as last asked, with the UIDs listed then: the
    // same revision lists the same UIDs.
    std::map<std::optional<std::uint16_t>, std::pair<std::uint64_t, std::vector<std::string>>> told;
    for (int turn = 0; turn < 300; ++turn) {
      const int changes = 1 + pick(3);
      for (int change = 0; change < changes; ++change) {
        const std::string uid = fixtures.empty() ? uid_of(1) : fixtures[static_cast<std::size_t>(pick(static_cast<int>(fixtures.size())))].uid;
        switch (pick(9)) {
          case 0:
          case 1:
          case 2:  // read: its patch moves it
            keys[uid] = some_key();
            order.unit_changed(uid);
            break;
          case 3:  // read again alike, or its reading gone
            if (pick(2) == 0) keys.erase(uid);
            order.unit_changed(uid);
            break;
          case 4: {  // its identity came: the kept copy shows it
            for (Fixture& unit : fixtures)
              if (unit.uid == uid) {
                unit.identity.emplace();
                unit.identity->info.dmx_start_address = static_cast<std::uint16_t>(pick(512));
              }
            order.unit_changed(uid);
            break;
          }
          case 5: {  // the list set anew: a unit goes, comes, moves universe, or the list reorders
            const int how = pick(4);
            if (how == 0 && !fixtures.empty())
              fixtures.erase(fixtures.begin() + pick(static_cast<int>(fixtures.size())));
            else if (how == 1)
              fixtures.push_back(Fixture{uid_of(next++), std::nullopt, universes[static_cast<std::size_t>(pick(3))]});
            else if (how == 2 && !fixtures.empty())
              fixtures[static_cast<std::size_t>(pick(static_cast<int>(fixtures.size())))].universe =
                  universes[static_cast<std::size_t>(pick(3))];
            else
              std::shuffle(fixtures.begin(), fixtures.end(), random);
            order.all_changed();
            break;
          }
          case 6:  // a unit listed twice (the single line's twice-heard one), then changed
            if (!fixtures.empty() && pick(4) == 0) {
              fixtures.push_back(fixtures[static_cast<std::size_t>(pick(static_cast<int>(fixtures.size())))]);
              order.all_changed();
            }
            keys[uid] = some_key();
            order.unit_changed(uid);
            break;
          case 7:  // many read at once (a monitor's start replaces every reading)
            for (const Fixture& unit : fixtures)
              if (pick(2) == 0) {
                keys[unit.uid] = some_key();
                order.unit_changed(unit.uid);
              }
            break;
          default:  // a unit not listed changed: nothing to move
            keys[uid_of(900 + pick(5))] = some_key();
            order.unit_changed(uid_of(900 + pick(5)));
            break;
        }
      }
      // Asked now and then, so changes pile up between asks too.
      if (pick(3) == 0) continue;
      for (const auto& universe : universes) {
        SCOPED_TRACE("turn " + std::to_string(turn) + ", universe " + (universe ? std::to_string(*universe) : "none"));
        const std::vector<Fixture> anew = UnitsInLineOrder::ordered(fixtures, universe, key_of);
        const std::vector<Fixture>& kept = order.of(fixtures, universe);
        ASSERT_EQ(uids(kept), uids(anew));
        ASSERT_EQ(kept, anew);  // every field as the list holds it now
        const std::uint64_t revision = order.revision(universe);
        if (const auto was = told.find(universe); was != told.end() && was->second.first == revision) {
          ASSERT_EQ(uids(kept), was->second.second) << "listed otherwise at the same revision";
        }
        if (revision == 0) {
          ASSERT_TRUE(kept.empty());
        }
        told[universe] = {revision, uids(kept)};
      }
    }
  }
}

TEST(UnitsInLineOrder, OrderedByKeyThenUidUnkeyedLast) {
  std::map<std::string, int> keys = {{uid_of(3), 100}, {uid_of(1), 100}, {uid_of(2), 5}};
  const UnitsInLineOrder::KeyOf key_of = [&keys](const Fixture& unit) {
    const auto found = keys.find(unit.uid);
    return found == keys.end() ? 1000 : found->second;
  };
  const std::vector<Fixture> fixtures = {{uid_of(4), std::nullopt, 1}, {uid_of(3), std::nullopt, 1},
                                         {uid_of(1), std::nullopt, 1}, {uid_of(2), std::nullopt, 1},
                                         {uid_of(5), std::nullopt, 2}};
  UnitsInLineOrder order(key_of);
  EXPECT_EQ(uids(order.of(fixtures, 1)), (std::vector<std::string>{uid_of(2), uid_of(1), uid_of(3), uid_of(4)}));
  EXPECT_EQ(uids(order.of(fixtures, 2)), std::vector<std::string>{uid_of(5)});
  EXPECT_TRUE(order.of(fixtures, 3).empty());
  EXPECT_TRUE(order.of(fixtures, std::nullopt).empty());
  // A read moves one unit; the answer given before stands until the next ask.
  const std::vector<Fixture>& before = order.of(fixtures, 1);
  keys[uid_of(4)] = 1;
  order.unit_changed(uid_of(4));
  EXPECT_EQ(before.front().uid, uid_of(2));
  EXPECT_EQ(uids(order.of(fixtures, 1)), (std::vector<std::string>{uid_of(4), uid_of(2), uid_of(1), uid_of(3)}));
  // A read that leaves its unit where it was keeps the universe's revision; one that moves it does not.
  const std::uint64_t moved = order.revision(1);
  EXPECT_NE(moved, 0u);
  order.unit_changed(uid_of(1));
  order.of(fixtures, 1);
  EXPECT_EQ(order.revision(1), moved);
  const std::uint64_t other = order.revision(2);
  keys[uid_of(1)] = 2000;
  order.unit_changed(uid_of(1));
  EXPECT_EQ(uids(order.of(fixtures, 1)), (std::vector<std::string>{uid_of(4), uid_of(2), uid_of(3), uid_of(1)}));
  EXPECT_NE(order.revision(1), moved);
  EXPECT_EQ(order.revision(2), other);  // another universe's units stayed as they were
  EXPECT_EQ(order.revision(3), 0u);
}

}  // namespace units_in_line_order_test
}  // namespace veltrix::appmodel
