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

  template <class U = T>
  requires(!std::is_void_v<U>) void complete(U value) {
    promise_->addResult(std::move(value));
    promise_->finish();
  }
  void complete() requires std::is_void_v<T> { promise_->finish(); }
  // A call already finished stays as it ended.
  void fail(const client::ClientError& error) {
    if (promise_->future().isFinished()) return;
    promise_->setException(std::make_exception_ptr(error));
    promise_->finish();
  }

 private:
  std::shared_ptr<QPromise<T>> promise_;
};

}  // namespace veltrix::testing
