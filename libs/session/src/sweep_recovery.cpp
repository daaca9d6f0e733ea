// Session: putting back a unit that a run which died mid-sweep left in
// another mode, from the way back its running-task entry kept.

#include "veltrix/tasks/edit/edit.hpp"
#include "veltrix/state/running/interrupted.hpp"
#include "veltrix/session/app_line.hpp"
#include "veltrix/session/error.hpp"
#include "veltrix/session/session.hpp"

namespace veltrix::session {

namespace edit = tasks::edit;
namespace running = state::running;

namespace {

// Unchanged counts as well: the unit already stood where it should be.
bool in_place(const edit::EditReport& report) {
  return report.outcome == edit::EditOutcome::Changed || report.outcome == edit::EditOutcome::Unchanged;
}

}  // namespace

// Puts the personality back first and the start address second. The entry is dismissed only when
// every report is in place; after a refusal or a thrown error it stays, so the recovery can be
// tried again.
std::vector<edit::EditReport> Session::recover_sweep(const std::filesystem::path& running_path,
                                                     std::uint64_t task_id) {
  const running::Task task = value_or_throw(running::dead_task(running_path, task_id));
  // The uid and the way back are optional in a task, and both are dereferenced below, so they are
  // checked before the line is touched.
  if (task.kind != running::TaskKind::Sweep || !task.uid || !task.sweep) throw Error::failed(kNotSweepWithWayBack);
  if (core_->is_released()) throw Error::failed(kClosing);
  const auto locale = core_->settings->locale.get();
  const rdm::Uid& uid = *task.uid;
  const running::SweepState& way_back = *task.sweep;

  std::vector<edit::EditReport> reports;
  {
    // Both writes under one hold, so nothing else reaches the line between them.
    auto held = core_->hold_controller();
    auto personality = edit::with_retries(
        *held, [&] { return edit::set_personality(*held, uid, way_back.personality_was, *locale); });
    if (!personality) throw to_error(personality.error());
    reports.push_back(std::move(*personality));
    // The old address belongs with the old personality, so it is not written when that was not
    // restored. The caller then gets one report instead of two.
    if (in_place(reports.front())) {
      // A default-built library is passed here, where Session::set_address passes the session's
      // own.
      const knowledge::quirks::ProfileLibrary no_models;
      auto address = edit::with_retries(
          *held, [&] { return edit::set_address(*held, uid, way_back.address_was, no_models, *locale); });
      if (!address) throw to_error(address.error());
      reports.push_back(std::move(*address));
    }
  }
  // With the personality Changed and the address refused, this ends false and the entry is kept.
  bool all_in_place = true;
  for (const auto& report : reports) all_in_place = all_in_place && in_place(report);
  if (all_in_place)
    if (auto dismissed = running::dismiss(running_path, task_id); !dismissed) throw to_error(dismissed.error());
  return reports;
}

}  // namespace veltrix::session
