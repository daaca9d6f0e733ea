#pragma once
// LetGoRace: a wait under a guard that ends either with what it waited for
// or with the guard's line, whichever comes first. A line let go (or
// released to quit) may never answer what it was asked, and the work that
// asked must not wait for good: once the line goes, the wait ends at once,
// and the work goes on as it does for an answer come too late.
//
//   auto race = std::make_shared<LetGoRace>();
//   finish(std::move(work), race);          // calls race->decide(true) as the work ends
//   LetGoRace::Wait ending(race, held.let_go());
//   bool ended = co_await ending;           // false: the line went first
//
// A task's wait on a call (`wait_on`, task_handle.cpp) races the same way
// against the task's abandon.
//
// The line's going is heard through its future's watcher, so the wait
// resumes from the event loop, never inside the let-go itself, where the
// features are still letting go of their work. The end resumes the wait
// where it comes, as an await of the work itself would. GUI thread only.

#include <QtCore/QFuture>
#include <QtCore/QFutureWatcher>
#include <QtCore/QPointer>
#include <coroutine>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace veltrix::appmodel {

class LetGoRace {
 public:
  // The end came (true) or the line went (false); the first call decides,
  // and resumes the wait if it is suspended.
  void decide(bool ended) {
    if (ended_first_) return;
    ended_first_ = ended;
    for (const QPointer<QFutureWatcher<void>>& watcher : watchers_)
      if (watcher) watcher->deleteLater();
    watchers_.clear();
    if (std::coroutine_handle<> waiting = std::exchange(waiting_, {})) waiting.resume();
  }

  // Decides for the end once `call` has finished, however it ended, reading
  // nothing of it: its answer stays for its reader to take.
  static void end_with(const std::shared_ptr<LetGoRace>& race, QFuture<void> call) {
    if (call.isFinished() || call.isCanceled()) {
      race->decide(true);
      return;
    }
    watch(race, std::move(call), true);
  }

  // The awaitable: true when the end came first. Await it named.
  class Wait {
   public:
    Wait(std::shared_ptr<LetGoRace> race, QFuture<void> let_go)
        : race_(std::move(race)), let_go_(std::move(let_go)) {}
    bool await_ready() const noexcept {
      return race_->ended_first_.has_value() || let_go_.isFinished();
    }
    void await_suspend(std::coroutine_handle<> waiting) {
      race_->waiting_ = waiting;
      watch(race_, let_go_, false);
    }
    bool await_resume() const { return race_->ended_first_.value_or(false); }

   private:
    std::shared_ptr<LetGoRace> race_;
    QFuture<void> let_go_;
  };

 private:
  static void watch(const std::shared_ptr<LetGoRace>& race, QFuture<void> future, bool ended) {
    auto* watcher = new QFutureWatcher<void>();
    race->watchers_.emplace_back(watcher);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                     [race, ended] { race->decide(ended); });
    watcher->setFuture(future);
  }

  std::optional<bool> ended_first_;
  std::coroutine_handle<> waiting_;
  std::vector<QPointer<QFutureWatcher<void>>> watchers_;
};

}  // namespace veltrix::appmodel
