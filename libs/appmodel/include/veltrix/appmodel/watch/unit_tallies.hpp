#pragma once
// UnitTallies: what each universe's units add up to for its header and its
// rollup (how many are listed and chosen, how many read at each severity,
// which are not marked by their reading), kept as units are read rather than
// counted over every unit at each ask: a rig's views ask each universe's
// counts at every refresh, and a read changes one unit.
//
//   UnitTallies tallies(read_of, left_alone);
//   tallies.unit_changed(uid);                       // its snapshot came, changed or went
//   const auto& tally = tallies.of(units, 1);        // universe 1's units, in any order
//   tally.marked(NamedUnits(&line.line_findings, across));
//
// The owner says what changed: the list, or the units left alone, set anew
// (`all_changed`), or one unit's reading (`unit_changed`); the next `of`
// takes it in. A universe whose list is not as many units as its tally
// holds is counted anew.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "veltrix/appmodel/states/fixture.hpp"
#include "veltrix/appmodel/watch/rollup.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::appmodel {

class UnitTallies {
 public:
  // A unit's reading's rollup, none while unread; whether it is left alone.
  using ReadOf = std::function<OptionalSeverity(const std::string& uid)>;
  using LeftAloneOf = std::function<bool(const std::string& uid)>;

  struct Tally {
    std::size_t units = 0;   // listed (a UID listed twice counts twice)
    std::size_t chosen = 0;  // of them not left alone
    std::array<std::size_t, 3> read{};  // read at each severity (unread in none)
    // The units read ok or unread, by their UID as findings write it (a UID
    // written otherwise is never named).
    std::unordered_map<rdm::Uid, std::size_t> unmarked;

    // The worst of the units' readings; none while none is read.
    OptionalSeverity worst_read() const;
    // The units marked as having a problem: read above ok, or named by
    // `named`. (A silent unit on a running line monitor is marked too: the
    // tally knows nothing of it.)
    std::size_t marked(const NamedUnits& named) const;
    bool operator==(const Tally&) const = default;
  };

  UnitTallies(ReadOf read_of, LeftAloneOf left_alone) : read_of_(std::move(read_of)), left_alone_(std::move(left_alone)) {}

  void all_changed() {
    lines_.clear();
    changed_.clear();
  }
  void unit_changed(const std::string& uid) { changed_.insert(uid); }

  // The tally of `units`, the units of `universe` as the list last said
  // changed now holds them.
  const Tally& of(const std::vector<Fixture>& units, std::optional<std::uint16_t> universe);

  // The same counted from nothing: the tally kept is this one's.
  static Tally counted(const std::vector<Fixture>& units, const ReadOf& read_of, const LeftAloneOf& left_alone);

 private:
  // One UID of a universe as the tally counts it.
  struct Entry {
    std::size_t listed = 0;
    OptionalSeverity read;
    std::optional<rdm::Uid> written;
    bool left_alone = false;
  };
  struct Line {
    Tally tally;
    std::unordered_map<std::string, Entry> entries;
  };
  static Line count(const std::vector<Fixture>& units, const ReadOf& read_of, const LeftAloneOf& left_alone);
  // Adds (`by` 1) or takes away (`by` -1) what the entry counts.
  static void add(Tally& tally, const Entry& entry, int by);

  ReadOf read_of_;
  LeftAloneOf left_alone_;
  std::map<std::optional<std::uint16_t>, Line> lines_;
  std::set<std::string> changed_;
};

}  // namespace veltrix::appmodel
