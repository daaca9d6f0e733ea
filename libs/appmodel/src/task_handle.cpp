#include "veltrix/appmodel/task_handle.hpp"
#include "veltrix/appmodel/every_task.hpp"

#include <qcoro/qcorofuture.h>

#include <QtCore/QPromise>
#include <vector>

namespace veltrix::appmodel {

struct TaskHandle::State {
  bool cancelled = false;
  QPromise<void> done;
  std::vector<std::shared_ptr<QPromise<void>>> waits;  // unfinished sleeps

  State() { done.start(); }
  ~State() {
    wake_all();
    done.finish();
  }
  void wake_all() {
    for (auto& wait : waits) wait->finish();
    waits.clear();
  }
};

TaskHandle::TaskHandle() : state_(std::make_shared<State>()) {}

void TaskHandle::cancel() const {
  state_->cancelled = true;
  state_->wake_all();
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
    co_await body(handle);
  } catch (...) {
    // A background task's failures are its own to show; it ends here either way.
  }
  state->done.finish();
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

QCoro::Task<bool> sleep_for(TaskHandle task, ModelClock& clock,
                            std::chrono::milliseconds duration) {
  if (task.cancelled()) co_return false;
  auto wait = std::make_shared<QPromise<void>>();
  wait->start();
  task.state_->waits.push_back(wait);
  QFuture<void> woken = wait->future();
  std::weak_ptr<QPromise<void>> weak = wait;
  clock.after(duration).then(QtFuture::Launch::Sync, [weak] {
    if (auto still = weak.lock()) still->finish();
  });
  co_await woken;
  std::erase(task.state_->waits, wait);
  co_return !task.cancelled();
}

}  // namespace veltrix::appmodel
