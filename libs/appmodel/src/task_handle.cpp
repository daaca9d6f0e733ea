#include "veltrix/appmodel/task_handle.hpp"
#include "veltrix/appmodel/every_task.hpp"

#include <qcoro/qcorofuture.h>

#include <QtCore/QFutureWatcher>
#include <QtCore/QPromise>
#include <QtCore/QTimer>
#include <coroutine>
#include <utility>
#include <vector>

namespace veltrix::appmodel {

namespace {

// One wait on a call, resumed once: by the call's end, seen on the GUI
// thread (as an await of the call itself is), or by the task's abandon, on
// the next turn of the event loop. The waiting coroutine owns it.
struct CallWait {
  std::coroutine_handle<> waiting;
  QFutureWatcher<void>* watcher = new QFutureWatcher<void>();

  explicit CallWait(QFuture<void> call) {
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [this] { wake(); });
    watcher->setFuture(call);
  }
  ~CallWait() {
    // Possibly from within the watcher's own signal: it goes once that returns.
    QObject::disconnect(watcher, nullptr, nullptr, nullptr);
    watcher->deleteLater();
  }
  CallWait(const CallWait&) = delete;
  CallWait& operator=(const CallWait&) = delete;
  void wake() {
    if (std::coroutine_handle<> resumed = std::exchange(waiting, {})) resumed.resume();
  }

  struct Awaiter {
    CallWait& wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { wait.waiting = handle; }
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() { return Awaiter{*this}; }
};

}  // namespace

struct TaskHandle::State {
  bool cancelled = false;
  bool abandoned = false;
  QPromise<void> done;
  std::vector<std::shared_ptr<QPromise<void>>> waits;  // unfinished sleeps
  std::vector<std::weak_ptr<CallWait>> calls;  // unfinished waits on calls

  State() { done.start(); }
  ~State() {
    wake_all();
    wake_calls();
    done.finish();
  }
  void wake_all() {
    for (auto& wait : waits) wait->finish();
    waits.clear();
  }
  void wake_calls() {
    for (const std::weak_ptr<CallWait>& wait : calls)
      QTimer::singleShot(0, [wait] {
        if (auto still = wait.lock()) still->wake();
      });
    calls.clear();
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
  state_->wake_calls();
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
    auto wait = std::make_shared<CallWait>(call);
    task.state_->calls.push_back(wait);
    co_await *wait;
    std::erase_if(task.state_->calls,
                  [&](const std::weak_ptr<CallWait>& each) {
                    return each.expired() || each.lock() == wait;
                  });
  }
  co_return call.isFinished();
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
    if (auto still = weak.lock()) still->finish();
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
      if (auto still = turn.lock()) still->finish();
    });
  }
  return wait_asleep(std::move(task), std::move(wait));
}

}  // namespace veltrix::appmodel
