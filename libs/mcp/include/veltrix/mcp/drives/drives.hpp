#pragma once
// Drives: the assistant server's register of calls that work the line (a
// scan, a watch, a load test, a sweep) and may hold fixtures in a state that
// must not be cut off halfway. Every such call registers first (begin) and
// unregisters when its work ends (its Running goes); stopping the server
// closes the register to new calls for good and waits, up to a deadline, for
// the registered ones.
//
//   auto drives = Drives::make();
//   auto running = drives->begin();   // none once stopping
//   ...                                // the call's work; `running` ends with it
//   drives->stop_and_wait(30s);        // on the stopping thread

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>

namespace veltrix::mcp::drives {

class Drives;

// One registered call; ending its life unregisters the call.
class Running {
 public:
  Running(Running&& other) noexcept = default;
  Running& operator=(Running&& other) noexcept;
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;
  ~Running();

 private:
  friend class Drives;
  explicit Running(std::shared_ptr<Drives> drives) : drives_(std::move(drives)) {}
  void end();
  std::shared_ptr<Drives> drives_;
};

class Drives : public std::enable_shared_from_this<Drives> {
 public:
  static std::shared_ptr<Drives> make();

  // Registers a call; none when the register is stopping.
  std::optional<Running> begin();
  // Closes the register for good and waits until no call is registered (true)
  // or `timeout` has passed with calls still registered (false).
  bool stop_and_wait(std::chrono::steady_clock::duration timeout);
  // Closes the register for good without waiting (a stop on a signal).
  void close();

  // Read without the lock, as a stop predicate does.
  bool stopping() const { return stopping_.load(std::memory_order_acquire); }
  // The number of registered calls, read under the lock.
  std::size_t running() const;

 private:
  Drives() = default;
  friend class Running;
  void end_one();

  mutable std::mutex mutex_;
  std::condition_variable ended_;
  std::size_t running_ = 0;
  std::atomic<bool> stopping_{false};  // written only under mutex_, false to true
};

}  // namespace veltrix::mcp::drives
