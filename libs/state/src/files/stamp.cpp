/*
 * Writes a Unix time in milliseconds as UTC text, to the second: 0 gives 1970-01-01T00:00:00Z from
 * iso8601 and 19700101T000000Z from stamp, which has no colons and so suits file names.
 */
#include "veltrix/state/files/stamp.hpp"

#include <cstdio>

#include "veltrix/core/civil_time.hpp"

namespace veltrix::state::files {
namespace {

// The pattern must take a long long year, then five unsigned values.
std::string format(std::uint64_t unix_ms, const char* pattern) {
  const core::UtcTime t = core::utc_from_unix_ms(unix_ms);
  char out[64];
  const int n = std::snprintf(out, sizeof out, pattern, static_cast<long long>(t.date.year),
                              t.date.month, t.date.day, t.hour, t.minute, t.second);
  return std::string(out, static_cast<std::size_t>(n));
}

}  // namespace

std::string iso8601(std::uint64_t unix_ms) {
  return format(unix_ms, "%04lld-%02u-%02uT%02u:%02u:%02uZ");
}

std::string stamp(std::uint64_t unix_ms) { return format(unix_ms, "%04lld%02u%02uT%02u%02u%02uZ"); }

}  // namespace veltrix::state::files
