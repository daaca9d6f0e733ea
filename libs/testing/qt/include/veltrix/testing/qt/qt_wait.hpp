#pragma once
// Waiting inside a GoogleTest case on the GUI thread's event loop, with
// QTest's qWaitFor: futures finish and queued continuations run meanwhile.
//
//   auto snapshot = testing::result_of(client->snapshot(uid));   // throws what the future holds
//   ASSERT_TRUE(testing::wait_until([&] { return !model.busy(); }));

#include <QtCore/QFuture>
#include <QtTest/QTest>
#include <chrono>
#include <functional>
#include <stdexcept>

namespace veltrix::testing {

inline constexpr std::chrono::milliseconds kQtWait{20000};

// True once `done` holds, false when `limit` passed first.
inline bool wait_until(const std::function<bool()>& done,
                       std::chrono::milliseconds limit = kQtWait) {
  return QTest::qWaitFor(done, static_cast<int>(limit.count()));
}

// The future's result (or what it failed with, rethrown); std::runtime_error
// when it did not finish within `limit`.
template <class T>
T result_of(QFuture<T> future, std::chrono::milliseconds limit = kQtWait) {
  if (!wait_until([&] { return future.isFinished(); }, limit))
    throw std::runtime_error("the future did not finish in time");
  if constexpr (std::is_void_v<T>) {
    future.waitForFinished();  // rethrows a failure
  } else {
    return future.result();
  }
}

}  // namespace veltrix::testing
