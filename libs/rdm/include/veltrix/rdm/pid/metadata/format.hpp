#pragma once
// The small formatting rules of decoded texts: locale-neutral numbers,
// upper-case hexadecimal and the unit symbols of E1.20 Table A-13.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace veltrix::rdm::pid::metadata {

// Whole numbers below 1e15 in magnitude without decimals ("12", "-3"); others
// with at most six decimals, trailing zeros and point removed ("12.5");
// "NaN", "inf", "-inf".
std::string trim_float(double value);

// Two upper-case hexadecimal digits per byte, no separator.
std::string hex(std::span<const std::uint8_t> bytes);

// The symbol of a Table A-13 unit code: "" for 0x00, "°C", "V", ... "B/s"
// for 0x24, "?" above.
std::string_view unit_symbol(std::uint8_t code);

}  // namespace veltrix::rdm::pid::metadata
