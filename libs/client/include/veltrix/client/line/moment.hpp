#pragma once
// Moment: something that happens once, told to every waiter however many
// wait and whenever they came. Each future() is one of its own, finished
// when the moment comes, on the thread that makes it come (at once when it
// has come); the promise behind them never leaves this owner, so no two
// waiters share a future. Qt 6.4 keeps one continuation per future: a
// second `.then` on a future replaces the first, whose own future then ends
// cancelled at once, its waiter going on long before the moment. A waiter
// that wants to be called takes a future of its own and `.then`s on it.
//
//   Moment gone_;                                           // a client's member
//   QFuture<void> gone() const { return gone_.future(); }   // one per waiter
//   gone_.future().then([] { ... });                        // a waiter called back
//   ~Client() { gone_.come(); }

#include <QtCore/QFuture>
#include <QtCore/QPromise>
#include <mutex>
#include <vector>

namespace veltrix::client {

class Moment {
 public:
  Moment() = default;
  // Comes if it has not: no waiter is left unfinished.
  ~Moment();
  Moment(const Moment&) = delete;
  Moment& operator=(const Moment&) = delete;

  // A future of its own for one waiter. From any thread.
  QFuture<void> future() const;
  // The first call finishes every future given, on this thread, and those
  // given later are finished as they are given; later calls do nothing.
  // From any thread.
  void come();
  bool has_come() const;

 private:
  mutable std::mutex mutex_;
  mutable std::vector<QPromise<void>> waiting_;
  bool come_ = false;
};

}  // namespace veltrix::client
