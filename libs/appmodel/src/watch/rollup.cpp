/*
 * Judges how bad a line is and which of its units to mark. `rollup` folds readings, findings and
 * line conditions into one severity through `worse`, while `problem_count` adds them up as a
 * number. Whether a unit is marked is decided by either `has_problem`: one searches the findings
 * for a single unit, the other asks a `NamedUnits` gathered once for many.
 */
#include "veltrix/appmodel/watch/rollup.hpp"

#include <algorithm>
#include <optional>

namespace veltrix::appmodel {

using findings::assess::Severity;

// No severity means nothing is known, which differs from Ok: an empty side yields to the other,
// and only two empty sides stay empty. The maximum is the worse one only while the enumerators
// ascend with severity.
OptionalSeverity worse(OptionalSeverity a, OptionalSeverity b) {
  if (!a) return b;
  if (!b) return a;
  return std::max(*a, *b);
}

OptionalSeverity rollup(const RollupInputs& in) {
  OptionalSeverity out;
  for (const UnitMark& unit : in.units) {
    out = worse(out, unit.read);
    // A problem lifts the result to at least Warning: a unit read as Ok but named by a finding
    // gives Warning, one read as Error stays Error.
    if (unit.problem) out = worse(out, Severity::Warning);
  }
  for (const auto& finding : in.findings) out = worse(out, finding.finding.severity);
  for (const auto& entry : in.unresolved) out = worse(out, entry.finding.severity);
  if (in.roster)
    for (const auto& finding : in.roster->findings) out = worse(out, finding.severity);
  if (in.twins) out = worse(out, Severity::Error);
  if (in.monitor_silent) out = worse(out, Severity::Error);
  return out;
}

std::optional<rdm::Uid> written_uid(const std::string& uid) {
  const auto parsed = rdm::Uid::parse(uid);
  // Only the exact spelling that `to_string` gives is accepted, so comparing parsed UIDs matches
  // no string that a plain text comparison would refuse.
  if (!parsed || parsed->to_string() != uid) return std::nullopt;
  return *parsed;
}

namespace {

// Compared as UIDs, each written UID parsed once: a crowded line's findings
// name thousands, asked of every unit.
template <class Findings>
bool names_unit(const Findings& findings, const std::optional<rdm::Uid>& uid) {
  if (!uid) return false;
  return std::any_of(findings.begin(), findings.end(), [&](const auto& f) {
    if (f.finding.severity == Severity::Ok) return false;
    return std::find(f.uids.begin(), f.uids.end(), *uid) != f.uids.end();
  });
}

}  // namespace

bool has_problem(const std::string& uid, const ProblemInputs& in) {
  // The reading and the monitor are asked first because they settle the answer without parsing the
  // UID or walking the findings.
  if (in.read && *in.read != Severity::Ok) return true;
  if (in.monitor_silent) return true;
  const std::optional<rdm::Uid> named = written_uid(uid);
  return (in.line_findings && names_unit(*in.line_findings, named)) || names_unit(in.across, named);
}

NamedUnits::NamedUnits(const findings::line::LineFindingRows* line_findings,
                       std::span<const findings::line::LineFinding> across) {
  const auto gather = [this](const auto& findings) {
    for (const auto& f : findings)
      if (f.finding.severity != Severity::Ok) named_.insert(named_.end(), f.uids.begin(), f.uids.end());
  };
  if (line_findings) gather(*line_findings);
  gather(across);
  // `names` searches by halves and needs this order; a UID named by several findings is kept once.
  std::sort(named_.begin(), named_.end());
  named_.erase(std::unique(named_.begin(), named_.end()), named_.end());
}

bool NamedUnits::names(const std::string& uid) const {
  const std::optional<rdm::Uid> named = written_uid(uid);
  return named && std::binary_search(named_.begin(), named_.end(), *named);
}

bool has_problem(const std::string& uid, const ProblemInputs& in, const NamedUnits& named) {
  if (in.read && *in.read != Severity::Ok) return true;
  if (in.monitor_silent) return true;
  return named.names(uid);
}

std::size_t problem_count(std::size_t marked_units,
                          std::span<const findings::assess::UnresolvedUid> unresolved,
                          const std::optional<tasks::roster::Roster>& roster,
                          std::size_t twins, bool line_error) {
  // Twins and a line error count beside the marked units: 3 marked, 1 twin and an error make 5
  // before the unresolved and roster findings that are not Ok.
  std::size_t count = marked_units + twins + (line_error ? 1 : 0);
  count += std::count_if(unresolved.begin(), unresolved.end(),
                         [](const auto& e) { return e.finding.severity != Severity::Ok; });
  if (roster)
    count += std::count_if(roster->findings.begin(), roster->findings.end(),
                           [](const auto& f) { return f.severity != Severity::Ok; });
  return count;
}

}  // namespace veltrix::appmodel
