#pragma once
// UnitsInLineOrder: each universe's units in line order (by the key of
// their patch, then UID), kept as the units and their readings change rather
// than sorted anew at every ask: a crowded rig's views ask a universe's
// units several times a refresh, and a read changes one unit's place.
//
//   UnitsInLineOrder order([&](const Fixture& unit) { return line_order_key(watch.patch(unit)); });
//   order.unit_changed(uid);                       // its snapshot or identity changed
//   const auto& units = order.of(fixtures, 1);     // universe 1, in line order
//
// The owner says what changed: the whole list set anew (`all_changed`), or
// one unit whose key or fields may differ (`unit_changed`); the next `of`
// takes it in. What `of` answers stays as it is until the next `of` after a
// change. A UID listed more than once (a single line's twice-heard unit) is
// ordered anew whole, as the list's stable sort orders it.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "veltrix/appmodel/states/fixture.hpp"

namespace veltrix::appmodel {

class UnitsInLineOrder {
 public:
  using KeyOf = std::function<int(const Fixture&)>;
  explicit UnitsInLineOrder(KeyOf key_of) : key_of_(std::move(key_of)) {}

  // The list was set anew: every universe is ordered anew at the next ask.
  void all_changed() {
    whole_ = true;
    changed_.clear();
  }
  // One unit's snapshot or identity changed (or it came or went from the readings).
  void unit_changed(const std::string& uid);

  // The units of `fixtures` on `universe` (none: those of no universe), in
  // line order; `fixtures` is the list last said changed.
  const std::vector<Fixture>& of(const std::vector<Fixture>& fixtures, std::optional<std::uint16_t> universe);
  // A number that stays the same while `of` lists the same UIDs in the same
  // order on `universe` (its units' other fields may change); 0 for a
  // universe that held no unit since the list was last ordered whole. As of
  // the last `of`.
  std::uint64_t revision(std::optional<std::uint16_t> universe) const;

  // The same worked out from nothing: the order kept is this one's.
  static std::vector<Fixture> ordered(const std::vector<Fixture>& fixtures, std::optional<std::uint16_t> universe,
                                      const KeyOf& key_of);

 private:
  // Past this many units changed at once, ordering anew whole is the cheaper.
  static constexpr std::size_t kOneByOneAtMost = 32;
  struct Line {
    std::vector<int> keys;
    std::vector<Fixture> units;
    std::uint64_t revision = 0;
  };
  void order_all(const std::vector<Fixture>& fixtures);
  bool take_in_changed(const std::vector<Fixture>& fixtures);

  KeyOf key_of_;
  std::map<std::optional<std::uint16_t>, Line> lines_;
  bool whole_ = true;
  std::set<std::string> changed_;
  std::uint64_t revisions_ = 0;  // the last revision given
  static const std::vector<Fixture> kNone;
};

}  // namespace veltrix::appmodel
