#pragma once
// How an I/O failure reads, and IoError, a failure of the operating system's
// file or device I/O kept as its errno value with the sentence to show for it.
// Every sentence that reports a failed socket, serial port or file operation
// renders the system's error through `core::io_message`, so they all read
// alike ("No such file or directory", "Broken pipe"). Callers of IoError tell
// apart the kinds they act on (already exists, not found, interrupted).
//
//   return WidgetError::io(core::io_message(errno));
//   if (::open(p, O_CREAT | O_EXCL | O_WRONLY, 0666) < 0) return IoError::last();
//   if (r.error().already_exists()) ...

#include <string>
#include <string_view>

namespace veltrix {

namespace core {
// The system's message for `errnum` (strerror's text; thread-safe). An
// unknown number reads as the C library words it, e.g. "Unknown error 4242".
std::string io_message(int errnum);

// The start of every sentence about a thread that could not be started.
inline constexpr const char* kNoThreadText =
    "no thread could be started (the system's limit on threads, or no memory for a thread's stack)";
}  // namespace core

class IoError {
 public:
  // From an errno value; its message is the system's text.
  static IoError from_errno(int errno_value);
  // From the current errno.
  static IoError last();
  // An error of a given errno kind with a sentence of our own.
  static IoError with_message(int errno_value, std::string message);
  // A thread that could not be started (`errno_value` from the failed
  // start): "no thread could be started (the system's limit on threads, or
  // no memory for a thread's stack): {the system's text}", so a thread limit
  // is not read as the failure of what the thread was for.
  static IoError no_thread(int errno_value);
  // A failure with no errno kind of its own ("other").
  static IoError other(std::string message) { return with_message(0, std::move(message)); }

  // The errno value; 0 for "other".
  int code() const { return code_; }
  bool already_exists() const;
  bool not_found() const;
  bool interrupted() const;

  const std::string& message() const { return message_; }

  friend bool operator==(const IoError&, const IoError&) = default;

 private:
  IoError(int code, std::string message) : code_(code), message_(std::move(message)) {}
  int code_;
  std::string message_;
};

}  // namespace veltrix
