#pragma once
// The four running counters a controller can read and, where the unit allows,
// set: DEVICE_HOURS, LAMP_HOURS, LAMP_STRIKES and DEVICE_POWER_CYCLES. Stored
// in documents by their JSON names.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace veltrix::json {
class Codec;
}  // namespace veltrix::json

namespace veltrix::rdm::pid::config {

enum class Counter : std::uint8_t { DeviceHours, LampHours, LampStrikes, PowerCycles };

inline constexpr std::array<Counter, 4> kCounters{Counter::DeviceHours, Counter::LampHours,
                                                  Counter::LampStrikes, Counter::PowerCycles};

// "device_hours", "lamp_hours", "lamp_strikes", "power_cycles".
std::string_view json_name(Counter counter);
// 0x0400, 0x0401, 0x0402, 0x0405.
std::uint16_t pid_of(Counter counter);

// A counter name as a technician types it: white space around it is ignored,
// ASCII letters in either case, '-' for '_'. Anything else gives none.
std::optional<Counter> counter_from_key(std::string_view key);

// JSON: the JSON name, exactly (no trimming or case folding when read).
const json::Codec& json_codec(const Counter*);

}  // namespace veltrix::rdm::pid::config
