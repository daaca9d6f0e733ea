/*
 * Describes the stored form of one poll's data to the JSON layer: a sensor reading, and the sample
 * that holds such readings next to the probe's outcome and the unit's settings. Each description
 * is a function-local static handed out by reference.
 */
#include "veltrix/tasks/poll/sample.hpp"

#include "veltrix/json/record.hpp"

namespace veltrix::tasks::poll {

// The pointer has no name and is not read: its type alone picks the overload, so a null pointer of
// the right type will do.
const json::Codec& json_codec(const SensorSample*) {
  using T = SensorSample;
  static const auto record =
      json::Record<T>("SensorSample")
          .field("sub_device", &T::sub_device,
                 "0 for a root sensor, else the sub-device it belongs to (§9).")
          .defaulted()
          .field("number", &T::number)
          .field("value", &T::value)
          .field("raw", &T::raw)
          .field("severity", &T::severity);
  return record;
}

const json::Codec& json_codec(const LeanSample*) {
  using T = LeanSample;
  // The modifiers are chained after the field they follow, so a field inserted between a field and
  // its modifier would take that modifier over. Built once, on the first call; later calls return
  // the same object.
  static const auto record =
      json::Record<T>("LeanSample", "One poll's worth of data.")
          .field("at_ms", &T::at_ms)
          .field("responded", &T::responded,
                 "False when the device didn't answer the probe; the rest is empty.")
          .field("late", &T::late,
                 "The probe was answered, but only after the interface's usual\n"
                 "window — a poll that would have read as silent without\n"
                 "[`PROBE_PATIENCE`].")
          .defaulted()
          .field("missed", &T::missed,
                 "The probe went unanswered and the same question asked again was\n"
                 "answered — a dropped request, not a unit that has gone.")
          .defaulted()
          .field("round_trip_us", &T::round_trip_us,
                 "How long the probe that was answered took, in microseconds, through\n"
                 "this interface ([`RoundTrip`]). Absent when it went unanswered, and\n"
                 "on every poll written before the field.")
          .omit_when_none()
          .field("sensors", &T::sensors)
          .field("status", &T::status,
                 "Status messages collected on this poll (the device drains them).")
          .field("start_address", &T::start_address)
          .field("personality", &T::personality)
          .field("comms", &T::comms, "The input-error counters, for a fixture that keeps them.")
          .defaulted()
          .field("comms_nsc", &T::comms_nsc,
                 "The DMX512 data-stream counters (E1.37-5 §4.9), likewise.")
          .defaulted()
          .field("problems", &T::problems);
  return record;
}

}  // namespace veltrix::tasks::poll
