#pragma once
// Moments on the library sheets, by ICU in the application's current
// locale and the local time zone: an abbreviated (medium) date, with or
// without a short time.

#include <cstdint>

#include <QtCore/QString>

namespace veltrix::ui {

QString medium_date(std::int64_t unix_ms);
QString medium_date_short_time(std::int64_t unix_ms);

}  // namespace veltrix::ui
