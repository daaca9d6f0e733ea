#pragma once
// Decimal text: a number as the technician types it into an address field:
// spaces and tabs around it ignored, an optional leading "+" or "-", then
// decimal digits and nothing else.
//
//   decimal_text(" +12 ");   // 12
//   decimal_text("12a");     // none
//   trimmed_blank(" \t");    // true

#include <cstdint>
#include <optional>
#include <string_view>

namespace veltrix::appmodel {

// The text without the spaces and tabs at either end (line breaks stay).
std::string_view trimmed(std::string_view text);

// The number; none for an empty text, any other character, or a value
// outside the signed 64-bit range.
std::optional<std::int64_t> decimal_text(std::string_view text);

}  // namespace veltrix::appmodel
