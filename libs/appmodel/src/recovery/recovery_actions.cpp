// The interrupted-work sheet's actions that need no line: close a monitoring
// session with its summary, keep what a task saved, file a walk as
// incomplete, discard what a task left (on a second press). Each marks its
// task working while the engine acts in the background, records the outcome
// on success and hands a failure to the banner, leaving the task offered.

#include <qcoro/qcorofuture.h>

#include <functional>

#include "recovery/recovery_task.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/recovery/recovery_model.hpp"
#include "veltrix/client/services/recovery.hpp"

namespace veltrix::appmodel {

namespace {

using Action = std::function<QFuture<RecoveryOutcome>(const session::InterruptedRun&,
                                                      const state::running::Task&)>;

QCoro::Task<> await_outcome(QPointer<RecoveryModel> model, RecoveryWriter write,
                            const CoreActions* actions, std::string key,
                            QFuture<RecoveryOutcome> acting) {
  std::optional<RecoveryOutcome> outcome;
  std::exception_ptr failure;
  try {
    outcome = co_await acting;
  } catch (...) {
    failure = std::current_exception();
  }
  if (!model) co_return;
  if (failure) actions->fail(failure);
  edit_recovery(*model, write, [&](RecoveryState& state) {
    if (outcome) state.outcomes.insert_or_assign(key, *outcome);
    state.working.erase(key);
  });
}

// A pending discard confirmation of another task is withdrawn; one of this
// task stays.
void withdraw_other_confirmation(RecoveryState& state, const std::string& key) {
  if (state.confirming_discard != key) state.confirming_discard.reset();
}

void run_recovery_action(RecoveryModel& model, const CoreActions& actions,
                         const std::string& run_path, std::uint64_t task_id, const Action& action,
                         RecoveryWriter write) {
  auto found = find_recovery_task(model.recovery(), run_path, task_id);
  if (!found) return;
  edit_recovery(model, write, [&](RecoveryState& state) {
    withdraw_other_confirmation(state, found->key);
    state.working.insert(found->key);
  });
  await_outcome(QPointer<RecoveryModel>(&model), write, &actions, found->key,
                action(found->run, found->task));
}

template <class T, class Make>
QFuture<RecoveryOutcome> as_outcome(QFuture<T> call, Make make) {
  return call.then(QtFuture::Launch::Sync, [make](const T& value) { return RecoveryOutcome(make(value)); });
}

}  // namespace

void RecoveryModel::recover_close(const std::string& run_path, std::uint64_t task_id) {
  run_recovery_action(*this, actions_, run_path, task_id, [](const auto& run, const auto& task) {
    return as_outcome(client::Recovery::close_session(run, task),
                      [](const tasks::monitor::SessionSummary& summary) {
                        return RecoveryClosed{summary};
                      });
  }, &RecoveryModel::set_recovery);
}

void RecoveryModel::recover_keep(const std::string& run_path, std::uint64_t task_id) {
  run_recovery_action(*this, actions_, run_path, task_id, [](const auto& run, const auto& task) {
    return client::Recovery::dismiss(run, task).then(QtFuture::Launch::Sync,
                                                     [] { return RecoveryOutcome(RecoveryKept{}); });
  }, &RecoveryModel::set_recovery);
}

void RecoveryModel::recover_file(const std::string& run_path, std::uint64_t task_id) {
  run_recovery_action(*this, actions_, run_path, task_id, [](const auto& run, const auto& task) {
    return as_outcome(client::Recovery::file_walk(run, task),
                      [](const std::string& text) { return RecoveryFiled{text}; });
  }, &RecoveryModel::set_recovery);
}

void RecoveryModel::recover_restore(const std::string& run_path, std::uint64_t task_id) {
  auto found = find_recovery_task(recovery(), run_path, task_id);
  if (!found || !found->task.file) return;
  const std::string archive = *found->task.file;
  // The sheet's close dismisses the said-only task; the inspection follows.
  close_recovery();
  Q_EMIT restore_wanted(archive);
}

void RecoveryModel::recover_discard(const std::string& run_path, std::uint64_t task_id) {
  auto found = find_recovery_task(recovery(), run_path, task_id);
  if (!found) return;
  if (recovery().confirming_discard != found->key) {
    edit_recovery(*this, &RecoveryModel::set_recovery,
                  [&](RecoveryState& state) { state.confirming_discard = found->key; });
    return;
  }
  edit_recovery(*this, &RecoveryModel::set_recovery,
                [](RecoveryState& state) { state.confirming_discard.reset(); });
  run_recovery_action(*this, actions_, run_path, task_id, [](const auto& run, const auto& task) {
    return client::Recovery::discard(run, task).then(
        QtFuture::Launch::Sync, [] { return RecoveryOutcome(RecoveryDiscarded{}); });
  }, &RecoveryModel::set_recovery);
}

}  // namespace veltrix::appmodel
