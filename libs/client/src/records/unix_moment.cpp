/*
 * Turns Unix milliseconds, signed or unsigned, into a moment in fractional seconds: 1500 becomes
 * 1.5, so the part below a second is kept.
 */
#include "veltrix/client/records/unix_moment.hpp"

namespace veltrix::client {

UnixMoment unix_moment(std::int64_t unix_ms) {
  return UnixMoment(std::chrono::duration<double>(static_cast<double>(unix_ms) / 1000.0));
}

UnixMoment unix_moment(std::uint64_t unix_ms) {
  return UnixMoment(std::chrono::duration<double>(static_cast<double>(unix_ms) / 1000.0));
}

}  // namespace veltrix::client
