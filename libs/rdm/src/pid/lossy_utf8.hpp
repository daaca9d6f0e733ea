#pragma once
// Bytes to UTF-8 text, replacing each maximal ill-formed subsequence with one
// U+FFFD, and trimming of Unicode White_Space.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace veltrix::rdm::pid::lossy_utf8 {

std::string decode(std::span<const std::uint8_t> bytes);

// `text` (valid UTF-8) without White_Space characters at either end.
std::string_view trim_white_space(std::string_view text);

}  // namespace veltrix::rdm::pid::lossy_utf8
