#pragma once
// LoadError: why a manufacturer parameter table file (or a folder of them)
// could not be read. Its text starts with the path.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "veltrix/core/io_error.hpp"
#include "veltrix/json/error.hpp"

namespace veltrix::findings::manufacturer_pids {

class LoadError {
 public:
  enum class Kind : std::uint8_t {
    Io,                       // "{path}: {system's text}"
    Parse,                    // "{path}: {reader's message} at line L column C"
    NotManufacturerSpecific,  // "{path}: PID 0x0042 is not in the manufacturer-specific range (0x8000–0xFFDF)"
  };

  static LoadError io(std::filesystem::path path, IoError source) {
    LoadError e(Kind::Io, std::move(path));
    e.io_ = std::move(source);
    return e;
  }
  static LoadError parse(std::filesystem::path path, json::Error source) {
    LoadError e(Kind::Parse, std::move(path));
    e.parse_ = std::move(source);
    return e;
  }
  static LoadError not_manufacturer_specific(std::filesystem::path path, std::uint16_t pid) {
    LoadError e(Kind::NotManufacturerSpecific, std::move(path));
    e.pid_ = pid;
    return e;
  }

  Kind kind() const { return kind_; }
  const std::filesystem::path& path() const { return path_; }
  const std::optional<IoError>& io_error() const { return io_; }
  const std::optional<json::Error>& parse_error() const { return parse_; }
  std::uint16_t pid() const { return pid_; }

  std::string message() const;

 private:
  LoadError(Kind kind, std::filesystem::path path) : kind_(kind), path_(std::move(path)) {}

  Kind kind_;
  std::filesystem::path path_;
  std::optional<IoError> io_;
  std::optional<json::Error> parse_;
  std::uint16_t pid_ = 0;
};

}  // namespace veltrix::findings::manufacturer_pids
