#pragma once
// DimmerSettings: a unit's E1.37-1 dimmer settings, each kept as the
// sentence it was worded to when the snapshot was taken.

#include <cstdint>
#include <optional>

#include "veltrix/text/sentence.hpp"

namespace veltrix::json {
class Codec;
}  // namespace veltrix::json

namespace veltrix::findings::snapshot {

struct DimmerSettings {
  std::optional<std::uint8_t> level_resolution_bits;   // DIMMER_INFO
  std::optional<text::Sentence> minimum_level;         // "reading-minimum-level"
  std::optional<text::Sentence> maximum_level;         // "reading-level"
  std::optional<text::Sentence> curve;                 // "reading-numbered"
  std::optional<text::Sentence> response_time;         // "reading-numbered"
  std::optional<text::Sentence> modulation_frequency;  // "reading-numbered"

  friend bool operator==(const DimmerSettings&, const DimmerSettings&) = default;
};

// JSON form: all six keys always written, null when absent.
const json::Codec& json_codec(const DimmerSettings*);

}  // namespace veltrix::findings::snapshot
