#pragma once
// widget::Port: what the widget driver needs of a serial port. The system's
// serial port (SerialPort, serial_port.hpp) implements it; a test may supply
// another.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "veltrix/core/result.hpp"

namespace veltrix::enttec::widget {

// An operating-system error number from a port operation.
struct IoFailure {
  int errnum = 0;
  friend bool operator==(const IoFailure&, const IoFailure&) = default;
};

class Port {
 public:
  virtual ~Port() = default;
  // Reads what arrives within the port's read timeout into `buffer`: the
  // number of bytes, 0 when nothing came. A timeout may also be reported as
  // EAGAIN, EWOULDBLOCK, EINTR or ETIMEDOUT, which the driver counts as 0.
  virtual Result<std::size_t, IoFailure> read(std::span<std::uint8_t> buffer) = 0;
  // Writes every byte.
  virtual Status<IoFailure> write_all(std::span<const std::uint8_t> bytes) = 0;
  // Waits until what was written has gone out.
  virtual Status<IoFailure> flush() = 0;
  // The port's path, when it has one.
  virtual std::optional<std::string> name() const = 0;
  // The number of bytes waiting to be read.
  virtual Result<std::size_t, IoFailure> unread() = 0;
  // True when the port has a name and the system no longer lists it.
  virtual bool vanished() = 0;
};

}  // namespace veltrix::enttec::widget
