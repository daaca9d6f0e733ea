/*
 * Finds units on one line whose DMX slots overlap and words a finding for each case. Every unit is
 * turned into ranges, one for its root and one for each module that takes slots, and the ranges of
 * different units are compared two by two. Overlaps are gathered by pair of units; three or more
 * roots on exactly the same slots are then taken out as one group, and the pairs left over get a
 * finding each. Units are known by their position in the line throughout, so the line must stay
 * unchanged while its ranges are in use.
 */
#include "veltrix/findings/line/address.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "line_parts.hpp"
#include "pair_slot_texts.hpp"
#include "veltrix/findings/line/texts.hpp"
#include "veltrix/text/render.hpp"

namespace veltrix::findings::line {
namespace {

using assess::Finding;
using assess::Severity;
using snapshot::DiagnosticSnapshot;
using text::Message;

using parts::Overlap;
using parts::Pair;

// A DMX512 universe ends at this slot; counting starts at 1.
constexpr std::uint32_t kLastSlot = 512;

std::optional<Range> range_of(std::size_t unit, std::uint16_t module,
                              const snapshot::DmxConfig& config) {
  const std::uint32_t start = config.start_address;
  const std::uint32_t footprint = config.placing_footprint();
  // No range for a start outside 1 to 512 or for a device that takes no slots. This also keeps the
  // subtraction below from going under zero.
  if (start < 1 || start > kLastSlot || footprint == 0) return std::nullopt;
  // Cut off at the end of the universe: start 510 with a footprint of 10 would reach 519 and
  // becomes 510 to 512.
  const std::uint32_t last = std::min(start + footprint - 1, kLastSlot);
  return Range{unit, module, static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(last)};
}

// Same manufacturer, model and personality.
bool same_setup(const DiagnosticSnapshot& a, const DiagnosticSnapshot& b) {
  return a.uid.manufacturer_id == b.uid.manufacturer_id &&
         a.identity.info.model_id == b.identity.info.model_id &&
         a.config.personality == b.config.personality;
}

// Keeps the first of equal texts and the order they came in, which returning the set itself would
// lose.
std::vector<std::string> unique(std::vector<std::string> texts) {
  std::set<std::string> seen;
  std::vector<std::string> out;
  for (std::string& t : texts) {
    // insert copies `t` into the set, so it can still be moved out afterwards.
    if (seen.insert(t).second) out.push_back(std::move(t));
  }
  return out;
}

}  // namespace

namespace parts {

// Touching and overlapping runs are joined before wording, so 1 to 4 and 5 to 8 are named as one
// run.
std::string runs_text(std::vector<Run> runs) {
  std::vector<std::string> texts;
  for (const Run& r : merge_runs(std::move(runs))) texts.push_back(span(r.first, r.second));
  return list(texts);
}

// True only when the roots' equal ranges are all that the pair shares. A second record, such as a
// module that also reaches into those slots, makes it an ordinary overlap.
bool identical(const std::vector<Overlap>& records) {
  if (records.size() != 1) return false;
  const Overlap& o = records.front();
  return o.low.module == 0 && o.high.module == 0 && o.low.first == o.high.first &&
         o.low.last == o.high.last;
}

// Appends the root first, as module 0, and then the modules in their stored order; a device
// without a usable range adds nothing.
void unit_ranges(std::size_t position, const DiagnosticSnapshot& unit, std::vector<Range>& out) {
  if (auto r = range_of(position, 0, unit.config)) out.push_back(*r);
  for (const auto& sub : unit.sub_devices) {
    if (auto r = range_of(position, sub.number, sub.config)) out.push_back(*r);
  }
}

std::optional<Overlap> overlap(const Range& x, const Range& y) {
  // The later start and the earlier end bound the shared slots: 1 to 16 and 10 to 20 give 10 to
  // 16, while 1 to 8 and 9 to 16 give 9 to 8, which is none.
  const std::uint16_t first = std::max(x.first, y.first);
  const std::uint16_t last = std::min(x.last, y.last);
  if (first > last) return std::nullopt;
  // Ordered by unit, not by slot, so that a pair has the same low and high side in each of its
  // records. The caller must not pass two ranges of one unit.
  const bool x_low = x.unit < y.unit;
  return Overlap{x_low ? x : y, x_low ? y : x, {first, last}};
}

// `records` must be the overlaps of just this pair. The two texts and `slot_texts` are optional:
// without them the names and slot texts are worked out here and the sentence is rendered in full.
LineFinding pair_finding(Line line, const Pair& pair, const std::vector<Overlap>& records,
                         const text::Locale& locale, const std::string* low_text, const std::string* high_text,
                         PairSlotTextsKept* slot_texts) {
  const DiagnosticSnapshot& a = *line[pair.first];
  const DiagnosticSnapshot& b = *line[pair.second];
  const bool same = identical(records);
  // The setup is looked at only when the slots are identical, so a partial overlap is a warning
  // even between two units of the same model.
  const bool setup = same && same_setup(a, b);
  // Holds the slot texts when none are kept; `slots` then refers to this local, which has to live
  // to the end of the function.
  PairSlotTexts worded;
  PairSlotTexts& slots = slot_texts ? slot_texts->of(records) : (worded = pair_slot_texts(records));
  // A crowded line words a pair with most others: the six arguments go into
  // one block made for them, at its end, in the byte order of their names;
  // the finding is the one Finding(severity, Message, locale) makes of them.
  std::string id(same ? "line-address-shared" : "line-address-overlap");
  const auto with = [&](std::string a_text, std::string b_text) {
    text::Args args;
    args.reserve(6);
    args.emplace_hint(args.end(), "a", std::move(a_text));
    args.emplace_hint(args.end(), "a_slots", slots.a_slots);
    args.emplace_hint(args.end(), "b", std::move(b_text));
    args.emplace_hint(args.end(), "b_slots", slots.b_slots);
    args.emplace_hint(args.end(), "same_setup", setup);
    args.emplace_hint(args.end(), "shared", slots.shared);
    return args;
  };
  text::Args args = with(low_text ? *low_text : unit_text(a), high_text ? *high_text : unit_text(b));
  // References into `args`, good until it is moved into the finding at the end, so the sentence
  // has to be finished before that.
  const std::string& a_text = args.find("a")->second.as_text();
  const std::string& b_text = args.find("b")->second.as_text();
  // The sentence of the shape's pairs, when kept: learnt from its first
  // pair (rendered with marks for the names, checked against the pair
  // rendered), then joined around each pair's names.
  PairSentence& sentence = slots.sentence[setup ? 1 : 0];
  std::string said;
  if (slot_texts && sentence.state == PairSentence::State::Joined) {
    said = sentence.join(a_text, b_text);
  } else {
    said = text::render(id, args, locale);
    // Learning is tried only while the state is Unknown; in any state but Joined the pair is
    // rendered in full.
    if (slot_texts && sentence.state == PairSentence::State::Unknown) {
      static const std::string kLowMark = "\x01low\x01", kHighMark = "\x01high\x01";
      sentence.learn(text::render(id, with(kLowMark, kHighMark), locale), kLowMark, kHighMark, a_text, b_text,
                     said);
    }
  }
  return LineFinding{{},
                     {a.uid, b.uid},
                     Finding(same && setup ? Severity::Ok : Severity::Warning, std::move(id), std::move(args),
                             std::move(said))};
}

// `units` are positions in the line that share exactly `slots`. The finding lists all their uids
// but names each setup once, with its number of units.
LineFinding group_finding(Line line, const Run& slots, const std::vector<std::size_t>& units,
                          const text::Locale& locale) {
  // Setups in order of first appearance: (manufacturer, model, personality).
  std::vector<std::pair<std::tuple<std::uint16_t, std::uint16_t, std::uint8_t>,
                        std::vector<std::size_t>>>
      setups;
  for (std::size_t u : units) {
    const DiagnosticSnapshot& s = *line[u];
    const auto key = std::tuple{s.uid.manufacturer_id, s.identity.info.model_id, s.config.personality};
    // A linear search in a vector, because a map would sort the setups and lose the order in which
    // they first appear.
    auto found = std::find_if(setups.begin(), setups.end(),
                              [&](const auto& entry) { return entry.first == key; });
    if (found == setups.end()) found = setups.insert(setups.end(), {key, {}});
    found->second.push_back(u);
  }
  std::vector<std::string> texts;
  for (const auto& [key, members] : setups) {
    // Each setup has at least one member, the unit that created it, and that unit supplies the
    // model and mode names for the rest.
    const DiagnosticSnapshot& first = *line[members.front()];
    texts.push_back(std::to_string(members.size()) + " " + model_name(first) + " in " +
                    mode_text(first));
  }
  const bool one_setup = setups.size() == 1;
  LineFinding out;
  for (std::size_t u : units) out.uids.push_back(line[u]->uid);
  // Four units of one setup rate Ok; three of one and one of another give two setups and a
  // Warning.
  out.finding = Finding(one_setup ? Severity::Ok : Severity::Warning,
                        Message("line-address-shared-group")
                            .arg("count", units.size())
                            .arg("slots", "slots " + span(slots.first, slots.second))
                            .arg("setups", list(texts))
                            .arg("same_setup", one_setup),
                        locale);
  return out;
}

}  // namespace parts

// The result is ordered by unit, and address_findings relies on this when it looks up pairs.
std::vector<Range> ranges(std::span<const DiagnosticSnapshot* const> line) {
  std::vector<Range> out;
  for (std::size_t u = 0; u < line.size(); ++u) parts::unit_ranges(u, *line[u], out);
  return out;
}

std::string range_text(const Range& range) {
  if (range.module != 0) {
    return "module " + std::to_string(range.module) + " on slot " + span(range.first, range.last);
  }
  return "slots " + span(range.first, range.last);
}

// Takes the runs in any order. Sorting by start means that a run can only touch the last one
// written, so a single pass is enough.
std::vector<Run> merge_runs(std::vector<Run> runs) {
  std::sort(runs.begin(), runs.end());
  std::vector<Run> out;
  for (const Run& r : runs) {
    // The +1 joins neighbours as well: 1 to 4 followed by 5 to 8 becomes 1 to 8, while 1 to 4 and
    // 6 to 8 stay apart.
    if (!out.empty() && std::uint32_t{r.first} <= std::uint32_t{out.back().second} + 1) {
      // The larger end is kept because a run may lie inside the one before it, as 3 to 5 does in 1
      // to 10.
      out.back().second = std::max(out.back().second, r.second);
    } else {
      out.push_back(r);
    }
  }
  return out;
}

std::string side_text(std::span<const Range> ranges) {
  std::vector<Range> modules;
  for (const Range& r : ranges) {
    if (r.module != 0) modules.push_back(r);
  }
  // The short form needs three or more modules whose numbers rise by one in the order given.
  // Modules 1, 2, 3 qualify; 1, 2, 4 and 2, 1, 3 do not.
  bool consecutive = modules.size() >= 3;
  for (std::size_t i = 1; consecutive && i < modules.size(); ++i) {
    consecutive = std::uint32_t{modules[i].module} == std::uint32_t{modules[i - 1].module} + 1;
  }
  if (consecutive) {
    std::vector<Run> runs;
    for (const Range& m : modules) runs.emplace_back(m.first, m.last);
    return "modules " + std::to_string(modules.front().module) + "\u2013" +
           std::to_string(modules.back().module) + " on slots " + parts::runs_text(std::move(runs));
  }
  std::vector<std::string> texts;
  for (const Range& r : ranges) texts.push_back(range_text(r));
  // One range may overlap several on the other side and so be passed in more than once; its text
  // is kept once.
  return list(unique(std::move(texts)));
}

std::vector<LineFinding> address_findings(std::span<const DiagnosticSnapshot* const> line,
                                          const text::Locale& locale) {
  const std::vector<Range> all = ranges(line);

  // Pairs of units with the slots they share, range by range.
  std::map<Pair, std::vector<Overlap>> pairs;
  for (std::size_t i = 0; i < all.size(); ++i) {
    for (std::size_t j = i + 1; j < all.size(); ++j) {
      const Range& x = all[i];
      const Range& y = all[j];
      // A unit's own root and modules are not set against each other, which also meets the
      // precondition of parts::overlap.
      if (x.unit == y.unit) continue;
      if (auto shared = parts::overlap(x, y)) pairs[{shared->low.unit, shared->high.unit}].push_back(*shared);
    }
  }

  // Root ranges by their slots.
  std::map<Run, std::vector<std::size_t>> same_slots;
  for (const Range& r : all) {
    // Each unit adds at most one root range, so it can belong to only one of these lists, and the
    // positions in a list are ascending.
    if (r.module == 0) same_slots[{r.first, r.last}].push_back(r.unit);
  }

  std::vector<LineFinding> out;
  for (const auto& [slots, units] : same_slots) {
    if (units.size() < 3) continue;
    // A group is formed only if each two of its units share nothing but these slots. One further
    // overlap between two of them leaves all of them to be reported as pairs.
    bool whole = true;
    for (std::size_t i = 0; whole && i < units.size(); ++i) {
      for (std::size_t j = i + 1; whole && j < units.size(); ++j) {
        // Works because both positions are ascending, as they are in the keys of `pairs`.
        const auto found = pairs.find({units[i], units[j]});
        whole = found != pairs.end() && parts::identical(found->second);
      }
    }
    if (!whole) continue;
    for (std::size_t i = 0; i < units.size(); ++i) {
      // Removed before the pairs are worded, so no pair is reported a second time. Three units
      // lose their three pairs and leave one group finding.
      for (std::size_t j = i + 1; j < units.size(); ++j) pairs.erase({units[i], units[j]});
    }
    out.push_back(parts::group_finding(line, slots, units, locale));
  }
  // Groups come first, then the remaining pairs in the map's order, by lower and then higher
  // position.
  for (const auto& [pair, records] : pairs) out.push_back(parts::pair_finding(line, pair, records, locale));
  return out;
}

}  // namespace veltrix::findings::line
