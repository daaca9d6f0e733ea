/*
 * Builds the encoded text in one pass, deciding byte by byte, so a multi-byte character becomes
 * several escapes.
 */
#include "veltrix/core/percent.hpp"

namespace veltrix::core {

std::string percent_encode(std::string_view text, std::string_view also_kept) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    // Unsigned, so that bytes from 0x80 up index kHex correctly: 0xE9 gives 14 and 9, "%E9".
    const auto c = static_cast<unsigned char>(ch);
    const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '.' || c == '_' || c == '~' ||
                      also_kept.find(ch) != std::string_view::npos;
    if (keep) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

}  // namespace veltrix::core
