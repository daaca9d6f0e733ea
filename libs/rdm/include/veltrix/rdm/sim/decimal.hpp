#pragma once
// Reading decimal numbers written in the simulated line's configuration: an
// optional "+" and one or more ASCII digits, nothing else, within a maximum.

#include <cstdint>
#include <optional>
#include <string_view>

namespace veltrix::rdm::sim {

// The number, or nothing when `text` is not one or exceeds `max`.
inline std::optional<std::uint64_t> read_decimal(std::string_view text,
                                                 std::uint64_t max = UINT64_MAX) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (value > (max - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace veltrix::rdm::sim
