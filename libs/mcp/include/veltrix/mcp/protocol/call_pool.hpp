#pragma once
// CallPool: the threads that protocol calls (tools/call, resources/read)
// run on. One pool serves every session of a server, so the threads a server
// holds do not grow with the sessions it keeps. Threads start as calls come,
// up to the pool's limit; a call that finds every one of them busy waits its
// turn in order of arrival, and a thread that finds nothing to do while
// another already waits leaves, so that an idle pool holds one thread (none
// before its first call).
//
//   auto pool = std::make_shared<CallPool>(16);
//   Session session(service, writer, pool);   // and every other session
//
// Work runs on one of the pool's threads; the pool joins them when it goes
// (or at `join`), after the work already posted has run, those that left
// while it went on included.

#include <cstddef>
#include <functional>
#include <memory>

namespace veltrix::mcp::protocol {

class CallPool {
 public:
  // A pool of at most `threads` threads (at least one), named
  // "veltrix-mcp-call"; none starts before the first work.
  explicit CallPool(std::size_t threads);
  ~CallPool();
  CallPool(const CallPool&) = delete;
  CallPool& operator=(const CallPool&) = delete;

  void post(std::function<void()> work);
  // Ends the pool: the work already posted runs, then every thread is
  // joined (the caller's own, when it is one, is let go). Work posted
  // afterwards waits for no thread; the session that posts it has ended.
  void join();
  // The most threads the pool runs at once.
  std::size_t threads() const { return threads_; }
  // The threads running now.
  std::size_t started() const;

 private:
  struct Threads;
  std::shared_ptr<Threads> threads_impl_;  // shared with each thread
  std::size_t threads_;
};

}  // namespace veltrix::mcp::protocol
