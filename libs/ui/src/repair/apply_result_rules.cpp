// Apply result rules: a unit's mark, name and summary, the totals and the arrows.

#include "veltrix/ui/repair/apply_result_rules.hpp"

#include <QtCore/QCoreApplication>

#include "veltrix/client/changes/apply_report.hpp"

namespace veltrix::ui {
namespace {

using tasks::template_::SettingOutcome;

// Turns the outcome of applying a template, real or dry run, into what the result view shows: a
// mark, name and summary for a unit, an arrow for a setting and one line of totals. The functions
// keep no state and build their answer from their arguments alone. Wording goes through this
// helper under the one translation context "ApplyResultView", and the source text itself comes
// back where no translation is installed.
QString apply_result_rules_text(const char* source) {
  return QCoreApplication::translate("ApplyResultView", source);
}

// Counts the settings that already had the wanted value; a unit with no changes gives 0.
std::size_t matched(const tasks::template_::UnitResult& unit) {
  std::size_t count = 0;
  for (const auto& change : unit.changes)
    if (change.outcome == SettingOutcome::Matched) ++count;
  return count;
}

}  // namespace

// The order of the tests decides the mark: a skipped unit is never judged by its settings, and a
// unit with nothing outstanding passes even in a dry run. Only then does dry_run choose between
// the two caution marks. An empty colour leaves the choice to the caller, which uses the secondary
// text colour.
ResultMark unit_icon(const tasks::template_::UnitResult& unit, bool dry_run) {
  if (unit.skipped) return {QStringLiteral("minus.circle"), std::nullopt};
  if (client::outstanding(unit) == 0) return {QStringLiteral("checkmark.circle"), SeverityColour::PassMark};
  if (dry_run) return {QStringLiteral("arrow.right.circle"), SeverityColour::CautionMark};
  return {QStringLiteral("exclamationmark.circle"), SeverityColour::CautionMark};
}

// Takes the first name that exists: the unit's own non-empty label, then the title of the
// candidate with the same uid, then the uid itself.
QString unit_name(const tasks::template_::UnitResult& unit, const appmodel::TemplateState& state) {
  if (unit.label && !unit.label->empty()) return QString::fromStdString(*unit.label);
  const std::string uid = unit.uid.to_string();
  for (const auto& candidate : state.candidates)
    if (candidate.uid == uid) return QString::fromStdString(candidate.title);
  return QString::fromStdString(uid);
}

// Words the counts differently for a preview and a real run. With 2 outstanding and 3 matched, a
// dry run reads "2 would change; 3 already matching".
QString unit_summary(const tasks::template_::UnitResult& unit, bool dry_run) {
  const auto n = static_cast<qulonglong>(matched(unit));
  const auto x = static_cast<qulonglong>(client::outstanding(unit));
  const auto c = static_cast<qulonglong>(unit.changed);
  if (dry_run) {
    if (x != 0)
      return apply_result_rules_text("%1 would change; %2 already matching").arg(x).arg(n);
    return apply_result_rules_text("Already matches (%1 checked)").arg(n);
  }
  if (x != 0)
    return apply_result_rules_text("%1 changed; %2 already matching; %3 outstanding")
        .arg(c)
        .arg(n)
        .arg(x);
  // Reached only with nothing outstanding, so no change here means that the unit needed none.
  if (c == 0) return apply_result_rules_text("Already matched (%1 checked)").arg(n);
  return apply_result_rules_text("%1 changed; %2 already matching").arg(c).arg(n);
}

// A dry run reports only the skipped units, because its changed and refused counts would describe
// settings that were never sent.
QString result_totals(const tasks::template_::ApplyReport& report) {
  if (report.dry_run)
    return apply_result_rules_text("Preview: nothing sent. Units skipped: %1.")
        .arg(static_cast<qulonglong>(report.skipped));
  return apply_result_rules_text("Changed: %1 · Refused: %2 · Units skipped: %3")
      .arg(static_cast<qulonglong>(report.changed))
      .arg(static_cast<qulonglong>(report.refused))
      .arg(static_cast<qulonglong>(report.skipped));
}

ChangeArrow change_arrow(SettingOutcome outcome) {
  switch (outcome) {
    case SettingOutcome::Matched:
      return {QStringLiteral("="), true};
    case SettingOutcome::Changed:
      return {QStringLiteral("→"), false};
    case SettingOutcome::WouldChange:
      return {apply_result_rules_text("would →"), false};
    case SettingOutcome::Refused:
      return {apply_result_rules_text("refused →"), true};
    case SettingOutcome::Unreadable:
      return {apply_result_rules_text("unreadable →"), true};
    // Unverified shares the return below the switch with any value outside the enum. Without a
    // default label, the compiler can still warn when a new outcome is not handled.
    case SettingOutcome::Unverified:
      break;
  }
  return {apply_result_rules_text("unverified →"), true};
}

}  // namespace veltrix::ui
