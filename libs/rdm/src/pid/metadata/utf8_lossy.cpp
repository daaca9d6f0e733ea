/*
 * Copies a byte string and puts U+FFFD wherever it is not well-formed UTF-8, so the result can be
 * used as valid text. The first byte of each sequence sets its length and the range of its second
 * byte, and later bytes need only be continuation bytes.
 */
#include "utf8_lossy.hpp"

namespace veltrix::rdm::pid::metadata::detail {

std::string utf8_lossy(std::string_view bytes) {
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(bytes.size());
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char c = s[i];
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    std::size_t len = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      // These narrowed ranges shut out overlong forms (E0, F0), surrogates (ED) and values above
      // U+10FFFF (F4).
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    }
    // Stray continuation bytes, C0, C1 and F5 to FF can't start a sequence.
    if (len == 0) {
      out += kReplacement;
      ++i;
      continue;
    }
    std::size_t j = 1;
    bool ok = true;
    for (; j < len; ++j) {
      if (i + j >= n) {
        ok = false;
        break;
      }
      const unsigned char b = s[i + j];
      const unsigned char l = j == 1 ? lo : 0x80;
      const unsigned char h = j == 1 ? hi : 0xBF;
      if (b < l || b > h) {
        ok = false;
        break;
      }
    }
    if (ok) {
      out.append(bytes.substr(i, len));
      i += len;
    } else {
      // E2 82 41 fails at j = 2: one replacement, then 41 is read afresh as 'A'.
      out += kReplacement;
      i += j;  // the valid prefix is one replaced sequence
    }
  }
  return out;
}

}  // namespace veltrix::rdm::pid::metadata::detail
