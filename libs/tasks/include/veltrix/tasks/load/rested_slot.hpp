#pragma once
// RestedSlot: a channel held where the fixture rests instead of at the load's
// level, because its own slot table says full is not output there.

#include <cstdint>
#include <optional>
#include <string>

namespace veltrix::json {
class Codec;
}

namespace veltrix::tasks::load {

struct RestedSlot {
  std::uint16_t channel = 0;         // counted from the fixture's start address
  std::uint8_t value = 0;            // the level sent on it
  std::optional<std::string> label;  // the slot's name as the report shows it
  // The fixture's own DEFAULT_SLOT_VALUE; false when it gave none and 0 is sent.
  bool from_default = false;

  friend bool operator==(const RestedSlot&, const RestedSlot&) = default;
};

// JSON: four members, `label` written null when absent. Read back, `label`
// may be missing or null and is cleaned as stored prose.
const json::Codec& json_codec(const RestedSlot*);

}  // namespace veltrix::tasks::load
