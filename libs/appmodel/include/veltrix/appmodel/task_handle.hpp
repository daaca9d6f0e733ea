#pragma once
// TaskHandle: the handle of one of the model's background tasks (a watch, a
// poll, a scheduler). Copies share one state: a cancel flag, the waits the
// task is in, and a "done" future that finishes when the task ends. Handles
// compare by identity, so a field holding one changes only when the task
// does. GUI thread.
//
//   auto watch = start_task([clock](TaskHandle self) -> QCoro::Task<> {
//     while (co_await sleep_for(self, *clock, 2s)) check();
//   });
//   watch.cancel();   // the sleep ends at once and the loop stops
//
// A loop that awaits a line's calls awaits them through wait_on: a cancel
// lets the call in flight answer (a stopped monitor's last poll still lands
// in its record), an abandon (its line let go or released) ends that wait too.

#include <qcoro/qcorotask.h>

#include <QtCore/QFuture>
#include <QtCore/QPromise>
#include <chrono>
#include <functional>
#include <memory>
#include <utility>

#include "veltrix/appmodel/model_clock.hpp"

namespace veltrix::appmodel {

class TaskHandle {
 public:
  TaskHandle();

  // Asks the task to stop: its current and later sleeps end at once.
  void cancel() const;
  // Asks the task to stop at once: as cancel, and its current and later
  // waits on calls (wait_on) end too, without their answers.
  void abandon() const;
  bool cancelled() const;
  // Finishes when the task has ended.
  QFuture<void> done() const;

  friend bool operator==(const TaskHandle& a, const TaskHandle& b) { return a.state_ == b.state_; }

  struct State;  // task_handle.cpp

 private:
  friend TaskHandle start_task(std::function<QCoro::Task<>(TaskHandle)> body);
  friend QCoro::Task<bool> sleep_for(TaskHandle task, ModelClock& clock,
                                     std::chrono::milliseconds duration);
  friend QCoro::Task<bool> wait_asleep(TaskHandle task, std::shared_ptr<QPromise<void>> wait);
  friend QCoro::Task<bool> wait_on(TaskHandle task, QFuture<void> call);
template <class T>
QCoro::Task<bool> wait_on(TaskHandle task, QFuture<T> call) {
  return wait_on(std::move(task), QFuture<void>(call));
}
  std::shared_ptr<State> state_;
};

// Starts `body` with a fresh handle on the GUI thread (it runs until its
// first wait before this returns); the handle's done() finishes when it ends,
// whether it returns or throws.
TaskHandle start_task(std::function<QCoro::Task<>(TaskHandle)> body);

// Waits `duration` on `clock`, ending early when `task` is cancelled. True
// when the whole wait passed, false when cancelled (before or during). Never
// throws. A wait of no time still lets the event loop turn once. `clock` is
// read at the call only.
QCoro::Task<bool> sleep_for(TaskHandle task, ModelClock& clock, std::chrono::milliseconds duration);

// Waits until `call` has ended (answered, failed or dropped), ending early
// when `task` is abandoned. True when the call has ended, its answer there
// to read; false once the task is abandoned, also when the answer came in
// the same event-loop turn as the abandon. Never throws.
//
//   QFuture<Poll> polling = line->monitor_poll();
//   if (!co_await wait_on(self, polling)) co_return;   // named locals in real code
//   auto answered = answer_of(polling);                 // ready now
QCoro::Task<bool> wait_on(TaskHandle task, QFuture<void> call);
template <class T>
QCoro::Task<bool> wait_on(TaskHandle task, QFuture<T> call) {
  return wait_on(std::move(task), QFuture<void>(call));
}

}  // namespace veltrix::appmodel
