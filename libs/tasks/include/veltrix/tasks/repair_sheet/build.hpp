#pragma once
// Building the repair sheet of a unit's latest repair from what the captures
// store keeps about it.
//
// A repair is bounded by finish records: Finish Repair files one whose
// finished_at_unix_ms is the taken_at_unix_ms of the closing report it took.
// The repair a sheet describes ends with the unit's newest stored report and
// begins after the newest finish record timed before that report; a record
// timed exactly at that finish belongs to the earlier repair.
//
//   auto captures = repair_sheet::gather(store, uid);       // what the store holds
//   auto sheet = repair_sheet::build(captures, shop, now_ms, locale);
//   if (sheet) repair_sheet::set_lifetime(*sheet, captures.reports, models, locale);
//
// or all three at once with repair_sheet(). Nothing here writes, locks or
// keeps anything between calls.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "veltrix/findings/finish/finish_record.hpp"
#include "veltrix/tasks/load/load_report.hpp"
#include "veltrix/tasks/repair_sheet/repair_sheet.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/tasks/sweep/sweep_record.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/tasks/walk/walk_record.hpp"
#include "veltrix/stores/captures/unreadable.hpp"

namespace veltrix::stores::captures {
class Captures;
}
namespace veltrix::knowledge::quirks {
class ProfileLibrary;
}

namespace veltrix::tasks::repair_sheet {

// Everything the store keeps about one unit, each list in listing order.
struct UnitCaptures {
  std::vector<findings::snapshot::DiagnosticSnapshot> reports{};  // oldest taken first
  std::vector<findings::finish::FinishRecord> finishes{};         // by finished_at_unix_ms
  std::vector<stores::captures::RepairNote> notes{};            // oldest written first
  std::vector<walk::WalkRecord> walks{};                // by finished_at_unix_ms
  std::vector<load::LoadReport> loads{};                // by ended_ms
  std::vector<sweep::SweepRecord> sweeps{};             // by ended_at_unix_ms
  // The unit's snapshots, notes and finishes that did not read, left out
  // of the lists above (and left on disk as they are).
  std::vector<stores::captures::UnreadableFile> unreadable{};
};

// The unit's captures: its stored snapshots read whole from the oldest on
// (one that does not read is left out), its notes, finishes, walks, loads
// and sweeps, and the snapshots, notes and finishes that did not read.
// A missing unit folder gives empty lists.
UnitCaptures gather(const stores::captures::Captures& store, const rdm::Uid& uid);
// The same as far as the sheet of the unit's latest repair reads it, each
// stored snapshot read once: the reports taken at or before the finish that
// ended the repair before it are left out as they are read, so that a unit
// of many visits is never held whole. build() of either gives the same sheet.
UnitCaptures gather_latest_repair(const stores::captures::Captures& store, const rdm::Uid& uid);

// The sheet of the latest repair in `captures`, written at
// `written_at_unix_ms`; none exactly when there is no report. With some of
// the unit's history unreadable its remarks end by saying so
// ("repair-sheet-history-unreadable"). `shop` is
// trimmed of white space and left out when nothing is left.
std::optional<RepairSheet> build(const UnitCaptures& captures, std::optional<std::string_view> shop,
                                 std::uint64_t written_at_unix_ms, const text::Locale& locale);

// The personality `report` is in, for a reader: none in personality 0, else
// its description trimmed of white space, else the number in decimal.
std::optional<std::string> personality(const findings::snapshot::DiagnosticSnapshot& report);

// Sets the counters of `sheet.leaving` to the lifetime figures of its closing
// report (found among `reports` by the time of `sheet.closed`), through the
// model file `models` holds for the unit, and notes each reset counter
// ("repair-sheet-lifetime"). Nothing changes when there are no figures.
void set_lifetime(RepairSheet& sheet, const std::vector<findings::snapshot::DiagnosticSnapshot>& reports,
                  const knowledge::quirks::ProfileLibrary& models, const text::Locale& locale);

// The sheet of build() over gather() with every report read as its model's
// quirks say, at the present time (0 before 1970), then set_lifetime; none
// when no stored report of the unit reads. Each stored snapshot is read
// once and only what the sheet reads of it is kept (the repair's first and
// closing reports whole, the others' candidates for the complaint), so that
// the memory a unit of many visits takes is not that of its reports.
std::optional<RepairSheet> repair_sheet(const stores::captures::Captures& store, const rdm::Uid& uid,
                                        std::optional<std::string_view> shop,
                                        const knowledge::quirks::ProfileLibrary& models,
                                        const text::Locale& locale);

}  // namespace veltrix::tasks::repair_sheet
