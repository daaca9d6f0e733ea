/*
 * Derives the slots a setting occupies and whether a unit's check amounts to a change.
 */
#include "veltrix/tasks/edit/plan/checked_plan.hpp"

#include <algorithm>

namespace veltrix::tasks::edit::plan {

std::optional<std::pair<std::uint16_t, std::uint16_t>> Setting::slots() const {
  if (!footprint || *footprint == 0) return std::nullopt;
  // Inclusive: address 10 with footprint 4 gives 10 to 13. The sum is made in 32 bits so that it
  // cannot wrap before the cap.
  const std::uint32_t last = std::uint32_t{address} + *footprint - 1;
  return std::pair{address, static_cast<std::uint16_t>(std::min<std::uint32_t>(last, 0xFFFF))};
}

bool UnitCheck::changes() const {
  // True only when both settings are present, which lets PlanApply::create dereference them.
  return from && to && (from->address != to->address || from->personality != to->personality);
}

}  // namespace veltrix::tasks::edit::plan
