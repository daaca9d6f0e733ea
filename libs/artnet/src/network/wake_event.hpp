#pragma once
// An eventfd that one thread signals to wake another out of poll(): the
// receive thread waits on it beside its socket. Owned (closed on
// destruction); error() tells when the descriptor could not be made.

namespace veltrix::artnet::detail {

class WakeEvent {
 public:
  WakeEvent();
  WakeEvent(const WakeEvent&) = delete;
  WakeEvent& operator=(const WakeEvent&) = delete;
  ~WakeEvent();

  // 0, or the errno of the eventfd call that failed.
  int error() const { return error_; }
  // Makes the descriptor readable until the next clear; never blocks.
  void signal() const;
  // Reads every signal so far.
  void clear() const;
  int native_handle() const { return fd_; }

 private:
  int fd_ = -1;
  int error_ = 0;
};

}  // namespace veltrix::artnet::detail
