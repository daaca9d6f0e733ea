#pragma once
// WireLogLine: the line's wire log, paged, exported and kept once the line
// is let go. One face of LineClient, which says how its calls run and fail.

#include <QtCore/QFuture>
#include <memory>
#include <string>

#include "veltrix/session/wire_log.hpp"

namespace veltrix::client {

class WireLogLine {
 public:
  // --- at once
  // The line's wire log, which stays readable after the line is let go.
  virtual std::shared_ptr<session::WireLog> keep_wire_log() = 0;

  // --- queued
  virtual QFuture<session::WireView> wire_log(const session::WirePage& page) = 0;
  virtual QFuture<void> export_wire_log(const std::string& path) = 0;

 protected:
  WireLogLine() = default;
  ~WireLogLine() = default;
};

}  // namespace veltrix::client
