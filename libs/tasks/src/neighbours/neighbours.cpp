/*
 * Reads which DMX slots the other units on the line take, then answers which of them meet given
 * slots. `read` fills two lists: `runs`, the ranges it could place, and `unchecked`, the units
 * whose place is not known; a unit that takes no slots lands in neither. `overlap_run` and
 * `sharing` look at `runs` alone, so an empty answer from them says nothing about the unchecked
 * units, which `unchecked_note` puts into words.
 */
#include "veltrix/tasks/neighbours/neighbours.hpp"

#include <algorithm>

#include "veltrix/tasks/output/hold.hpp"
#include "veltrix/rdm/sub_device.hpp"

namespace veltrix::tasks::neighbours {

using rdm::RdmError;

namespace {

// The most sub-devices a unit without footprint is asked about one by one.
constexpr std::uint16_t kMostSubDevices = 64;

// A failure that ends the whole read rather than one unit's.
bool ends_read(const RdmError& e) {
  return e.kind() == RdmError::Kind::Transport || e.kind() == RdmError::Kind::Cancelled;
}

// `ask()`, asked once more after a failure that does not end the read.
template <class F>
auto asked_twice(F&& ask) {
  auto first = ask();
  // The second result stands whatever it is; there is no third try.
  if (first || ends_read(first.error())) return first;
  return ask();
}

}  // namespace

std::optional<Run> run(const rdm::Uid& uid, std::uint16_t sub_device, std::uint16_t start,
                       std::uint16_t footprint) {
  if (start < 1 || start > 512) return std::nullopt;
  // Worked in 32 bits, since start 512 with footprint 65535 would wrap in 16. Start 510 with
  // footprint 6 gives 515, cut to 512; footprint 0 gives a run of the start slot alone.
  const std::uint32_t last = std::max<std::uint32_t>(start, std::uint32_t{start} + footprint - 1);
  return Run{uid, sub_device, start, static_cast<std::uint16_t>(std::min<std::uint32_t>(last, 512))};
}

Result<Neighbours, RdmError> Neighbours::read(rdm::Controller& controller,
                                              const rdm::Uid& under_test,
                                              const chosen::Chosen& chosen,
                                              const knowledge::quirks::ProfileLibrary& models) {
  auto found = controller.discover();
  if (!found) return std::move(found).error();
  Neighbours out;
  for (const rdm::Uid& uid : *found) {
    if (uid == under_test) continue;
    if (!chosen.is_chosen(uid)) {
      out.unchecked.push_back(uid);
      continue;
    }
    auto placed = asked_twice([&] { return output::place(controller, uid, models); });
    if (!placed) {
      // This drops the runs gathered so far; other failures cost only this unit.
      if (ends_read(placed.error())) return std::move(placed).error();
      out.unchecked.push_back(uid);
      continue;
    }
    const auto& [info, where] = *placed;
    // A root footprint stands for the whole unit: it is entered as sub-device 0 and the
    // sub-devices are not asked.
    if (where.footprint != 0) {
      if (auto r = run(uid, 0, where.start_address, where.footprint)) {
        out.runs.push_back(*r);
      } else {
        out.unchecked.push_back(uid);
      }
      continue;
    }
    if (info.sub_device_count == 0) continue;  // takes no slots
    if (info.sub_device_count > kMostSubDevices) {
      out.unchecked.push_back(uid);
      continue;
    }
    // Held back until every sub-device has answered, so that a unit is not in `runs` in part and
    // in `unchecked` as well.
    std::vector<Run> mine;
    bool told = true;
    for (std::uint16_t n = 1; n <= info.sub_device_count && told; ++n) {
      const rdm::SubDevice sub(controller, uid, n);
      auto sub_info = asked_twice([&] { return sub.device_info(); });
      if (!sub_info) {
        if (ends_read(sub_info.error())) return std::move(sub_info).error();
        told = false;
        break;
      }
      if (sub_info->dmx_footprint == 0) continue;
      if (auto r = run(uid, n, sub_info->dmx_start_address, sub_info->dmx_footprint)) {
        mine.push_back(*r);
      } else {
        told = false;
      }
    }
    if (told) {
      out.runs.insert(out.runs.end(), mine.begin(), mine.end());
    } else {
      out.unchecked.push_back(uid);
    }
  }
  return out;
}

std::optional<std::pair<std::uint16_t, Run>> Neighbours::overlap_run(std::uint16_t first,
                                                                     std::uint16_t count) const {
  // The limit keeps `slot` within 16 bits for the cast below: first 65530 with count 10 stops
  // after slot 65535. A count of 0 finds nothing.
  const std::uint32_t end = std::min<std::uint32_t>(std::uint32_t{first} + count, 65536);
  // The lowest shared slot wins, and among the runs covering it the earliest in `runs`.
  for (std::uint32_t slot = first; slot < end; ++slot) {
    for (const Run& r : runs) {
      if (r.first <= slot && slot <= r.last) return std::pair{static_cast<std::uint16_t>(slot), r};
    }
  }
  return std::nullopt;
}

std::vector<rdm::Uid> Neighbours::sharing(std::span<const std::uint16_t> slots) const {
  std::vector<rdm::Uid> out;
  for (const Run& r : runs) {
    const bool shares = std::any_of(slots.begin(), slots.end(), [&](std::uint16_t s) {
      return r.first <= s && s <= r.last;
    });
    // Comparing with the last uid is enough to avoid repeats, because `read` adds the runs of one
    // unit in a row.
    if (shares && (out.empty() || out.back() != r.uid)) out.push_back(r.uid);
  }
  return out;
}

std::optional<text::Sentence> Neighbours::unchecked_note(const text::Locale& locale) const {
  if (unchecked.empty()) return std::nullopt;
  std::string uids;
  for (const rdm::Uid& u : unchecked) uids += (uids.empty() ? "" : ", ") + u.to_string();
  return text::Sentence(
      text::Message("neighbours-unchecked").arg("count", unchecked.size()).arg("uids", uids),
      locale);
}

}  // namespace veltrix::tasks::neighbours
