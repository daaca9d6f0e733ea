/*
 * Reads a typed whole number in steps: blanks are cut off, one sign is split from the digits, and
 * the rest is converted only if it is all digits.
 */
#include "decimal_text.hpp"

#include <charconv>
#include <string>

namespace veltrix::appmodel {

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  // Text of blanks alone has to leave here, since substr would throw with npos as its start.
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::optional<std::int64_t> decimal_text(std::string_view text) {
  std::string_view digits = trimmed(text);
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty()) return std::nullopt;
  // A second sign is caught here: "+-5" leaves "-5", and its "-" is no digit.
  for (char c : digits)
    if (c < '0' || c > '9') return std::nullopt;
  // Read with the sign so that the most negative value still fits.
  std::string signed_text = negative ? "-" : "";
  // A "+" is not put back, because from_chars does not accept one.
  signed_text.append(digits);
  std::int64_t value = 0;
  const char* end = signed_text.data() + signed_text.size();
  auto [stop, error] = std::from_chars(signed_text.data(), end, value);
  // 9223372036854775808 is one too large and ends here, while the same digits after "-" fit.
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace veltrix::appmodel
