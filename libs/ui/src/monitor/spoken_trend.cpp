/*
 * Puts a sensor's trend into one translated sentence, with its first and last readings, its
 * extremes and any gaps, in the current locale and chosen temperature unit.
 */
#include "veltrix/ui/monitor/spoken_trend.hpp"

#include <QtCore/QCoreApplication>
#include <algorithm>

#include "veltrix/client/format/format.hpp"
#include "veltrix/ui/toolbox/locale_lists.hpp"

namespace veltrix::ui {

QString spoken_trend(const client::SensorTrend& trend, std::string_view unit,
                     client::TemperatureUnit temperature) {
  if (trend.is_empty()) return QCoreApplication::translate("Trend", "No readings yet");
  const auto& points = trend.points();
  // The empty check above must stay first, as the iterators and front() and back() used below need
  // at least one point.
  const auto [low, high] = std::minmax_element(
      points.begin(), points.end(), [](const auto& a, const auto& b) { return a.value < b.value; });
  const std::string locale = current_locale_tag();
  auto reading = [&](double value) {
    return QString::fromStdString(client::Format::reading(value, unit, temperature, locale));
  };
  QString text = QCoreApplication::translate("Trend", "From %1 to %2 in %3, lowest %4, highest %5")
                     .arg(reading(points.front().value), reading(points.back().value),
                          wide_duration(points.back().seconds), reading(low->value), reading(high->value));
  // Counts steps in segment number between the ends: segments 2 to 4 make 2 gaps. Within a single
  // segment the result is 0 and nothing is added.
  const std::int64_t gaps = points.back().segment - points.front().segment;
  if (gaps >= 1) {
    text += QStringLiteral(", ") +
            QCoreApplication::translate("Trend", "%n gaps where the unit did not answer", nullptr,
                                        static_cast<int>(gaps));
  }
  return text;
}

}  // namespace veltrix::ui
