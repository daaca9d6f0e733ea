#pragma once
// ReadingStop: how a call that reads the captures learns that it is to end
// before it has read them all. The tool server puts one in place on the
// call's thread for as long as the call runs (its cancellation token, the
// server's stop, the HTTP requester gone); the store asks it between the
// files it reads, and a listing between the rows it writes. Once it says
// stop, `check` throws `Stopped`, which the tool server answers as a call
// the server stopped before it ended.
//
//   captures::ReadingStop during([&] { return token.cancelled(); });
//   ... store.all() ...   // throws captures::Stopped once the token is cancelled
//
// A thread with none in place is never stopped.

#include <functional>

namespace veltrix::mcp::captures {

struct Stopped {};

class ReadingStop {
 public:
  explicit ReadingStop(std::function<bool()> asked);
  ~ReadingStop();
  ReadingStop(const ReadingStop&) = delete;
  ReadingStop& operator=(const ReadingStop&) = delete;

  // Whether the call on this thread is asked to stop.
  static bool asked();
  // Throws Stopped when it is.
  static void check();

 private:
  std::function<bool()> asked_;
  ReadingStop* outer_;
};

}  // namespace veltrix::mcp::captures
