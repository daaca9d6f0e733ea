#pragma once
// TemperatureUnit: the technician's choice of temperature unit (follow the
// system, always Celsius, always Fahrenheit), the conversion of engine
// readings for display, and the locale tag handed to the engine so that its
// sentences use the same unit. The engine reports temperatures in degrees
// Celsius ("°C"); only display converts.
//
// Linux: the system choice follows the measurement system of the locale the
// application started in (LC_MEASUREMENT, else LC_ALL or LANG), read once; it
// does not switch while the application runs.
//
//   TemperatureUnit(TemperatureUnit::Fahrenheit).value(20, "°C")   // 68
//   core_locale_tag("en", "US", TemperatureUnit::Fahrenheit)       // "en-US-u-mu-fahrenhe"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "veltrix/findings/snapshot/status_entry.hpp"
#include "veltrix/text/message.hpp"

namespace veltrix::client {

// What the platform says of the user's locale, read once at start.
struct SystemLocale {
  std::vector<std::string> languages;  // the user's languages, preferred first ("de-DE", "de", ...)
  std::optional<std::string> region;   // "DE"; none when the locale names none
  bool fahrenheit = false;             // the locale's measurement system is the US one
};
const SystemLocale& system_locale();

class TemperatureUnit {
 public:
  enum Choice : std::uint8_t { System, Celsius, Fahrenheit };

  constexpr TemperatureUnit(Choice choice = System)
      : choice_(choice) {}  // NOLINT(google-explicit-constructor)

  // "system", "celsius" or "fahrenheit" exactly; none for any other text.
  static std::optional<TemperatureUnit> from_raw(std::string_view raw);
  // The stored choice: "celsius" and "fahrenheit" as named, anything else
  // (or nothing stored) the system's.
  static TemperatureUnit from_setting(const std::optional<std::string>& stored);
  static constexpr std::array<Choice, 3> all_cases() { return {System, Celsius, Fahrenheit}; }

  Choice choice() const { return choice_; }
  std::string_view raw_value() const;

  // Whether readings show in Fahrenheit; `system_fahrenheit` stands for the
  // system's measurement system (the system choice follows it).
  bool is_fahrenheit(bool system_fahrenheit) const;
  bool is_fahrenheit() const { return is_fahrenheit(system_locale().fahrenheit); }
  // "°F" for "°C" when showing Fahrenheit, else the unit text unchanged.
  std::string unit(std::string_view engine_unit) const;
  // The value converted (× 9 ÷ 5 + 32) when its unit is "°C" and showing Fahrenheit.
  double value(double value, std::string_view engine_unit) const;
  // The tag with "-u-mu-fahrenhe" added when showing Fahrenheit.
  std::string locale_tag(std::string_view tag) const;
  // The tag for the engine: the application's language, the user's region, this choice.
  std::string core_tag() const;
  // The message rendered again in core_tag(); the stored text when there is
  // no message or its id is empty. A quoted status entry fills the message's
  // "text" argument with its own text rendered the same way. Blocks for one
  // engine render (two with a quoted entry); never fails (a render that fails
  // gives the message id).
  std::string text(const std::optional<text::Message>& message,
                   std::string_view stored,
                   const findings::snapshot::StatusEntry* quoting = nullptr) const;

  friend bool operator==(TemperatureUnit, TemperatureUnit) = default;

 private:
  Choice choice_;
};

// The engine's locale tag: the language, with "-" and the region when the
// language has no subtag of its own (pt-BR, zh_Hant keep theirs and get no
// region), then the temperature choice's extension.
std::string core_locale_tag(std::string_view language, const std::optional<std::string>& region,
                            TemperatureUnit temperature);

// The first language the engine's texts exist in, in the user's order of
// `languages` (by whole tag, then by its language); "en" when none matches.
std::string preferred_language(const std::vector<std::string>& languages,
                               const std::vector<std::string>& offered);

// A message rendered in `locale` by the engine; the message id when it cannot
// be rendered (a tag the engine refuses).
std::string render(const text::Message& message, std::string_view locale);

}  // namespace veltrix::client
