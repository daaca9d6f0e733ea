#pragma once
// How the main window writes moments: the time of day alone in the user's
// short time style (status lines, row tooltips, banners), or an abbreviated
// date with a short time (alerts). Engine moments are Unix milliseconds.

#include <chrono>
#include <cstdint>

#include <QtCore/QLocale>
#include <QtCore/QString>

namespace veltrix::ui {

// The locale moments are written in: the user's, the C and POSIX locales
// read as US English, as the reports' and the logs' dates read them.
QLocale moment_locale();

QString time_of_day(std::chrono::system_clock::time_point at);
QString time_of_day_ms(std::uint64_t unix_ms);
QString date_and_time_ms(std::uint64_t unix_ms);

}  // namespace veltrix::ui
