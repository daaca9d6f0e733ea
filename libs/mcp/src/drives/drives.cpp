/*
 * Counts running drives so that a stop can refuse new ones and wait for the rest; a counted drive
 * is held by a Running handle, which gives its place back when it is destroyed or assigned over.
 */
#include "veltrix/mcp/drives/drives.hpp"

namespace veltrix::mcp::drives {

Running& Running::operator=(Running&& other) noexcept {
  if (this != &other) {
    end();
    drives_ = std::move(other.drives_);
  }
  return *this;
}

Running::~Running() { end(); }

void Running::end() {
  // The pointer is moved out first, so a second end() finds null and the count drops once per
  // handle.
  if (auto drives = std::move(drives_)) drives->end_one();
}

std::shared_ptr<Drives> Drives::make() { return std::shared_ptr<Drives>(new Drives()); }

std::optional<Running> Drives::begin() {
  std::lock_guard lock(mutex_);
  // Checked under the mutex that stop_and_wait sets the flag under, so no drive is counted in once
  // the wait has seen zero.
  if (stopping_.load(std::memory_order_relaxed)) return std::nullopt;
  ++running_;
  return Running(shared_from_this());
}

void Drives::end_one() {
  std::lock_guard lock(mutex_);
  const std::size_t before = running_;
  if (running_ > 0) --running_;
  if (before <= 1) ended_.notify_all();
}

bool Drives::stop_and_wait(std::chrono::steady_clock::duration timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::unique_lock lock(mutex_);
  stopping_.store(true, std::memory_order_release);
  return ended_.wait_until(lock, deadline, [&] { return running_ == 0; });
}

void Drives::close() {
  std::lock_guard lock(mutex_);
  stopping_.store(true, std::memory_order_release);
}

std::size_t Drives::running() const {
  std::lock_guard lock(mutex_);
  return running_;
}

}  // namespace veltrix::mcp::drives
