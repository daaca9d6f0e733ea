#include "veltrix/client/line/serial_executor.hpp"

#include <QtCore/QThreadPool>

namespace veltrix::client {

SerialExecutor::SerialExecutor() : pool_(std::make_unique<QThreadPool>()) {
  pool_->setMaxThreadCount(1);
}

SerialExecutor::~SerialExecutor() {
  pool_->clear();
  pool_->waitForDone();
}

void SerialExecutor::start(std::function<void()> job) {
  pool_->start(std::move(job));
}

void start_in_background(std::function<void()> job) {
  QThreadPool::globalInstance()->start(std::move(job));
}

void start_on_quit_thread(std::function<void()> job) {
  // One thread, made at the first quit. Made late, it goes before the
  // statics made earlier, waiting for a release still running then.
  static QThreadPool quit_pool;
  quit_pool.setMaxThreadCount(1);
  quit_pool.start(std::move(job));
}

}  // namespace veltrix::client
