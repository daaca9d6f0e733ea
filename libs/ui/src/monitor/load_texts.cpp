// The load test's texts.

#include "veltrix/ui/monitor/load_texts.hpp"

#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>

#include "veltrix/client/format/format.hpp"
#include "veltrix/ui/toolbox/locale_lists.hpp"
#include "veltrix/ui/toolbox/whole_number.hpp"

namespace veltrix::ui {
namespace {

// Every text here is looked up under the context "LoadTestSheet", so translations must be filed
// under that same name to be found.
QString load_texts_tr(const char* text) {
  return QCoreApplication::translate("LoadTestSheet", text);
}

// Spaces and tabs off both ends; anything else inside stays.
QString load_trimmed_blanks(const QString& part) {
  const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
  // `from` is the first character kept and `to` is one past the last: " 12 " ends with 1 and 3,
  // giving "12". A part of blanks alone stops where the two meet and comes back empty.
  qsizetype from = 0;
  qsizetype to = part.size();
  while (from < to && blank(part[from])) ++from;
  while (to > from && blank(part[to - 1])) --to;
  return part.mid(from, to - from);
}

// Seconds from `since_ms` to `at_ms`, negative when before it.
double seconds_since(std::uint64_t at_ms, std::int64_t since_ms) {
  // Each time becomes a double before the subtraction. Mixing the unsigned and signed integers
  // would wrap a negative span to a huge number; here 4000 against 5500 gives -1.5.
  return (static_cast<double>(at_ms) - static_cast<double>(since_ms)) / 1000.0;
}

}  // namespace

namespace {

// One piece's pair, or why it is not one.
struct LoadPiece {
  // Holds channel first, then level. Callers test this field, not the refusal, to tell whether the
  // piece was read.
  std::optional<std::pair<std::int64_t, std::int64_t>> pair;
  QString refusal;
};

LoadPiece read_load_piece(const QString& piece) {
  // The refusals quote the piece without its outer blanks.
  const QString shown = load_trimmed_blanks(piece);
  // Empty parts are dropped, so "5=" leaves one part and "1=2=3" leaves three; both are refused by
  // the count below.
  QStringList parts = piece.split(QLatin1Char('='), Qt::SkipEmptyParts);
  if (parts.size() != 2)
    return {
        std::nullopt,
        load_texts_tr(
            "“%1” is not CHANNEL=VALUE. Write each channel as CHANNEL=VALUE, separated by commas.")
            .arg(shown)};
  // No value means the text was not a whole number. That is tested first, so the range checks read
  // a number that exists.
  const std::optional<std::int64_t> channel = whole_number(load_trimmed_blanks(parts[0]));
  if (!channel || *channel < 1 || *channel > 512)
    return {std::nullopt,
            load_texts_tr("“%1”: the channel is a whole number from 1 to 512.").arg(shown)};
  const std::optional<std::int64_t> value = whole_number(load_trimmed_blanks(parts[1]));
  if (!value || *value < 0 || *value > 255)
    return {std::nullopt,
            load_texts_tr("“%1”: the level is a whole number from 0 to 255.").arg(shown)};
  return {std::make_pair(*channel, *value), {}};
}

}  // namespace

// All or nothing: one bad piece discards the pairs read before it. Empty text is not a failure and
// gives an empty list. Pairs stay in the order typed, and a channel given twice stays twice.
std::optional<client::LevelPairs> load_channels(const QString& text) {
  client::LevelPairs pairs;
  for (const QString& piece : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const LoadPiece read = read_load_piece(piece);
    if (!read.pair) return std::nullopt;
    pairs.emplace_back(read.pair->first, read.pair->second);
  }
  return pairs;
}

// Splits and reads exactly as load_channels does, so it has a refusal just when that returns
// nothing. Change the split in both together. The first bad piece, from the left, is the one
// reported.
std::optional<QString> load_channels_refusal(const QString& text) {
  for (const QString& piece : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    LoadPiece read = read_load_piece(piece);
    if (!read.pair) return std::move(read.refusal);
  }
  return std::nullopt;
}

QString load_preview(std::int64_t level, const client::LevelPairs& pairs, bool plan_has_exceptions) {
  const auto whole = static_cast<qlonglong>(level);
  // Typed pairs take precedence over the plan's exceptions. With level 128 and the pair 1=0, the
  // text says 128 except "1 at 0", whatever the flag says.
  if (!pairs.empty()) {
    QStringList items;
    for (const auto& [channel, value] : pairs)
      items << load_texts_tr("%1 at %2")
                   .arg(static_cast<qlonglong>(channel))
                   .arg(static_cast<qlonglong>(value));
    return load_texts_tr("Every channel at %1, except %2.")
        .arg(whole)
        .arg(locale_list(items, ListStyle::And));
  }
  if (plan_has_exceptions)
    return load_texts_tr("Every channel at %1, except as the note below says.").arg(whole);
  return load_texts_tr("Every channel at %1.").arg(whole);
}

// Both ends count from `since_ms`: with 10000, a run from 12000 to 72000 spans 2 to 62 seconds.
// The two times fill their places in one call, leaving %3 for the level.
QString load_time_line(const tasks::load::LoadReport& report, std::int64_t since_ms) {
  // Format::elapsed counts a negative span as 0.
  return load_texts_tr("%1 – %2 at %3")
      .arg(
          QString::fromStdString(
              client::Format::elapsed(seconds_since(report.started_ms, since_ms))),
          QString::fromStdString(client::Format::elapsed(seconds_since(report.ended_ms, since_ms))))
      .arg(static_cast<qlonglong>(report.level));
}

QString load_before(const tasks::load::SensorMovement& movement, client::TemperatureUnit temperature,
                    const std::string& locale) {
  return QString::fromStdString(client::Format::number(movement.before, movement.unit, temperature, locale));
}

QString load_after(const tasks::load::SensorMovement& movement, client::TemperatureUnit temperature,
                   const std::string& locale) {
  return QString::fromStdString(client::Format::reading(movement.after, movement.unit, temperature, locale));
}

QString load_change(const tasks::load::SensorMovement& movement, client::TemperatureUnit temperature,
                    const std::string& locale) {
  // The `moved` flag decides this, not the difference, so a small drift not marked as moved shows
  // the dash.
  if (!movement.moved) return QStringLiteral("—");
  // Converted first, so a rise of 10 °C reads +18 in Fahrenheit.
  const double change = temperature.value(movement.after, movement.unit) - temperature.value(movement.before, movement.unit);
  // The difference is already in the chosen temperature unit, so it is formatted with no unit to
  // convert from.
  const QString number = QString::fromStdString(client::Format::number(change, locale));
  return change > 0 ? QStringLiteral("+") + number : number;
}

QString load_no_change_spoken() {
  return load_texts_tr("No change");
}

}  // namespace veltrix::ui
