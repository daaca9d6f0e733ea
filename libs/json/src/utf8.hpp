#pragma once
// UTF-8 helpers shared by the reader and the writers.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace veltrix::json::detail {

// Decodes the sequence at s[i]. Returns the code point and sets len; for an
// ill-formed sequence returns -1 with len the length of its maximal subpart
// (at least 1), so that each one becomes a single U+FFFD.
std::int32_t decode_utf8(std::string_view s, std::size_t i, std::size_t& len);
bool is_valid_utf8(std::string_view s);
void append_utf8(std::string& out, std::uint32_t cp);
// s with every ill-formed sequence replaced by U+FFFD.
std::string to_valid_utf8(std::string_view s);

}  // namespace veltrix::json::detail
