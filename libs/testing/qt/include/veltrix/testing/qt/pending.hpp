#pragma once
// Pending<T>: a future the test completes: hand future() to the code under
// test, then complete() or fail() it when the test decides. Copies share one
// promise; one left unfinished ends cancelled when the last copy goes.
//
//   testing::Pending<int> answer;
//   model.run([f = answer.future()]() -> QCoro::Task<> { co_await f; });
//   answer.fail(client::ClientError("the line is gone"));

#include <QtCore/QFuture>
#include <QtCore/QPromise>
#include <memory>
#include <type_traits>

#include "veltrix/client/line/client_error.hpp"

namespace veltrix::testing {

template <class T>
class Pending {
 public:
  Pending() : promise_(std::make_shared<QPromise<T>>()) { promise_->start(); }

  QFuture<T> future() const { return promise_->future(); }

  // A call already finished stays as it ended, whichever way it did: a
  // late hook's answer to a call the test failed meanwhile (fail_open at
  // a test's end) is dropped. Finishing a promise again is no no-op here:
  // each finish runs its future's then() continuation once more, a second
  // time on the promise that continuation handed on the first, and crashes.
  template <class U = T>
  requires(!std::is_void_v<U>) void complete(U value) {
    if (finished()) return;
    promise_->addResult(std::move(value));
    promise_->finish();
  }
  void complete() requires std::is_void_v<T> {
    if (finished()) return;
    promise_->finish();
  }
  void fail(const client::ClientError& error) {
    if (finished()) return;
    promise_->setException(std::make_exception_ptr(error));
    promise_->finish();
  }

 private:
  bool finished() const { return promise_->future().isFinished(); }
  std::shared_ptr<QPromise<T>> promise_;
};

}  // namespace veltrix::testing
