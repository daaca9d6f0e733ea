/*
 * Builds errors from errno values, pairing the number with a sentence; the number alone decides
 * the kind, whatever the sentence says.
 */
#include "veltrix/core/io_error.hpp"

#include <cerrno>
#include <system_error>

namespace veltrix {

std::string core::io_message(int errnum) {
  // The generic category's message is strerror's text, made thread-safely.
  return std::generic_category().message(errnum);
}

IoError IoError::from_errno(int errno_value) {
  return IoError(errno_value, core::io_message(errno_value));
}

// Reads the thread's current errno, so call it straight after the failed call, before another
// library call can overwrite it.
IoError IoError::last() { return from_errno(errno); }

IoError IoError::no_thread(int errno_value) {
  return with_message(errno_value, std::string(core::kNoThreadText) + ": " + core::io_message(errno_value));
}

IoError IoError::with_message(int errno_value, std::string message) {
  return IoError(errno_value, std::move(message));
}

bool IoError::already_exists() const { return code_ == EEXIST; }
bool IoError::not_found() const { return code_ == ENOENT; }
bool IoError::interrupted() const { return code_ == EINTR; }

}  // namespace veltrix
