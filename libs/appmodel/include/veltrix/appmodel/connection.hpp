#pragma once
// Connection: the state of the model's line: connected or waiting for an
// unplugged widget (each with the line's description), not connected, or
// connecting. Its label is the main window's status text.

#include <QtCore/QString>
#include <cstdint>
#include <string>

namespace veltrix::appmodel {

struct Connection {
  enum class Kind : std::uint8_t { Connected, Waiting, Disconnected, Connecting };
  Kind kind = Kind::Disconnected;
  std::string description;  // connected and waiting only: "Simulator", a port's name, ...

  static Connection connected(std::string description) {
    return {Kind::Connected, std::move(description)};
  }
  static Connection waiting(std::string description) {
    return {Kind::Waiting, std::move(description)};
  }
  static Connection disconnected() { return {}; }
  static Connection connecting() { return {Kind::Connecting, {}}; }

  // Connected: the description. Waiting: the description and " unplugged —
  // reconnects when plugged back in" (translated). "Not connected",
  // "Connecting…".
  QString label() const;

  friend bool operator==(const Connection&, const Connection&) = default;
};

}  // namespace veltrix::appmodel
