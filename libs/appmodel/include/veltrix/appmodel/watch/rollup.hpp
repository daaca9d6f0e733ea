#pragma once
// Rollup: how bad a line is at a glance, and whether one unit is marked as
// having a problem. A line's worst severity is optional: a line that nothing
// contributes to (every unit unread, no findings) has none, which ranks below
// ok. Twins (one unit found on two universes) make a line an error whatever
// else it shows.
//
//   std::vector<UnitMark> units{{Severity::Ok, false}, {std::nullopt, true}};
//   rollup({units, findings, unresolved, roster, false, false});   // warning

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "veltrix/findings/assess/discovery_findings.hpp"
#include "veltrix/findings/assess/severity.hpp"
#include "veltrix/findings/line/line_finding.hpp"
#include "veltrix/findings/line/line_finding_rows.hpp"
#include "veltrix/tasks/roster/roster.hpp"

namespace veltrix::appmodel {

using OptionalSeverity = std::optional<findings::assess::Severity>;

// The worse of the two; an absent severity ranks below ok.
OptionalSeverity worse(OptionalSeverity a, OptionalSeverity b);

// What a line's rollup takes of one unit: its latest snapshot's rollup
// (none while unread) and whether it is marked as having a problem.
struct UnitMark {
  OptionalSeverity read;
  bool problem = false;
};

struct RollupInputs {
  std::span<const UnitMark> units;
  const findings::line::LineFindingRows& findings;
  std::span<const findings::assess::UnresolvedUid> unresolved;
  const std::optional<tasks::roster::Roster>& roster;
  bool twins = false;
  // The whole-line monitor runs on this line and heard silence in its latest poll.
  bool monitor_silent = false;
};

// The line's worst severity: each unit's reading (warning for a unit with a
// problem), the line findings, the unresolved UIDs' and the roster's
// findings, error for twins and for a silent monitored unit; none when
// nothing contributed.
OptionalSeverity rollup(const RollupInputs& in);

// Whether a unit is marked: its reading is not ok; or the line monitor runs,
// watches it and did not hear it; or a finding of its line (then of the
// rig's across list) that is not ok names it.
struct ProblemInputs {
  OptionalSeverity read;
  bool monitor_silent = false;
  const findings::line::LineFindingRows* line_findings = nullptr;  // none: no universe line
  std::span<const findings::line::LineFinding> across;
};
bool has_problem(const std::string& uid, const ProblemInputs& in);

// The UIDs the findings of a line (none: no universe line) and of the rig's
// across list that are not ok name, gathered once to mark many units: a
// crowded line's units are each asked of every finding otherwise.
class NamedUnits {
 public:
  NamedUnits(const findings::line::LineFindingRows* line_findings,
             std::span<const findings::line::LineFinding> across);
  // has_problem's name test: the text is a UID as findings write it, and one of them names it.
  bool names(const std::string& uid) const;
  // The UIDs named, ascending, each once.
  const std::vector<rdm::Uid>& uids() const { return named_; }

 private:
  std::vector<rdm::Uid> named_;  // ascending, each once
};
// The UID the text names as findings write it; none for a text no UID is
// written as (a finding never names it).
std::optional<rdm::Uid> written_uid(const std::string& uid);

// The same as has_problem, the names asked of `named` (made of the same
// findings) rather than of `in.line_findings` and `in.across`.
bool has_problem(const std::string& uid, const ProblemInputs& in, const NamedUnits& named);

// A universe line's problem count: its marked units, its unresolved UIDs and
// roster findings that are not ok, each twin, and one for the line's error.
std::size_t problem_count(std::size_t marked_units,
                          std::span<const findings::assess::UnresolvedUid> unresolved,
                          const std::optional<tasks::roster::Roster>& roster,
                          std::size_t twins, bool line_error);

}  // namespace veltrix::appmodel
