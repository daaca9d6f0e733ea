#pragma once
// UTF-8 decoding, encoding, repair and white-space trimming shared by every
// component that handles text from files, devices or the network.
//
// Well-formed means what Unicode calls well-formed: no overlong forms, no
// surrogates, nothing above U+10FFFF. Where a sequence is ill-formed, the
// bytes taken are its maximal subpart (the longest prefix that could still
// have begun a well-formed sequence, at least one byte), so that repairing
// text puts exactly one U+FFFD in place of each such subpart.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace veltrix::core::utf8 {

// U+FFFD REPLACEMENT CHARACTER, encoded.
inline constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The code of a Decoded that is not a character.
inline constexpr char32_t kIllFormed = 0xFFFFFFFF;

struct Decoded {
  char32_t code;     // the scalar value, or kIllFormed
  std::size_t size;  // bytes taken: the character, or the maximal ill-formed subpart
  bool well_formed() const { return code != kIllFormed; }
};

// The character starting at byte `at` of `s` (at < s.size()).
Decoded decode(std::string_view s, std::size_t at);

bool is_valid(std::string_view s);

// Appends the encoding of `code`, which must be a Unicode scalar value.
void append(std::string& out, char32_t code);

// `s` with each maximal ill-formed subpart replaced by one U+FFFD.
std::string to_valid(std::string_view s);
std::string to_valid(std::span<const std::uint8_t> bytes);

// Unicode White_Space.
bool is_white_space(char32_t c);

// `text` without White_Space characters at either end. Ill-formed bytes are
// never white space, and the text may end in the middle of a sequence.
std::string_view trim_white_space(std::string_view text);

}  // namespace veltrix::core::utf8
