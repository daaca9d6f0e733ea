#include "veltrix/appmodel/stored_time.hpp"

#include <cmath>

namespace veltrix::appmodel {
namespace {

// A little inside the clock's ±9.22e9 s, so that rounding to milliseconds
// and converting to the clock's nanoseconds can never overflow.
constexpr double kLimitSeconds = 9.2e9;

}  // namespace

std::optional<std::chrono::system_clock::time_point> time_in_range(double seconds) {
  if (!std::isfinite(seconds) || seconds <= -kLimitSeconds || seconds >= kLimitSeconds)
    return std::nullopt;
  const auto ms = std::chrono::milliseconds(std::llround(seconds * 1000.0));
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(ms));
}

std::optional<std::chrono::system_clock::time_point> stored_time(
    std::optional<double> seconds, std::chrono::system_clock::time_point now) {
  if (!seconds || !(*seconds > 0)) return std::nullopt;
  auto at = time_in_range(*seconds);
  if (!at || *at > now) return std::nullopt;
  return at;
}

}  // namespace veltrix::appmodel
