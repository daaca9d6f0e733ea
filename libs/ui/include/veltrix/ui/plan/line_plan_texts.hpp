#pragma once
// The line plan window's texts: its title and header, the footer of the
// editing step, the rows of a stack ("Rows 2–4, 7"), a setting's slots
// ("001–012"), the line under the progress bar while a plan is sent, and
// the "{row}. " that starts a line about a unit. Pure functions.
//
//   plan_title(plan);               // "Put Them Back — Universe 2"
//   stack_rows({7, 2, 3, 4});       // "Rows 2–4, 7"

#include <optional>
#include <vector>

#include <QtCore/QString>

#include "veltrix/appmodel/states/line_plan_state.hpp"

namespace veltrix::ui {

// "Addresses and Modes" (or "Put Them Back" when putting back), with
// " — Universe {n}" on a rig.
QString plan_title(const std::optional<appmodel::LinePlanState>& plan);
// "This line · units chosen: 4", with " · left alone: …" when units were left out.
QString plan_header(const appmodel::LinePlanState& plan);
// "Units changing: {n}. …" by whether the check is ok; "No changes yet".
QString editing_footer(const appmodel::LinePlanState& plan);
// The number of changes of the latest check; 0 without one.
std::size_t change_count(const appmodel::LinePlanState& plan);
// Whether the latest check may be sent (refusals, clashes).
bool plan_ok(const appmodel::LinePlanState& plan);
// "Row 5", "Rows 2–4, 7": sorted, runs joined by an en dash.
QString stack_rows(std::vector<std::int64_t> rows);
// The rows of a stack's units, in its order; units not in the plan skipped.
std::vector<std::int64_t> stack_row_numbers(const tasks::edit::plan::PlanStack& stack,
                                            const appmodel::LinePlanState& plan);
// "097" without a footprint of at least 1; else "001–012".
QString slot_range(const tasks::edit::plan::Setting& setting);
// "{row}. " for a unit of the plan; "" otherwise.
QString row_prefix(const appmodel::LinePlanState& plan, const std::string& uid);
// The progress of sending: rows done and the total (at least 1).
std::pair<std::int64_t, std::int64_t> send_progress(const appmodel::LinePlanState& plan);
// "Sending 2 of 5: 3. Spot left" while a unit is being sent; none otherwise.
std::optional<QString> sending_line(const appmodel::LinePlanState& plan);

}  // namespace veltrix::ui
