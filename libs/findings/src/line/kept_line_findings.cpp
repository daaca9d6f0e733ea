#include "veltrix/findings/line/kept_line_findings.hpp"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "line_parts.hpp"
#include "pair_slot_texts.hpp"
#include "unit_pairs.hpp"
#include "veltrix/findings/line/splice_in_place.hpp"
#include "veltrix/findings/line/texts.hpp"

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
  std::size_t seq = 0;       // among a part's findings: the unit's position, or 0 for one alone

  friend auto operator<=>(const Key&, const Key&) = default;
};

Key key_of(const LineFinding& finding, const std::optional<std::uint16_t>& universe, Section section,
           std::size_t a, std::size_t b, std::size_t seq = 0) {
  return Key{-static_cast<int>(finding.finding.severity), universe, section, a, b, seq};
}

// A row of the kept list: the finding and where it stands. Every row of the
// list is one of these, so a row read back as one is.
struct Row : LineFinding {
  Key key;
};

const Key& key_of_row(const LineFindingRows::Row& row) { return static_cast<const Row&>(*row).key; }

// A key in two words that order as the key does: the severity (2 bits), the
// universe (whether there is one, and its number), the section, then `a`
// (42 bits), `b` and `seq` (32 bits each). Slots, model codes and
// positions along a line fit.
using Place = std::pair<std::uint64_t, std::uint64_t>;
Place place_of_key(const Key& key) {
  assert(key.worst >= -2 && key.worst <= 0);
  assert(key.a < (std::uint64_t{1} << 42) && key.b <= 0xFFFFFFFFu && key.seq <= 0xFFFFFFFFu);
  const std::uint64_t high = (static_cast<std::uint64_t>(key.worst + 2) << 62) |
                             (static_cast<std::uint64_t>(key.universe.has_value()) << 61) |
                             (static_cast<std::uint64_t>(key.universe.value_or(0)) << 45) |
                             (static_cast<std::uint64_t>(key.section) << 42) | static_cast<std::uint64_t>(key.a);
  const std::uint64_t low = (static_cast<std::uint64_t>(key.b) << 32) | static_cast<std::uint64_t>(key.seq);
  return {high, low};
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

// One change of the list before, at `at` of it, noted in `splices` in the
// order of the list: a row removed, a row put there, or both.
template <class Splices, class Put>
void note(Splices& splices, std::size_t at, bool removes, Put* put) {
  if (splices.empty() || splices.back().at + splices.back().removed != at) splices.push_back({at, 0, {}});
  auto& splice = splices.back();
  if (removes) ++splice.removed;
  if (put) splice.inserted.push_back(*put);
}

// The splices that turn `removed` rows of the list before, from `at` on, into
// `inserted` rows, keeping as many rows as they share (alike(i, j): the i-th
// removed is the j-th inserted; row(j) the j-th inserted, shared) and noting only the
// rows that differ in `said`. The rows shared at both ends are kept, then
// those between by the shortest edit (Myers' greedy walk of the diagonals);
// an edit longer than `kMostSteps` rows, or one that would take more than
// `kMostLooks` comparisons, keeps what is between as one splice.
template <class Alike, class RowAt>
void differing(std::vector<LineFindingsEdit::Splice>& said, std::size_t at, std::size_t removed,
               std::size_t inserted, const Alike& alike, const RowAt& row) {
  static constexpr std::ptrdiff_t kMostSteps = 1024;
  static constexpr std::size_t kMostLooks = std::size_t{1} << 22;
  std::size_t head = 0;
  while (head < removed && head < inserted && alike(head, head)) ++head;
  std::size_t tail = 0;
  while (tail < removed - head && tail < inserted - head && alike(removed - 1 - tail, inserted - 1 - tail)) ++tail;
  const auto n = static_cast<std::ptrdiff_t>(removed - head - tail);
  const auto m = static_cast<std::ptrdiff_t>(inserted - head - tail);
  if (n == 0 && m == 0) return;
  const auto put = [&](std::size_t i, bool removes, std::optional<std::size_t> j) {
    if (j) {
      const LineFindingRows::Row& finding = row(head + *j);
      note(said, at + head + i, removes, &finding);
    } else {
      note(said, at + head + i, removes, static_cast<const LineFindingRows::Row*>(nullptr));
    }
  };
  const auto whole = [&] {
    for (std::ptrdiff_t k = 0; k < std::max(n, m); ++k)
      put(static_cast<std::size_t>(std::min(k, n)), k < n,
          k < m ? std::optional<std::size_t>(static_cast<std::size_t>(k)) : std::nullopt);
  };
  if (n == 0 || m == 0) return whole();
  // far[d][k + d]: the furthest removed row reached on diagonal k (removed
  // minus inserted) with d steps.
  const auto same = [&](std::ptrdiff_t x, std::ptrdiff_t y) {
    return alike(head + static_cast<std::size_t>(x), head + static_cast<std::size_t>(y));
  };
  std::vector<std::vector<std::ptrdiff_t>> far;
  std::size_t looks = 0;
  std::ptrdiff_t steps = -1;
  for (std::ptrdiff_t d = 0; d <= std::min(n + m, kMostSteps) && steps < 0 && looks <= kMostLooks; ++d) {
    std::vector<std::ptrdiff_t> reach(static_cast<std::size_t>(2 * d + 1));
    const auto before = [&](std::ptrdiff_t k) { return far.back()[static_cast<std::size_t>(k + d - 1)]; };
    for (std::ptrdiff_t k = -d; k <= d; k += 2) {
      std::ptrdiff_t x = 0;
      if (d > 0) x = (k == -d || (k != d && before(k - 1) < before(k + 1))) ? before(k + 1) : before(k - 1) + 1;
      std::ptrdiff_t y = x - k;
      while (x < n && y < m && same(x, y)) {
        ++x;
        ++y;
        ++looks;
      }
      ++looks;
      reach[static_cast<std::size_t>(k + d)] = x;
      if (x >= n && y >= m) steps = d;
    }
    far.push_back(std::move(reach));
  }
  if (steps < 0) return whole();
  // Walked back from the end: each step removes the row x of those before
  // or puts the row y there, at the point (x, y) it leaves from.
  struct Step {
    std::ptrdiff_t x, y;
    bool removes;
  };
  std::vector<Step> script;
  std::ptrdiff_t x = n, y = m;
  for (std::ptrdiff_t d = steps; d > 0; --d) {
    const std::vector<std::ptrdiff_t>& was = far[static_cast<std::size_t>(d - 1)];
    const auto before = [&](std::ptrdiff_t k) { return was[static_cast<std::size_t>(k + d - 1)]; };
    const std::ptrdiff_t k = x - y;
    const bool puts = k == -d || (k != d && before(k - 1) < before(k + 1));
    const std::ptrdiff_t from = puts ? k + 1 : k - 1;
    x = before(from);
    y = x - from;
    script.push_back({x, y, !puts});
  }
  for (auto step = script.rbegin(); step != script.rend(); ++step)
    put(static_cast<std::size_t>(step->x), step->removes,
        step->removes ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(step->y)));
}

// Whether `x` or `y` is in `set`.
bool either_in(const std::set<std::size_t>& set, std::size_t x, std::size_t y) {
  return set.contains(x) || set.contains(y);
}

}  // namespace kept

using kept::Key;
using kept::Section;
using kept::key_of;
using kept::next_version;
using kept::root_run;
using kept::universe_number;

// What one universe's units take part in, and the keys of the findings each
// part gave; the findings themselves stand in the line's list.
struct KeptLineFindings::Universe {
  using ModelKey = parts::ModelKey;
  using Overlap = parts::Overlap;
  using Pair = parts::Pair;
  using DiagnosticSnapshot = snapshot::DiagnosticSnapshot;
  // The findings an update gave, each in the row it stands in.
  using Added = std::vector<std::shared_ptr<const kept::Row>>;

  // A pair's overlaps are worked out again from the two units' ranges when
  // it is worded, not held: a crowded line has pairs by the square of its
  // units. Nor is its finding's key: that is the pair's own place with the
  // finding's severity.
  struct PairState {
    std::optional<Run> identical;  // the root run, when the pair is only that
    bool shown = false;            // false while a whole group says it
    assess::Severity severity = assess::Severity::Ok;  // the finding's, while shown
  };
  Key pair_key(const Pair& pair, const PairState& state) const {
    return Key{-static_cast<int>(state.severity), number, Section::Pair, pair.first, pair.second, 0};
  }

  // What the odd-one-out findings of a model were worded with: the
  // majority's mode and count, the model's first unit and the majority's.
  struct Majority {
    std::uint8_t mode = 0;
    std::size_t count = 0;
    std::size_t front = 0;
    std::size_t majority_front = 0;
    friend bool operator==(const Majority&, const Majority&) = default;
  };

  // One model's units and the findings they gave.
  struct Model {
    std::set<std::size_t> units;
    std::map<std::uint8_t, std::set<std::size_t>> modes;
    std::map<std::uint32_t, std::set<std::size_t>> versions;
    std::set<std::size_t> changed;  // since the last refresh
    std::optional<Majority> majority;  // while the odd ones out are shown
    std::map<std::size_t, Key> odd;    // by the odd unit's position
    std::optional<Key> split;
    std::optional<Key> firmware;
  };

  std::optional<std::uint16_t> number;
  // The line by position, its snapshots as the universes took them in.
  std::vector<const DiagnosticSnapshot*>* line = nullptr;
  std::vector<const DiagnosticSnapshot*>& at() const { return *line; }
  std::set<std::size_t> units;

  // By position (a line's positions are few and dense, and a crowded line
  // looks each of these up for every pair): each unit's ranges, none where
  // the universe holds no unit or the unit takes no slots.
  std::vector<std::vector<Range>> ranges;
  // Each unit's text as its pairs name it (unit_text), worded once a read:
  // a crowded line names each unit in a pair with most others.
  std::vector<std::string> texts;
  // The pairs' slot texts by the shape of their overlaps: a crowded line's
  // pairs are of a few shapes.
  parts::PairSlotTextsKept slot_texts;
  // The ranges by their first slot, and the most slots one range took (it
  // only grows): the ranges a range can overlap start on its slots or at
  // most that many before.
  std::map<std::uint16_t, std::vector<Range>> starting;
  std::size_t longest = 1;
  // The pairs and their states, by the units' positions: flat, as a
  // crowded line gives every unit a partner in most others.
  parts::UnitPairs<PairState> pairs;
  std::map<std::size_t, Run> roots;
  std::map<Run, std::set<std::size_t>> same_slots;
  std::map<Run, std::size_t> identical_pairs;
  std::map<Run, Key> groups;  // the runs of three or more, every pair identical

  std::map<ModelKey, Model> models;

  // The units with a communication count, by position, and those of them
  // that count corrupted frames; the findings shown, and the count of clean
  // units they were worded with.
  std::map<std::size_t, std::uint32_t> counted;
  std::set<std::size_t> dirty;
  std::optional<Key> comms_all;
  std::map<std::size_t, Key> comms_one;
  std::size_t comms_clean = 0;
  std::set<std::size_t> comms_changed;

  // An overlap of an added unit's range with another unit's, the `found`-th found.
  struct Near {
    std::size_t unit;
    std::size_t found;
    Overlap overlap;
  };
  // Kept for their storage from one unit's add, or one pair's wording, to the next.
  std::vector<Near> near_;
  std::vector<Near> near_sorted_;
  std::vector<std::size_t> near_counts_;

  // `near` in the order of (unit, found). Many, as a crowded line's unit
  // overlaps most others: counted out by unit (the positions are few), each
  // unit's in the order found.
  void sort_by_unit(std::vector<Near>& near) {
    static constexpr std::size_t kCountedFrom = 64;
    if (near.size() < kCountedFrom) {
      std::sort(near.begin(), near.end(),
                [](const Near& x, const Near& y) { return x.unit != y.unit ? x.unit < y.unit : x.found < y.found; });
      return;
    }
    std::vector<std::size_t>& at_unit = near_counts_;
    at_unit.assign(at().size() + 1, 0);
    for (const Near& n : near) ++at_unit[n.unit + 1];
    for (std::size_t u = 1; u < at_unit.size(); ++u) at_unit[u] += at_unit[u - 1];
    near_sorted_.resize(near.size());
    for (const Near& n : near) near_sorted_[at_unit[n.unit]++] = n;
    near.swap(near_sorted_);
  }
  std::vector<Overlap> records_;

  std::set<Run> runs_changed;
  std::set<ModelKey> models_changed;
  // The pairs an update's adds made, and where a pair's one overlap stands
  // in new_records_ (none for a pair of more, worked out again in their
  // order when shown). Their states are looked up when refreshed: a later
  // add of the update moves them.
  struct NewPair {
    Pair pair;
    std::size_t records_from, records_to;
  };
  std::vector<NewPair> pairs_new;
  std::vector<Overlap> new_records_;

  bool absorbed(const Pair& pair) const {
    const auto low = roots.find(pair.first), high = roots.find(pair.second);
    return low != roots.end() && high != roots.end() && low->second == high->second &&
           groups.contains(low->second);
  }

  void remove(std::size_t p, std::vector<Key>& removed) {
    const DiagnosticSnapshot* unit = at()[p];
    pairs.remove_unit(p, [&](std::size_t w, const PairState& state) {
      if (state.identical) --identical_pairs[*state.identical];
      if (state.shown) removed.push_back(pair_key({std::min(p, w), std::max(p, w)}, state));
    });
    if (p < ranges.size()) {
      for (const Range& range : ranges[p]) {
        const auto bucket = starting.find(range.first);
        std::vector<Range>& on = bucket->second;
        *std::find(on.begin(), on.end(), range) = on.back();
        on.pop_back();
        if (on.empty()) starting.erase(bucket);
      }
      std::vector<Range>().swap(ranges[p]);
    }
    if (auto root = roots.find(p); root != roots.end()) {
      auto slots = same_slots.find(root->second);
      slots->second.erase(p);
      if (slots->second.empty()) same_slots.erase(slots);
      runs_changed.insert(root->second);
      roots.erase(root);
    }
    const ModelKey key = parts::model_key(*unit);
    Model& model = models.at(key);
    model.units.erase(p);
    const auto drop = [p](auto& by, auto value) {
      const auto found = by.find(value);
      found->second.erase(p);
      if (found->second.empty()) by.erase(found);
    };
    drop(model.modes, unit->config.personality);
    drop(model.versions, unit->identity.info.software_version_id);
    model.changed.insert(p);
    models_changed.insert(key);
    if (counted.erase(p) != 0) {
      dirty.erase(p);
      comms_changed.insert(p);
    }
    units.erase(p);
    if (p < texts.size()) std::string().swap(texts[p]);
    at()[p] = nullptr;
  }

  void add(std::size_t p, const DiagnosticSnapshot* unit) {
    at()[p] = unit;
    units.insert(p);
    if (texts.size() <= p) {
      texts.resize(p + 1);
      ranges.resize(p + 1);
    }
    texts[p] = unit_text(*unit);
    std::vector<Range> mine;
    parts::unit_ranges(p, *unit, mine);
    if (!mine.empty()) {
      // The overlaps of its ranges with those of the others, by the other
      // unit, each unit's in the order found.
      std::vector<Near>& near = near_;
      near.clear();
      for (const Range& x : mine) {
        const std::size_t from = x.first > longest ? x.first - longest + 1 : 1;
        for (auto slot = starting.lower_bound(static_cast<std::uint16_t>(from));
             slot != starting.end() && slot->first <= x.last; ++slot) {
          for (const Range& y : slot->second)
            if (auto shared = parts::overlap(x, y)) near.push_back({y.unit, near.size(), *shared});
        }
      }
      sort_by_unit(near);
      std::vector<Overlap>& records = records_;
      for (auto from = near.begin(); from != near.end();) {
        const std::size_t w = from->unit;
        auto to = from;
        records.clear();
        for (; to != near.end() && to->unit == w; ++to) records.push_back(to->overlap);
        from = to;
        const Pair pair{std::min(p, w), std::max(p, w)};
        std::optional<Run> identical;
        if (parts::identical(records)) identical = root_run(records.front());
        if (identical) ++identical_pairs[*identical];
        pairs.add(pair.first, pair.second, PairState{identical});
        const std::size_t records_from = new_records_.size();
        if (records.size() == 1) new_records_.push_back(records.front());
        pairs_new.push_back({pair, records_from, new_records_.size()});
      }
      for (const Range& x : mine) {
        starting[x.first].push_back(x);
        longest = std::max<std::size_t>(longest, x.last - x.first + 1u);
      }
      if (mine.front().module == 0) {
        const Run run{mine.front().first, mine.front().last};
        roots.emplace(p, run);
        same_slots[run].insert(p);
        runs_changed.insert(run);
      }
      ranges[p] = std::move(mine);
    }
    const ModelKey key = parts::model_key(*unit);
    Model& model = models[key];
    model.units.insert(p);
    model.modes[unit->config.personality].insert(p);
    model.versions[unit->identity.info.software_version_id].insert(p);
    model.changed.insert(p);
    models_changed.insert(key);
    if (const auto& comms = unit->extras.comms) {
      const std::uint32_t total = parts::comms_total(*comms);
      counted.emplace(p, total);
      if (total != 0) dirty.insert(p);
      comms_changed.insert(p);
    }
  }

  // The overlaps of a pair's ranges, the lower unit's first (in records_,
  // kept for its storage: a crowded line's read words a pair with each
  // unit before it).
  const std::vector<Overlap>& records_of(const Pair& pair) {
    std::vector<Overlap>& records = records_;
    records.clear();
    for (const Range& x : ranges[pair.first]) {
      for (const Range& y : ranges[pair.second]) {
        if (auto shared = parts::overlap(x, y)) records.push_back(*shared);
      }
    }
    return records;
  }

  // `finding` of this universe shown as `section`, (a, b, seq) of it.
  Key show(LineFinding finding, Section section, std::size_t a, std::size_t b, std::size_t seq, Added& added) {
    if (number) finding.universes = {*number};
    const Key key = key_of(finding, number, section, a, b, seq);
    added.push_back(std::make_shared<const kept::Row>(kept::Row{std::move(finding), key}));
    return key;
  }

  // With `records` the pair's overlaps (records_of, the lower unit's first).
  void show_pair(const Pair& pair, PairState& state, const std::vector<Overlap>& records, const text::Locale& locale,
                 Added& added) {
    [[maybe_unused]] const Key key = show(parts::pair_finding(at(), pair, records, locale, &texts[pair.first],
                                                              &texts[pair.second], &slot_texts),
                                          Section::Pair, pair.first, pair.second, 0, added);
    state.shown = true;
    state.severity = added.back()->finding.severity;
    assert(key == pair_key(pair, state));
  }

  // The pairs among the units on `run` shown, or left to their group.
  void show_pairs_of(const Run& run, bool shown, const text::Locale& locale, std::vector<Key>& removed,
                     Added& added) {
    const auto members = same_slots.find(run);
    if (members == same_slots.end()) return;
    for (std::size_t u : members->second) {
      for (std::size_t w : pairs.above(u)) {
        if (!members->second.contains(w)) continue;
        const Pair pair{u, w};
        PairState& state = pairs.at(u, w);
        if (shown && !state.shown) {
          show_pair(pair, state, records_of(pair), locale, added);
        } else if (!shown && state.shown) {
          removed.push_back(pair_key(pair, state));
          state.shown = false;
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
    groups.emplace(run, show(parts::group_finding(at(), run, units_on, locale), Section::Group, run.first,
                             run.second, 0, added));
    if (was == groups.end()) show_pairs_of(run, false, locale, removed, added);
  }

  // A model's findings after its units in `changed` came, went or changed:
  // the odd ones out worded again only for those units while the majority
  // they are worded with stays, else all of them; the split and the
  // firmware finding, naming every unit, worded again.
  void refresh_model(const ModelKey& key, const text::Locale& locale, std::vector<Key>& removed, Added& added) {
    const auto found = models.find(key);
    Model& model = found->second;
    const std::set<std::size_t> changed = std::move(model.changed);
    model.changed.clear();
    std::optional<Majority> majority;
    bool split = false;
    if (model.units.size() >= 2 && model.modes.size() >= 2) {
      // The most units; on equal counts the higher personality.
      const std::pair<const std::uint8_t, std::set<std::size_t>>* most = nullptr;
      for (const auto& mode : model.modes)
        if (!most || mode.second.size() >= most->second.size()) most = &mode;
      if (2 * most->second.size() > model.units.size())
        majority = Majority{most->first, most->second.size(), *model.units.begin(), *most->second.begin()};
      else
        split = true;
    }
    const auto show_odd = [&](std::size_t p) {
      model.odd[p] = show(parts::odd_one_out(at(), p, majority->front, majority->count, majority->majority_front,
                                             locale),
                          Section::Personality, key.first, key.second, p, added);
    };
    if (majority && model.majority == majority &&
        !kept::either_in(changed, majority->front, majority->majority_front)) {
      for (std::size_t p : changed) {
        if (auto was = model.odd.find(p); was != model.odd.end()) {
          removed.push_back(was->second);
          model.odd.erase(was);
        }
        if (model.units.contains(p) && at()[p]->config.personality != majority->mode) show_odd(p);
      }
    } else {
      for (const auto& [p, shown] : model.odd) removed.push_back(shown);
      model.odd.clear();
      if (model.split) removed.push_back(*model.split);
      model.split.reset();
      if (majority) {
        for (const auto& [mode, on] : model.modes)
          if (mode != majority->mode)
            for (std::size_t p : on) show_odd(p);
      }
      if (split) {
        const std::vector<std::size_t> group(model.units.begin(), model.units.end());
        model.split = show(parts::personality_split(at(), group, locale), Section::Personality, key.first,
                           key.second, 0, added);
      }
    }
    model.majority = majority;

    if (model.firmware) removed.push_back(*model.firmware);
    model.firmware.reset();
    if (model.units.size() >= 2 && model.versions.size() >= 2) {
      const std::vector<std::size_t> group(model.units.begin(), model.units.end());
      std::vector<LineFinding> said;
      parts::firmware_findings(at(), group, locale, said);
      for (LineFinding& finding : said)
        model.firmware = show(std::move(finding), Section::Firmware, key.first, key.second, 0, added);
    }
    if (model.units.empty()) models.erase(found);
  }

  // The communication findings after the units in `comms_changed` came,
  // went or changed: while each corrupting unit is said apart and the count
  // of clean units stays, only those units' findings worded again.
  void refresh_comms(const text::Locale& locale, std::vector<Key>& removed, Added& added) {
    const std::size_t clean = counted.size() - dirty.size();
    const bool apart = counted.size() >= 2 && !dirty.empty() && clean != 0;
    const bool all = counted.size() >= 2 && !dirty.empty() && clean == 0;
    const auto show_one = [&](std::size_t p) {
      comms_one[p] = show(parts::comms_one_unit(at(), p, counted.at(p), clean, locale), Section::Comms, 0, 0, p,
                          added);
    };
    if (apart && !comms_one.empty() && clean == comms_clean) {
      for (std::size_t p : comms_changed) {
        if (auto was = comms_one.find(p); was != comms_one.end()) {
          removed.push_back(was->second);
          comms_one.erase(was);
        }
        if (dirty.contains(p)) show_one(p);
      }
    } else {
      for (const auto& [p, shown] : comms_one) removed.push_back(shown);
      comms_one.clear();
      if (comms_all) removed.push_back(*comms_all);
      comms_all.reset();
      if (apart) {
        for (std::size_t p : dirty) show_one(p);
      } else if (all) {
        const std::vector<std::pair<std::size_t, std::uint32_t>> in_order(counted.begin(), counted.end());
        comms_all = show(parts::comms_all(at(), in_order, locale), Section::Comms, 0, 0, 0, added);
      }
    }
    comms_clean = clean;
    comms_changed.clear();
  }

  void refresh(const text::Locale& locale, std::vector<Key>& removed, Added& added) {
    for (const Run& run : runs_changed) refresh_group(run, locale, removed, added);
    // Only a pair on one root run can be left to a group (every pair of a
    // group's units is).
    for (const NewPair& made : pairs_new) {
      PairState& state = pairs.at(made.pair.first, made.pair.second);
      if (state.shown || (state.identical && absorbed(made.pair))) continue;
      // One overlap as the add found it; more are put in records_of's order.
      if (made.records_to - made.records_from == 1) {
        records_.assign(1, new_records_[made.records_from]);
        show_pair(made.pair, state, records_, locale, added);
      } else {
        show_pair(made.pair, state, records_of(made.pair), locale, added);
      }
    }
    for (const ModelKey& model : models_changed) refresh_model(model, locale, removed, added);
    if (!comms_changed.empty()) refresh_comms(locale, removed, added);
    runs_changed.clear();
    models_changed.clear();
    pairs_new.clear();
    new_records_.clear();
  }
};

KeptLineFindings::KeptLineFindings(text::Locale locale)
    : locale_(std::move(locale)),
      line_(std::make_unique<std::vector<const snapshot::DiagnosticSnapshot*>>()),
      version_(next_version()) {}
KeptLineFindings::~KeptLineFindings() = default;
KeptLineFindings::KeptLineFindings(KeptLineFindings&&) noexcept = default;
KeptLineFindings& KeptLineFindings::operator=(KeptLineFindings&&) noexcept = default;

KeptLineFindings::Universe& KeptLineFindings::universe_of(const std::optional<std::uint16_t>& number) {
  std::unique_ptr<Universe>& universe = universes_[number];
  if (!universe) {
    universe = std::make_unique<Universe>();
    universe->number = number;
    universe->line = line_.get();
  }
  return *universe;
}

bool KeptLineFindings::update(std::span<const Unit> units, std::vector<LineFindingsEdit::Splice>* splices) {
  if (splices) splices->clear();
  using snapshot::DiagnosticSnapshot;
  std::vector<Key> removed;
  Universe::Added added;
  std::set<std::optional<std::uint16_t>> touched;
  if (units_.size() < units.size()) {
    units_.resize(units.size());
    line_->resize(units.size(), nullptr);
  }
  std::vector<std::pair<std::size_t, const DiagnosticSnapshot*>> adding;
  for (std::size_t p = 0; p < units_.size(); ++p) {
    const DiagnosticSnapshot* was = units_[p].get();
    const DiagnosticSnapshot* is = p < units.size() ? units[p].get() : nullptr;
    if (was == is) continue;
    if (was && is && parts::same_reading(*was, *is)) {
      // Read again alike: its findings stand, worded from this one as well.
      (*line_)[p] = is;
    } else {
      if (was) {
        touched.insert(universe_number(*was));
        universes_.at(universe_number(*was))->remove(p, removed);
      }
      if (is) adding.emplace_back(p, is);
    }
    units_[p] = p < units.size() ? units[p] : nullptr;
  }
  units_.resize(units.size());
  line_->resize(units.size());
  for (const auto& [p, unit] : adding) {
    touched.insert(universe_number(*unit));
    universe_of(universe_number(*unit)).add(p, unit);
  }
  for (const auto& number : touched) {
    const auto at = universes_.find(number);
    at->second->refresh(locale_, removed, added);
    if (at->second->units.empty()) universes_.erase(at);
  }
  if (removed.empty() && added.empty()) return false;

  // The list edited in place: a finding worked out again takes its old
  // place, what went is closed up, the new ones put in. Taken in the order
  // of their keys, the changes come in the list's order, a new finding
  // before the one whose place it takes.
  // Sorted by their places (the keys in two words, ordered as the keys
  // are), flat: a crowded line's first read makes 175,000 findings, and a
  // sort through their rows waited on the memory of each.
  std::vector<kept::Place> gone;
  gone.reserve(removed.size());
  for (const Key& key : removed) gone.push_back(kept::place_of_key(key));
  std::sort(gone.begin(), gone.end());
  std::vector<std::pair<kept::Place, std::size_t>> made;
  made.reserve(added.size());
  for (std::size_t k = 0; k < added.size(); ++k) made.emplace_back(kept::place_of_key(added[k]->key), k);
  std::sort(made.begin(), made.end());
  // Where a key stands in the list before. The keys are looked up in their
  // order, so each search starts where the last ended, by strides doubling.
  std::size_t from = 0;
  const auto place_of = [this, &from](const kept::Place& key) {
    const std::size_t size = places_.size();
    std::size_t low = from, high = from, stride = 1;
    while (high < size && places_[high] < key) {
      low = high + 1;
      high = from + stride;
      stride *= 2;
    }
    high = std::min(high, size);
    while (low < high) {
      const std::size_t middle = low + (high - low) / 2;
      if (places_[middle] < key)
        low = middle + 1;
      else
        high = middle;
    }
    from = low;
    return low;
  };
  std::vector<LineFindingRows::Splice> edits;
  const auto change = [&](std::size_t at, bool removes, const std::shared_ptr<const kept::Row>* put) {
    const LineFindingRows::Row row = put ? *put : nullptr;
    kept::note(edits, at, removes, put ? &row : nullptr);
  };
  auto r = gone.begin();
  auto a = made.begin();
  while (r != gone.end() || a != made.end()) {
    if (a == made.end() || (r != gone.end() && *r < a->first)) {
      change(place_of(*r++), true, nullptr);
    } else if (r == gone.end() || a->first < *r) {
      change(place_of(a->first), false, &added[a->second]);
      ++a;
    } else {
      const std::size_t at = place_of(*r);
      if (!(findings_[at] == static_cast<const LineFinding&>(*added[a->second]))) change(at, true, &added[a->second]);
      ++r;
      ++a;
    }
  }
  if (edits.empty()) return false;
  // A finding worked out again under another key (its units moved along the
  // line) may say what it said: the rows kept in place are no change, and
  // only the rows that differ are said to.
  std::vector<LineFindingsEdit::Splice> ignored;
  std::vector<LineFindingsEdit::Splice>& said = splices ? *splices : ignored;
  for (const LineFindingRows::Splice& edit : edits)
    kept::differing(said, edit.at, edit.removed, edit.inserted.size(),
                    [&](std::size_t i, std::size_t j) { return findings_[edit.at + i] == *edit.inserted[j]; },
                    [&](std::size_t j) -> const LineFindingRows::Row& { return edit.inserted[j]; });
  splice_in_place(places_, 0, edits,
                  [](const LineFindingRows::Row& row) { return kept::place_of_key(kept::key_of_row(row)); });
  findings_.splice(edits);
  assert(places_.size() == findings_.size());
  if (said.empty()) return false;
  version_ = next_version();
  return true;
}

}  // namespace veltrix::findings::line
