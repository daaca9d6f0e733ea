/*
 * Reads the text values of start-up script steps into typed ones: numbers, waits, lists, and
 * records whose parts are joined by "@" or ":". A value that cannot be read gives an empty
 * optional, which the caller must test. The records build on script_list and script_seconds, and
 * when only their time part is unreadable they keep that field's default instead of being refused.
 */
#include "veltrix/ui/startup/script_values.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "veltrix/client/format/temperature_unit.hpp"

namespace veltrix::ui {

// The whole text must be the number: "5x", " 5" and an empty value are all refused.
std::optional<double> script_number(const QString& value) {
  const std::string text = value.toStdString();
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (begin != end && *begin == '+') {
    ++begin;  // from_chars reads a "-" only
    // Without this test "+-5" would lose its plus and be read as -5.
    if (begin != end && (*begin == '+' || *begin == '-')) return std::nullopt;
  }
  double number = 0;
  const auto [at, error] = std::from_chars(begin, end, number, std::chars_format::general);
  if (at != end || (error != std::errc() && error != std::errc::result_out_of_range)) return std::nullopt;
  // Beyond a double's range the notation still names a number: an infinity
  // or a zero, as the C library reads it.
  if (error == std::errc::result_out_of_range) return std::strtod(text.c_str(), nullptr);
  return number;
}

std::optional<std::chrono::milliseconds> script_seconds(const QString& value) {
  const std::optional<double> seconds = script_number(value);
  // The finite test is needed because script_number accepts "inf" and "nan", and turns "1e999"
  // into an infinity.
  if (!seconds || !std::isfinite(*seconds)) return std::nullopt;
  if (*seconds <= 0) return std::chrono::milliseconds(0);
  const double millis = std::round(*seconds * 1000.0);
  // What the clock's waits can hold, with room to add to a deadline.
  constexpr double most = static_cast<double>(std::numeric_limits<std::int64_t>::max() / 4);
  // Tested before the cast, since casting a double that std::int64_t cannot hold is undefined. A
  // product that overflowed to infinity stops here too.
  if (millis > most) return std::nullopt;
  return std::chrono::milliseconds(static_cast<std::int64_t>(millis));
}

QStringList script_list(const QString& value, QChar separator) {
  return value.split(separator, Qt::SkipEmptyParts);
}

std::optional<LeaveValue> leave_value(const QString& value) {
  // Leading "@" signs are skipped: "@@ab@2" has start 2 and cut 4, so units is "ab" and the delay
  // 2000 ms.
  qsizetype start = 0;
  while (start < value.size() && value.at(start) == QLatin1Char('@')) ++start;
  if (start == value.size()) return std::nullopt;
  const qsizetype cut = value.indexOf(QLatin1Char('@'), start);
  LeaveValue leave;
  leave.units = value.mid(start, cut < 0 ? -1 : cut - start);
  if (cut >= 0)
    if (auto delay = script_seconds(value.mid(cut + 1))) leave.delay = *delay;
  return leave;
}

std::optional<TemperatureValue> temperature_value(const QString& value) {
  const QStringList pieces = script_list(value, QLatin1Char('@'));
  if (pieces.isEmpty()) return std::nullopt;
  TemperatureValue temperature;
  // Unknown unit names are dropped one by one; the value is refused only when no known name is
  // left.
  for (const QString& name : script_list(pieces.at(0)))
    if (client::TemperatureUnit::from_raw(name.toStdString())) temperature.units << name;
  if (temperature.units.isEmpty()) return std::nullopt;
  if (pieces.size() > 1)
    if (auto interval = script_seconds(pieces.at(1))) temperature.interval = *interval;
  return temperature;
}

std::set<std::string> recover_kinds(const QString& value) {
  if (value == QLatin1String("close") || value == QLatin1String("keep")) return {"monitor"};
  if (value == QLatin1String("discard")) return {"monitor", "walk"};
  if (value == QLatin1String("done")) return {"monitor", "walk", "load", "output", "sweep"};
  // Every other value, an empty one included, means the walk alone.
  return {"walk"};
}

std::optional<VerbValue> verb_value(const QString& value) {
  // Only the first colon cuts: "a:b:c" gives "a" and "b:c", and either side may be empty.
  const qsizetype colon = value.indexOf(QLatin1Char(':'));
  if (colon < 0) return std::nullopt;
  return VerbValue{value.left(colon), value.mid(colon + 1)};
}

}  // namespace veltrix::ui
