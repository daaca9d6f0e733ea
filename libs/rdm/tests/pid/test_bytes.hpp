#pragma once
// Small helpers for building parameter data in codec tests.

#include <cstdint>
#include <string_view>
#include <vector>

namespace veltrix::rdm::pid::testing {

using Bytes = std::vector<std::uint8_t>;

inline Bytes bytes(std::string_view s) {
  return {s.begin(), s.end()};
}

inline Bytes concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// n bytes counting up from `first`, so a misplaced field shows.
inline Bytes counting(std::size_t n, std::uint8_t first = 1) {
  Bytes out(n);
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(first + i);
  return out;
}

}  // namespace veltrix::rdm::pid::testing
