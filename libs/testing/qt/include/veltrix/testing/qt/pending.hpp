#pragma once
// Pending<T>: a future the test completes: hand future() to the code under
// test, then complete() or fail() it when the test decides. Copies share one
// future; one left unfinished ends cancelled when the last copy goes, and
// one finished is finished only once, however it is read.
//
//   testing::Pending<int> answer;
//   model.run([f = answer.future()]() -> QCoro::Task<> { co_await f; });
//   answer.fail(client::ClientError("the line is gone"));

#include <QtCore/QFuture>
#include <QtCore/QFutureInterface>
#include <atomic>
#include <memory>
#include <type_traits>

#include "veltrix/client/line/client_error.hpp"

namespace veltrix::testing {

template <class T>
class Pending {
 public:
  Pending() : state_(std::make_shared<State>()) { state_->reportStarted(); }

  QFuture<T> future() const { return state_->future(); }

  // A call already finished stays as it ended, whichever way it did: a
  // late hook's answer to a call the test failed meanwhile (fail_open at
  // a test's end) is dropped. Finishing a future again is no no-op: each
  // finish runs its then() continuation once more, a second time on the
  // promise that continuation handed on the first, and crashes. Whether it
  // finished is kept here, not read from the future: a reader that took
  // the answer (takeResult) leaves the future reset, no longer finished.
  template <class U = T>
  requires(!std::is_void_v<U>) void complete(U value) {
    if (!state_->first_finish()) return;
    state_->reportResult(T(std::move(value)));
    state_->reportFinished();
  }
  void complete() requires std::is_void_v<T> {
    if (!state_->first_finish()) return;
    state_->reportFinished();
  }
  void fail(const client::ClientError& error) {
    if (!state_->first_finish()) return;
    state_->reportException(std::make_exception_ptr(error));
    state_->reportFinished();
  }

 private:
  // The future's interface, ended as a promise's is when the last copy
  // goes (cancelled, its continuation run, when unfinished), save that one
  // finished here is never finished again: a promise would take a future
  // a reader reset for unfinished and finish it a second time.
  class State final : public QFutureInterface<T> {
   public:
    State() = default;
    ~State() override {
      if (!finished_.load()) {
        this->cancelAndFinish();
        this->runContinuation();
      }
      this->cleanContinuation();
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // True for the first finish, which goes on; false after.
    bool first_finish() { return !finished_.exchange(true); }

   private:
    std::atomic<bool> finished_{false};
  };
  std::shared_ptr<State> state_;
};

}  // namespace veltrix::testing
