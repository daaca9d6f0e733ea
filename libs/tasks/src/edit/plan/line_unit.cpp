/*
 * Looks up the footprint a unit has in a given personality, or nothing when it is not known.
 */
#include "veltrix/tasks/edit/plan/line_unit.hpp"

#include "veltrix/findings/assess/unit_findings.hpp"

namespace veltrix::tasks::edit::plan {

std::optional<std::uint16_t> LineUnit::footprint_in(std::uint8_t p) const {
  std::optional<std::uint16_t> described;
  for (const PersonalityChoice& choice : personalities) {
    if (choice.number == p) {
      described = choice.footprint;
      break;
    }
  }
  // Only for the current personality is there also the unit's own footprint, so placing_footprint
  // weighs it with the listed one.
  if (p == personality) return findings::assess::placing_footprint(footprint, described, footprint_stuck);
  return described;
}

}  // namespace veltrix::tasks::edit::plan
