/*
 * Works byte by byte, so consecutive spaces give consecutive hyphens, and a heading made only of
 * dropped characters gives an empty string.
 */
#include "veltrix/help/anchor.hpp"

namespace veltrix::help {

std::string anchor(std::string_view heading) {
  std::string out;
  for (const char c : heading) {
    if (c >= 'A' && c <= 'Z') {
      out += static_cast<char>(c - 'A' + 'a');
    } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-') {
      out += c;
    } else if (c == ' ') {
      out += '-';
    }
  }
  return out;
}

}  // namespace veltrix::help
