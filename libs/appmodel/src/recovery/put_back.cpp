// Putting back a unit an interrupted mode sweep left in another mode: on the
// unit's live line the engine writes the personality, then the address, and
// the unit is read again so its report shows where it is now.

#include <qcoro/qcorofuture.h>

#include <QtCore/QCoreApplication>

#include "answer_while.hpp"
#include "line_answer.hpp"
#include "line_of.hpp"
#include "recovery/recovery_task.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/recovery/recovery_model.hpp"
#include "veltrix/client/line/recovery_line.hpp"

namespace veltrix::appmodel {

std::optional<std::string> RecoveryModel::put_back_blocked(
    const state::running::Task& task) const {
  if (!line_connected(facts_, actions_))
    return QCoreApplication::translate("AppModel",
                                       "Connect to the line this fixture is on to put it back.")
        .toStdString();
  if (!unit_on_line(facts_, task))
    return QCoreApplication::translate(
               "AppModel", "This fixture is not on the line. Plug it in and rediscover to put it back.")
        .toStdString();
  return std::nullopt;
}

void RecoveryModel::recover_put_back(const std::string& run_path, std::uint64_t task_id) {
  auto found = find_recovery_task(recovery(), run_path, task_id);
  if (!found || put_back_blocked(found->task) || !found->task.uid) return;
  const std::string uid = found->task.uid->to_string();
  LineOf<client::RecoveryLine> line = actions_.client_for(uid);
  if (!line) return;
  const std::string key = found->key;
  edit_recovery(*this, &RecoveryModel::set_recovery, [&](RecoveryState& state) {
    state.confirming_discard.reset();
    state.working.insert(key);
  });
  auto done = [this, key] {
    edit_recovery(*this, &RecoveryModel::set_recovery,
                  [&](RecoveryState& state) { state.working.erase(key); });
  };
  actions_.run(
      [this, line, found = *found, uid, done]() -> QCoro::Task<> {
        QPointer<RecoveryModel> self(this);
        // A line let go meanwhile ends the wait; the runner's reset (done) follows.
        ModelGuard held = actions_.guard();
        auto putting = answer_while(held, line->recover_sweep(found.run, found.task));
        std::optional<std::vector<tasks::edit::EditReport>> reports = co_await putting;
        if (!self || !reports) co_return;
        RecoveryPutBack put_back;
        for (const auto& report : *reports) put_back.texts.push_back(report.sentence.text());
        edit_recovery(*this, &RecoveryModel::set_recovery, [&](RecoveryState& state) {
          state.outcomes.insert_or_assign(found.key, RecoveryOutcome(std::move(put_back)));
        });
        // A failed re-read keeps the outcome; the read's error is shown.
        auto reading = reading_.snapshot(uid);
        co_await reading;
        if (!self) co_return;
        done();
      },
      done);
}

}  // namespace veltrix::appmodel
