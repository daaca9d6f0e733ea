// The General tab's words.

#include "veltrix/ui/shell/settings_texts.hpp"

#include <cmath>
#include <cstdint>

#include <QtCore/QCoreApplication>

#include "veltrix/ui/toolbox/data_folder_text.hpp"
#include "veltrix/ui/toolbox/view_time.hpp"

namespace veltrix::ui {
namespace {

// Builds the wording for one settings tab: choice labels, captions and status lines. The functions
// keep no state and look their fixed wording up in the "Settings" translation context, filling in
// the %1 and %2 places only after translation, so the lookup key stays constant.
QString settings_texts_tr(const char* text) {
  return QCoreApplication::translate("Settings", text);
}

}  // namespace

std::vector<std::pair<client::TemperatureUnit, QString>> temperature_choices(bool system_fahrenheit) {
  using T = client::TemperatureUnit;
  // The first label names the unit the system setting stands for: true gives "System (°F)", false
  // "System (°C)".
  return {{T::System, settings_texts_tr("System (%1)")
                          .arg(system_fahrenheit ? QStringLiteral("°F") : QStringLiteral("°C"))},
          {T::Celsius, settings_texts_tr("Celsius (°C)")},
          {T::Fahrenheit, settings_texts_tr("Fahrenheit (°F)")}};
}

QString app_update_caption(const QString& host) {
  return settings_texts_tr(
             "Once a day, one request to %1 for the list of Veltrix versions. A newer one is "
             "offered with its "
             "download page, never installed by Veltrix, and the list is checked against Veltrix's "
             "signature first.")
      .arg(host);
}

QString app_update_caption_without_feed() {
  return settings_texts_tr("No update feed is set, so Veltrix never asks for new versions.");
}

QString pid_update_caption(const QString& host) {
  // Both places are filled by a single arg() call, so a "%2" inside the host text would not be
  // replaced.
  return settings_texts_tr(
             "One request to %1 for the manufacturer PID tables' manifest, in the background. "
             "Nothing about your "
             "fixtures is sent. Downloaded tables go to %2 and override the app's own copy.")
      .arg(host, data_folder_text(QStringLiteral("manufacturer-pids")));
}

QString installed_text(const std::optional<std::string>& version) {
  return version ? QString::fromStdString(*version)
                 : settings_texts_tr("no version stamped (the app's own tables)");
}

std::optional<QString> checked_line(std::optional<double> seconds) {
  // Beyond the year 9999 a date means nothing here.
  constexpr double kLatest = 253402300799.0;
  // The order matters: the value is read only once it is known to be there. NaN, infinities, zero
  // and negatives give no line, and the upper bound keeps the product below within 64 bits.
  if (!seconds || !std::isfinite(*seconds) || *seconds <= 0 || *seconds > kLatest) return std::nullopt;
  // Seconds become whole milliseconds, rounded: 1.5 turns into 1500.
  return settings_texts_tr("checked %1")
      .arg(date_and_time_ms(static_cast<std::uint64_t>(std::llround(*seconds * 1000.0))));
}

}  // namespace veltrix::ui
