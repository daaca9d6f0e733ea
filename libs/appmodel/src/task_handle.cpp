#include "veltrix/appmodel/task_handle.hpp"
#include "veltrix/appmodel/every_task.hpp"

#include <qcoro/qcorofuture.h>

#include <QtCore/QPromise>
#include <QtCore/QTimer>
#include <utility>
#include <vector>

#include "let_go_race.hpp"

namespace veltrix::appmodel {

namespace {

// Finishes `promise` unless it has finished already. Each of a task's
// promises has more than one way to its end (the task's own end and its
// state going, a cancel and the clock); finished again, a promise runs its
// continuation again (Qt keeps it past its first run), on what that first
// run moved out of it.
void finish_once(QPromise<void>& promise) {
  if (!promise.future().isFinished()) promise.finish();
}

}  // namespace

struct TaskHandle::State {
  bool cancelled = false;
  bool abandoned = false;
  QPromise<void> done;
  QPromise<void> abandon;  // finishes as the task is abandoned: waits on calls end
  std::vector<std::shared_ptr<QPromise<void>>> waits;  // unfinished sleeps

  State() {
    done.start();
    abandon.start();
  }
  ~State() {
    wake_all();
    finish_once(abandon);
    finish_once(done);
  }
  void wake_all() {
    for (auto& wait : waits) finish_once(*wait);
    waits.clear();
  }
};

TaskHandle::TaskHandle() : state_(std::make_shared<State>()) {}

void TaskHandle::cancel() const {
  state_->cancelled = true;
  state_->wake_all();
}

void TaskHandle::abandon() const {
  state_->cancelled = true;
  state_->abandoned = true;
  state_->wake_all();
  finish_once(state_->abandon);
}

bool TaskHandle::cancelled() const {
  return state_->cancelled;
}

QFuture<void> TaskHandle::done() const {
  return state_->done.future();
}

namespace {

// The tasks started and not yet ended, for cancel_every_task (GUI thread).
std::vector<std::weak_ptr<TaskHandle::State>>& running_tasks() {
  static std::vector<std::weak_ptr<TaskHandle::State>> tasks;
  return tasks;
}

QCoro::Task<> run_task(std::function<QCoro::Task<>(TaskHandle)> body, TaskHandle handle,
                       std::shared_ptr<TaskHandle::State> state) {
  try {
    auto running = body(handle);
    co_await running;
  } catch (...) {
    // A background task's failures are its own to show; it ends here either way.
  }
  finish_once(state->done);
}

}  // namespace

TaskHandle start_task(std::function<QCoro::Task<>(TaskHandle)> body) {
  TaskHandle handle;
  auto& tasks = running_tasks();
  std::erase_if(tasks, [](const std::weak_ptr<TaskHandle::State>& task) { return task.expired(); });
  tasks.push_back(handle.state_);
  run_task(std::move(body), handle, handle.state_);
  return handle;
}

void cancel_every_task() {
  for (const auto& weak : running_tasks())
    if (auto state = weak.lock()) {
      state->cancelled = true;
      state->wake_all();
    }
}

// The wait itself, once sleep_for has set it up: `wait` finishes when the
// clock does or when the task is cancelled.
QCoro::Task<bool> wait_asleep(TaskHandle task, std::shared_ptr<QPromise<void>> wait) {
  QFuture<void> woken = wait->future();
  co_await woken;
  std::erase(task.state_->waits, wait);
  co_return !task.cancelled();
}

QCoro::Task<bool> wait_on(TaskHandle task, QFuture<void> call) {
  if (!call.isFinished() && !task.state_->abandoned) {
    auto race = std::make_shared<LetGoRace>();
    LetGoRace::end_with(race, call);
    LetGoRace::Wait ending(race, task.state_->abandon.future());
    co_await ending;
  }
  // An answer that came in the same turn as the abandon, before it or
  // after, is not read either: the task's line is gone.
  co_return call.isFinished() && !task.state_->abandoned;
}

// Not a coroutine: the clock is used only here, before the first wait, so
// the caller's reference to it need not outlive the call.
QCoro::Task<bool> sleep_for(TaskHandle task, ModelClock& clock,
                            std::chrono::milliseconds duration) {
  auto wait = std::make_shared<QPromise<void>>();
  wait->start();
  if (task.cancelled()) {
    wait->finish();
    return wait_asleep(std::move(task), std::move(wait));
  }
  task.state_->waits.push_back(wait);
  std::weak_ptr<QPromise<void>> weak = wait;
  clock.after(duration).then(QtFuture::Launch::Sync, [weak] {
    if (auto still = weak.lock()) finish_once(*still);
  });
  if (wait->future().isFinished()) {
    // A wait of no time still lets the event loop turn once, so a loop
    // that sleeps each round never holds the thread whatever its interval.
    std::erase(task.state_->waits, wait);
    wait = std::make_shared<QPromise<void>>();
    wait->start();
    task.state_->waits.push_back(wait);
    std::weak_ptr<QPromise<void>> turn = wait;
    QTimer::singleShot(0, [turn] {
      if (auto still = turn.lock()) finish_once(*still);
    });
  }
  return wait_asleep(std::move(task), std::move(wait));
}

}  // namespace veltrix::appmodel
