/*
 * Applies the user's temperature choice to values, unit labels and message texts. The choice
 * System defers to the measurement system read from the platform, which also supplies the
 * languages and region. From these core_tag() builds the locale tag that messages are rendered
 * with, so a sentence and a bare reading follow the same choice.
 */
#include "veltrix/client/format/temperature_unit.hpp"

#include <QtCore/QLocale>

#include "veltrix/json/json.hpp"
#include "veltrix/session/help.hpp"
#include "veltrix/session/session.hpp"

namespace veltrix::client {

namespace {

constexpr std::string_view kCelsius = "°C";

SystemLocale read_system_locale() {
  QLocale system = QLocale::system();
  SystemLocale read;
  for (const QString& language : system.uiLanguages())
    read.languages.push_back(language.toStdString());
  if (system.territory() != QLocale::AnyTerritory) {
    QString name = system.name();  // "de_DE"
    // A name without an underscore, such as "C", leaves the region unset.
    if (auto cut = name.indexOf('_'); cut > 0) read.region = name.mid(cut + 1).toStdString();
  }
  // Only the US system counts; the UK's imperial setting stays with Celsius.
  read.fahrenheit = system.measurementSystem() == QLocale::ImperialUSSystem;
  return read;
}

}  // namespace

const SystemLocale& system_locale() {
  // Read once on first use, so a change to the system's settings shows only after a restart.
  static const SystemLocale read = read_system_locale();
  return read;
}

std::optional<TemperatureUnit> TemperatureUnit::from_raw(std::string_view raw) {
  for (Choice choice : all_cases())
    if (TemperatureUnit(choice).raw_value() == raw) return TemperatureUnit(choice);
  return std::nullopt;
}

TemperatureUnit TemperatureUnit::from_setting(const std::optional<std::string>& stored) {
  if (stored == "celsius") return Celsius;
  if (stored == "fahrenheit") return Fahrenheit;
  // An absent or unknown setting falls back to System, whereas from_raw() gives none for unknown
  // text.
  return System;
}

std::string_view TemperatureUnit::raw_value() const {
  switch (choice_) {
    case Celsius:
      return "celsius";
    case Fahrenheit:
      return "fahrenheit";
    case System:
      break;
  }
  return "system";
}

bool TemperatureUnit::is_fahrenheit(bool system_fahrenheit) const {
  return choice_ == Fahrenheit || (choice_ == System && system_fahrenheit);
}

std::string TemperatureUnit::unit(std::string_view engine_unit) const {
  if (engine_unit == kCelsius && is_fahrenheit()) return "°F";
  return std::string(engine_unit);
}

double TemperatureUnit::value(double value, std::string_view engine_unit) const {
  // Only the exact unit "°C" is converted: 25 becomes 25 * 9 / 5 + 32 = 77. Every other unit
  // passes through, in step with unit().
  if (engine_unit == kCelsius && is_fahrenheit()) return value * 9 / 5 + 32;
  return value;
}

std::string TemperatureUnit::locale_tag(std::string_view tag) const {
  std::string out(tag);
  // Subtags of a Unicode locale extension hold at most eight characters, hence the clipped word.
  if (is_fahrenheit()) out += "-u-mu-fahrenhe";
  return out;
}

std::string TemperatureUnit::core_tag() const {
  const SystemLocale& system = system_locale();
  return core_locale_tag(preferred_language(system.languages, session::locales()), system.region,
                         *this);
}

std::string TemperatureUnit::text(const std::optional<text::Message>& message,
                                  std::string_view stored,
                                  const findings::snapshot::StatusEntry* quoting) const {
  // Without a message to render, the stored text is shown as it is.
  if (!message || message->id().empty()) return std::string(stored);
  text::Args args = message->args();
  if (quoting != nullptr) {
    // The quoted status message is rendered in the same locale first. That inner call passes no
    // quoting entry, so the nesting ends after one level.
    if (auto quoted = args.find("text"); quoted != args.end())
      quoted->second = text(quoting->message, quoting->text);
  }
  return render(text::Message(message->id(), std::move(args)), core_tag());
}

std::string core_locale_tag(std::string_view language, const std::optional<std::string>& region,
                            TemperatureUnit temperature) {
  std::size_t pieces = 0;
  bool in_piece = false;
  for (char c : language) {
    bool cut = c == '-' || c == '_';
    if (!cut && !in_piece) ++pieces;
    in_piece = !cut;
  }
  std::string tag(language);
  // A region is added only to a bare language: "de" with "CH" gives "de-CH", while "de-AT" and
  // "zh-Hant" already have two pieces and stay.
  if (pieces < 2 && region) tag += "-" + *region;
  return temperature.locale_tag(tag);
}

std::string preferred_language(const std::vector<std::string>& languages,
                               const std::vector<std::string>& offered) {
  auto offers = [&](std::string_view tag) -> const std::string* {
    for (const auto& one : offered)
      if (one == tag) return &one;
    return nullptr;
  };
  for (const auto& language : languages) {
    // Each language is tried whole and then by its base before the next one, so "de-AT" finds "de"
    // ahead of a second choice "fr".
    if (const auto* whole = offers(language)) return *whole;
    if (const auto* base =
            offers(std::string_view(language).substr(0, language.find_first_of("-_"))))
      return *base;
  }
  return "en";
}

std::string render(const text::Message& message, std::string_view locale) {
  try {
    return session::render(message.id(), json::write(message.args()), locale);
  } catch (...) {
    // A message that cannot be rendered shows its id, so no exception reaches the view.
    return message.id();
  }
}

}  // namespace veltrix::client
