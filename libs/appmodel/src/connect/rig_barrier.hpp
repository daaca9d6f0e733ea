#pragma once
// A rig's barrier: a rig let go keeps its universes open until the last
// holder of its lines has gone (a call still running on a line, the rig's
// discovery, the background job that drops its clients), so a new rig opened
// at once would find them "already open". The barrier finishes once every
// line of the old rig is gone or `limit` has finished, whichever comes
// first; a rig connection awaits it. GUI thread: it looks every 20 ms, on a
// timer that `owner` ends (the barrier then finishes too).

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QPromise>
#include <QtCore/QTimer>
#include <chrono>
#include <memory>
#include <vector>

#include "veltrix/session/rig.hpp"
#include "veltrix/session/session_core.hpp"

namespace veltrix::appmodel {

inline QFuture<void> rig_barrier(const session::Rig& rig, QFuture<void> limit, QObject* owner) {
  // A line's universe is open while its core stands: the core holds the line's transport.
  std::vector<std::weak_ptr<const session::SessionCore>> cores;
  for (const auto& line : rig.lines()) cores.emplace_back(line->shared_core());
  auto barrier = std::make_shared<QPromise<void>>();
  barrier->start();
  const auto open = [barrier] {
    if (!barrier->future().isFinished()) barrier->finish();
  };
  auto* look = new QTimer(owner);
  QObject::connect(look, &QObject::destroyed, open);
  QObject::connect(look, &QTimer::timeout, look, [look, cores, limit, open] {
    bool gone = true;
    for (const auto& core : cores) gone = gone && core.expired();
    if (!gone && !limit.isFinished()) return;
    open();
    look->deleteLater();
  });
  look->start(std::chrono::milliseconds(20));
  return barrier->future();
}

}  // namespace veltrix::appmodel
