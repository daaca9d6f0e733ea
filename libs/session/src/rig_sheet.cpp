/*
 * Turns diagnostic snapshots into the rows, CSV texts and line findings of a rig's sheet. The row
 * and CSV methods come in pairs, one taking JSON texts and one taking parsed snapshots, and both
 * end in the same rows_of. The line findings are either computed afresh or brought up to date in a
 * KeptLineFindings that the caller owns and passes in each time. A warning that the line's record
 * could not be kept is added on the way out by with_line_notes, and never enters the kept
 * findings.
 */
#include <algorithm>

#include "veltrix/findings/line/line_findings.hpp"
#include "veltrix/tasks/rig/rig.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/session/session.hpp"
#include "veltrix/session/session_core.hpp"

namespace veltrix::session {

namespace {

// Takes the models and the locale from the session's core at the time of the call, so rows made
// after a change of locale are worded anew.
std::vector<tasks::rig::RigRow> rows_of(const SessionCore& core,
                                              std::span<const findings::snapshot::DiagnosticSnapshot> read) {
  const auto models = core.models();
  const auto locale = core.settings->locale.get();
  return tasks::rig::rows(read, models, *locale);
}

std::vector<tasks::rig::RigRow> rows_of(const SessionCore& core, const std::vector<std::string>& texts) {
  return rows_of(core, snapshots(texts));
}

}  // namespace

std::string Session::rig_rows_json(const std::vector<std::string>& snapshots_json) const {
  return ::veltrix::json::write(rows_of(*core_, snapshots_json));
}

std::string Session::rig_csv(const std::vector<std::string>& snapshots_json) const {
  return tasks::rig::csv(rows_of(*core_, snapshots_json));
}

// Uses nothing of the session, neither models nor locale, unlike the row methods above.
std::string Session::rig_sensors_csv(const std::vector<std::string>& snapshots_json) {
  return tasks::rig::sensors_csv(tasks::rig::sensor_rows(snapshots(snapshots_json)));
}

std::vector<tasks::rig::RigRow> Session::rig_rows(
    std::span<const findings::snapshot::DiagnosticSnapshot> snapshots) const {
  return rows_of(*core_, snapshots);
}

std::string Session::rig_csv(std::span<const findings::snapshot::DiagnosticSnapshot> snapshots) const {
  return tasks::rig::csv(rows_of(*core_, snapshots));
}

std::string Session::rig_sensors_csv(std::span<const findings::snapshot::DiagnosticSnapshot> snapshots) {
  return tasks::rig::sensors_csv(tasks::rig::sensor_rows(snapshots));
}

std::vector<findings::line::LineFinding> Session::line_findings(
    std::span<const findings::snapshot::DiagnosticSnapshot> snapshots) const {
  const auto locale = core_->settings->locale.get();
  return with_line_notes(findings::line::line_findings(snapshots, *locale), *locale);
}

std::vector<findings::line::LineFinding> Session::line_findings(
    findings::line::KeptLineFindings& kept,
    std::span<const findings::line::KeptLineFindings::Unit> units) const {
  const auto locale = core_->settings->locale.get();
  // Kept findings hold finished wording, so after a change of locale they are thrown away and
  // built again in the new one.
  if (!(kept.locale() == *locale)) kept = findings::line::KeptLineFindings(*locale);
  kept.update(units);
  return with_line_notes(kept.findings().to_vector(), *locale);
}

// Answers with the changes since the version the caller holds, or with the whole list. Say kept
// stands at 7 and the update takes it to 8: a caller holding 7 gets the splices with base 7 and
// version 8, a caller holding 5 gets all the findings.
findings::line::LineFindingsEdit Session::line_findings_edit(
    findings::line::KeptLineFindings& kept,
    std::span<const findings::line::KeptLineFindings::Unit> units, std::uint64_t held) const {
  const auto locale = core_->settings->locale.get();
  if (!(kept.locale() == *locale)) kept = findings::line::KeptLineFindings(*locale);
  // Must be read before the update, as the splices lead from this version to the new one.
  const std::uint64_t base = kept.version();
  if (held == findings::line::LineFindingsEdit::kAfterLastAnswer) held = base;
  findings::line::LineFindingsEdit edit;
  kept.update(units, &edit.splices);
  bool noted = false;
  {
    std::lock_guard roster(roster_lock_);
    // Only the flag is copied under the lock. with_line_notes takes the same lock itself, so this
    // scope has to end before it is called.
    noted = unrecorded_.has_value();
  }
  if (noted) {
    // The warning is not part of kept, so splices against kept could not express a list that
    // contains it.
    edit.splices.clear();
    edit.whole = with_line_notes(kept.findings().to_vector(), *locale);
    return edit;  // version 0: the next answer is whole too
  }
  edit.version = kept.version();
  edit.base = base;
  // A held of 0 stands for a caller with no list yet. It gets everything even when base is 0 too.
  if (held == 0 || held != base) {
    edit.splices.clear();
    edit.whole = kept.findings();  // its rows shared
  }
  return edit;
}

std::vector<findings::line::LineFinding> Session::line_findings_about(
    findings::line::KeptLineFindings& kept,
    std::span<const findings::line::KeptLineFindings::Unit> units, const rdm::Uid& unit) const {
  const auto locale = core_->settings->locale.get();
  if (!(kept.locale() == *locale)) kept = findings::line::KeptLineFindings(*locale);
  kept.update(units);
  std::vector<findings::line::LineFinding> about;
  // Copies the findings that name the unit, in their kept order. The line's own warning is not
  // added, since it names no unit.
  for (const findings::line::LineFinding& finding : kept.findings())
    if (std::find(finding.uids.begin(), finding.uids.end(), unit) != finding.uids.end()) about.push_back(finding);
  return about;
}

std::vector<findings::line::LineFinding> Session::with_line_notes(std::vector<findings::line::LineFinding> found,
                                                                  const text::Locale& locale) const {
  std::lock_guard roster(roster_lock_);
  if (!unrecorded_) return found;
  using findings::assess::Severity;
  // Worst first: before the first finding that is only a note.
  const auto at = std::find_if(found.begin(), found.end(), [](const findings::line::LineFinding& f) {
    return f.finding.severity < Severity::Warning;
  });
  found.insert(at, findings::line::LineFinding{
                       {},
                       {},
                       findings::assess::Finding(
                           Severity::Warning, text::Message("line-not-recorded").arg("error", *unrecorded_), locale)});
  return found;
}

}  // namespace veltrix::session
