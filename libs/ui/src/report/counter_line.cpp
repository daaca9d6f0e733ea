// A counter's value line and its lifetime tooltip.

#include "veltrix/ui/report/counter_line.hpp"

#include <QtCore/QCoreApplication>

#include "report_text.hpp"
#include "veltrix/client/format/format.hpp"
#include "veltrix/client/knowledge/quirk_report.hpp"
#include "veltrix/client/records/counters.hpp"
#include "veltrix/ui/report/field_value.hpp"
#include "veltrix/ui/report/header_texts.hpp"

namespace veltrix::ui {
namespace {

using report_text::tr;

// A double holds every 32-bit count exactly, so the conversion loses nothing.
QString written(std::uint32_t count, bool hours, std::string_view locale) {
  const QString number =
      QString::fromStdString(client::Format::number(static_cast<double>(count), locale));
  return hours ? number + QStringLiteral(" h") : number;
}

}  // namespace

// A lifetime entry for the key comes first and brings its tooltip. Without one, the plain value is
// written with no tooltip.
CounterLine counter_line(std::string_view key, std::optional<std::uint32_t> value, bool hours,
                         const findings::snapshot::Counters& counters,
                         const knowledge::quirks::QuirkReport& quirks, std::string_view locale) {
  if (quirks.lifetime) {
    if (const auto lifetime = client::counter(*quirks.lifetime, key)) {
      // The lifetime can be known when the value is not, so a dash takes the value's place: 12 and
      // 350 hours read "12 h · lifetime 350 h", or "— · lifetime 350 h".
      const QString base = value ? written(*value, hours, locale) : QStringLiteral("—");
      const QString text =
          lifetime->lifetime
              ? tr("%1 · lifetime %2").arg(base, written(*lifetime->lifetime, hours, locale))
              : tr("%1 · lifetime past its sensor's ceiling").arg(base);
      return {{text}, lifetime_help(*lifetime)};
    }
  }
  // Only a missing value gets here; a count of 0 is written as a number. An unlisted counter is
  // told apart from one that merely has no value.
  if (!value)
    return {client::is_unlisted(counters, key) ? not_listed_value() : spoken_dash(QString()), {}};
  return {{written(*value, hours, locale)}, {}};
}

// A PID takes precedence over a sensor. In the sensor text a missing number becomes "?", and a
// missing name or source is left blank.
QString lifetime_help(const knowledge::lifetime::LifetimeCounter& counter) {
  if (counter.pid) return tr("Lifetime from PID %1, which the unit lists").arg(hex4(*counter.pid));
  const QString sensor = counter.sensor ? QString::number(*counter.sensor) : QStringLiteral("?");
  // All three texts go in through one arg() call, so a "%1" inside a sensor's name is not taken
  // for a placeholder.
  return tr("Lifetime from sensor %1, “%2”, named as one by the model file: %3")
      .arg(sensor, QString::fromStdString(counter.sensor_name.value_or(std::string())),
           QString::fromStdString(counter.source.value_or(std::string())));
}

}  // namespace veltrix::ui
