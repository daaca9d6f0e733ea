/*
 * Finds the footprint a unit would have in a given personality, from its list of choices and, for
 * the current personality, its own reported footprint.
 */
#include "veltrix/diagnostics/edit/plan/line_unit.hpp"

#include "veltrix/diagnostics/assess/unit_findings.hpp"

namespace veltrix::diagnostics::edit::plan {

std::optional<std::uint16_t> LineUnit::footprint_in(std::uint8_t p) const {
  std::optional<std::uint16_t> described;
  for (const PersonalityChoice& choice : personalities) {
    if (choice.number == p) {
      described = choice.footprint;
      break;
    }
  }
  // The reported footprint describes only the current personality; for another one the list alone
  // answers, with nothing when it has no entry.
  if (p == personality) return assess::placing_footprint(footprint, described, footprint_stuck);
  return described;
}

}  // namespace veltrix::diagnostics::edit::plan
