#include "veltrix/appmodel/watch/rollup.hpp"

#include <algorithm>

namespace veltrix::appmodel {

using findings::assess::Severity;

OptionalSeverity worse(OptionalSeverity a, OptionalSeverity b) {
  if (!a) return b;
  if (!b) return a;
  return std::max(*a, *b);
}

OptionalSeverity rollup(const RollupInputs& in) {
  OptionalSeverity out;
  for (const UnitMark& unit : in.units) {
    out = worse(out, unit.read);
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

namespace {

template <class Findings>
bool names_unit(const Findings& findings, const std::string& uid) {
  return std::any_of(findings.begin(), findings.end(), [&](const auto& f) {
    if (f.finding.severity == Severity::Ok) return false;
    return std::any_of(f.uids.begin(), f.uids.end(),
                       [&](const rdm::Uid& named) { return named.to_string() == uid; });
  });
}

}  // namespace

bool has_problem(const std::string& uid, const ProblemInputs& in) {
  if (in.read && *in.read != Severity::Ok) return true;
  if (in.monitor_silent) return true;
  return (in.line_findings && names_unit(*in.line_findings, uid)) || names_unit(in.across, uid);
}

std::size_t problem_count(std::size_t marked_units,
                          std::span<const findings::assess::UnresolvedUid> unresolved,
                          const std::optional<tasks::roster::Roster>& roster,
                          std::size_t twins, bool line_error) {
  std::size_t count = marked_units + twins + (line_error ? 1 : 0);
  count += std::count_if(unresolved.begin(), unresolved.end(),
                         [](const auto& e) { return e.finding.severity != Severity::Ok; });
  if (roster)
    count += std::count_if(roster->findings.begin(), roster->findings.end(),
                           [](const auto& f) { return f.severity != Severity::Ok; });
  return count;
}

}  // namespace veltrix::appmodel
