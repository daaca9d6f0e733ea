#pragma once
// PresetEntry: one preset scene a setting of the unit points at (preset
// playback, DMX fail or start-up mode) with what PRESET_STATUS says is
// stored in it. Times are E1.37-1's tenths of a second.

#include <cstdint>
#include <string>
#include <vector>

#include "veltrix/text/sentence.hpp"

namespace veltrix::json {
class Codec;
}  // namespace veltrix::json

namespace veltrix::findings::snapshot {

struct PresetEntry {
  std::uint16_t scene = 0;                 // 1 to 65534
  std::vector<std::string> referenced_by;  // "playback", "fail", "startup", in that order
  text::Sentence programmed;               // "reading-preset-programmed" of the code
  std::uint8_t programmed_code = 0;        // E1.37-1 Table A-2
  std::uint16_t up_fade = 0;
  std::uint16_t down_fade = 0;
  std::uint16_t wait = 0;

  friend bool operator==(const PresetEntry&, const PresetEntry&) = default;
};

// JSON form: all seven keys always written and required.
const json::Codec& json_codec(const PresetEntry*);

}  // namespace veltrix::findings::snapshot
