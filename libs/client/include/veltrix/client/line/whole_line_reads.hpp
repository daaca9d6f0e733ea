#pragma once
// Whole-line reads: what the line client builds from the cached snapshots of
// several units (line findings, the rig sheet, a complaint read against the
// line). The snapshots are taken from the cache one by one in the order of
// the UIDs given; a UID with none is skipped, never an error. Written over
// any engine with the session's typed calls, so the rule "fewer than two
// units: no findings and no engine call" holds whoever answers.
//
//   auto units = cached_snapshots(*cache, {"7FF0:00000002", "7FF0:00000003"});
//   auto findings = line_findings_of(*session, units);   // {} below two units
//   auto again = line_findings_of(*session, kept, cached_units(*cache, uids));
//   auto edit = line_findings_edit_of(*session, kept, line_units.of(*cache), held);

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "veltrix/client/line/client_error.hpp"
#include "veltrix/client/line/snapshot_cache.hpp"
#include "veltrix/findings/line/kept_line_findings.hpp"
#include "veltrix/findings/line/line_finding.hpp"
#include "veltrix/findings/line/line_findings_edit.hpp"
#include "veltrix/tasks/rig/rig.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/findings/symptom/reading.hpp"
#include "veltrix/findings/symptom/symptom.hpp"

namespace veltrix::client {

// The cached snapshots of `uids`, in their order; a UID without one (or a
// text that is not a UID) is skipped.
std::vector<findings::snapshot::DiagnosticSnapshot> cached_snapshots(
    const SnapshotCache& cache, const std::vector<std::string>& uids);

// The cached snapshots of `uids`, in their order, null for a UID without one
// (a text that is not a UID is skipped): a kept line's units.
std::vector<findings::line::KeptLineFindings::Unit> cached_units(const SnapshotCache& cache,
                                                                 const std::vector<std::string>& uids);

// The findings of two or more units; none, with no engine call, below two.
template <class Engine>
std::vector<findings::line::LineFinding> line_findings_of(
    const Engine& engine, std::span<const findings::snapshot::DiagnosticSnapshot> units) {
  if (units.size() < 2) return {};
  return engine.line_findings(units);
}

// The same for a line kept between calls in `kept`: only the units whose
// snapshot changed are worked out again.
template <class Engine>
std::vector<findings::line::LineFinding> line_findings_of(
    const Engine& engine, findings::line::KeptLineFindings& kept,
    std::span<const findings::line::KeptLineFindings::Unit> units) {
  if (std::count_if(units.begin(), units.end(), [](const auto& unit) { return unit != nullptr; }) < 2) return {};
  return engine.line_findings(kept, units);
}

// The same handed over as an edit of the list of version `held` (see
// Session::line_findings_edit); below two units an empty whole list, after
// which the next answer is whole too.
template <class Engine>
findings::line::LineFindingsEdit line_findings_edit_of(
    const Engine& engine, findings::line::KeptLineFindings& kept,
    std::span<const findings::line::KeptLineFindings::Unit> units, std::uint64_t held) {
  if (std::count_if(units.begin(), units.end(), [](const auto& unit) { return unit != nullptr; }) < 2)
    return {0, 0, std::vector<findings::line::LineFinding>{}, {}};
  return engine.line_findings_edit(kept, units, held);
}

// The rig sheet's rows, CSV and sensors CSV; empty, with no engine call,
// for no unit.
template <class Engine>
std::vector<tasks::rig::RigRow> rig_rows_of(
    const Engine& engine, std::span<const findings::snapshot::DiagnosticSnapshot> units) {
  if (units.empty()) return {};
  return engine.rig_rows(units);
}
template <class Engine>
std::string rig_csv_of(const Engine& engine,
                       std::span<const findings::snapshot::DiagnosticSnapshot> units) {
  if (units.empty()) return {};
  return engine.rig_csv(units);
}
template <class Engine>
std::string rig_sensors_csv_of(const Engine& engine,
                               std::span<const findings::snapshot::DiagnosticSnapshot> units) {
  if (units.empty()) return {};
  return engine.rig_sensors_csv(units);
}

// The complaint read against the unit's cached snapshot ("no snapshot taken
// for {uid}" before any engine call) and the findings of the line's cached
// units (`units`, as cached_units gives them; none unless two or more are
// cached): the line's findings kept in
// `kept`, so a unit's complaint works out again only what changed, and of
// them only those about the unit are handed on (the only ones a complaint
// reads).
template <class Engine>
std::vector<findings::symptom::SymptomReading> read_complaint_of(
    const Engine& engine, const SnapshotCache& cache, findings::line::KeptLineFindings& kept,
    const std::string& uid, std::span<const findings::line::KeptLineFindings::Unit> units,
    const std::vector<findings::symptom::Symptom>& symptoms) {
  const SnapshotCache::Snapshot own = cache.last(uid);
  std::vector<findings::line::LineFinding> about;
  if (std::count_if(units.begin(), units.end(), [](const auto& unit) { return unit != nullptr; }) >= 2)
    about = engine.line_findings_about(kept, units, own->uid);
  return engine.read_complaint(*own, about, symptoms);
}

}  // namespace veltrix::client
