// The plan grid's rules.

#include "veltrix/ui/plan/plan_grid_rules.hpp"

#include <QtCore/QCoreApplication>
#include <algorithm>
#include <cmath>

#include "veltrix/ui/plan/line_plan_texts.hpp"

namespace veltrix::ui {

// Works out what a plan grid shows: column widths for a text scale, which units get a row, the
// wording of a unit's present setting and the mark on its row. Nothing is kept between calls; each
// answer comes from the plan state or check passed in. The row filter and the marks share
// unit_changes, so a row kept by the changes filter and one marked as changed go by the same test.
int grid_mark_width(double scale) { return std::max(kGridMarkWidth, static_cast<int>(std::lround(kGridMarkWidth * scale))); }

int grid_identify_width(double scale) {
  return std::max(kGridIdentifyWidth, static_cast<int>(std::lround(kGridIdentifyWidth * scale)));
}

// Takes the two base widths out of kGridBeside and puts the scaled ones in. Neither scaled width
// falls below its base, so the result is never under kGridBeside.
int grid_beside(double scale) {
  return kGridBeside - kGridMarkWidth - kGridIdentifyWidth + grid_mark_width(scale) + grid_identify_width(scale);
}

std::vector<GridRow> grid_rows(const appmodel::LinePlanState& plan) {
  std::vector<GridRow> rows;
  for (std::size_t i = 0; i < plan.units.size(); ++i) {
    const auto& unit = plan.units[i];
    if (plan.changes_only && !unit_changes(plan, unit.uid.to_string())) continue;
    // The number is the place in the whole plan, not in the filtered rows: if only the second and
    // fifth units change, the rows read 2 and 5. The row points into plan.units and must not
    // outlive it.
    rows.push_back({static_cast<std::int64_t>(i + 1), &unit});
  }
  return rows;
}

bool unit_changes(const appmodel::LinePlanState& plan, const std::string& uid) {
  const auto* check = plan.check_of(uid);
  return check && check->changes();
}

QString now_text(const tasks::edit::plan::UnitCheck* check, const tasks::edit::plan::LineUnit& unit) {
  if (!check || !check->from) return {};
  // An unknown footprint reads as no DMX here, whereas takes_no_address needs a known footprint of
  // exactly 0.
  if (!check->from->footprint || *check->from->footprint < 1)
    return QCoreApplication::translate("PlanGrid", "no DMX");
  const QString slots = slot_range(*check->from);
  if (unit.personalities.empty()) return slots;
  return QCoreApplication::translate("PlanGrid", "%1 · mode %2").arg(slots).arg(check->from->personality);
}

bool takes_no_address(const tasks::edit::plan::UnitCheck* check) {
  return check && check->from && check->from->footprint && *check->from->footprint == 0;
}

GridMarks grid_marks(const appmodel::LinePlanState& plan, const std::string& uid) {
  GridMarks marks;
  if (const auto* check = plan.check_of(uid))
    for (const auto& refusal : check->refusals) marks.problems << QString::fromStdString(refusal.text());
  if (plan.checked)
    for (const auto& overlap : plan.checked->overlaps) {
      // An overlap is reported on both of its units.
      if (overlap.a.to_string() != uid && overlap.b.to_string() != uid) continue;
      (overlap.stacked ? marks.stacked : marks.problems) << QString::fromStdString(overlap.sentence.text());
    }
  // One mark stands for the row, the gravest first: a problem hides stacking, and stacking hides a
  // change. The texts of both lists are still returned.
  if (!marks.problems.isEmpty())
    marks.mark = GridMark::Problems;
  else if (!marks.stacked.isEmpty())
    marks.mark = GridMark::Stacked;
  else if (unit_changes(plan, uid))
    marks.mark = GridMark::Changes;
  return marks;
}

}  // namespace veltrix::ui
