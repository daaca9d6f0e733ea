#pragma once
// Percent-encoding byte by byte: ASCII letters, digits, "-", ".", "_", "~"
// and the bytes of `also_kept` stand for themselves; every other byte is
// "%" and two upper-case hexadecimal digits.
//
//   percent_encode("a b/c", "/") == "a%20b/c"

#include <string>
#include <string_view>

namespace veltrix::core {

std::string percent_encode(std::string_view text, std::string_view also_kept = {});

}  // namespace veltrix::core
