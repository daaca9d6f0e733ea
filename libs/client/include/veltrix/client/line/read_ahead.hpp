#pragma once
// ReadAhead: what a read asked ahead of its turn holds, while the line still
// reads the one before it (a pass over many units keeps the line's next read
// waiting behind the one it reads, so the line never waits for the window to
// ask it).
//
//   auto stopped = std::make_shared<std::atomic<bool>>(false);   // the pass's Stop
//   ReadAhead first{.stopped = stopped, .withdrawn = nullptr, .next = std::make_shared<std::atomic<bool>>(false)};
//   ReadAhead second{.stopped = stopped, .withdrawn = first.next, .next = ...};
//   line.snapshot(uid_1, first);
//   line.snapshot(uid_2, second);   // not read if the first fails, or once `stopped` is set
//   (a third asked with `.withdrawn = second.next` is not read either once the first fails)
//
// The line looks at the flags when it comes to the read, never after: a read
// it has begun runs on (and is stopped, if at all, as any read is, by
// cancel_snapshot).

#include <atomic>
#include <memory>

namespace veltrix::client {

struct ReadAhead {
  // Set (by anyone, on any thread) once the read is no longer wanted: its
  // pass was told to stop. None: always read.
  std::shared_ptr<const std::atomic<bool>> stopped;
  // Set by the line itself once the read asked before this one failed. None:
  // read whatever the one before gave.
  std::shared_ptr<const std::atomic<bool>> withdrawn;
  // Set by the line once this read fails: the `withdrawn` of the read asked
  // after it. None: a failure here withdraws nothing.
  std::shared_ptr<std::atomic<bool>> next;

  // Whether the line, coming to the read now, leaves it unread. One left
  // unread because the one before failed withdraws the one after it too: a
  // pass reading several ahead leaves all of them as a failure leaves the
  // next.
  bool left_unread() const {
    if (withdrawn && withdrawn->load()) {
      failed();
      return true;
    }
    return stopped && stopped->load();
  }
  // The line's word that the read failed.
  void failed() const {
    if (next) next->store(true);
  }
};

}  // namespace veltrix::client
