#pragma once
// widget::SerialPort: a serial port of this machine opened for a widget,
// taken exclusively (TIOCEXCL, and an advisory lock that also stops root),
// raw at 57600 baud, 8N1, no flow control; reads wait at most 10 ms.

#include <chrono>
#include <memory>
#include <string>

#include "veltrix/enttec/port_listing.hpp"
#include "veltrix/enttec/widget/port.hpp"

namespace veltrix::enttec::widget {

class SerialPort final : public Port {
 public:
  static constexpr std::chrono::milliseconds kReadTimeout{10};
  // How long a write may wait for the port to take more bytes.
  static constexpr std::chrono::seconds kWriteTimeout{2};

  // Opens `path`; the failure is the errno of the step that failed (EBUSY
  // when another holder has the lock). `listing` answers vanished().
  static Result<std::unique_ptr<SerialPort>, IoFailure> open(const std::string& path,
                                                             Listing listing);
  ~SerialPort() override;
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  Result<std::size_t, IoFailure> read(std::span<std::uint8_t> buffer) override;
  Status<IoFailure> write_all(std::span<const std::uint8_t> bytes) override;
  Status<IoFailure> flush() override;
  std::optional<std::string> name() const override { return path_; }
  Result<std::size_t, IoFailure> unread() override;
  bool vanished() override;

 private:
  SerialPort(int fd, std::string path, Listing listing)
      : fd_(fd), path_(std::move(path)), listing_(std::move(listing)) {}

  int fd_;
  std::string path_;
  Listing listing_;
};

}  // namespace veltrix::enttec::widget
