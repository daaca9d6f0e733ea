// Resuming an interrupted channel walk on the live line: the engine reopens
// the walk's journal, the interrupted-work sheet closes, and the output model
// holds the walk and shows it (src/output/resumed_walk.cpp).

#include <qcoro/qcorofuture.h>

#include <QtCore/QCoreApplication>

#include "answer_while.hpp"
#include "line_answer.hpp"
#include "line_of.hpp"
#include "recovery/recovery_task.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/recovery/recovery_model.hpp"
#include "veltrix/client/line/recovery_line.hpp"
#include "veltrix/session/walk_resumed.hpp"

namespace veltrix::appmodel {

// Gives the reason this task cannot resume now, as text to show, or nothing when it can. The first
// check that fails decides: with a walk already open and the line down, only the open walk is
// named.
std::optional<std::string> RecoveryModel::resume_blocked(
    const state::running::Task& task) const {
  if (output_.channel_walk())
    return QCoreApplication::translate("AppModel", "A channel walk is already open.").toStdString();
  if (!line_connected(facts_, actions_))
    return QCoreApplication::translate("AppModel", "Connect to the line this fixture is on to resume.")
        .toStdString();
  if (!output_.can_send_dmx())
    return QCoreApplication::translate("AppModel", "This connection cannot send DMX.").toStdString();
  if (!unit_on_line(facts_, task))
    return QCoreApplication::translate(
               "AppModel", "This fixture is not on the line. Plug it in and rediscover to resume.")
        .toStdString();
  return std::nullopt;
}

void RecoveryModel::recover_resume(const std::string& run_path, std::uint64_t task_id) {
  auto found = find_recovery_task(recovery(), run_path, task_id);
  // A blocked task returns without a word, since the reason is only tested for here, not shown.
  // The uid must be there before the next line dereferences it.
  if (!found || resume_blocked(found->task) || !found->task.uid) return;
  const std::string uid = found->task.uid->to_string();
  LineOf<client::RecoveryLine> line = actions_.client_for(uid);
  if (!line) return;
  edit_recovery(*this, &RecoveryModel::set_recovery,
                [](RecoveryState& state) { state.confirming_discard.reset(); });
  // The job takes its own copies of the line, the task and the uid, because the recovery state
  // they came from can change while it waits.
  actions_.run(
      [this, line, found = *found, uid]() -> QCoro::Task<> {
        ModelGuard guard = actions_.guard();
        auto resuming = answer_while(guard, line->channel_walk_resume(found.run, found.task));
        std::optional<session::WalkResumed> walk_resumed = co_await resuming;
        // With no answer the job ends here: no outcome is recorded and the sheet is not closed.
        if (!walk_resumed) co_return;
        // The output model gets the walk before the sheet closes and before the next wait, so the
        // resumed walk already has a holder while its showing is still pending.
        output_.hold_resumed_walk(line);
        edit_recovery(*this, &RecoveryModel::set_recovery, [&](RecoveryState& state) {
          // Replaces any outcome already stored under this task's key, where a plain insert would
          // keep the old one.
          state.outcomes.insert_or_assign(found.key, RecoveryOutcome(RecoveryResumed{}));
        });
        close_recovery();
        auto showing = answer_while(guard, output_.show_resumed_walk(uid, line, *walk_resumed));
        co_await showing;
      },
      [this] { output_.drop_unreached_walk(); });
}

}  // namespace veltrix::appmodel
