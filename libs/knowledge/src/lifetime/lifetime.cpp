// The lifetime figures of a unit's resettable counters, their notes, and the
// wraps of a sensor's count between two visits.

#include "veltrix/knowledge/lifetime/lifetime.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "veltrix/findings/snapshot/values.hpp"
#include "veltrix/json/open_enumeration.hpp"

namespace veltrix::knowledge::lifetime {

namespace {

constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();

// Any name but the three tested gives `power_cycles`, so a counter added to COUNTERS needs its own
// line here or it would show that figure.
std::optional<std::uint32_t> reported_of(const findings::snapshot::Counters& counters,
                                         std::string_view name) {
  if (name == "device_hours") return counters.device_hours;
  if (name == "lamp_hours") return counters.lamp_hours;
  if (name == "lamp_strikes") return counters.lamp_strikes;
  return counters.power_cycles;
}

// A reading whose definition contradicts itself is shown raw and never
// taken as a count.
bool definition_doubtful(const findings::snapshot::SensorReading& reading) {
  return std::any_of(reading.notes.begin(), reading.notes.end(), [](const findings::assess::Finding& n) {
    return n.id.starts_with("sensor-definition-");
  });
}

// The first sensor whose total names the counter wins. The result points into `profile` and is
// valid only as long as its sensor list is.
const profile::SensorProfile* total_sensor(const profile::FixtureProfile& profile,
                                           std::string_view name) {
  for (const auto& sensor : profile.sensors) {
    if (sensor.total && json::text_of(sensor.total->of) == name) return &sensor;
  }
  return nullptr;
}

}  // namespace

// Gives nullptr for a counter that lifetime() left out. The pointer goes stale when `counters`
// changes.
const LifetimeCounter* Lifetime::get(std::string_view counter) const {
  for (const auto& c : counters) {
    if (c.counter == counter) return &c;
  }
  return nullptr;
}

SensorCount sensor_count(double value) {
  if (std::isnan(value)) return {};
  const double nearest = std::round(value);  // halves away from zero; -0.4 gives -0
  if (nearest < 0) return {.negative = true, .count = std::nullopt};
  // Must come before the cast, since converting a double beyond the range of uint32 is undefined.
  // Positive infinity ends here as well and gives kMax.
  if (nearest >= static_cast<double>(kMax)) return {.negative = false, .count = kMax};
  return {.negative = false, .count = static_cast<std::uint32_t>(nearest)};
}

// Fills one message for whichever note `id` names. Figures the counter lacks go in as 0, and
// `from` tells the text which source arguments it has: `pid`, `sensor`, or `other` with none. The
// counter's source fields must therefore be set before the call.
findings::assess::Finding note(std::string_view id, const LifetimeCounter& counter,
                     const text::Locale& locale) {
  auto message = text::Message(id)
                     .arg("counter", counter.counter)
                     .arg("reported", counter.reported.value_or(0))
                     .arg("lifetime", counter.lifetime.value_or(0))
                     .arg("ceiling", CEILING);
  if (counter.pid) {
    message = std::move(message).arg("from", "pid").arg("pid", findings::snapshot::hex4(*counter.pid));
  } else if (counter.sensor) {
    message = std::move(message)
                  .arg("from", "sensor")
                  .arg("number", *counter.sensor)
                  .arg("name", counter.sensor_name.value_or(""));
  } else {
    message = std::move(message).arg("from", "other");
  }
  return findings::assess::Finding(findings::assess::Severity::Ok, std::move(message), locale);
}

// Finds a lifetime figure for each counter and sets it beside the reported one. A total the unit
// lists itself comes first, then the sensor the model file names; a counter with neither is left
// out. `profile` may be null, which leaves only the unit's own totals. The result is nullopt when
// no counter is left.
std::optional<Lifetime> lifetime(const findings::snapshot::DiagnosticSnapshot& snapshot,
                                 const profile::FixtureProfile* profile,
                                 const text::Locale& locale) {
  Lifetime out;
  for (const std::string_view name : COUNTERS) {
    LifetimeCounter counter{.counter = std::string(name),
                            .reported = reported_of(snapshot.counters, name)};
    const auto& totals = snapshot.counters.totals;
    // A total listed without a value doesn't match, so the counter can still get its figure from a
    // sensor.
    const auto total = std::find_if(totals.begin(), totals.end(), [&](const auto& t) {
      return t.counter == name && t.value.has_value();
    });
    if (total != totals.end()) {
      counter.lifetime = total->value;
      counter.pid = total->pid;
    } else {
      const profile::SensorProfile* sensor = profile ? total_sensor(*profile, name) : nullptr;
      if (sensor == nullptr) continue;
      const findings::snapshot::SensorReading* reading = nullptr;
      SensorCount count;
      for (const auto& r : snapshot.sensors) {
        // Doubtful and NaN readings are passed over without ending the search, so a later reading
        // of the same sensor number can still serve.
        if (r.number != sensor->number || definition_doubtful(r)) continue;
        count = sensor_count(r.value);
        if (!count.negative && !count.count) continue;  // not a number: no count in it
        reading = &r;
        break;
      }
      if (reading == nullptr) continue;
      counter.sensor = reading->number;
      counter.sensor_name = reading->name;
      counter.source = sensor->total->source;
      // The counter stays in the result without a figure. wrapped() relies on that: a sensor
      // counter with no lifetime is how it sees a sensor past its ceiling.
      if (count.negative) {
        out.notes.push_back(note("lifetime-past-ceiling", counter, locale));
      } else {
        counter.lifetime = count.count;
        // The count is certain to be there: the loop above keeps a reading only if it is negative
        // or has a count.
        if (*count.count >= NEAR_CEILING) {
          out.notes.push_back(note("lifetime-near-ceiling", counter, locale));
        }
      }
    }
    if (counter.reported && counter.lifetime) {
      // Stops at kMax where the sum would wrap round. A reported count close to kMax would
      // otherwise give a tiny limit, and nearly any lifetime would look like a reset.
      const std::uint32_t allowed =
          *counter.reported > kMax - RESET_MARGIN ? kMax : *counter.reported + RESET_MARGIN;
      // A lifetime exactly RESET_MARGIN above the reported count is not yet a reset.
      if (*counter.lifetime > allowed) {
        counter.reset = true;
        out.notes.push_back(note("lifetime-counter-reset", counter, locale));
      }
    }
    out.counters.push_back(std::move(counter));
  }
  if (out.counters.empty()) return std::nullopt;
  // Resets move to the front. The partition is stable, so within each group the notes keep the
  // order of COUNTERS.
  std::stable_partition(out.notes.begin(), out.notes.end(),
                        [](const findings::assess::Finding& f) { return f.id == "lifetime-counter-reset"; });
  return out;
}

// Compares one counter with the same counter of an earlier visit. A figure that fell means the
// sensor wrapped: 30000 before and 1200 now gives a note, 1200 both times gives none. A later
// counter without a figure also gives one, with `past` true and `after` 0. Counters not read from
// a sensor now, and those with no earlier figure, give nothing.
std::optional<findings::assess::Finding> wrapped(const LifetimeCounter& later,
                                       const std::vector<LifetimeCounter>& earlier,
                                       const text::Locale& locale) {
  if (!later.sensor) return std::nullopt;
  const auto before = std::find_if(earlier.begin(), earlier.end(),
                                   [&](const auto& c) { return c.counter == later.counter; });
  if (before == earlier.end() || !before->lifetime) return std::nullopt;
  if (later.lifetime && *before->lifetime <= *later.lifetime) return std::nullopt;
  return findings::assess::Finding(findings::assess::Severity::Ok,
                         text::Message("lifetime-wrapped")
                             .arg("counter", later.counter)
                             .arg("before", *before->lifetime)
                             .arg("past", !later.lifetime.has_value())
                             .arg("after", later.lifetime.value_or(0))
                             .arg("ceiling", CEILING),
                         locale);
}

// The order of the visits matters: with the arguments swapped, ordinary growth would read as a
// wrap. There is at most one finding per counter of `now`, in its order.
std::vector<findings::assess::Finding> wrapped_between(const Lifetime& before, const Lifetime& now,
                                             const text::Locale& locale) {
  std::vector<findings::assess::Finding> out;
  for (const auto& counter : now.counters) {
    if (auto f = wrapped(counter, before.counters, locale)) out.push_back(std::move(*f));
  }
  return out;
}

}  // namespace veltrix::knowledge::lifetime
