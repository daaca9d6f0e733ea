#include "veltrix/client/format/format.hpp"

#include <unicode/locid.h>
#include <unicode/numberformatter.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <vector>

#include "veltrix/client/format/icu_locale.hpp"

namespace veltrix::client {

namespace {

std::string two_digits(std::int64_t n) {
  char out[8];
  std::snprintf(out, sizeof out, "%02lld", static_cast<long long>(n));
  return out;
}

// The two number styles of one locale, built once: making an ICU formatter
// costs some twenty times what formatting with a made one does. Each thread
// keeps its own few (a made formatter is immutable, but the cache is not
// shared), so views on the GUI thread and exports on a worker never lock.
struct LocaleNumberFormatters {
  std::string locale;
  icu::number::LocalizedNumberFormatter small;  // below 1 in magnitude
  icu::number::LocalizedNumberFormatter plain;
};

LocaleNumberFormatters make_number_formatters(std::string_view tag) {
  using namespace icu::number;
  icu::Locale locale = icu_locale(tag);
  return {std::string(tag),
          NumberFormatter::withLocale(locale)
              .precision(Precision::minMaxSignificantDigits(1, 2))
              .roundingMode(UNUM_ROUND_HALFEVEN),
          NumberFormatter::withLocale(locale)
              .precision(Precision::minMaxFraction(0, 1))
              .roundingMode(UNUM_ROUND_HALFEVEN)};
}

// The formatters of `tag`, the most recently used first. A program shows one
// locale and writes files in another at most, so a handful is kept.
const LocaleNumberFormatters& number_formatters(std::string_view tag) {
  constexpr std::size_t kKept = 4;
  thread_local std::vector<LocaleNumberFormatters> kept;
  auto found = std::find_if(kept.begin(), kept.end(),
                            [&](const LocaleNumberFormatters& f) { return f.locale == tag; });
  if (found == kept.end()) {
    if (kept.size() == kKept) kept.pop_back();
    kept.insert(kept.begin(), make_number_formatters(tag));
  } else if (found != kept.begin()) {
    std::rotate(kept.begin(), found, found + 1);
  }
  return kept.front();
}

}  // namespace

std::string Format::number(double value, std::string_view locale) {
  bool small = value != 0 && std::fabs(value) < 1;
  const LocaleNumberFormatters& formatters = number_formatters(locale);
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString text = (small ? formatters.small : formatters.plain)
                                .formatDouble(value, status)
                                .toString(status);
  std::string out;
  if (U_FAILURE(status)) {
    char plain[64];
    std::snprintf(plain, sizeof plain, "%g", value);
    return plain;
  }
  return text.toUTF8String(out);
}

std::string Format::number(double value, std::string_view unit, TemperatureUnit temperature,
                           std::string_view locale) {
  return number(temperature.value(value, unit), locale);
}

std::string Format::reading(double value, std::string_view unit, TemperatureUnit temperature,
                            std::string_view locale) {
  return number(value, unit, temperature, locale) + " " + temperature.unit(unit);
}

std::string Format::rig_file_name(std::chrono::system_clock::time_point at) {
  std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(at)};
  char out[32];
  std::snprintf(out, sizeof out, "rig-%04d-%02u-%02u.csv", static_cast<int>(day.year()),
                static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
  return out;
}

std::filesystem::path Format::sensors_file(const std::filesystem::path& file) {
  std::string extension = file.extension().string();
  extension = extension.empty() ? "csv" : extension.substr(1);
  return file.parent_path() / (file.stem().string() + "-sensors." + extension);
}

std::string Format::elapsed(double seconds) {
  std::int64_t s = 0;
  if (seconds >= 9.2e18) {
    s = std::numeric_limits<std::int64_t>::max();
  } else if (seconds > 0) {  // false for not-a-number too
    s = static_cast<std::int64_t>(std::llround(seconds));
  }
  if (s < 120) return "+" + std::to_string(s) + "s";
  if (s < 3600) {
    std::int64_t r = s % 60;
    return "+" + std::to_string(s / 60) + "m" + (r == 0 ? "" : two_digits(r) + "s");
  }
  return "+" + std::to_string(s / 3600) + "h" + two_digits(s % 3600 / 60) + "m";
}

}  // namespace veltrix::client
