#pragma once
// CaptureNames: what the assistant server asks of the captures store when it
// shows a file it found or wrote: the file's capture name when the store
// admits it, nothing otherwise (outside the capture folders, not a capture
// file, gone). `Store` (store.hpp) implements it; a server without one shows
// every path through `tilde`.
//
// tilde: a path as assistants see it outside the store: "~/" and the rest
// when it lies under the home folder ($HOME), else the whole path.

#include <filesystem>
#include <optional>
#include <string>

namespace veltrix::mcp::captures {

class CaptureNames {
 public:
  virtual ~CaptureNames() = default;
  virtual std::optional<std::string> capture_name(const std::filesystem::path& file) const = 0;
};

std::string tilde(const std::filesystem::path& path);

}  // namespace veltrix::mcp::captures
