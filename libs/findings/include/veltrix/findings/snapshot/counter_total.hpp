#pragma once
// CounterTotal: the lifetime figure of a counter, from a manufacturer
// parameter the PID library names after it (a DEVICE_HOURS_TOTAL beside the
// resettable DEVICE_HOURS).

#include <cstdint>
#include <optional>
#include <string>

namespace veltrix::json {
class Codec;
}  // namespace veltrix::json

namespace veltrix::findings::snapshot {

struct CounterTotal {
  std::string counter;                 // "device_hours", "lamp_hours" or "power_cycles"
  std::uint16_t pid = 0;               // the manufacturer parameter
  std::optional<std::uint32_t> value;  // absent when the reply was not four bytes

  friend bool operator==(const CounterTotal&, const CounterTotal&) = default;
};

// JSON form: all three keys always written, `value` null when absent.
const json::Codec& json_codec(const CounterTotal*);

}  // namespace veltrix::findings::snapshot
