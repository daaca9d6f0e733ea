#include "veltrix/client/line/ends_off_window.hpp"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>

#include "veltrix/client/line/serial_executor.hpp"

namespace veltrix::client {

void end_off_window(std::function<void()> ending) {
  const QCoreApplication* application = QCoreApplication::instance();
  if (application && QThread::currentThread() == application->thread()) {
    // Once the quit began, behind the release on the quit's own thread:
    // made at start, it is there when no thread can be started any more,
    // where a pool's job would never run and the program's end would wait
    // for it until its limit.
    if (quit_begun())
      start_on_quit_thread(std::move(ending));
    else
      start_in_background(std::move(ending));
    return;
  }
  ending();
}

}  // namespace veltrix::client
