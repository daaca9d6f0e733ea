#pragma once
// Running the calling thread's event loop until something holds, the way
// the program's own loop runs: asleep until an event comes. (Qt's
// processEvents with a time limit never sleeps: it drops WaitForMoreEvents
// and polls on, which kept the GUI thread busy the whole time it waited.)

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <chrono>

namespace veltrix::bench {

// Runs the loop until `done()` holds or `give_up` passes; whether it held.
// A coarse timer wakes the loop to look at `done` when nothing else comes.
template <class Done>
bool run_events_until(Done done, std::chrono::steady_clock::time_point give_up =
                                     std::chrono::steady_clock::time_point::max()) {
  QTimer wake;
  wake.setTimerType(Qt::CoarseTimer);
  wake.start(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

}  // namespace veltrix::bench
