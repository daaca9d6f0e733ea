#pragma once
// The ESTA manufacturer code at the head of a UID text, read without the
// engine: the first four characters (fewer when the text is shorter) as a
// hexadecimal number, either letter case, with an optional leading sign.
//
//   manufacturer_id("00A1:00000001")   // 161
//   manufacturer_id("1A")              // 26
//   manufacturer_id("zzzz:00000001")   // none

#include <cstdint>
#include <optional>
#include <string_view>

namespace veltrix::client {

// None for the empty text or any character that is not part of such a number.
std::optional<std::int32_t> manufacturer_id(std::string_view uid);

}  // namespace veltrix::client
