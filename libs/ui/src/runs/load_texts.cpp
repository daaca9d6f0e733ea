// The load test's texts.

#include "veltrix/ui/runs/load_texts.hpp"

#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>

#include "veltrix/client/format/format.hpp"
#include "veltrix/ui/shell/locale_lists.hpp"
#include "veltrix/ui/startup/script_values.hpp"

namespace veltrix::ui {
namespace {

// Free functions have no QObject tr() of their own, so the context is named here. Texts are looked
// up under "LoadTestSheet"; under another name their translations would not be found.
QString tr(const char* text) {
  return QCoreApplication::translate("LoadTestSheet", text);
}

// Spaces and tabs off both ends; anything else inside stays.
QString trimmed_blanks(const QString& part) {
  const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
  qsizetype from = 0;
  qsizetype to = part.size();
  while (from < to && blank(part[from])) ++from;
  while (to > from && blank(part[to - 1])) --to;
  // Two blanks, "12" and a tab leave `from` at 2 and `to` at 4, which gives "12". A part of blanks
  // alone brings both together and gives an empty string.
  return part.mid(from, to - from);
}

// Seconds from `since_ms` to `at_ms`, negative when before it.
double seconds_since(std::uint64_t at_ms, std::int64_t since_ms) {
  // Both become double before the subtraction: one is unsigned, and integer arithmetic would wrap
  // for an earlier time. 1000 against 3500 gives -2.5.
  return (static_cast<double>(at_ms) - static_cast<double>(since_ms)) / 1000.0;
}

}  // namespace

// All or nothing: one piece that does not read refuses the whole text. "3=255, 10 = 0" gives (3,
// 255) and (10, 0); an empty text gives an empty list, not nullopt.
std::optional<client::LevelPairs> load_channels(const QString& text) {
  client::LevelPairs pairs;
  // A trailing comma is passed over, but a piece holding just a blank is not empty and fails the
  // count below.
  for (const QString& piece : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    QStringList parts = piece.split(QLatin1Char('='), Qt::SkipEmptyParts);
    if (parts.size() != 2) return std::nullopt;
    const std::optional<std::int64_t> channel = script_integer(trimmed_blanks(parts[0]));
    const std::optional<std::int64_t> value = script_integer(trimmed_blanks(parts[1]));
    // The optionals are tested before they are read. A DMX universe has channels 1 to 512 and a
    // level is one byte, so 0 is a value but not a channel.
    if (!channel || !value || *channel < 1 || *channel > 512 || *value < 0 || *value > 255) return std::nullopt;
    pairs.emplace_back(*channel, *value);
  }
  return pairs;
}

// Listed pairs win over the flag: 255 with the pair (3, 0) reads "Every channel at 255, except 3
// at 0." The flag counts just when the list is empty.
QString load_preview(std::int64_t level, const client::LevelPairs& pairs, bool plan_has_exceptions) {
  const auto whole = static_cast<qlonglong>(level);
  if (!pairs.empty()) {
    QStringList items;
    for (const auto& [channel, value] : pairs)
      items << tr("%1 at %2").arg(static_cast<qlonglong>(channel)).arg(static_cast<qlonglong>(value));
    return tr("Every channel at %1, except %2.").arg(whole).arg(locale_list(items, ListStyle::And));
  }
  if (plan_has_exceptions) return tr("Every channel at %1, except as the note below says.").arg(whole);
  return tr("Every channel at %1.").arg(whole);
}

QString load_time_line(const diagnostics::load::LoadReport& report, std::int64_t since_ms) {
  // Format::elapsed counts a negative span as 0.
  return tr("%1 – %2 at %3")
      .arg(QString::fromStdString(client::Format::elapsed(seconds_since(report.started_ms, since_ms))),
           QString::fromStdString(client::Format::elapsed(seconds_since(report.ended_ms, since_ms))))
      .arg(static_cast<qlonglong>(report.level));
}

QString load_before(const diagnostics::load::SensorMovement& movement, client::TemperatureUnit temperature,
                    const std::string& locale) {
  return QString::fromStdString(client::Format::number(movement.before, movement.unit, temperature, locale));
}

QString load_after(const diagnostics::load::SensorMovement& movement, client::TemperatureUnit temperature,
                   const std::string& locale) {
  return QString::fromStdString(client::Format::reading(movement.after, movement.unit, temperature, locale));
}

// Each end is converted before subtracting, as converting the difference itself would add
// Fahrenheit's offset of 32. Only a rise gets a sign added here; a change of exactly 0 gets none.
QString load_change(const diagnostics::load::SensorMovement& movement, client::TemperatureUnit temperature,
                    const std::string& locale) {
  if (!movement.moved) return QStringLiteral("—");
  // Converted first, so a rise of 10 °C reads +18 in Fahrenheit.
  const double change = temperature.value(movement.after, movement.unit) - temperature.value(movement.before, movement.unit);
  const QString number = QString::fromStdString(client::Format::number(change, locale));
  return change > 0 ? QStringLiteral("+") + number : number;
}

QString load_no_change_spoken() {
  return tr("No change");
}

}  // namespace veltrix::ui
