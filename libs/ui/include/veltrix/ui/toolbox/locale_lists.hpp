#pragma once
// Lists and durations written the way the user's language writes them, by
// ICU in the application's current locale (QLocale()): "A, B, and C" (and,
// standard width), "A, B, or C" (or), "A, B, C" (and, narrow), and a
// duration in whole hours, minutes and seconds with the units spelled out
// ("2 minutes, 5 seconds"), or abbreviated in at most two units ("1h 5m");
// the word of a counted run in the number its count asks for; and a byte
// count the way file sizes are written.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <string>

namespace veltrix::ui {

// The application's current locale as the engine's formats take it
// ("en-US"); US English for the C locale.
std::string current_locale_tag();

// How many of the locale's formats (lists, durations, plural rules) were
// made since the program started: each is made once for a locale and kept
// until the locale changes.
int locale_formats_made();

enum class ListStyle { And, Or, NarrowAnd };

// The items joined; empty for none, the item itself for one.
QString locale_list(const QStringList& items, ListStyle style = ListStyle::And);

// Whole seconds (rounded half away from zero; negative and not-a-number as
// 0) as hours, minutes and seconds with zero units left out; no time at all
// reads "0 seconds".
QString wide_duration(double seconds);

// Whole seconds (rounded half away from zero; negative and not-a-number as
// 0) in days, hours, minutes and seconds with abbreviated unit names: the
// two largest units that are not zero, the rest dropped; no time reads "0s".
QString short_duration(double seconds);

// `one` when the current locale's plural rules put `count` in the singular
// category ("one"), `other` otherwise.
QString inflected(long long count, const QString& one, const QString& other);

// A size in the file style: decimal units (1 KB = 1000 bytes), whole bytes
// and kilobytes, one decimal from megabytes up, and no bytes spelled out
// ("Zero KB"); negative sizes as zero.
QString byte_count(long long bytes);

}  // namespace veltrix::ui
