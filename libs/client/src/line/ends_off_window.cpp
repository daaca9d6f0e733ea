#include "veltrix/client/line/ends_off_window.hpp"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>

#include "veltrix/client/line/serial_executor.hpp"

namespace veltrix::client {

void end_off_window(std::function<void()> ending) {
  const QCoreApplication* application = QCoreApplication::instance();
  if (application && QThread::currentThread() == application->thread()) {
    start_in_background(std::move(ending));
    return;
  }
  ending();
}

}  // namespace veltrix::client
