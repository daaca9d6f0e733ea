#include "veltrix/rdm/sim/nth_serial.hpp"

#include <limits>

namespace veltrix::rdm::sim {

namespace {

// Decimal text of a value that may need more than 64 bits.
std::string decimal(unsigned __int128 v) {
  if (v == 0) return "0";
  std::string out;
  while (v != 0) {
    out.insert(out.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
    v /= 10;
  }
  return out;
}

}  // namespace

std::string nth_serial(std::string_view serial, std::uint32_t n) {
  const std::uint32_t ordinal = n == 0 ? 1 : n;
  std::size_t start = serial.size();
  while (start > 0 && serial[start - 1] >= '0' && serial[start - 1] <= '9') --start;
  const std::string_view run = serial.substr(start);
  if (!run.empty()) {
    unsigned __int128 value = 0;
    bool fits = true;
    for (char c : run) {
      value = value * 10 + static_cast<unsigned>(c - '0');
      if (value > std::numeric_limits<std::uint64_t>::max()) {
        fits = false;
        break;
      }
    }
    if (fits) {
      std::string digits = decimal(value + ordinal - 1);
      if (digits.size() < run.size()) digits.insert(0, run.size() - digits.size(), '0');
      return std::string(serial.substr(0, start)) + digits;
    }
  }
  if (ordinal > 1) return std::string(serial) + "-" + std::to_string(ordinal);
  return std::string(serial);
}

}  // namespace veltrix::rdm::sim
