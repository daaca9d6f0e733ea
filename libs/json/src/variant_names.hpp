#pragma once
// The refusal of a variant name that is not one of a type's.

#include <string>
#include <string_view>
#include <vector>

namespace veltrix::json::detail {

// "unknown variant `x`, expected `a`", "... expected `a` or `b`", or
// "... expected one of `a`, `b`, `c`".
std::string unknown_variant(std::string_view name, const std::vector<std::string_view>& names);

}  // namespace veltrix::json::detail
