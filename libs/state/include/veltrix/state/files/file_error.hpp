#pragma once
// The captures store's file errors are IoErrors: the operating system's own
// (not found, permission denied, too many levels of symbolic links...) pass
// through unchanged, and the store's refusals carry the errno kind that names
// them, with a sentence of their own:
//
//   already exists   EEXIST   a fresh name is taken (the fresh-name loops move on)
//   file too large   EFBIG    a read over its cap ("{path} is over 16 MiB")
//   invalid input    EINVAL   the store refuses an argument ("empty note")
//   invalid data     EILSEQ   text that is not UTF-8, a journal or log that does not read
//   other            0        a stored document that does not read as its record
//   unexpected EOF   ENODATA  a wire log whose first line is cut off inside its JSON
//
// A path in a message is written in its display form (path.string()).

#include <cerrno>
#include <string>

#include "veltrix/core/io_error.hpp"

namespace veltrix::state::files {

inline constexpr int kFileTooLarge = EFBIG;
inline constexpr int kInvalidInput = EINVAL;
inline constexpr int kInvalidData = EILSEQ;
inline constexpr int kUnexpectedEof = ENODATA;

inline IoError invalid_input(std::string message) {
  return IoError::with_message(kInvalidInput, std::move(message));
}
inline IoError invalid_data(std::string message) {
  return IoError::with_message(kInvalidData, std::move(message));
}

}  // namespace veltrix::state::files
