#pragma once
// Line units for the plan tests.

#include <cstdint>
#include <vector>

#include "veltrix/tasks/edit/plan/line_unit.hpp"

namespace veltrix::tasks::edit::plan::test {

// Unit 7FF1:{device} of `model` at `address`, in personality 1 with
// `footprint` slots; `others` are the footprints of personalities 2, 3...
// (0 for one left undescribed).
inline LineUnit unit(std::uint32_t device, std::uint16_t address, std::uint16_t footprint,
                     std::vector<std::uint16_t> others = {}, std::uint16_t model = 1) {
  LineUnit u;
  u.uid = rdm::Uid{0x7FF1, device};
  u.address = address;
  u.personality = 1;
  u.footprint = footprint;
  u.model_id = model;
  u.personalities.push_back(PersonalityChoice{1, footprint, "Mode 1"});
  std::uint8_t n = 2;
  for (std::uint16_t f : others) {
    PersonalityChoice c{n++, f, "Mode"};
    if (f == 0) c = PersonalityChoice{c.number, std::nullopt, std::nullopt};
    u.personalities.push_back(c);
  }
  return u;
}

inline rdm::Uid uid(std::uint32_t device) { return rdm::Uid{0x7FF1, device}; }

}  // namespace veltrix::tasks::edit::plan::test
