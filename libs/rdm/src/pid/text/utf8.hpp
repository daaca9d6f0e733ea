#pragma once
// Stepping through UTF-8 one character at a time, for the text cleaning code.
//
// Text reaching the cleaners may not be valid UTF-8 (it can come from files or
// devices). A byte that does not start a well-formed sequence (overlong forms,
// surrogates and values above U+10FFFF are not well formed) counts as one
// character of its own that is never a layout control, so cuts made at the
// boundaries this gives never split a well-formed character.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "veltrix/core/utf8.hpp"

namespace veltrix::rdm::pid::text::utf8 {

struct Char {
  char32_t code;     // the scalar value; for an ill-formed byte, kIllFormed
  std::size_t size;  // bytes taken, 1 to 4
};

inline constexpr char32_t kIllFormed = core::utf8::kIllFormed;

// The character starting at byte `at` of `s` (at < s.size()); an ill-formed
// sequence yields its first byte alone.
inline Char next(std::string_view s, std::size_t at) {
  const auto c = core::utf8::decode(s, at);
  return {c.code, c.well_formed() ? c.size : 1};
}

// The largest character boundary of `s` at or below `cap` bytes.
inline std::size_t floor_boundary(std::string_view s, std::size_t cap) {
  if (s.size() <= cap) return s.size();
  std::size_t at = 0;
  while (at < s.size()) {
    const std::size_t size = next(s, at).size;
    if (at + size > cap) break;
    at += size;
  }
  return at;
}

}  // namespace veltrix::rdm::pid::text::utf8
