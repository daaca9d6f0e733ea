/*
 * Keeps running counts of units per universe, so that asking for a line's marks or worst reading
 * need not walk its units again. `count` builds a line's entries and tally; `of` first applies the
 * readings noted in `changed_` to every line kept, then recounts the requested one if needed. Both
 * go through `add`, which puts an entry's share in or takes it out.
 */
#include "veltrix/appmodel/watch/unit_tallies.hpp"

namespace veltrix::appmodel {

using findings::assess::Severity;

OptionalSeverity UnitTallies::Tally::worst_read() const {
  for (Severity severity : {Severity::Error, Severity::Warning, Severity::Ok})
    if (read[static_cast<std::size_t>(severity)] > 0) return severity;
  return std::nullopt;
}

std::size_t UnitTallies::Tally::marked(const NamedUnits& named) const {
  // Units read as Warning or Error are marked already, and `unmarked` holds only the others, so
  // none counts twice. With 2 Warning, 1 Error and a named unmarked UID listed twice, the result
  // is 5.
  std::size_t marked = read[static_cast<std::size_t>(Severity::Warning)] + read[static_cast<std::size_t>(Severity::Error)];
  // The named are as few as the findings name: asked of the tally, not each unit of the tally asked of them.
  for (const rdm::Uid& uid : named.uids())
    if (auto at = unmarked.find(uid); at != unmarked.end()) marked += at->second;
  return marked;
}

// Only the sign of `by` matters. Taking out must see the entry exactly as it was put in, or other
// counters are lowered and the unsigned counts can wrap.
void UnitTallies::add(Tally& tally, const Entry& entry, int by) {
  const auto step = [by](std::size_t& count, std::size_t n) { count = by > 0 ? count + n : count - n; };
  step(tally.units, entry.listed);
  if (!entry.left_alone) step(tally.chosen, entry.listed);
  if (entry.read) step(tally.read[static_cast<std::size_t>(*entry.read)], entry.listed);
  if ((!entry.read || *entry.read == Severity::Ok) && entry.written) {
    std::size_t& unmarked = tally.unmarked[*entry.written];
    step(unmarked, entry.listed);
    if (unmarked == 0) tally.unmarked.erase(*entry.written);
  }
}

UnitTallies::Line UnitTallies::count(const std::vector<Fixture>& units, const ReadOf& read_of,
                                     const LeftAloneOf& left_alone) {
  Line line;
  line.entries.reserve(units.size());
  for (const Fixture& unit : units) {
    // A UID listed more than once shares one entry, looked up once and weighted by `listed`.
    auto [at, added] = line.entries.try_emplace(unit.uid);
    Entry& entry = at->second;
    if (added) {
      entry.read = read_of(unit.uid);
      entry.written = written_uid(unit.uid);
      entry.left_alone = left_alone(unit.uid);
    }
    ++entry.listed;
  }
  for (const auto& [uid, entry] : line.entries) add(line.tally, entry, 1);
  return line;
}

UnitTallies::Tally UnitTallies::counted(const std::vector<Fixture>& units, const ReadOf& read_of,
                                        const LeftAloneOf& left_alone) {
  return count(units, read_of, left_alone).tally;
}

const UnitTallies::Tally& UnitTallies::of(const std::vector<Fixture>& units, std::optional<std::uint16_t> universe) {
  // The units read since are taken in on every universe kept, each found by its UID.
  for (const std::string& uid : changed_)
    for (auto& [number, line] : lines_)
      if (auto at = line.entries.find(uid); at != line.entries.end()) {
        // Taken out under the old reading before the new one is stored, since `add` picks its
        // counters by `read`.
        add(line.tally, at->second, -1);
        at->second.read = read_of_(uid);
        add(line.tally, at->second, 1);
      }
  changed_.clear();
  auto at = lines_.find(universe);
  // `tally.units` includes repeats, so it compares directly with the list's length; a differing
  // length forces a recount.
  if (at == lines_.end() || at->second.tally.units != units.size())
    at = lines_.insert_or_assign(universe, count(units, read_of_, left_alone_)).first;
  return at->second.tally;
}

}  // namespace veltrix::appmodel
