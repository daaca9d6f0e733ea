/*
 * Turns raw device values into the text a snapshot stores: spaced hex for bytes, a padded hex
 * number, and readable text for string parameters.
 */
#include "veltrix/findings/snapshot/values.hpp"

#include <cstdio>

#include "veltrix/rdm/pid/text/device_text.hpp"

namespace veltrix::findings::snapshot {

std::uint64_t unix_ms(rdm::Controller& controller) {
  return controller.clock().unix_ms();
}

// Two upper-case digits a byte with a space before each but the first, so 0x0A, 0xFF gives "0A FF"
// and no bytes give an empty string.
std::string hex(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 3);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i) out += ' ';
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 0x0F];
  }
  return out;
}

// Four digits is the least width, not a cut: 0x54 gives "0x0054" and 0x12345 keeps all five
// digits.
std::string hex4(std::uint64_t value) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "0x%04llX", static_cast<unsigned long long>(value));
  return buf;
}

// Gives nothing for a value that is not a string, is missing, or decodes to no text, so a caller
// never gets an empty string.
std::optional<std::string> text_value(std::string_view data_type,
                                      const std::optional<std::span<const std::uint8_t>>& value) {
  if (data_type != "string" || !value) return std::nullopt;
  std::string shown = rdm::pid::text::decode_unbounded_text(*value).into_display();
  if (shown.empty()) return std::nullopt;
  return shown;
}

}  // namespace veltrix::findings::snapshot
