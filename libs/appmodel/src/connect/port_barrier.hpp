#pragma once
// A widget port's barrier after a disconnect: finishes once `gone` has (the
// old client destroyed, its port closed) or once `limit` has, whichever
// comes first. The continuations run on whichever thread finishes their
// future; `gone` is one of the client's own gone() futures, this barrier's
// alone (client/line/moment.hpp).
//
//   port_drains_.insert_or_assign(port, port_barrier(client->gone(), clock->after(release_limit())));

#include <QtCore/QFuture>
#include <QtCore/QPromise>
#include <atomic>
#include <memory>

namespace veltrix::appmodel {

inline QFuture<void> port_barrier(QFuture<void> gone, QFuture<void> limit) {
  auto barrier = std::make_shared<QPromise<void>>();
  barrier->start();
  auto opened = std::make_shared<std::atomic<bool>>(false);
  auto open = [barrier, opened] {
    if (!opened->exchange(true)) barrier->finish();
  };
  gone.then(open);
  limit.then(open);
  return barrier->future();
}

}  // namespace veltrix::appmodel
