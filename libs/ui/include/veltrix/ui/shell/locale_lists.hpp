#pragma once
// Lists and durations written the way the user's language writes them, by
// ICU in the application's current locale (QLocale()): "A, B, and C" (and,
// standard width), "A, B, or C" (or), "A, B, C" (and, narrow), and a
// duration in whole hours, minutes and seconds with the units spelled out
// ("2 minutes, 5 seconds").

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <string>

namespace veltrix::ui {

// The application's current locale as the engine's formats take it
// ("en-US"); US English for the C locale.
std::string current_locale_tag();

enum class ListStyle { And, Or, NarrowAnd };

// The items joined; empty for none, the item itself for one.
QString locale_list(const QStringList& items, ListStyle style = ListStyle::And);

// Whole seconds (rounded half away from zero; negative and not-a-number as
// 0) as hours, minutes and seconds with zero units left out; no time at all
// reads "0 seconds".
QString wide_duration(double seconds);

}  // namespace veltrix::ui
