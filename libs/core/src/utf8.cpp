/*
 * Decodes one sequence at a time, and builds validation, repair and trimming on that single
 * decoder, so they agree on what is ill-formed. Callers advance by the size it returns, which is
 * at least 1, so their loops end.
 */
#include "veltrix/core/utf8.hpp"

namespace veltrix::core::utf8 {

Decoded decode(std::string_view s, std::size_t at) {
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[at + k]); };
  const std::uint8_t lead = byte(0);
  if (lead < 0x80) return {lead, 1};
  std::size_t size;
  char32_t code;
  std::uint8_t lo = 0x80, hi = 0xBF;  // range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    size = 2, code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    size = 3, code = lead & 0x0F;
    // Narrowing the second byte rules out overlong forms (E0 80 would encode a value below 0x800)
    // and, after ED, the surrogates from U+D800.
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    size = 4, code = lead & 0x07;
    // After F0 a lower byte would be overlong; after F4 a higher one would pass U+10FFFF.
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
  } else {
    // Continuation bytes, C0, C1 and F5 to FF cannot begin a sequence.
    return {kIllFormed, 1};
  }
  for (std::size_t k = 1; k < size; ++k) {
    if (at + k >= s.size()) return {kIllFormed, k};
    const std::uint8_t b = byte(k);
    // The offending byte is not counted, so the next decode starts at it: E2 82 41 gives size 2,
    // then "A".
    if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) return {kIllFormed, k};
    code = (code << 6) | (b & 0x3F);
  }
  return {code, size};
}

bool is_valid(std::string_view s) {
  for (std::size_t at = 0; at < s.size();) {
    const Decoded c = decode(s, at);
    if (!c.well_formed()) return false;
    at += c.size;
  }
  return true;
}

// No check is made here: a surrogate would be written as three bytes that decode refuses.
void append(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

std::string to_valid(std::string_view s) {
  std::string out;
  // Only a first guess: a single bad byte grows to three.
  out.reserve(s.size());
  for (std::size_t at = 0; at < s.size();) {
    const Decoded c = decode(s, at);
    if (c.well_formed())
      out.append(s.substr(at, c.size));
    else
      out += kReplacement;
    at += c.size;
  }
  return out;
}

std::string to_valid(std::span<const std::uint8_t> bytes) {
  return to_valid(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

std::string_view trim_white_space(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    const Decoded c = decode(text, begin);
    // kIllFormed is not in the white space list, so ill-formed bytes stop the trimming.
    if (!is_white_space(c.code)) break;
    begin += c.size;
  }
  std::size_t end = text.size();
  while (end > begin) {
    // Step back to where the last character would start.
    std::size_t start = end - 1;
    while (start > begin && (static_cast<std::uint8_t>(text[start]) & 0xC0) == 0x80) --start;
    const Decoded c = decode(text, start);
    // The size must reach exactly to `end`: in "x \x80" the step back lands on the space, which
    // decodes to 1 byte of 2, so the stray byte stays.
    if (c.size != end - start || !is_white_space(c.code)) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

}  // namespace veltrix::core::utf8
