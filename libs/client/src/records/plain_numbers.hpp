#pragma once
// Plain numbers for the record helpers' display texts: decimal digits without
// grouping and a point as the decimal mark, whatever the user's locale.

#include <charconv>
#include <cstdint>
#include <string>

namespace veltrix::client {

// `value` in decimal ("-12", "65535").
inline std::string decimal(std::int64_t value) {
  char buf[24];
  const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
  return std::string(buf, end);
}

// `value` with exactly one decimal place ("2.5", "60.0"), the form "%.1f".
inline std::string one_decimal(double value) {
  char buf[64];
  const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 1).ptr;
  return std::string(buf, end);
}

}  // namespace veltrix::client
