#include "veltrix/client/knowledge/library_version.hpp"

#include <cstdint>
#include <limits>
#include <optional>

namespace veltrix::client {
namespace {

// An optional sign and one or more ASCII digits, nothing else, as a number
// within [lowest, highest]; none when it does not read or lies outside.
std::optional<std::int64_t> whole_decimal(std::string_view text, std::int64_t lowest,
                                          std::int64_t highest) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  // Past this the value is out of every range asked for, whatever follows.
  constexpr std::int64_t kCap = std::int64_t{1} << 40;
  std::int64_t magnitude = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    if (magnitude < kCap) magnitude = magnitude * 10 + (c - '0');
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value < lowest || value > highest) return std::nullopt;
  return value;
}

}  // namespace

Result<knowledge::library::Version, VersionTextError> read_library_version(
    std::string_view text) {
  const VersionTextError refused{std::string(text)};
  const std::size_t dot = text.find('.');
  if (dot == std::string_view::npos || text.find('.', dot + 1) != std::string_view::npos) {
    return refused;
  }
  const std::string_view date_text = text.substr(0, dot);
  if (date_text.size() != 8) return refused;
  constexpr std::int64_t kHighest = std::numeric_limits<std::uint32_t>::max();
  const auto date = whole_decimal(date_text, 0, kHighest);
  const auto n = whole_decimal(text.substr(dot + 1), 1, kHighest);
  if (!date || !n) return refused;
  return knowledge::library::Version{static_cast<std::uint32_t>(*date),
                                       static_cast<std::uint32_t>(*n)};
}

}  // namespace veltrix::client
