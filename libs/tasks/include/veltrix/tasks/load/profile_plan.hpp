#pragma once
// ProfilePlan: a model file's load plan as it was applied to one run.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "veltrix/tasks/load/level_pair.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::tasks::load {

struct ProfilePlan {
  std::string file;                 // the model file's name in the library folder
  std::uint8_t personality = 0;     // the personality the unit was in
  std::vector<LevelPair> slots;     // the plan's channels and levels, in the file's order
  // The file's note on each channel that has one, verbatim, in the file's order.
  std::vector<std::pair<std::uint16_t, std::string>> notes;
  std::string source;               // the plan's source, verbatim

  friend bool operator==(const ProfilePlan&, const ProfilePlan&) = default;
};

// JSON: all five members always written and required on reading. Read back,
// `file` is cleaned as stored prose, `notes` and `source` as stored notes.
const json::Codec& json_codec(const ProfilePlan*);

}  // namespace veltrix::tasks::load
