/*
 * Compares and prints one argument value by its kind, so that two values of different kinds
 * neither compare equal nor print alike.
 */
#include "veltrix/text/arg.hpp"

#include <bit>
#include <charconv>
#include <ostream>

namespace veltrix::text {

bool operator==(const Arg& a, const Arg& b) noexcept {
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case Arg::Kind::Int:
      return a.as_int() == b.as_int();
    case Arg::Kind::Float:
      // The bits are compared, so a NaN equals an identical NaN, while 0.0 and -0.0 differ.
      return std::bit_cast<std::uint64_t>(a.as_float()) ==
             std::bit_cast<std::uint64_t>(b.as_float());
    case Arg::Kind::Text:
      return a.as_text() == b.as_text();
  }
  return false;
}

std::ostream& operator<<(std::ostream& os, const Arg& a) {
  switch (a.kind()) {
    case Arg::Kind::Int:
      return os << a.as_int();
    case Arg::Kind::Float: {
      char buf[64];
      auto [end, ec] = std::to_chars(buf, buf + sizeof buf, a.as_float());
      // A float of 3.0 prints as "3 (float)", an int as "3".
      return os << std::string_view(buf,
                                    ec == std::errc() ? static_cast<std::size_t>(end - buf) : 0)
                << " (float)";
    }
    case Arg::Kind::Text:
      return os << '"' << a.as_text() << '"';
  }
  return os;
}

}  // namespace veltrix::text
