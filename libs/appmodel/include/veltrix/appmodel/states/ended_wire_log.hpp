#pragma once
// EndedWireLog: the wire log kept from the last connection, and when it ended.

#include <chrono>
#include <memory>

#include "veltrix/session/wire_log.hpp"

namespace veltrix::appmodel {

struct EndedWireLog {
  std::shared_ptr<session::WireLog> log;
  std::chrono::system_clock::time_point ended_at;
  friend bool operator==(const EndedWireLog&, const EndedWireLog&) = default;
};

}  // namespace veltrix::appmodel
