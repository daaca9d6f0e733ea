#include "settings_writer.hpp"

#include "veltrix/state/atomic/atomic.hpp"

namespace veltrix::appmodel {

SettingsWriter::SettingsWriter(std::filesystem::path target, std::chrono::milliseconds delay,
                               std::function<void()> on_written)
    : target_(std::move(target)), delay_(delay), on_written_(std::move(on_written)) {}

SettingsWriter::~SettingsWriter() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void SettingsWriter::write(std::string text) {
  {
    const std::lock_guard lock(mutex_);
    waiting_ = std::move(text);
    ++queued_;
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  }
  wake_.notify_all();
}

std::optional<IoError> SettingsWriter::flush() {
  std::unique_lock lock(mutex_);
  const std::uint64_t wanted = queued_;
  if (written_ < wanted) {
    urgent_ = true;
    wake_.notify_all();
    done_.wait(lock, [&] { return written_ >= wanted; });
  }
  return last_error_;
}

std::optional<IoError> SettingsWriter::last_error() const {
  const std::lock_guard lock(mutex_);
  return last_error_;
}

void SettingsWriter::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return waiting_ || stopping_; });
    if (!waiting_) return;  // stopping with nothing left
    // Later changes join this one until the delay is up, unless someone
    // waits for the file (a flush, the end).
    wake_.wait_for(lock, delay_, [&] { return urgent_ || stopping_; });
    std::string text = std::move(*waiting_);
    waiting_.reset();
    const std::uint64_t taken = queued_;
    lock.unlock();
    std::error_code ignored;
    std::filesystem::create_directories(target_.parent_path(), ignored);
    auto written = state::atomic::replace(target_, text);
    lock.lock();
    written_ = taken;
    last_error_ = written ? std::nullopt : std::optional<IoError>(written.error());
    if (!waiting_) urgent_ = false;
    done_.notify_all();
    if (on_written_) {
      lock.unlock();
      on_written_();
      lock.lock();
    }
  }
}

}  // namespace veltrix::appmodel
