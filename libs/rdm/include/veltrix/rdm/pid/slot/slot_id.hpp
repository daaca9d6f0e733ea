#pragma once
// SlotId: the slot label id of SLOT_INFO (E1.20), with its standard name.

#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>

#include "veltrix/rdm/pid/catalogue.hpp"

namespace veltrix::rdm::pid::slot {

struct SlotId {
  std::uint16_t value = 0;

  // "Intensity", "Pan", ... for the 49 standard ids; nullopt for every other.
  std::optional<std::string_view> name() const;
  // True exactly for 0x8000 to 0xFFDF (the PID range test).
  constexpr bool is_manufacturer_specific() const { return pid::is_manufacturer_specific(value); }

  friend constexpr bool operator==(SlotId, SlotId) = default;
  friend constexpr auto operator<=>(SlotId, SlotId) = default;
};

}  // namespace veltrix::rdm::pid::slot
