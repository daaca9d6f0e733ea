#pragma once
// ShareError: a failure of the GDTF Share client. For now its one case is a
// file operation: the path and the system's error, shown "{path}: {error}".

#include <filesystem>
#include <string>

#include "veltrix/core/io_error.hpp"

namespace veltrix::diagnostics::share {

class ShareError {
 public:
  enum class Kind : std::uint8_t { Io };

  static ShareError io(std::filesystem::path path, IoError error) {
    return ShareError(std::move(path), std::move(error));
  }
  Kind kind() const { return Kind::Io; }
  const std::filesystem::path& path() const { return path_; }
  const IoError& io_error() const { return error_; }
  std::string message() const { return path_.string() + ": " + error_.message(); }

 private:
  ShareError(std::filesystem::path path, IoError error)
      : path_(std::move(path)), error_(std::move(error)) {}
  std::filesystem::path path_;
  IoError error_;
};

}  // namespace veltrix::diagnostics::share
