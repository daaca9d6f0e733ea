#pragma once
// Apply result rules: how the results of a template preview or apply word
// and mark each unit and each setting: the unit's symbol and its colour,
// its name, its summary line, the totals under all units, and the outcome
// column of a setting. Counts are plain integers with no plural forms.
//
//   unit_summary(unit, true)   // "2 would change; 5 already matching"
//   change_arrow(SettingOutcome::Refused).text   // "refused →"

#include <optional>

#include <QtCore/QString>

#include "veltrix/appmodel/states/template_state.hpp"
#include "veltrix/tasks/template/apply_report.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"

namespace veltrix::ui {

// A symbol's name and its palette colour; none: the secondary colour.
struct ResultMark {
  QString symbol;
  std::optional<SeverityColour> colour;
  friend bool operator==(const ResultMark&, const ResultMark&) = default;
};

// "minus.circle" for a unit left alone, "checkmark.circle" when nothing is
// outstanding, else "arrow.right.circle" in a preview and
// "exclamationmark.circle" after an apply.
ResultMark unit_icon(const tasks::template_::UnitResult& unit, bool dry_run);
// The unit's label when it has one; else the title of the candidate of its
// UID; else the UID.
QString unit_name(const tasks::template_::UnitResult& unit, const appmodel::TemplateState& state);
// The line under a unit's name that was not left alone.
QString unit_summary(const tasks::template_::UnitResult& unit, bool dry_run);
// "Preview: nothing sent. Units skipped: {n}." or
// "Changed: {c} · Refused: {r} · Units skipped: {s}".
QString result_totals(const tasks::template_::ApplyReport& report);

// The outcome column of a setting's row: its text, and whether it is in
// the caution colour (else the secondary colour).
struct ChangeArrow {
  QString text;
  bool caution = false;
  friend bool operator==(const ChangeArrow&, const ChangeArrow&) = default;
};

ChangeArrow change_arrow(tasks::template_::SettingOutcome outcome);

}  // namespace veltrix::ui
