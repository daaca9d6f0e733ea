#include "veltrix/rdm/pid/config/counter.hpp"

#include <string>

#include "pid/text/utf8.hpp"

namespace veltrix::rdm::pid::config {
namespace {

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// The key without the white space at either end.
std::string_view trim(std::string_view key) {
  std::size_t begin = key.size(), end = 0;
  for (std::size_t at = 0; at < key.size();) {
    const auto c = text::utf8::next(key, at);
    if (!is_white_space(c.code)) {
      if (begin == key.size()) begin = at;
      end = at + c.size;
    }
    at += c.size;
  }
  return begin < end ? key.substr(begin, end - begin) : std::string_view{};
}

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

std::optional<Counter> counter_from_key(std::string_view key) {
  std::string folded(trim(key));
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
