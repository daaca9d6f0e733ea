#pragma once
// DiscoverProgress: what a running discovery has found so far.

#include <cstdint>
#include <string>
#include <vector>

namespace veltrix::session {

struct DiscoverProgress {
  std::vector<std::string> found;  // UID texts in the order found
  double elapsed_s = 0;            // since the discovery began
  std::uint64_t branches = 0;      // DISC_UNIQUE_BRANCH answers taken
  // A poller keeps a progress equal to the last one without telling anyone.
  friend bool operator==(const DiscoverProgress&, const DiscoverProgress&) = default;
};

}  // namespace veltrix::session
