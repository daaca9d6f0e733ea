#pragma once
// Checking and reflowing a line plan: pure, no RDM traffic.
//
//   auto moved = plan::reflow(line, wanted, uid, 3);     // personality 3, others shifted
//   auto checked = plan::check(line, moved, locale);
//   for (const auto& u : checked.units) show(u.refusals);

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "veltrix/tasks/edit/plan/checked_plan.hpp"
#include "veltrix/tasks/edit/plan/line_unit.hpp"
#include "veltrix/tasks/edit/plan/plan.hpp"
#include "veltrix/text/locale.hpp"

namespace veltrix::tasks::edit::plan {

// Checks every row against the line (one refusal at most per row: a second
// row for a unit, a unit not on the line, a personality it lacks or did not
// describe, an address for a unit without a footprint, an address its
// footprint does not fit), adds the units without a row, and finds the
// overlaps that a changing unit makes, with the stacks among them.
CheckedPlan check(std::span<const LineUnit> line, const Plan& plan, const text::Locale& locale);

// The plan with unit `uid` in personality `personality`; when its footprint
// changes by a known amount, every other unit planned above it moves by that
// much (kept within 1 to 65535; check refuses what ends past 512).
Plan reflow(std::span<const LineUnit> line, const Plan& plan, const rdm::Uid& uid,
            std::uint8_t personality);

// The label trimmed of white space when that leaves text, else the UID text.
std::string named(const rdm::Uid& uid, const std::optional<std::string>& label);

}  // namespace veltrix::tasks::edit::plan
