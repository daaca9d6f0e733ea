#pragma once
// CallPool: the fixed set of threads that protocol calls (tools/call,
// resources/read) run on. One pool serves every session of a server, so the
// threads a server holds do not grow with the sessions it keeps; a call that
// finds every thread busy waits its turn in order of arrival.
//
//   auto pool = std::make_shared<CallPool>(16);
//   Session session(service, writer, pool);   // and every other session
//
// Work runs on one of the pool's threads; the pool joins them when it goes,
// after the work already posted has run.

#include <cstddef>
#include <functional>
#include <memory>

namespace veltrix::mcp::protocol {

class CallPool {
 public:
  // Starts `threads` threads (at least one) named "veltrix-mcp-call".
  explicit CallPool(std::size_t threads);
  ~CallPool();
  CallPool(const CallPool&) = delete;
  CallPool& operator=(const CallPool&) = delete;

  void post(std::function<void()> work);
  std::size_t threads() const { return threads_; }

 private:
  struct Threads;
  std::shared_ptr<Threads> threads_impl_;  // shared with each thread
  std::size_t threads_;
};

}  // namespace veltrix::mcp::protocol
