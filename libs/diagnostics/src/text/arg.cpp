/*
 * Compares message arguments by kind first, then by value, so an Int 1 never equals a Float 1.0.
 */
#include "veltrix/diagnostics/text/arg.hpp"

#include <bit>

namespace veltrix::diagnostics::text {

bool operator==(const Arg& a, const Arg& b) noexcept {
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case Arg::Kind::Int:
      return a.as_int() == b.as_int();
    case Arg::Kind::Float:
      // Comparing bits makes identical NaNs equal, while 0.0 and -0.0 differ.
      return std::bit_cast<std::uint64_t>(a.as_float()) == std::bit_cast<std::uint64_t>(b.as_float());
    case Arg::Kind::Text:
      return a.as_text() == b.as_text();
  }
  return false;
}

}  // namespace veltrix::diagnostics::text
