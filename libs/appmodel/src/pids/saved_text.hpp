#pragma once
// A text file the technician chose in a save panel, written as UTF-8 in one
// step (a temporary file beside it replaces the target), or a ClientError
// naming the file.

#include <filesystem>
#include <string>

#include "veltrix/client/line/client_error.hpp"
#include "veltrix/state/atomic/atomic.hpp"

namespace veltrix::appmodel {

inline void write_saved_text(const std::filesystem::path& path, const std::string& text) {
  auto written = state::atomic::replace(path, text);
  if (!written)
    throw client::ClientError("could not write " + path.string() + ": " +
                              written.error().message());
}

}  // namespace veltrix::appmodel
