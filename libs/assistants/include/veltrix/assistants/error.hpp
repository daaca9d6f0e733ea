#pragma once
// Error: why connecting or disconnecting an assistant failed; message() is
// what callers show.

#include <cstdint>
#include <string>

namespace veltrix::assistants {

class Error {
 public:
  enum class Kind : std::uint8_t { NotInstalled, NoBundle, NoHome, Io, NotJson, CommandFailed };

  // "{name} is not installed on this machine"
  static Error not_installed(std::string name) { return {Kind::NotInstalled, std::move(name), {}}; }
  // "this build has no Desktop Extension bundle to install"
  static Error no_bundle() { return {Kind::NoBundle, {}, {}}; }
  // "no home directory"
  static Error no_home() { return {Kind::NoHome, {}, {}}; }
  // "{path}: {system error}"
  static Error io(std::string path, std::string error) {
    return {Kind::Io, std::move(path), std::move(error)};
  }
  // "{path}: not valid JSON: {reader's error}"
  static Error not_json(std::string path, std::string error) {
    return {Kind::NotJson, std::move(path), std::move(error)};
  }
  // "`{command}` failed: {message}"
  static Error command_failed(std::string command, std::string message) {
    return {Kind::CommandFailed, std::move(command), std::move(message)};
  }

  Kind kind() const { return kind_; }
  std::string message() const;

  friend bool operator==(const Error&, const Error&) = default;

 private:
  Error(Kind kind, std::string subject, std::string detail)
      : kind_(kind), subject_(std::move(subject)), detail_(std::move(detail)) {}
  Kind kind_;
  std::string subject_;  // the name, path or command text
  std::string detail_;
};

}  // namespace veltrix::assistants
