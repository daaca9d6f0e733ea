// JSON form of a unit's dimmer settings in words.

#include "veltrix/findings/snapshot/dimmer_settings.hpp"

#include "veltrix/json/record.hpp"

namespace veltrix::findings::snapshot {

// Gives the dimmer settings their JSON form; as with the other codecs, the argument is there for
// overload choice only.
const json::Codec& json_codec(const DimmerSettings*) {
  using T = DimmerSettings;
  // Most of these values are finished phrases, so a reader of the JSON gets text such as `5%
  // (holds there below it)` and not a number to calculate with. None of the six fields has a
  // default or an omit rule; a seventh added later would need defaulted() for reports stored
  // without it to load.
  static const auto record =
      json::Record<T>("DimmerSettings",
                      "The E1.37-1 dimmer settings, rendered. Levels are percentages of full\n"
                      "scale; numbered settings show the device's own label for the current\n"
                      "choice with its position in the list.")
          .field("level_resolution_bits", &T::level_resolution_bits,
                 "Bits the device uses in its 16-bit level fields, from DIMMER_INFO.")
          .field("minimum_level", &T::minimum_level,
                 "Output floor, e.g. `5% (holds there below it)`.")
          .field("maximum_level", &T::maximum_level, "Output ceiling, e.g. `100%`.")
          .field("curve", &T::curve, "Dimmer law, e.g. `Square law (2 of 4)`.")
          .field("response_time", &T::response_time)
          .field("modulation_frequency", &T::modulation_frequency,
                 "e.g. `1.2 kHz (1 of 2, 1,200 Hz)`.");
  return record;
}

}  // namespace veltrix::findings::snapshot
