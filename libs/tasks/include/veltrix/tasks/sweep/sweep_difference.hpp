#pragma once
// SweepDifference: one thing that differs between the modes of a sweep: a
// report line, a sensor that moved under load, a status that appeared under
// load, or a channel a person failed, with the modes it was seen in.

#include <cstdint>
#include <optional>
#include <vector>

#include "veltrix/findings/symptom/evidence.hpp"
#include "veltrix/text/sentence.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::tasks::sweep {

enum class DifferenceKind : std::uint8_t {
  Line,               // "line"
  SensorMoved,        // "sensor_moved"
  AppearedUnderLoad,  // "appeared_under_load"
  ChannelFailed,      // "channel_failed"
};

struct SweepDifference {
  DifferenceKind kind = DifferenceKind::Line;
  std::vector<std::uint8_t> personalities;  // ascending, no repeats
  // The report's line, for `line` and `appeared_under_load`.
  std::optional<findings::symptom::Evidence> line;
  text::Sentence sentence;

  friend bool operator==(const SweepDifference&, const SweepDifference&) = default;
};

const json::Codec& json_codec(const DifferenceKind*);
// JSON: {"kind", "personalities", "line"?, "sentence"}, `line` left out when
// absent; `line` may be null or missing on reading, the others are required.
const json::Codec& json_codec(const SweepDifference*);

}  // namespace veltrix::tasks::sweep
