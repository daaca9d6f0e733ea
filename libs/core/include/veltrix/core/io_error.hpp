#pragma once
// How an I/O failure reads: the operating system's own message for an errno
// value ("No such file or directory", "Broken pipe"). Every sentence that
// reports a failed socket, serial port or file operation renders the system's
// error through this one function, so they all read alike.
//
//   return WidgetError::io(core::io_message(errno));

#include <string>

namespace veltrix::core {

// The system's message for `errnum` (strerror's text; thread-safe). An
// unknown number reads as the C library words it, e.g. "Unknown error 4242".
std::string io_message(int errnum);

}  // namespace veltrix::core
