// The JSON forms of a unit's lifetime counters.

#include "veltrix/knowledge/lifetime/lifetime.hpp"
#include "veltrix/json/record.hpp"

namespace veltrix::knowledge::lifetime {

// The pointer only selects the overload and is never read. The static codec is built on the first
// call and shared by later ones.
const json::Codec& json_codec(const LifetimeCounter*) {
  using T = LifetimeCounter;
  // `.defaulted()` and `.omit_when_none()` act on the field named just before them, so a new field
  // must not come between a field and its marks. The four fields that tell where the figure came
  // from have both: they may be missing on read and are left out when empty. `reported` and
  // `lifetime` can be empty too but carry neither mark.
  static const auto record =
      json::Record<T>("LifetimeCounter", "One counter and its lifetime figure.")
          .field("counter", &T::counter,
                 "`device_hours`, `lamp_hours`, `lamp_strikes` or `power_cycles`,\n"
                 "named as [`Counters`]' fields are.")
          .field("reported", &T::reported,
                 "What the standard PID said: the counter anyone can reset. `None`\n"
                 "when the unit did not answer it.")
          .field("lifetime", &T::lifetime,
                 "The lifetime figure. `None` for a sensor that has passed its\n"
                 "ceiling and reads negative, which no count can be.")
          .field("pid", &T::pid, "The manufacturer PID it came from, for a total the unit lists.")
          .defaulted()
          .omit_when_none()
          .field("sensor", &T::sensor, "The sensor it came from, for a total the model file names.")
          .defaulted()
          .omit_when_none()
          .field("sensor_name", &T::sensor_name,
                 "That sensor's own name, the fixture's words, never translated.")
          .defaulted()
          .omit_when_none()
          .field("source", &T::source,
                 "For a sensor, the model file's evidence that it is a lifetime\n"
                 "count, verbatim.")
          .defaulted()
          .omit_when_none()
          .field("reset", &T::reset,
                 "The counter trails the lifetime by more than [`RESET_MARGIN`]: it\n"
                 "was reset at some point.");
  return record;
}

// A record made by lifetime() has at least one counter, since that function returns nullopt
// instead of an empty list. `notes` may well be empty, and neither list is marked to be left out
// then. The order of both is set by lifetime(), with the notes on resets first.
const json::Codec& json_codec(const Lifetime*) {
  static const auto record =
      json::Record<Lifetime>("Lifetime",
                             "A unit's counters beside their lifetime figures. See the module docs.")
          .field("counters", &Lifetime::counters,
                 "One per counter that has a lifetime figure, in the order a report\n"
                 "lists counters.")
          .field("notes", &Lifetime::notes,
                 "What a reader should know, each rated `Ok`: a counter that was\n"
                 "reset, a lifetime near the sensor's ceiling or past it.");
  return record;
}

}  // namespace veltrix::knowledge::lifetime
