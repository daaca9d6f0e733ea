/*
 * Reduces a password to one canonical spelling and measures its length on that form. same_secret
 * compares bytes as given, so spellings such as "ab-1" and "ABL" match only if both were
 * normalised first.
 */
#include "veltrix/mcp/http/password.hpp"

#include <sodium.h>

#include "veltrix/core/utf8.hpp"

namespace veltrix::mcp::http {

std::string normalise_password(std::string_view password) {
  std::string out;
  out.reserve(password.size());
  for (std::size_t at = 0; at < password.size();) {
    const auto d = core::utf8::decode(password, at);
    const auto piece = password.substr(at, d.size);
    at += d.size;
    if (!d.well_formed()) {
      out += piece;  // kept byte for byte, like any other character
      continue;
    }
    if (d.code == U'-' || core::utf8::is_white_space(d.code)) continue;
    char32_t c = d.code;
    if (c >= U'a' && c <= U'z') c = c - U'a' + U'A';
    // Must follow the upper-casing, so that i, l and o are caught in either case: "lo-Il" becomes
    // "1011".
    if (c == U'I' || c == U'L') c = U'1';
    if (c == U'O') c = U'0';
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += piece;
    }
  }
  return out;
}

Status<std::string> usable_password(std::string_view password) {
  const std::string normal = normalise_password(password);
  std::size_t count = 0;
  // Counts decoded characters rather than bytes, so a two-byte "é" adds one.
  for (std::size_t at = 0; at < normal.size(); ++count) at += core::utf8::decode(normal, at).size;
  if (count == 0) return err(std::string("a password of only dashes and spaces is no password"));
  if (count < kMinimumPassword) {
    return err("a password needs at least " + std::to_string(kMinimumPassword) +
               " letters and digits, not counting dashes and spaces; this one has " +
               std::to_string(count));
  }
  return Unit{};
}

bool same_secret(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a.empty()) return true;
  // Takes the same time wherever the bytes differ; it reads a.size() bytes from both, hence the
  // length check first.
  return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace veltrix::mcp::http
