/*
 * Checks a plan against the units of a line without sending anything, and shifts a plan's
 * addresses when one unit changes personality. check first builds one UnitCheck for each row, then
 * one for each unit without a row, and only then compares the resulting slots in pairs for
 * overlaps and groups the stacked units. Refusals and overlaps are recorded, not returned as
 * errors; PlanApply::create decides from them whether the plan can be sent. reflow does no
 * checking, so its result has to go through check again.
 */
#include "veltrix/tasks/edit/plan/check.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "veltrix/core/utf8.hpp"

namespace veltrix::tasks::edit::plan {
namespace {

using text::Message;
using text::Sentence;

// The last unit of the line with each UID.
std::map<rdm::Uid, const LineUnit*> index_of(std::span<const LineUnit> line) {
  std::map<rdm::Uid, const LineUnit*> index;
  for (const LineUnit& unit : line) index[unit.uid] = &unit;
  return index;
}

// Returns null when the plan has no row for the unit. With duplicate rows the first counts, which
// is also the one check examines in full.
const PlanRow* first_row(const std::vector<PlanRow>& rows, const rdm::Uid& uid) {
  for (const PlanRow& row : rows) {
    if (row.uid == uid) return &row;
  }
  return nullptr;
}

PlanRow* first_row(std::vector<PlanRow>& rows, const rdm::Uid& uid) {
  for (PlanRow& row : rows) {
    if (row.uid == uid) return &row;
  }
  return nullptr;
}

Setting current(const LineUnit& unit) {
  return Setting{unit.address, unit.personality, unit.footprint_in(unit.personality)};
}

// The check of a row for a unit on the line: where it would be and the one
// refusal of its row, if any.
UnitCheck check_row(const LineUnit& unit, const PlanRow& row, const text::Locale& locale) {
  UnitCheck out;
  out.uid = unit.uid;
  out.label = unit.label;
  out.in_plan = true;
  out.from = current(unit);
  // A value absent from the row means the unit keeps the one it has.
  const std::uint8_t p = row.personality.value_or(unit.personality);
  const std::uint16_t a = row.dmx_address.value_or(unit.address);
  const std::size_t listed = unit.personalities.size();
  auto refuse = [&](Message m) { out.refusals.emplace_back(std::move(m), locale); };

  // With 4 personalities listed, 1 to 4 are accepted. The test is skipped when the personality
  // stays the same, so a unit whose current personality is not listed can still be given an
  // address.
  if (p != unit.personality && (p == 0 || p > std::min<std::size_t>(listed, 255))) {
    out.to = Setting{a, p, std::nullopt};
    refuse(Message("edit-personality-missing").arg("number", p).arg("count", listed));
    return out;
  }
  const auto footprint = unit.footprint_in(p);
  if (!footprint) {
    // Without a footprint the target has no slots, so this unit takes no part in the overlap
    // search.
    out.to = Setting{a, p, std::nullopt};
    refuse(Message("plan-footprint-unknown").arg("uid", named(unit.uid, unit.label)).arg("number", p));
    return out;
  }
  out.to = Setting{a, p, *footprint};
  if (*footprint == 0) {
    // With a footprint of zero an address has no meaning, so only a row that would change it is
    // refused.
    if (a != unit.address) refuse(Message("edit-no-address"));
    return out;
  }
  // The highest start address at which the footprint still ends by slot 512: a footprint of 16
  // gives 497, since 497 + 15 is 512. The cap at 512 keeps the result at 1 or more.
  const std::uint32_t last = 513 - std::min<std::uint32_t>(*footprint, 512);
  // One comparison covers both ends: address 0 wraps to 65535 and is refused like one that is too
  // high. The target set above stays, so overlaps are still reported for a refused address.
  if (static_cast<std::uint16_t>(a - 1) >= last) {
    refuse(Message("edit-address-past-end")
               .arg("address", a)
               .arg("footprint", *footprint)
               .arg("last", last));
  }
  return out;
}

}  // namespace

// A label that is empty or only white space counts as none, so a sentence always has something to
// show.
std::string named(const rdm::Uid& uid, const std::optional<std::string>& label) {
  if (label) {
    const std::string_view trimmed = core::utf8::trim_white_space(*label);
    if (!trimmed.empty()) return std::string(trimmed);
  }
  return uid.to_string();
}

CheckedPlan check(std::span<const LineUnit> line, const Plan& plan, const text::Locale& locale) {
  const auto index = index_of(line);
  std::set<rdm::Uid> seen;
  CheckedPlan out;
  out.put_back = plan.put_back;

  // 2. The rows, in plan order.
  for (const PlanRow& row : plan.rows) {
    const auto found = index.find(row.uid);
    const LineUnit* unit = found == index.end() ? nullptr : found->second;
    // The insertion fails from the second row for a UID onwards; the first row has been checked as
    // usual.
    if (!seen.insert(row.uid).second) {
      // from and to stay empty here, so the repeated row is neither a change nor a second set of
      // slots for the unit.
      UnitCheck twice;
      twice.uid = row.uid;
      if (unit) twice.label = unit->label;
      twice.in_plan = true;
      twice.refusals.emplace_back(Message("plan-twice").arg("uid", named(row.uid, twice.label)),
                                  locale);
      out.units.push_back(std::move(twice));
    } else if (!unit) {
      UnitCheck absent;
      absent.uid = row.uid;
      absent.in_plan = true;
      absent.refusals.emplace_back(Message("plan-not-on-line").arg("uid", row.uid.to_string()),
                                   locale);
      out.units.push_back(std::move(absent));
    } else {
      out.units.push_back(check_row(*unit, row, locale));
    }
  }

  // 3. The rest of the line, as it stands.
  for (const LineUnit& unit : line) {
    if (seen.contains(unit.uid)) continue;
    UnitCheck stays;
    stays.uid = unit.uid;
    stays.label = unit.label;
    // Equal from and to make changes() false, yet the unit keeps its slots in the search, so a
    // changing unit that lands on it is found.
    stays.from = stays.to = current(unit);
    out.units.push_back(std::move(stays));
  }

  // 4. Overlaps that a changing unit makes.
  struct Placed {
    // Points into out.units, which must not grow or be reordered from here on.
    const UnitCheck* check;
    std::uint16_t first;
    std::uint16_t last;
  };
  std::vector<Placed> placed;
  for (const UnitCheck& u : out.units) {
    if (!u.to) continue;
    if (const auto slots = u.to->slots()) placed.push_back({&u, slots->first, slots->second});
  }
  // Model ids are assigned by each manufacturer, so both ids have to match. A UID that is not on
  // the line matches nothing.
  auto same_model = [&](const rdm::Uid& a, const rdm::Uid& b) {
    const auto ua = index.find(a);
    const auto ub = index.find(b);
    return a.manufacturer_id == b.manufacturer_id && ua != index.end() && ub != index.end() &&
           ua->second->model_id == ub->second->model_id;
  };
  std::set<rdm::Uid> stacked_uids;
  for (std::size_t i = 0; i < placed.size(); ++i) {
    for (std::size_t j = i + 1; j < placed.size(); ++j) {
      const Placed& x = placed[i];
      const Placed& y = placed[j];
      if (x.check->uid == y.check->uid) continue;
      // An overlap between two units that both stay put is not the plan's doing and is left out.
      if (!x.check->changes() && !y.check->changes()) continue;
      // Both ends are inclusive: slots 1 to 16 and 10 to 25 share 10 to 16, while 1 to 16 and 17
      // to 32 give first 17 and last 16, which is no overlap.
      const std::uint16_t first = std::max(x.first, y.first);
      const std::uint16_t last = std::min(x.last, y.last);
      if (first > last) continue;
      // Units of one model in the same personality on exactly the same slots count as stacked,
      // which PlanApply::create lets through; sharing only some slots does not.
      const bool stacked = x.first == y.first && x.last == y.last &&
                           x.check->to->personality == y.check->to->personality &&
                           same_model(x.check->uid, y.check->uid);
      PlanOverlap overlap{x.check->uid, y.check->uid, first, last, stacked, {}};
      overlap.sentence = Sentence(Message(stacked ? "plan-stacked" : "plan-overlap")
                                      .arg("a", named(x.check->uid, x.check->label))
                                      .arg("b", named(y.check->uid, y.check->label))
                                      .arg("first", first)
                                      .arg("last", last),
                                  locale);
      out.overlaps.push_back(std::move(overlap));
      if (stacked) stacked_uids.insert({x.check->uid, y.check->uid});
    }
  }

  // 5. The stacks: the stacked units grouped by personality and slots.
  struct Group {
    std::tuple<std::uint8_t, std::uint16_t, std::uint16_t> key;
    std::vector<rdm::Uid> uids;
    std::string names;
  };
  std::vector<Group> groups;
  for (const Placed& p : placed) {
    if (!stacked_uids.contains(p.check->uid)) continue;
    const auto key = std::tuple{p.check->to->personality, p.first, p.last};
    auto g = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.key == key; });
    // New groups go at the end, so the stacks come out in the order their first units were placed.
    if (g == groups.end()) g = groups.insert(groups.end(), Group{key, {}, {}});
    if (!g->uids.empty()) g->names += ", ";
    g->uids.push_back(p.check->uid);
    g->names += named(p.check->uid, p.check->label);
  }
  for (Group& g : groups) {
    const auto [personality, first, last] = g.key;
    // Taken before the uids are moved into the PlanStack below.
    const std::size_t count = g.uids.size();
    Sentence sentence(Message("plan-stack")
                          .arg("count", count)
                          .arg("units", std::move(g.names))
                          .arg("first", first)
                          .arg("last", last),
                      locale);
    out.stacks.push_back(PlanStack{std::move(g.uids), first, last, std::move(sentence)});
  }
  return out;
}

// Returns a copy of the plan with the unit in the given personality and the units behind it
// shifted by the change in its footprint. A UID that is not on the line gives the plan back
// unchanged.
Plan reflow(std::span<const LineUnit> line, const Plan& plan, const rdm::Uid& uid,
            std::uint8_t personality) {
  Plan out = plan;
  const auto unit = std::find_if(line.begin(), line.end(),
                                 [&](const LineUnit& u) { return u.uid == uid; });
  if (unit == line.end()) return out;

  // Where the plan had the unit, and how much longer it gets.
  auto planned = [&](const LineUnit& u) {
    // Row values win over the unit's own, so reflowing a plan again starts from its earlier shifts
    // and not from the line.
    const PlanRow* row = first_row(plan.rows, u.uid);
    return std::pair{row && row->dmx_address ? *row->dmx_address : u.address,
                     row && row->personality ? *row->personality : u.personality};
  };
  const auto [a0, p0] = planned(*unit);
  const auto old_footprint = unit->footprint_in(p0);
  const auto new_footprint = unit->footprint_in(personality);
  std::int32_t change = 0;
  // The shift is known only if both footprints are known and not zero; otherwise just the
  // personality is changed.
  if (old_footprint && new_footprint && *old_footprint > 0 && *new_footprint > 0) {
    change = std::int32_t{*new_footprint} - std::int32_t{*old_footprint};
  }

  if (PlanRow* row = first_row(out.rows, uid)) {
    row->personality = personality;
  } else {
    out.rows.push_back(PlanRow{uid, std::nullopt, personality});
  }
  if (change == 0) return out;

  for (const LineUnit& other : line) {
    if (other.uid == uid) continue;
    const auto [a, p] = planned(other);
    // Units at the same start address or before it stay, including those stacked with the changed
    // unit.
    if (a <= a0) continue;
    const auto footprint = other.footprint_in(p);
    if (footprint && *footprint == 0) continue;
    // Going from 16 to 24 slots moves a unit at 17 to 25. The clamp only keeps the sum within the
    // address type; an address too high for the footprint is left for check to refuse.
    const auto moved = static_cast<std::uint16_t>(std::clamp<std::int32_t>(a + change, 1, 0xFFFF));
    if (PlanRow* row = first_row(out.rows, other.uid)) {
      row->dmx_address = moved;
    } else {
      out.rows.push_back(PlanRow{other.uid, moved, std::nullopt});
    }
  }
  return out;
}

}  // namespace veltrix::tasks::edit::plan
