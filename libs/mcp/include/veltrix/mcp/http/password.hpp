#pragma once
// The assistant server's password rules. Every password, and the running-
// server token, is compared in one normal form: "-" and Unicode white space
// dropped, ASCII letters upper-cased, then I and L read as 1 and O as 0
// ("ab-cd ef io l0" -> "ABCDEF1010"). A usable password has at least 16
// characters in that form.

#include <string>
#include <string_view>

#include "veltrix/core/result.hpp"

namespace veltrix::mcp::http {

inline constexpr std::size_t kMinimumPassword = 16;

std::string normalise_password(std::string_view password);

// Success, or "a password of only dashes and spaces is no password" /
// "a password needs at least 16 letters and digits, not counting dashes and
// spaces; this one has {count}" (characters counted, not bytes).
Status<std::string> usable_password(std::string_view password);

// Whether two texts are equal: lengths compared openly, bytes in constant time.
bool same_secret(std::string_view a, std::string_view b);

}  // namespace veltrix::mcp::http
