#pragma once
// The wall clock as the store stamps what it writes.

#include <chrono>
#include <cstdint>

namespace veltrix::diagnostics::captures {

// Whole milliseconds since the Unix epoch; 0 when the clock reads before it.
inline std::uint64_t unix_now_ms() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  return ms < 0 ? 0 : static_cast<std::uint64_t>(ms);
}

}  // namespace veltrix::diagnostics::captures
