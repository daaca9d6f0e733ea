#pragma once
// The value forms of the scripted run's variables (VELTRIX_AUTO_*), as pure
// functions. Values are compared case-sensitively and never trimmed; a value
// a form does not accept gives none, and the variable is passed over.
//
//   script_seconds("2.5")          // 2500 ms
//   leave_value("@@0102:00000001,0102:00000002@3")  // units "0102:…,0102:…", 3 s
//   recover_kinds("discard")       // {"monitor", "walk"}

#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace veltrix::ui {

// A number in the standard decimal notation (an optional sign, digits with
// an optional fraction and exponent; "inf" and "nan" parse but are not
// finite); none for anything else, spaces included.
std::optional<double> script_number(const QString& value);

// A number of seconds as a span of the clock. Not a number, not finite, or
// too large for the clock: none (the variable counts as unset). A negative
// number is no wait at all.
std::optional<std::chrono::milliseconds> script_seconds(const QString& value);

// The pieces between ","; empty pieces dropped, none trimmed.
QStringList script_list(const QString& value, QChar separator = QLatin1Char(','));

// The leave-alone value: leading "@"s skipped, the units up to the next
// "@", and after it the delay (a number of seconds, else no delay).
struct LeaveValue {
  QString units;
  std::chrono::milliseconds delay{0};
};
std::optional<LeaveValue> leave_value(const QString& value);

// The temperature value: units before the first "@" (cut at ",", names
// that are no unit dropped) and the interval after it (10 s unless a
// number). None without a unit.
struct TemperatureValue {
  QStringList units;  // "system", "celsius", "fahrenheit"
  std::chrono::milliseconds interval{10000};
};
std::optional<TemperatureValue> temperature_value(const QString& value);

// The interrupted-task kinds a recovery word works on: "close" and "keep"
// monitors; "discard" monitors and walks; "done" every kind; any other word
// walks.
std::set<std::string> recover_kinds(const QString& value);

// The text before the first ":" and after it; none without a ":".
struct VerbValue {
  QString verb;
  QString argument;
};
std::optional<VerbValue> verb_value(const QString& value);

}  // namespace veltrix::ui
