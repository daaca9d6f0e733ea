// How the main window writes moments, in the user's locale.

#include "veltrix/ui/toolbox/view_time.hpp"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>

namespace veltrix::ui {
namespace {

QDateTime local(std::uint64_t unix_ms) {
  return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(unix_ms)).toLocalTime();
}

// The locale moments are written in and its short time style, made once and
// made again only when the default locale changes: a list of many units
// writes a time in each row's tooltip on every change of the line.
struct TimeStyle {
  QLocale locale;
  QString short_time = locale.timeFormat(QLocale::ShortFormat);
};

const TimeStyle& time_style() {
  thread_local TimeStyle style{moment_locale()};
  if (const QLocale now = moment_locale(); now != style.locale) style = TimeStyle{now};
  return style;
}

}  // namespace

QLocale moment_locale() {
  // The one rule for every locale the views write in (current_locale_tag
  // too): a desktop with no language set writes as US English, so that the
  // banner's 00:13:01 never stands over the report's 12:13:01 AM.
  const QLocale locale;
  if (locale.language() == QLocale::C) return QLocale(QLocale::English, QLocale::UnitedStates);
  return locale;
}

QString time_of_day(std::chrono::system_clock::time_point at) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count();
  return time_of_day_ms(static_cast<std::uint64_t>(ms < 0 ? 0 : ms));
}

QString time_of_day_ms(std::uint64_t unix_ms) {
  const TimeStyle& style = time_style();
  return style.locale.toString(local(unix_ms).time(), style.short_time);
}

QString date_and_time_ms(std::uint64_t unix_ms) {
  const QDateTime at = local(unix_ms);
  const TimeStyle& style = time_style();
  return style.locale.toString(at.date(), QStringLiteral("MMM d, yyyy")) + QStringLiteral(", ") +
         style.locale.toString(at.time(), style.short_time);
}

}  // namespace veltrix::ui
