#pragma once
// Lifetime: a unit's four resettable E1.20 counters (DEVICE_HOURS,
// LAMP_HOURS, LAMP_STRIKES, DEVICE_POWER_CYCLES) set beside the lifetime
// figure the unit keeps elsewhere: a manufacturer total it lists, or a sensor
// its model file names as the count. Made beside a snapshot, never folded
// into it; empty for nearly every unit. Every note is rated ok: a reset
// counter is not a fault, the lifetime is the figure for wear.
//
//   auto now = lifetime::lifetime(snap, models.get(mid, model), locale);
//   if (before && now) for (auto& f : lifetime::wrapped_between(*before, *now, locale)) ...

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "veltrix/findings/assess/finding.hpp"
#include "veltrix/knowledge/profile/fixture_profile.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/text/locale.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::knowledge::lifetime {

// The counter names, in the order a report lists counters.
inline constexpr std::array<std::string_view, 4> COUNTERS = {"device_hours", "lamp_hours",
                                                             "lamp_strikes", "power_cycles"};
// The most a signed 16-bit sensor can hold; a count past it wraps.
inline constexpr std::int64_t CEILING = 32767;
// A counter trailing its lifetime by more than this was reset.
inline constexpr std::uint32_t RESET_MARGIN = 10;
// A sensor's lifetime at or above this is near its ceiling.
inline constexpr std::uint32_t NEAR_CEILING = 30000;

// One counter and its lifetime figure. It came from a manufacturer total
// (`pid`) or from a sensor (`sensor`, `sensor_name`, `source`), never both.
struct LifetimeCounter {
  std::string counter{};                    // one of COUNTERS
  std::optional<std::uint32_t> reported{};  // the standard counter; none when unanswered
  std::optional<std::uint32_t> lifetime{};  // none for a sensor that read below zero
  std::optional<std::uint16_t> pid{};
  std::optional<std::uint8_t> sensor{};
  std::optional<std::string> sensor_name{};  // the fixture's words
  std::optional<std::string> source{};       // the model file's evidence, verbatim
  bool reset = false;

  friend bool operator==(const LifetimeCounter&, const LifetimeCounter&) = default;
};

struct Lifetime {
  std::vector<LifetimeCounter> counters{};  // in the order of COUNTERS
  std::vector<findings::assess::Finding> notes{};     // each rated ok; resets first

  // The first counter named `counter`, or null.
  const LifetimeCounter* get(std::string_view counter) const;

  friend bool operator==(const Lifetime&, const Lifetime&) = default;
};

// JSON forms: every LifetimeCounter key in field order, `reported` and
// `lifetime` null when absent, `pid`, `sensor`, `sensor_name` and `source`
// left out when absent; Lifetime writes `counters` and `notes` always.
// Schemas "LifetimeCounter" and "Lifetime".
const json::Codec& json_codec(const LifetimeCounter*);
const json::Codec& json_codec(const Lifetime*);

// The nearest integer to `value`, halves away from zero, as a lifetime count:
// none below zero (a wrapped sensor), capped at 4294967295 above; none for a
// value that is not a number.
struct SensorCount {
  bool negative = false;                // it read below zero
  std::optional<std::uint32_t> count{};   // present when not negative and a number
};
SensorCount sensor_count(double value);

// The unit's counters beside their lifetime figures: a listed total first,
// else the sensor `profile` names (when given); none when no counter has one.
std::optional<Lifetime> lifetime(const findings::snapshot::DiagnosticSnapshot& snapshot,
                                 const profile::FixtureProfile* profile,
                                 const text::Locale& locale);

// The finding `id` ("lifetime-counter-reset", "lifetime-near-ceiling",
// "lifetime-past-ceiling") of one counter, rated ok.
findings::assess::Finding note(std::string_view id, const LifetimeCounter& counter,
                     const text::Locale& locale);

// The wrap step of one counter of the later visit against the earlier
// visit's counters: "lifetime-wrapped" when a sensor's count fell (or went
// below zero) since then; nothing otherwise.
std::optional<findings::assess::Finding> wrapped(const LifetimeCounter& later,
                                       const std::vector<LifetimeCounter>& earlier,
                                       const text::Locale& locale);

// `wrapped` over the later visit's counters, in their order.
std::vector<findings::assess::Finding> wrapped_between(const Lifetime& before, const Lifetime& now,
                                             const text::Locale& locale);

}  // namespace veltrix::knowledge::lifetime
