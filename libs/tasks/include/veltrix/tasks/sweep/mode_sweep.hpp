#pragma once
// ModeSweep: one mode sweep in progress. It reads the unit and refuses a
// sweep that cannot or must not run (`start`, GETs and discovery only), then
// enters the picked personalities one at a time (`enter`: SET with read-back
// and a fresh report), takes each mode's check result, and in `finish` puts
// the unit back in the personality and on the address it was found in,
// compares the modes and builds the record. It never moves the address: a
// mode that would not fit there, or would run into another unit, is skipped
// with nothing sent. No thread, no lock: the caller lends the controller to
// each call.
//
//   auto sweep = ModeSweep::start(controller, request, models, locale);
//   if (!sweep) return sweep.error();
//   while (auto column = sweep->enter(controller, pids, models, locale)) {
//     if (!*column) break;                              // no mode left
//     if ((*column)->outcome == ColumnOutcome::Checked) sweep->record_load(run_load());
//   }
//   SweepRecord record = std::move(*sweep).finish(controller, locale);

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/tasks/edit/personalities.hpp"
#include "veltrix/tasks/load/load_error.hpp"
#include "veltrix/tasks/load/load_report.hpp"
#include "veltrix/findings/manufacturer_pids/manufacturer_pids.hpp"
#include "veltrix/tasks/neighbours/neighbours.hpp"
#include "veltrix/knowledge/quirks/profile_library.hpp"
#include "veltrix/state/running/marker.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/tasks/sweep/sweep_column.hpp"
#include "veltrix/tasks/sweep/sweep_error.hpp"
#include "veltrix/tasks/sweep/sweep_record.hpp"
#include "veltrix/tasks/sweep/sweep_request.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/text/sentence.hpp"
#include "veltrix/tasks/walk/walk_record.hpp"
#include "veltrix/rdm/controller.hpp"
#include "veltrix/rdm/rdm_error.hpp"

namespace veltrix::tasks::sweep {

class ModeSweep {
 public:
  // Reads DEVICE_INFO, the personalities, the model and the line's other
  // units, and refuses in order: no footprint, fewer than two personalities,
  // a picked number not listed, and for a load check too long a hold in all
  // (only with `max_load_seconds`) or nothing to measure. No SET is sent.
  static Result<ModeSweep, SweepError> start(rdm::Controller& controller,
                                             const SweepRequest& request,
                                             const knowledge::quirks::ProfileLibrary& models,
                                             const text::Locale& locale);

  // The sweep with `task` attached as its running-task entry (one attached
  // before ends first).
  ModeSweep with_task(std::optional<state::running::TaskGuard> task) &&;

  // Handles the next picked mode and gives its column (pushed); null when no
  // mode is left or the sweep was stopped. An error of the line during the
  // SET or the report is given after the mode's `failed` column is pushed.
  // `read_stops` are on the controller's cancellation flags while the report
  // is read, never during the SET: one raised, the read ends at its next
  // request and the column is `failed`, saying the read was cancelled.
  Result<const SweepColumn*, rdm::RdmError> enter(rdm::Controller& controller,
                                                  const findings::manufacturer_pids::ManufacturerPids& pids,
                                                  const knowledge::quirks::ProfileLibrary& models,
                                                  const text::Locale& locale,
                                                  const rdm::CancelFlags& read_stops = {});

  // The check's result for the newest column, kept (replacing one there) only
  // when that column is `checked`; otherwise dropped.
  void record_load(load::LoadReport report);
  void record_walk(walk::WalkRecord record);
  void record_check_failed(text::Sentence sentence);

  // Marks the modes left `not_reached`, puts the unit back (when it was
  // moved), compares the modes and builds the record. Never fails: every
  // failure ends up in the record, and a unit not put back keeps its
  // running-task entry.
  SweepRecord finish(rdm::Controller& controller, const text::Locale& locale) &&;

  // Appends a column; the newest is the last.
  const SweepColumn& push(SweepColumn column);
  // `id` ("sweep-not-entered", "sweep-not-read", "sweep-not-restored") with
  // the unit, `number` and the error's text.
  text::Sentence failed(std::string_view id, std::uint8_t number, const rdm::RdmError& error,
                        const text::Locale& locale) const;
  // Writes where the unit is now into the running-task entry, when one is
  // attached; a failure to write is ignored.
  void note_state();
  // Ends the sweep early: `enter` gives no further mode.
  void stop() { stopped_ = true; }

  const rdm::Uid& uid() const { return uid_; }
  const edit::Personalities& personalities() const { return personalities_; }
  const std::vector<std::uint8_t>& picked() const { return picked_; }
  const std::vector<SweepColumn>& columns() const { return columns_; }
  const std::vector<text::Sentence>& problems() const { return problems_; }
  const neighbours::Neighbours& neighbours() const { return neighbours_; }
  const std::optional<std::string>& model() const { return model_; }
  // The report taken in the mode entered last; a walk is planned from it.
  const std::optional<findings::snapshot::DiagnosticSnapshot>& last_report() const { return last_report_; }
  std::uint64_t started_at_unix_ms() const { return started_at_unix_ms_; }
  std::uint16_t original_address() const { return original_address_; }
  std::uint8_t original_personality() const { return original_personality_; }
  bool moved() const { return moved_; }
  std::uint8_t personality_now() const { return personality_now_; }
  std::uint16_t placing_footprint() const { return placing_footprint_; }
  bool stopped() const { return stopped_; }
  SweepCheck check() const { return check_; }
  state::running::SweepState state() const;

 private:
  ModeSweep() = default;
  SweepColumn* newest_checked();

  edit::Personalities personalities_;
  std::vector<std::uint8_t> picked_;  // still to enter, ascending
  std::vector<SweepColumn> columns_;
  std::vector<text::Sentence> problems_;
  neighbours::Neighbours neighbours_;
  std::optional<std::string> model_;
  std::optional<findings::snapshot::DiagnosticSnapshot> last_report_;
  std::optional<state::running::TaskGuard> task_;
  rdm::Uid uid_;
  std::uint64_t started_at_unix_ms_ = 0;
  std::uint16_t original_address_ = 0;
  std::uint8_t original_personality_ = 0;
  bool moved_ = false;
  std::uint8_t personality_now_ = 0;
  std::uint16_t placing_footprint_ = 0;
  bool stopped_ = false;
  SweepCheck check_ = SweepCheck::Snapshot;
};

// "sweep-load-failed": the load in personality `number` did not run.
text::Sentence load_failed(const rdm::Uid& uid, std::uint8_t number, const load::LoadError& error,
                           const text::Locale& locale);

}  // namespace veltrix::tasks::sweep
