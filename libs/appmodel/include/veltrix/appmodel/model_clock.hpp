#pragma once
// ModelClock: the model's time: the wall clock its records are stamped with,
// and the waits of its loops (widget watch, presence watch, progress polls),
// which a test's settable clock ends when it moves its time on. GUI thread.

#include <QtCore/QFuture>
#include <chrono>

namespace veltrix::appmodel {

class ModelClock {
 public:
  virtual ~ModelClock() = default;
  virtual std::chrono::system_clock::time_point now() const = 0;
  // A future that finishes once `duration` has passed (at once for zero or less).
  virtual QFuture<void> after(std::chrono::milliseconds duration) = 0;
};

// The system's clocks; waits are single-shot timers of the GUI thread's
// event loop. A wait of 30 s or more ends by a deadline on the boot-time
// clock, looked at every second: the timers' monotonic clock stops while the
// computer sleeps, so a laptop that slept through a wait would otherwise wait
// on after it wakes.
class SystemModelClock final : public ModelClock {
 public:
  std::chrono::system_clock::time_point now() const override;
  QFuture<void> after(std::chrono::milliseconds duration) override;
};

}  // namespace veltrix::appmodel
