#pragma once
// How the main window writes moments: the time of day alone in the user's
// short time style (status lines, row tooltips, banners), or an abbreviated
// date with a short time (alerts). Engine moments are Unix milliseconds.

#include <chrono>
#include <cstdint>

#include <QtCore/QString>

namespace veltrix::ui {

QString time_of_day(std::chrono::system_clock::time_point at);
QString time_of_day_ms(std::uint64_t unix_ms);
QString date_and_time_ms(std::uint64_t unix_ms);

}  // namespace veltrix::ui
