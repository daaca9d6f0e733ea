/*
 * Ties each Counter to its JSON name and parameter ID, and finds a Counter from a key typed by a
 * person.
 */
#include "veltrix/rdm/pid/config/counter.hpp"

#include <string>

#include "veltrix/core/utf8.hpp"

namespace veltrix::rdm::pid::config {
namespace {

}  // namespace

std::string_view json_name(Counter counter) {
  switch (counter) {
    case Counter::DeviceHours:
      return "device_hours";
    case Counter::LampHours:
      return "lamp_hours";
    case Counter::LampStrikes:
      return "lamp_strikes";
    case Counter::PowerCycles:
      return "power_cycles";
  }
  return {};
}

std::uint16_t pid_of(Counter counter) {
  switch (counter) {
    case Counter::DeviceHours:
      return 0x0400;
    case Counter::LampHours:
      return 0x0401;
    case Counter::LampStrikes:
      return 0x0402;
    case Counter::PowerCycles:
      return 0x0405;
  }
  return 0;
}

// Trims the key, lowers ASCII letters and turns hyphens into underscores, then compares it with
// json_name() of each counter. So " Lamp-Hours " becomes lamp_hours and matches, while a blank key
// or one with an inner space gives nullopt.
std::optional<Counter> counter_from_key(std::string_view key) {
  std::string folded(core::utf8::trim_white_space(key));
  if (folded.empty()) return std::nullopt;
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == '-') c = '_';
  }
  for (Counter counter : kCounters)
    if (json_name(counter) == folded) return counter;
  return std::nullopt;
}

}  // namespace veltrix::rdm::pid::config
