// How the main window writes moments, in the user's locale.

#include "veltrix/ui/toolbox/view_time.hpp"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>

namespace veltrix::ui {
namespace {

QDateTime local(std::uint64_t unix_ms) {
  return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(unix_ms)).toLocalTime();
}

}  // namespace

QString time_of_day(std::chrono::system_clock::time_point at) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count();
  return time_of_day_ms(static_cast<std::uint64_t>(ms < 0 ? 0 : ms));
}

QString time_of_day_ms(std::uint64_t unix_ms) { return QLocale().toString(local(unix_ms).time(), QLocale::ShortFormat); }

QString date_and_time_ms(std::uint64_t unix_ms) {
  const QDateTime at = local(unix_ms);
  const QLocale locale;
  return locale.toString(at.date(), QStringLiteral("MMM d, yyyy")) + QStringLiteral(", ") +
         locale.toString(at.time(), QLocale::ShortFormat);
}

}  // namespace veltrix::ui
