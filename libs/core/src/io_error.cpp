#include "veltrix/core/io_error.hpp"

#include <string.h>

namespace veltrix::core {

namespace {

// strerror_r comes in two forms: GNU's returns the text (which may or may not
// be the buffer), POSIX's fills the buffer and returns a status.
[[maybe_unused]] const char* pick(const char* gnu_text, const char*) {
  return gnu_text;
}
[[maybe_unused]] const char* pick(int status, const char* buffer) {
  return status == 0 ? buffer : nullptr;
}

}  // namespace

std::string io_message(int errnum) {
  char buffer[256] = {};
  const char* text = pick(strerror_r(errnum, buffer, sizeof buffer), buffer);
  if (text == nullptr || *text == '\0') return "Unknown error " + std::to_string(errnum);
  return text;
}

}  // namespace veltrix::core
