// KeptPatch: a line's spans, reports and claims kept as units are read,
// moved, come and go stand as the whole worked out anew, every field.

#include "veltrix/ui/rig/kept_patch.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "veltrix/appmodel/watch/patch.hpp"
#include "veltrix/appmodel/watch/units_in_line_order.hpp"

namespace veltrix::ui {
namespace kept_patch_test {

using appmodel::Fixture;

std::string uid_of(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "7FF0:%08X", static_cast<unsigned>(n));
  return text;
}

// What the fake readings hold: a unit read has spans (maybe none), else its identity's.
struct FakeRig {
  std::vector<Fixture> fixtures;
  std::map<std::string, UnitSpans> read;
  std::map<std::string, UnitSpans> identity;

  KeptPatch::UnitFacts facts(const Fixture& unit) const {
    if (const auto found = read.find(unit.uid); found != read.end()) return {found->second, true};
    if (const auto found = identity.find(unit.uid); found != identity.end()) return {found->second, false};
    return {{}, false};
  }
  // The line's units as the model orders them: first slot, then UID.
  std::vector<Fixture> line(std::optional<std::uint16_t> universe) const {
    return appmodel::UnitsInLineOrder::ordered(
        fixtures, universe, [this](const Fixture& unit) { return appmodel::line_order_key(facts(unit).spans); });
  }
};

void expect_as_whole(const KeptPatch& kept, const std::vector<Fixture>& units, const KeptPatch::FactsOf& facts_of) {
  const KeptPatch::Whole whole = KeptPatch::whole(units, facts_of);
  ASSERT_EQ(kept.spans().size(), units.size());
  for (std::size_t at = 0; at < units.size(); ++at)
    ASSERT_EQ(kept.spans()[at], whole.spans[at]) << "unit " << at << " " << units[at].uid;
  for (std::size_t slot = 0; slot < whole.claims.size(); ++slot)
    ASSERT_EQ(kept.claims()[slot], whole.claims[slot]) << "slot " << slot + 1;
  ASSERT_EQ(kept.reported(), whole.reported);
}

TEST(KeptPatch, KeptAsUnitsChangeStandsAsWorkedOutAnew) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const auto pick = [&](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
    // Spans of 0-2 ranges anywhere, some past 512 or overlapping their own.
    const auto some_spans = [&] {
      UnitSpans spans;
      for (int n = pick(3); n > 0; --n) {
        const auto first = static_cast<std::uint16_t>(1 + pick(530));
        spans.push_back({first, static_cast<std::uint16_t>(first + pick(40))});
      }
      std::sort(spans.begin(), spans.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      return spans;
    };
    FakeRig rig;
    for (int n = 1; n <= 40; ++n) {
      rig.fixtures.push_back(Fixture{uid_of(n), std::nullopt, static_cast<std::uint16_t>(1 + n % 3)});
      if (pick(2) == 0) rig.identity[uid_of(n)] = some_spans();
    }
    const KeptPatch::FactsOf facts_of = [&rig](const Fixture& unit) { return rig.facts(unit); };
    KeptPatch kept;
    kept.take_in(rig.line(1), facts_of);
    for (int turn = 0; turn < 300; ++turn) {
      SCOPED_TRACE("turn " + std::to_string(turn));
      for (int changes = 1 + pick(3); changes > 0; --changes) {
        const std::string uid = uid_of(1 + pick(44));  // now and then one not listed
        switch (pick(10)) {
          case 0:
          case 1:
          case 2:  // read: its spans, and so its place, may change
            rig.read[uid] = some_spans();
            kept.unit_changed(uid);
            break;
          case 3:  // read again alike
            kept.unit_changed(uid);
            break;
          case 4:  // its reading gone: placed by its identity again
            rig.read.erase(uid);
            kept.unit_changed(uid);
            break;
          case 5: {  // a unit comes or goes, told as that unit's change
            const auto listed = std::find_if(rig.fixtures.begin(), rig.fixtures.end(),
                                             [&](const Fixture& unit) { return unit.uid == uid; });
            if (listed != rig.fixtures.end())
              rig.fixtures.erase(listed);
            else
              rig.fixtures.push_back(Fixture{uid, std::nullopt, 1});
            kept.unit_changed(uid);
            break;
          }
          case 6: {  // the list set anew: units move universe, go, the list reordered
            if (pick(2) == 0 && !rig.fixtures.empty())
              rig.fixtures[static_cast<std::size_t>(pick(static_cast<int>(rig.fixtures.size())))].universe =
                  static_cast<std::uint16_t>(1 + pick(3));
            else if (pick(2) == 0 && !rig.fixtures.empty())
              rig.fixtures.erase(rig.fixtures.begin() + pick(static_cast<int>(rig.fixtures.size())));
            std::shuffle(rig.fixtures.begin(), rig.fixtures.end(), random);
            kept.all_changed();
            break;
          }
          case 7: {  // a UID listed twice on the line, then changed
            rig.fixtures.push_back(Fixture{uid, std::nullopt, 1});
            kept.all_changed();
            kept.take_in(rig.line(1), facts_of);
            expect_as_whole(kept, rig.line(1), facts_of);
            rig.read[uid] = some_spans();
            kept.unit_changed(uid);
            kept.take_in(rig.line(1), facts_of);
            expect_as_whole(kept, rig.line(1), facts_of);
            for (std::size_t at = rig.fixtures.size(); at-- > 0;)
              if (rig.fixtures[at].uid == uid) {
                rig.fixtures.erase(rig.fixtures.begin() + static_cast<std::ptrdiff_t>(at));
                break;
              }
            kept.all_changed();
            break;
          }
          case 8: {  // many read at once, past the one-by-one bound
            for (int n = 0; n < 40; ++n) {
              const std::string some = uid_of(1 + pick(44));
              rig.read[some] = some_spans();
              kept.unit_changed(some);
            }
            break;
          }
          default: {  // units on the other universes read: nothing of this line changes
            for (const Fixture& unit : rig.fixtures)
              if (unit.universe != 1 && pick(4) == 0) {
                rig.read[unit.uid] = some_spans();
                kept.unit_changed(unit.uid);
              }
            break;
          }
        }
      }
      // Asked now and then, so that changes pile up between asks.
      if (pick(3) == 0) continue;
      const std::vector<Fixture> units = rig.line(1);
      kept.take_in(units, facts_of);
      expect_as_whole(kept, units, facts_of);
      if (HasFatalFailure()) return;
    }
  }
}

TEST(KeptPatch, ClaimsAndReportsOfAFewUnits) {
  // Three units, two sharing slots 10 to 16; the third unread and unpatched, so last.
  FakeRig rig;
  for (int n = 1; n <= 3; ++n) rig.fixtures.push_back(Fixture{uid_of(n), std::nullopt, 1});
  rig.read[uid_of(1)] = {{1, 16}};
  rig.read[uid_of(2)] = {{10, 20}};
  const KeptPatch::FactsOf facts_of = [&rig](const Fixture& unit) { return rig.facts(unit); };
  KeptPatch kept;
  kept.take_in(rig.line(1), facts_of);
  EXPECT_EQ(kept.claims()[0], (std::vector<int>{0}));
  EXPECT_EQ(kept.claims()[9], (std::vector<int>{0, 1}));
  EXPECT_EQ(kept.claims()[19], (std::vector<int>{1}));
  EXPECT_EQ(kept.reported(), 2u);
  // The first read again at 100: it moves after the second, whose claims move before it.
  rig.read[uid_of(1)] = {{100, 103}};
  kept.unit_changed(uid_of(1));
  // Until asked, what it answered stands.
  EXPECT_EQ(kept.claims()[9], (std::vector<int>{0, 1}));
  kept.take_in(rig.line(1), facts_of);
  EXPECT_EQ(kept.claims()[9], (std::vector<int>{0}));
  EXPECT_TRUE(kept.claims()[0].empty());
  EXPECT_EQ(kept.claims()[99], (std::vector<int>{1}));
  EXPECT_EQ(kept.spans()[2], UnitSpans{});
  // The third read: reported, still unpatched.
  rig.read[uid_of(3)] = {};
  kept.unit_changed(uid_of(3));
  kept.take_in(rig.line(1), facts_of);
  EXPECT_EQ(kept.reported(), 3u);
}

}  // namespace kept_patch_test
}  // namespace veltrix::ui
