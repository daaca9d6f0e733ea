#pragma once
// SelfTestInfo: whether a unit offers self-tests, the tests it describes,
// the one running, and the findings about them.

#include <cstdint>
#include <optional>
#include <vector>

#include "veltrix/findings/assess/finding.hpp"
#include "veltrix/findings/snapshot/self_test_entry.hpp"

namespace veltrix::json {
class Codec;
}  // namespace veltrix::json

namespace veltrix::findings::snapshot {

struct SelfTestInfo {
  bool supported = false;  // PERFORM_SELFTEST answered
  std::vector<SelfTestEntry> available;
  std::optional<std::uint8_t> running;  // the non-zero PERFORM_SELFTEST byte
  bool enhanced = false;                // the list came from SELFTEST_ENHANCED
  std::optional<bool> all_supported;    // SELF_TEST_ALL offered
  std::vector<assess::Finding> findings;

  friend bool operator==(const SelfTestInfo&, const SelfTestInfo&) = default;
};

// JSON form: all six keys always written (null when absent).
const json::Codec& json_codec(const SelfTestInfo*);

}  // namespace veltrix::findings::snapshot
