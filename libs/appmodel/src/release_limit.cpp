/*
 * Turns the session's unsigned release limit into signed milliseconds, capped at the largest
 * signed 64-bit value so the cast cannot go negative.
 */
#include "veltrix/appmodel/release_limit.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "veltrix/session/constants.hpp"

namespace veltrix::appmodel {

std::chrono::milliseconds release_limit() {
  constexpr auto most = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  return std::chrono::milliseconds(static_cast<std::int64_t>(std::min(session::release_limit_ms(), most)));
}

}  // namespace veltrix::appmodel
