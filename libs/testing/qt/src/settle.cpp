#include "veltrix/testing/qt/settle.hpp"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QObject>
#include <thread>

#include "veltrix/client/line/line_jobs.hpp"
#include "veltrix/client/line/serial_executor.hpp"

namespace veltrix::testing {
namespace {

// Counts the events delivered to the GUI thread's objects, a timer's aside:
// a timer comes due on the wall clock, which the wait is not on.
class EventCount final : public QObject {
 public:
  EventCount() { QCoreApplication::instance()->installEventFilter(this); }
  ~EventCount() override { QCoreApplication::instance()->removeEventFilter(this); }
  EventCount(const EventCount&) = delete;
  EventCount& operator=(const EventCount&) = delete;

  std::size_t seen = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::Timer) ++seen;
    return false;
  }
};

// Whether a job of the background pool, the quit thread or a line's
// executor is queued or running.
bool jobs_out() { return client::background_jobs() > 0 || client::line_jobs() > 0; }

// One turn of the GUI thread's events, deferred deletes included.
void turn() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

Settled settle(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  EventCount count;
  Settled settled;
  const auto over = [&] {
    if (std::chrono::steady_clock::now() < deadline) return false;
    settled.done = false;
    settled.busy = client::background_jobs();
    settled.lines = client::line_jobs();
    return true;
  };
  for (;;) {
    // The jobs of the background and of the lines end first (the GUI
    // thread's events served meanwhile: a job may wait for them); what they
    // post comes in below.
    while (jobs_out() && !over()) {
      turn();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (!settled.done) break;
    const std::size_t before = count.seen;
    turn();
    // Quiet: a turn found nothing to deliver and started no job.
    if (count.seen == before && !jobs_out()) break;
    if (over()) break;
  }
  settled.events = count.seen;
  return settled;
}

}  // namespace veltrix::testing
