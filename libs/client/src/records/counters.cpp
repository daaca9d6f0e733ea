/*
 * Tells whether a counter name is among a snapshot's unlisted counters; an absent list gives
 * false, just like a list without the name.
 */
#include "veltrix/client/records/counters.hpp"

#include <algorithm>

namespace veltrix::client {

bool is_unlisted(const findings::snapshot::Counters& counters, std::string_view name) {
  if (!counters.unlisted) return false;
  return std::ranges::any_of(
      *counters.unlisted,
      [&](const findings::assess::UnlistedCounter& entry) { return entry.counter == name; });
}

}  // namespace veltrix::client
