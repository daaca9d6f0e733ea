#include "veltrix/findings/line/kept_line_findings.hpp"

#include <algorithm>
#include <atomic>
#include <set>
#include <tuple>
#include <utility>

#include "line_parts.hpp"

namespace veltrix::findings::line {
namespace kept {

using parts::Overlap;
using snapshot::DiagnosticSnapshot;

// Where a finding stands in the line's findings: line_findings sorts the
// findings of each universe (address groups by slots, address pairs by
// position, personality by model, communication, firmware by model) worst
// first and keeps their order otherwise, so the order is that of these keys.
enum class Section { Group, Pair, Personality, Comms, Firmware };

struct Key {
  int worst = 0;  // the severity, negated
  std::optional<std::uint16_t> universe;
  Section section = Section::Group;
  std::size_t a = 0, b = 0;  // slots, positions or model
  std::size_t seq = 0;       // among a part's findings

  friend auto operator<=>(const Key&, const Key&) = default;
};

Key key_of(const LineFinding& finding, const std::optional<std::uint16_t>& universe, Section section,
           std::size_t a, std::size_t b, std::size_t seq = 0) {
  return Key{-static_cast<int>(finding.finding.severity), universe, section, a, b, seq};
}

std::optional<std::uint16_t> universe_number(const DiagnosticSnapshot& unit) {
  if (unit.universe) return unit.universe->value();
  return std::nullopt;
}

Run root_run(const Overlap& identical) { return {identical.low.first, identical.low.last}; }

// A version no list of any kept line had before.
std::uint64_t next_version() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

// One change of the list before, at `at` of it, noted in `splices` (when
// asked for) in the order of the list: a row removed, a row put there, or both.
void note(std::vector<LineFindingsEdit::Splice>* splices, std::size_t at, bool removes, const LineFinding* put) {
  if (!splices) return;
  if (splices->empty() || splices->back().at + splices->back().removed != at) splices->push_back({at, 0, {}});
  LineFindingsEdit::Splice& splice = splices->back();
  if (removes) ++splice.removed;
  if (put) splice.inserted.push_back(*put);
}

}  // namespace kept

using kept::Key;
using kept::Section;
using kept::key_of;
using kept::next_version;
using kept::note;
using kept::root_run;
using kept::universe_number;

// What one universe's units take part in, and the keys of the findings each
// part gave; the findings themselves stand in the line's list.
struct KeptLineFindings::Universe {
  using ModelKey = parts::ModelKey;
  using Overlap = parts::Overlap;
  using Pair = parts::Pair;
  using DiagnosticSnapshot = snapshot::DiagnosticSnapshot;

  // A pair's overlaps are worked out again from the two units' ranges when
  // it is worded, not held: a crowded line has pairs by the square of its units.
  struct PairState {
    std::optional<Run> identical;  // the root run, when the pair is only that
    std::optional<Key> shown;      // none while a whole group says it
  };

  std::optional<std::uint16_t> number;
  // The line by position, its snapshots as the universes took them in:
  // one for all the line's universes, each reading only its own positions.
  std::vector<const DiagnosticSnapshot*>* line = nullptr;
  std::vector<const DiagnosticSnapshot*>& at() const { return *line; }
  std::set<std::size_t> units;

  std::map<std::size_t, std::vector<Range>> ranges;
  std::map<Pair, PairState> pairs;
  std::map<std::size_t, std::set<std::size_t>> partners;
  std::map<std::size_t, Run> roots;
  std::map<Run, std::set<std::size_t>> same_slots;
  std::map<Run, std::size_t> identical_pairs;
  std::map<Run, Key> groups;  // the runs of three or more, every pair identical

  std::map<ModelKey, std::set<std::size_t>> models;
  std::map<ModelKey, std::vector<Key>> personality;
  std::map<ModelKey, std::vector<Key>> firmware;
  std::vector<Key> comms;

  std::set<Run> runs_changed;
  std::set<ModelKey> models_changed;
  std::vector<Pair> pairs_new;
  bool comms_changed = false;

  using Added = std::vector<std::pair<Key, LineFinding>>;

  bool absorbed(const Pair& pair) const {
    const auto low = roots.find(pair.first), high = roots.find(pair.second);
    return low != roots.end() && high != roots.end() && low->second == high->second &&
           groups.contains(low->second);
  }

  void remove(std::size_t p, std::vector<Key>& removed) {
    const DiagnosticSnapshot* unit = at()[p];
    if (auto mine = partners.find(p); mine != partners.end()) {
      for (std::size_t w : mine->second) {
        const auto pair = pairs.find({std::min(p, w), std::max(p, w)});
        if (pair->second.identical) --identical_pairs[*pair->second.identical];
        if (pair->second.shown) removed.push_back(*pair->second.shown);
        pairs.erase(pair);
        auto theirs = partners.find(w);
        theirs->second.erase(p);
        if (theirs->second.empty()) partners.erase(theirs);
      }
      partners.erase(mine);
    }
    ranges.erase(p);
    if (auto root = roots.find(p); root != roots.end()) {
      auto slots = same_slots.find(root->second);
      slots->second.erase(p);
      if (slots->second.empty()) same_slots.erase(slots);
      runs_changed.insert(root->second);
      roots.erase(root);
    }
    const ModelKey model = parts::model_key(*unit);
    auto group = models.find(model);
    group->second.erase(p);
    if (group->second.empty()) models.erase(group);
    models_changed.insert(model);
    if (unit->extras.comms) comms_changed = true;
    units.erase(p);
    at()[p] = nullptr;
  }

  void add(std::size_t p, const DiagnosticSnapshot* unit) {
    at()[p] = unit;
    units.insert(p);
    std::vector<Range> mine;
    parts::unit_ranges(p, *unit, mine);
    if (!mine.empty()) {
      for (const auto& [w, theirs] : ranges) {
        const bool low = p < w;
        const std::vector<Range>& lower = low ? mine : theirs;
        const std::vector<Range>& higher = low ? theirs : mine;
        std::vector<Overlap> records;
        for (const Range& x : lower) {
          for (const Range& y : higher) {
            if (auto shared = parts::overlap(x, y)) records.push_back(*shared);
          }
        }
        if (records.empty()) continue;
        const Pair pair{std::min(p, w), std::max(p, w)};
        std::optional<Run> identical;
        if (parts::identical(records)) identical = root_run(records.front());
        if (identical) ++identical_pairs[*identical];
        pairs.emplace(pair, PairState{identical, std::nullopt});
        partners[p].insert(w);
        partners[w].insert(p);
        pairs_new.push_back(pair);
      }
      if (mine.front().module == 0) {
        const Run run{mine.front().first, mine.front().last};
        roots.emplace(p, run);
        same_slots[run].insert(p);
        runs_changed.insert(run);
      }
      ranges.emplace(p, std::move(mine));
    }
    const ModelKey model = parts::model_key(*unit);
    models[model].insert(p);
    models_changed.insert(model);
    if (unit->extras.comms) comms_changed = true;
  }

  // The overlaps of a pair's ranges, the lower unit's first.
  std::vector<Overlap> records_of(const Pair& pair) const {
    std::vector<Overlap> records;
    for (const Range& x : ranges.at(pair.first)) {
      for (const Range& y : ranges.at(pair.second)) {
        if (auto shared = parts::overlap(x, y)) records.push_back(*shared);
      }
    }
    return records;
  }

  void show_pair(const Pair& pair, PairState& state, const text::Locale& locale, Added& added) {
    LineFinding finding = parts::pair_finding(at(), pair, records_of(pair), locale);
    if (number) finding.universes = {*number};
    state.shown = key_of(finding, number, Section::Pair, pair.first, pair.second);
    added.emplace_back(*state.shown, std::move(finding));
  }

  // The pairs among the units on `run` shown, or left to their group.
  void show_pairs_of(const Run& run, bool shown, const text::Locale& locale, std::vector<Key>& removed,
                     Added& added) {
    const auto members = same_slots.find(run);
    if (members == same_slots.end()) return;
    for (std::size_t u : members->second) {
      const auto mine = partners.find(u);
      if (mine == partners.end()) continue;
      for (std::size_t w : mine->second) {
        if (w <= u || !members->second.contains(w)) continue;
        const Pair pair{u, w};
        PairState& state = pairs.at(pair);
        if (shown && !state.shown) {
          show_pair(pair, state, locale, added);
        } else if (!shown && state.shown) {
          removed.push_back(*state.shown);
          state.shown.reset();
        }
      }
    }
  }

  void refresh_group(const Run& run, const text::Locale& locale, std::vector<Key>& removed, Added& added) {
    const auto members = same_slots.find(run);
    const std::size_t count = members == same_slots.end() ? 0 : members->second.size();
    const auto identical = identical_pairs.find(run);
    const std::size_t joined = identical == identical_pairs.end() ? 0 : identical->second;
    if (identical != identical_pairs.end() && joined == 0) identical_pairs.erase(identical);
    const bool whole = count >= 3 && joined == count * (count - 1) / 2;
    const auto was = groups.find(run);
    if (was != groups.end()) {
      removed.push_back(was->second);
      groups.erase(was);
      if (!whole) show_pairs_of(run, true, locale, removed, added);
    }
    if (!whole) return;
    const std::vector<std::size_t> units_on(members->second.begin(), members->second.end());
    LineFinding finding = parts::group_finding(at(), run, units_on, locale);
    if (number) finding.universes = {*number};
    const Key key = key_of(finding, number, Section::Group, run.first, run.second);
    groups.emplace(run, key);
    added.emplace_back(key, std::move(finding));
    if (was == groups.end()) show_pairs_of(run, false, locale, removed, added);
  }

  void refresh_model(const ModelKey& model, const text::Locale& locale, std::vector<Key>& removed,
                     Added& added) {
    for (auto* part : {&personality, &firmware}) {
      if (auto was = part->find(model); was != part->end()) {
        removed.insert(removed.end(), was->second.begin(), was->second.end());
        part->erase(was);
      }
    }
    const auto members = models.find(model);
    if (members == models.end() || members->second.size() < 2) return;
    const std::vector<std::size_t> group(members->second.begin(), members->second.end());
    const auto take = [&](std::map<ModelKey, std::vector<Key>>& part, Section section,
                          std::vector<LineFinding> found) {
      std::vector<Key>& keys = part[model];
      for (LineFinding& finding : found) {
        if (number) finding.universes = {*number};
        keys.push_back(key_of(finding, number, section, model.first, model.second, keys.size()));
        added.emplace_back(keys.back(), std::move(finding));
      }
      if (keys.empty()) part.erase(model);
    };
    std::vector<LineFinding> found;
    parts::personality_findings(at(), group, locale, found);
    take(personality, Section::Personality, std::move(found));
    found.clear();
    parts::firmware_findings(at(), group, locale, found);
    take(firmware, Section::Firmware, std::move(found));
  }

  void refresh_comms(const text::Locale& locale, std::vector<Key>& removed, Added& added) {
    removed.insert(removed.end(), comms.begin(), comms.end());
    comms.clear();
    std::vector<const DiagnosticSnapshot*> read;
    read.reserve(units.size());
    for (std::size_t p : units) read.push_back(at()[p]);
    std::vector<LineFinding> found;
    parts::comms_findings(read, locale, found);
    for (LineFinding& finding : found) {
      if (number) finding.universes = {*number};
      comms.push_back(key_of(finding, number, Section::Comms, 0, 0, comms.size()));
      added.emplace_back(comms.back(), std::move(finding));
    }
  }

  void refresh(const text::Locale& locale, std::vector<Key>& removed, Added& added) {
    for (const Run& run : runs_changed) refresh_group(run, locale, removed, added);
    for (const Pair& pair : pairs_new) {
      const auto state = pairs.find(pair);
      if (state != pairs.end() && !state->second.shown && !absorbed(pair))
        show_pair(pair, state->second, locale, added);
    }
    for (const ModelKey& model : models_changed) refresh_model(model, locale, removed, added);
    if (comms_changed) refresh_comms(locale, removed, added);
    runs_changed.clear();
    models_changed.clear();
    pairs_new.clear();
    comms_changed = false;
  }
};

struct KeptLineFindings::Shown {
  std::vector<Key> keys;
  // The units' snapshots by position as the universes took them in, one
  // for all of them: a universe's own take as many places as the line.
  std::vector<const snapshot::DiagnosticSnapshot*> line;
};

KeptLineFindings::KeptLineFindings(text::Locale locale)
    : locale_(std::move(locale)), keys_(std::make_unique<Shown>()), version_(next_version()) {}
KeptLineFindings::~KeptLineFindings() = default;
KeptLineFindings::KeptLineFindings(KeptLineFindings&&) noexcept = default;
KeptLineFindings& KeptLineFindings::operator=(KeptLineFindings&&) noexcept = default;

KeptLineFindings::Universe& KeptLineFindings::universe_of(const std::optional<std::uint16_t>& number) {
  std::unique_ptr<Universe>& universe = universes_[number];
  if (!universe) {
    universe = std::make_unique<Universe>();
    universe->number = number;
    universe->line = &keys_->line;
  }
  return *universe;
}

bool KeptLineFindings::update(std::span<const Unit> units, std::vector<LineFindingsEdit::Splice>* splices) {
  if (splices) splices->clear();
  using snapshot::DiagnosticSnapshot;
  std::vector<Key> removed;
  Universe::Added added;
  const std::size_t line = std::max(units.size(), units_.size());
  std::vector<Unit> now(units.begin(), units.end());
  std::vector<std::pair<std::size_t, const DiagnosticSnapshot*>> adding;
  for (std::size_t p = 0; p < line; ++p) {
    const DiagnosticSnapshot* was = p < units_.size() ? units_[p].get() : nullptr;
    const DiagnosticSnapshot* is = p < now.size() ? now[p].get() : nullptr;
    if (was == is) continue;
    if (was) universes_.at(universe_number(*was))->remove(p, removed);
    if (is) adding.emplace_back(p, is);
  }
  units_ = std::move(now);
  keys_->line.resize(units_.size(), nullptr);
  for (const auto& [p, unit] : adding) universe_of(universe_number(*unit)).add(p, unit);
  for (auto at = universes_.begin(); at != universes_.end();) {
    at->second->refresh(locale_, removed, added);
    at = at->second->units.empty() ? universes_.erase(at) : std::next(at);
  }
  if (removed.empty() && added.empty()) return false;

  // The list edited in place: a finding worked out again takes its old
  // place, what went is closed up, the new ones merged in from the back.
  // Taken in the order of their keys, the changes come in the list's order,
  // a new finding before the one whose place it takes.
  std::sort(removed.begin(), removed.end());
  std::sort(added.begin(), added.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<Key>& keys = keys_->keys;
  const auto place_of = [&keys](const Key& key) {
    return static_cast<std::size_t>(std::lower_bound(keys.begin(), keys.end(), key) - keys.begin());
  };
  bool changed = false;
  std::vector<Key> gone;
  Universe::Added fresh;
  auto r = removed.begin();
  auto a = added.begin();
  while (r != removed.end() || a != added.end()) {
    if (a == added.end() || (r != removed.end() && *r < a->first)) {
      if (splices) note(splices, place_of(*r), true, nullptr);
      gone.push_back(*r++);
    } else if (r == removed.end() || a->first < *r) {
      if (splices) note(splices, place_of(a->first), false, &a->second);
      fresh.push_back(std::move(*a++));
    } else {
      const std::size_t at = place_of(*r);
      if (!(findings_[at] == a->second)) {
        note(splices, at, true, &a->second);
        findings_[at] = std::move(a->second);
        changed = true;
      }
      ++r;
      ++a;
    }
  }
  if (!gone.empty()) {
    changed = true;
    std::size_t kept_to = 0;
    auto next_gone = gone.begin();
    for (std::size_t i = 0; i < keys.size(); ++i) {
      while (next_gone != gone.end() && *next_gone < keys[i]) ++next_gone;
      if (next_gone != gone.end() && *next_gone == keys[i]) continue;
      if (kept_to != i) {
        keys[kept_to] = keys[i];
        findings_[kept_to] = std::move(findings_[i]);
      }
      ++kept_to;
    }
    keys.resize(kept_to);
    findings_.resize(kept_to);
  }
  if (!fresh.empty()) {
    changed = true;
    std::size_t old_end = keys.size();
    std::size_t left = fresh.size();
    keys.resize(old_end + left);
    findings_.resize(old_end + left);
    for (std::size_t to = keys.size(); left > 0; --to) {
      if (old_end > 0 && fresh[left - 1].first < keys[old_end - 1]) {
        keys[to - 1] = keys[old_end - 1];
        findings_[to - 1] = std::move(findings_[old_end - 1]);
        --old_end;
      } else {
        keys[to - 1] = fresh[left - 1].first;
        findings_[to - 1] = std::move(fresh[left - 1].second);
        --left;
      }
    }
  }
  if (changed) version_ = next_version();
  return changed;
}

}  // namespace veltrix::findings::line
