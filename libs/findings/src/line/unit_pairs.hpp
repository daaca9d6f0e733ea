#pragma once
// UnitPairs: the pairs among a line's units, each with a state, held flat
// by position: per unit, its partners below it with the state of each pair,
// and its partners above it, both in ascending order. A crowded line has a
// pair for most two of its units: a pair costs two entries in two vectors,
// no allocation of its own, and a unit's pairs are found side by side. A
// pair's state stands in its higher unit's entries, so a line read in its
// order puts a new unit's pairs at the end of its own vector. Only units
// that had a pair hold those vectors; a position costs one index besides,
// so a universe of a long line with a few pairs holds little. A state's
// place moves when a pair of the same higher unit comes or goes: hold the
// pair, not the state, across a change.
//
//   UnitPairs<State> pairs;
//   pairs.add(2, 7, state);            // the lower position first
//   if (State* s = pairs.find(2, 7)) ...
//   for (std::uint32_t w : pairs.above(2)) ...   // 7
//   pairs.remove_unit(7, [](std::size_t other, const State& s) { ... });

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace veltrix::findings::line::parts {

template <class State>
class UnitPairs {
 public:
  // The pair (low, high), low < high, with `state`; not there before.
  void add(std::size_t low, std::size_t high, State state) {
    assert(low < high && high <= UINT32_MAX);
    std::vector<Below>& below = made(high).below;
    Below entry{static_cast<std::uint32_t>(low), std::move(state)};
    if (below.empty() || below.back().unit < low) {
      below.push_back(std::move(entry));
    } else {
      const auto at = std::lower_bound(below.begin(), below.end(), low, unit_before);
      assert(at == below.end() || at->unit != low);
      below.insert(at, std::move(entry));
    }
    put_in_order(made(low).above, static_cast<std::uint32_t>(high));
  }

  // The state of the pair (low, high), low < high; null when there is none.
  State* find(std::size_t low, std::size_t high) {
    Partners* of = partners_of(high);
    if (!of) return nullptr;
    std::vector<Below>& below = of->below;
    const auto at = std::lower_bound(below.begin(), below.end(), low, unit_before);
    return at != below.end() && at->unit == low ? &at->state : nullptr;
  }
  State& at(std::size_t low, std::size_t high) {
    State* state = find(low, high);
    assert(state);
    return *state;
  }

  // The unit's partners above it, in ascending order.
  std::span<const std::uint32_t> above(std::size_t unit) const {
    const Partners* of = partners_of(unit);
    if (!of) return {};
    return of->above;
  }

  // Every pair of `unit` handed to each(other unit, state), in ascending
  // order of the other, and taken out.
  template <class Each>
  void remove_unit(std::size_t unit, Each&& each) {
    Partners* mine = partners_of(unit);
    if (!mine) return;
    for (const Below& entry : mine->below) {
      each(static_cast<std::size_t>(entry.unit), static_cast<const State&>(entry.state));
      std::vector<std::uint32_t>& theirs = partners_of(entry.unit)->above;
      theirs.erase(std::lower_bound(theirs.begin(), theirs.end(), static_cast<std::uint32_t>(unit)));
      if (theirs.empty()) std::vector<std::uint32_t>().swap(theirs);
    }
    for (const std::uint32_t w : mine->above) {
      std::vector<Below>& theirs = partners_of(w)->below;
      const auto at = std::lower_bound(theirs.begin(), theirs.end(), unit, unit_before);
      assert(at != theirs.end() && at->unit == unit);
      each(static_cast<std::size_t>(w), static_cast<const State&>(at->state));
      theirs.erase(at);
      if (theirs.empty()) std::vector<Below>().swap(theirs);
    }
    std::vector<Below>().swap(mine->below);
    std::vector<std::uint32_t>().swap(mine->above);
  }

 private:
  struct Below {
    std::uint32_t unit;
    State state;
  };
  static bool unit_before(const Below& entry, std::size_t unit) { return entry.unit < unit; }

  struct Partners {
    std::vector<Below> below;
    std::vector<std::uint32_t> above;
  };
  // A unit's partners, made the first time it has a pair; kept (emptied)
  // when its pairs go, for when it has pairs again.
  Partners& made(std::size_t unit) {
    if (held_.size() <= unit) held_.resize(unit + 1, 0);
    if (held_[unit] == 0) {
      partners_.emplace_back();
      held_[unit] = static_cast<std::uint32_t>(partners_.size());
    }
    return partners_[held_[unit] - 1];
  }
  Partners* partners_of(std::size_t unit) {
    return unit < held_.size() && held_[unit] != 0 ? &partners_[held_[unit] - 1] : nullptr;
  }
  const Partners* partners_of(std::size_t unit) const {
    return unit < held_.size() && held_[unit] != 0 ? &partners_[held_[unit] - 1] : nullptr;
  }
  // Mostly last: a line is read in its order.
  static void put_in_order(std::vector<std::uint32_t>& units, std::uint32_t unit) {
    if (units.empty() || units.back() < unit)
      units.push_back(unit);
    else
      units.insert(std::lower_bound(units.begin(), units.end(), unit), unit);
  }

  // By position, 1 + where its partners stand in partners_, or 0.
  std::vector<std::uint32_t> held_;
  std::vector<Partners> partners_;
};

}  // namespace veltrix::findings::line::parts
