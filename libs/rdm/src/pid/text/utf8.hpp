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

namespace veltrix::rdm::pid::text::utf8 {

struct Char {
  char32_t code;     // the scalar value; for an ill-formed byte, 0xFFFFFFFF
  std::size_t size;  // bytes taken, 1 to 4
};

inline constexpr char32_t kIllFormed = 0xFFFFFFFF;

// The character starting at byte `at` of `s` (at < s.size()).
inline Char next(std::string_view s, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
  const std::uint8_t lead = byte(at);
  if (lead < 0x80) return {lead, 1};
  std::size_t size;
  char32_t code;
  char32_t min;
  if (lead >= 0xC2 && lead <= 0xDF) {
    size = 2, code = lead & 0x1F, min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    size = 3, code = lead & 0x0F, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    size = 4, code = lead & 0x07, min = 0x10000;
  } else {
    return {kIllFormed, 1};
  }
  if (s.size() - at < size) return {kIllFormed, 1};
  for (std::size_t i = 1; i < size; ++i) {
    const std::uint8_t b = byte(at + i);
    if ((b & 0xC0) != 0x80) return {kIllFormed, 1};
    code = (code << 6) | (b & 0x3F);
  }
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {kIllFormed, 1};
  return {code, size};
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
