#pragma once
// Personalities: a unit's DMX personalities as listed for a technician to
// choose from, each with the footprint and description the unit gave it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace veltrix::json {
class Codec;
}

namespace veltrix::tasks::edit {

struct PersonalityChoice {
  std::uint8_t number = 0;  // 1-based
  // From its DMX_PERSONALITY_DESCRIPTION; both absent when the unit did not
  // describe it. The description may be empty.
  std::optional<std::uint16_t> footprint;
  std::optional<std::string> description;

  friend bool operator==(const PersonalityChoice&, const PersonalityChoice&) = default;
};

struct Personalities {
  std::uint8_t current = 0;  // as DMX_PERSONALITY reports it
  // One per number from 1 to the count, in order; empty when the count is 0.
  std::vector<PersonalityChoice> choices;

  friend bool operator==(const Personalities&, const Personalities&) = default;
};

// JSON: {"number", "footprint", "description"} with absent values as null;
// {"current", "choices"}. Descriptions read back as device labels.
const json::Codec& json_codec(const PersonalityChoice*);
const json::Codec& json_codec(const Personalities*);

}  // namespace veltrix::tasks::edit
