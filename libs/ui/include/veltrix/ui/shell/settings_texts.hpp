#pragma once
// The words of the settings window's General tab: the temperature choices,
// the two update captions with the hosts they name, the PID library's
// installed version and its "checked" line. Pure.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QtCore/QString>

#include "veltrix/client/format/temperature_unit.hpp"

namespace veltrix::ui {

// The picker's three choices in order: "System (°F)" or "System (°C)" as the
// system shows temperatures, "Celsius (°C)", "Fahrenheit (°F)".
std::vector<std::pair<client::TemperatureUnit, QString>> temperature_choices(bool system_fahrenheit);

// "Once a day, one request to {host} for the list of Veltrix versions. ..."
QString app_update_caption(const QString& host);
// Said instead when no update feed is set: nothing is asked.
QString app_update_caption_without_feed();
// "One request to {host} for the manufacturer PID tables' manifest, ..."
QString pid_update_caption(const QString& host);

// The version, or "no version stamped (the app's own tables)".
QString installed_text(const std::optional<std::string>& version);

// "checked " and the moment as an abbreviated date and a short time, for a
// stored "checkedPidLibraryAt" (seconds since 1970) greater than 0; none for
// 0, a negative or unusable number, or nothing stored.
std::optional<QString> checked_line(std::optional<double> seconds);

}  // namespace veltrix::ui
