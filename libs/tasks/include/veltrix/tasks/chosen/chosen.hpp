#pragma once
// Chosen: the units of a line the bench may talk to of its own accord. A unit
// left alone gets no presence check, no place in a scan of the whole line, the
// line report or a whole-line watch, and is never asked where it is; it stays
// listed, and discovery still reaches it.
//
//   Chosen chosen = Chosen::at_start(line_has_universe);
//   chosen.set(uid, false);                  // leave it alone
//   for (const Uid& u : chosen.filter(found)) scan(u);
//
// A plain value; the session keeps one per line behind its own lock.

#include <set>
#include <span>
#include <vector>

#include "veltrix/rdm/uid.hpp"

namespace veltrix::tasks::chosen {

struct Chosen {
  // With `only` false the units left alone, every other unit chosen; with
  // `only` true the chosen units, every other unit left alone.
  std::set<rdm::Uid> units;
  bool only = false;

  // A session's start: on a rig's universe line (`has_universe`) no unit is
  // chosen until the technician chooses; on a widget's one line every unit is.
  static Chosen at_start(bool has_universe) { return Chosen{{}, has_universe}; }

  bool is_chosen(const rdm::Uid& uid) const { return units.contains(uid) == only; }
  // Chooses the unit, or leaves it alone.
  void set(const rdm::Uid& uid, bool choose);
  // The chosen ones of `uids`, in their order.
  std::vector<rdm::Uid> filter(std::span<const rdm::Uid> uids) const;
  // The ones left alone, in their order.
  std::vector<rdm::Uid> left_alone(std::span<const rdm::Uid> uids) const;

  friend bool operator==(const Chosen&, const Chosen&) = default;
};

}  // namespace veltrix::tasks::chosen
