/*
 * Keeps a per-thread chain of stop questions, linked through outer_ from the innermost live
 * ReadingStop outward, so that long reading code can ask whether to end without being passed
 * anything.
 */
#include "veltrix/mcp/captures/reading_stop.hpp"

namespace veltrix::mcp::captures {

namespace {

thread_local ReadingStop* tl_reading_stop = nullptr;

}  // namespace

ReadingStop::ReadingStop(std::function<bool()> asked)
    : asked_(std::move(asked)), outer_(tl_reading_stop) {
  tl_reading_stop = this;
}

// Restoring outer_ is right only if objects end in reverse order of their making, on the thread
// that made them.
ReadingStop::~ReadingStop() { tl_reading_stop = outer_; }

bool ReadingStop::asked() {
  // An outer request also stops inner work; an empty function counts as not asked.
  for (const ReadingStop* s = tl_reading_stop; s; s = s->outer_) {
    if (s->asked_ && s->asked_()) return true;
  }
  return false;
}

void ReadingStop::check() {
  if (asked()) throw Stopped{};
}

}  // namespace veltrix::mcp::captures
