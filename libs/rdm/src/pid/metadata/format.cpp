#include "veltrix/rdm/pid/metadata/format.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace veltrix::rdm::pid::metadata {

std::string trim_float(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  const bool whole = std::fabs(value) < 1e15 && value == std::trunc(value);
  // The longest finite double printed with six decimals takes 316 characters.
  std::array<char, 400> buf{};
  const int n = std::snprintf(buf.data(), buf.size(), whole ? "%.0f" : "%.6f", value);
  std::string s(buf.data(), n > 0 ? std::min<std::size_t>(static_cast<std::size_t>(n), buf.size() - 1) : 0);
  if (!whole) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return s;
}

std::string hex(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (auto b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

std::string_view unit_symbol(std::uint8_t code) {
  static constexpr std::array<std::string_view, 0x25> kSymbols = {
      "",   "°C",  "V",     "Vpk", "Vrms", "A",   "Apk", "Arms", "Hz",     "Ω",   "W",  "kg", "m",
      "m²", "m³",  "kg/m³", "m/s", "m/s²", "N",   "J",   "Pa",   "s",      "°",   "sr", "cd", "lm",
      "lx", "IRE", "B",     "dB",  "dBV",  "dBW", "dBm", "%",    "mol/m³", "rpm", "B/s"};
  return code < kSymbols.size() ? kSymbols[code] : std::string_view("?");
}

}  // namespace veltrix::rdm::pid::metadata
