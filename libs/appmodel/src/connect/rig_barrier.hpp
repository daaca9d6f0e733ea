#pragma once
// A rig's barrier: a rig let go keeps its universes open until the last
// holder of its lines has gone (a call still running on a line, the rig's
// discovery, the background job that drops its clients), so a new rig opened
// at once would find them "already open". The barrier finishes once every
// line of the old rig is gone (at once when they are already) or `limit`
// has finished, whichever comes first; a rig connection awaits it. GUI
// thread: it looks every 20 ms, on a timer that `owner` ends (the barrier
// then finishes too).

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QPromise>
#include <QtCore/QTimer>
#include <chrono>
#include <functional>
#include <memory>

#include "veltrix/client/services/rig_connection.hpp"

namespace veltrix::appmodel {

inline QFuture<void> rig_barrier(const client::RigConnection& rig, QFuture<void> limit,
                                 QObject* owner) {
  std::function<bool()> gone = rig.lines_gone();
  if (gone()) return QtFuture::makeReadyFuture();
  auto barrier = std::make_shared<QPromise<void>>();
  barrier->start();
  const auto open = [barrier] {
    if (!barrier->future().isFinished()) barrier->finish();
  };
  auto* look = new QTimer(owner);
  QObject::connect(look, &QObject::destroyed, open);
  QObject::connect(look, &QTimer::timeout, look, [look, gone, limit, open] {
    if (!gone() && !limit.isFinished()) return;
    open();
    look->deleteLater();
  });
  look->start(std::chrono::milliseconds(20));
  return barrier->future();
}

}  // namespace veltrix::appmodel
