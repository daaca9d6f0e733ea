// JSON forms of a sensor reading and of the limit ends its unit left
// undefined.

#include "veltrix/findings/snapshot/sensor_reading.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/rdm/pid/text/stored.hpp"

namespace veltrix::findings::snapshot {

namespace stored = rdm::pid::text::stored;

// The pointer argument is unnamed and never read: its type alone picks the overload, so a null
// pointer of the right type is enough.
const json::Codec& json_codec(const UndefinedLimits*) {
  using T = UndefinedLimits;
  // The record is built on the first call and kept for the life of the program, which is what
  // makes returning a reference to it valid. An end that is false is left out: a sensor with just
  // its upper range end undefined gives an object holding `range_max` alone, and a missing end
  // reads back as false.
  static const auto record =
      json::Record<T>("UndefinedLimits", "The ends of a sensor's limits its unit left undefined.")
          .field("range_min", &T::range_min)
          .defaulted()
          .omit_when_false()
          .field("range_max", &T::range_max)
          .defaulted()
          .omit_when_false()
          .field("normal_min", &T::normal_min)
          .defaulted()
          .omit_when_false()
          .field("normal_max", &T::normal_max)
          .defaulted()
          .omit_when_false();
  return record;
}

// Maps a reading to its JSON field by field, with the numbers as SensorReading::from_parts left
// them; no scaling happens here.
const json::Codec& json_codec(const SensorReading*) {
  using T = SensorReading;
  // The quoted names are the stored format, so renaming one changes how existing reports are read.
  // `undefined` and `notes` are marked as defaulted and omitted when empty, which lets a report
  // without them still load. A field added later needs the same default if older reports are to
  // stay readable.
  static const auto record =
      json::Record<T>("SensorReading")
          .field("number", &T::number)
          .field("name", &T::name, stored::one())
          .field("kind", &T::kind, stored::prose(),
                 "Sensor type name from Table A-12, e.g. `temperature`.")
          .field("unit", &T::unit, stored::prose(),
                 "Table A-13 unit symbol, e.g. `°C`, `Vrms`. The prefix is already\n"
                 "applied to every number here, so it is not repeated: a deci-volt\n"
                 "sensor reading 1180 is `118` `Vrms`, never `118 dVrms`.")
          .field("value", &T::value, "Present value scaled to base units.")
          .field("raw", &T::raw)
          .field("range", &T::range,
                 "The limits as the unit sent them, scaled — an undefined end\n"
                 "included, at the number that says so (`undefined`).")
          .field("normal", &T::normal)
          .field("undefined", &T::undefined,
                 "Which ends of `range` and `normal` the unit left undefined\n"
                 "(E1.20 §10.7.1: −32768 for a minimum, +32767 for a maximum, of any\n"
                 "sensor). Shown as \"—\", never as a limit the reading is inside: the\n"
                 "MAC Aura's counters send the whole of an i16 and read as a range.\n"
                 "Absent where every end is defined, and in every report written\n"
                 "before the field, which shows the numbers as it always did.")
          .defaulted()
          .omit_when_empty()
          .field("lowest", &T::lowest)
          .field("highest", &T::highest)
          .field("recorded", &T::recorded)
          .field("severity", &T::severity)
          .field("notes", &T::notes,
                 "What the reading cannot be taken at face value for, rated `Ok`: a\n"
                 "definition that contradicts itself (`sensor-definition-*`), the\n"
                 "reading then shown as `raw` and not judged. Absent for nearly every\n"
                 "sensor, and in every report written before the field.")
          .defaulted()
          .omit_when_empty();
  return record;
}

}  // namespace veltrix::findings::snapshot
