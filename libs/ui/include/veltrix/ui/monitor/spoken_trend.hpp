#pragma once
// spoken_trend: the one sentence that stands in for a sensor's trend line
// for a screen reader: "From 21 °C to 24 °C in 2 minutes, 5 seconds, lowest
// 20 °C, highest 25 °C", then ", 2 gaps where the unit did not answer" when
// the line broke; "No readings yet" with no points. Values are written in the
// chosen temperature unit and the user's locale; the duration is the last
// point's time since the session started.

#include <QtCore/QString>
#include <string_view>

#include "veltrix/client/format/temperature_unit.hpp"
#include "veltrix/client/trends/sensor_trend.hpp"

namespace veltrix::ui {

QString spoken_trend(const client::SensorTrend& trend, std::string_view unit,
                     client::TemperatureUnit temperature);

}  // namespace veltrix::ui
