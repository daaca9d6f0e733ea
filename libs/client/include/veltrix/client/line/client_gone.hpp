#pragma once
// ClientGone: the moment a client is destroyed, told to every waiter. Each
// future() is one of its own, finished when the moment comes (at once when
// it has come); the promise behind them never leaves this owner, so no two
// waiters can share a future. Qt 6.4 keeps one continuation per future: a
// second `.then` on a future replaces the first, whose own future then ends
// cancelled at once, its waiter going on long before the moment.
//
//   ClientGone gone_;                                   // the client's member
//   QFuture<void> gone() const { return gone_.future(); }  // one per waiter
//   ~Client() { gone_.come(); }

#include <QtCore/QFuture>
#include <QtCore/QPromise>
#include <mutex>
#include <vector>

namespace veltrix::client {

class ClientGone {
 public:
  ClientGone() = default;
  // Comes if it has not: no waiter is left unfinished.
  ~ClientGone();
  ClientGone(const ClientGone&) = delete;
  ClientGone& operator=(const ClientGone&) = delete;

  // A future of its own for one waiter. From any thread.
  QFuture<void> future() const;
  // Finishes every future given and those given later; once is enough.
  void come();

 private:
  mutable std::mutex mutex_;
  mutable std::vector<QPromise<void>> waiting_;
  bool come_ = false;
};

}  // namespace veltrix::client
