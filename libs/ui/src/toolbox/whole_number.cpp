// A whole number as written.

#include "veltrix/ui/toolbox/whole_number.hpp"

#include <charconv>
#include <string>

namespace veltrix::ui {

std::optional<std::int64_t> whole_number(const QString& text) {
  const std::string written = text.toStdString();
  const char* begin = written.data();
  const char* end = begin + written.size();
  bool negative = false;
  if (begin != end && (*begin == '+' || *begin == '-')) negative = *begin++ == '-';
  if (begin == end) return std::nullopt;
  for (const char* c = begin; c != end; ++c)
    if (*c < '0' || *c > '9') return std::nullopt;
  // Read with the sign so the most negative number fits.
  std::string digits = negative ? "-" + std::string(begin, end) : std::string(begin, end);
  std::int64_t number = 0;
  const auto [at, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (error != std::errc() || at != digits.data() + digits.size()) return std::nullopt;
  return number;
}

}  // namespace veltrix::ui
