/*
 * Reads the first four characters of a UID text as a hex number, or gives nothing if one does not
 * fit.
 */
#include "veltrix/client/line/manufacturer_id.hpp"

namespace veltrix::client {

std::optional<std::int32_t> manufacturer_id(std::string_view uid) {
  std::string_view head = uid.substr(0, 4);
  bool negative = false;
  // The sign uses up one of the four characters: "-12A" gives -298.
  if (!head.empty() && (head.front() == '+' || head.front() == '-')) {
    negative = head.front() == '-';
    head.remove_prefix(1);
  }
  if (head.empty()) return std::nullopt;
  std::int32_t value = 0;
  for (char c : head) {
    int digit = 0;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    // At most four digits get here, so the value stays within 65535.
    value = value * 16 + digit;
  }
  return negative ? -value : value;
}

}  // namespace veltrix::client
