#pragma once
// One DMX personality of a model file (`PersonalityProfile`) with the
// curators' additions: the load plan (`LoadPlan`, `LoadSlot`), the channel
// layout (slot_layout.hpp) and the note on setting it from the panel
// (`SetupNote`). A capture fills number, name, footprint and identifier only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/knowledge/profile/slot_layout.hpp"
#include "veltrix/json/codec.hpp"

namespace veltrix::knowledge::profile {

// One channel a load test holds at a level of its own rather than at full.
struct LoadSlot {
  std::uint16_t channel = 0;  // 1 for the personality's first slot
  std::uint8_t value = 0;
  std::optional<std::string> note{};
  friend bool operator==(const LoadSlot&, const LoadSlot&) = default;
};

// The channels of one personality a load test must not drive at full.
struct LoadPlan {
  std::vector<LoadSlot> slots{};  // always written
  std::string source{};
  friend bool operator==(const LoadPlan&, const LoadPlan&) = default;
};

// How to put a unit in this personality from its own panel.
struct SetupNote {
  std::string note{};
  std::string source{};
  friend bool operator==(const SetupNote&, const SetupNote&) = default;
};

struct PersonalityProfile {
  std::uint8_t number = 0;  // 1-based, as the fixture numbers them
  std::string name{};
  std::uint16_t footprint = 0;
  // DMX_PERSONALITY_ID as "MMMM.NNNN", "user-defined" or "undefined".
  std::optional<std::string> personality_id{};
  std::optional<LoadPlan> load{};
  std::optional<SlotLayout> slots{};
  std::optional<SetupNote> setup{};
  friend bool operator==(const PersonalityProfile&, const PersonalityProfile&) = default;
};

const json::Codec& json_codec(const LoadSlot*);
const json::Codec& json_codec(const LoadPlan*);
const json::Codec& json_codec(const SetupNote*);
const json::Codec& json_codec(const PersonalityProfile*);

}  // namespace veltrix::knowledge::profile
