#pragma once
// HoldPlan: the DMX levels a caller asks the line to hold, for one fixture (in
// its own channel numbers, 1 = its first slot) or for the universe (in DMX
// slot numbers); Placement: where a unit sits in the universe.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "veltrix/rdm/uid.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::tasks::output {

struct Placement {
  std::uint16_t start_address = 0;  // as read or known; not checked here
  std::uint16_t footprint = 0;      // may be 0

  friend bool operator==(const Placement&, const Placement&) = default;
};

struct HoldPlan {
  // The unit the levels are for; absent: channels are DMX slots.
  std::optional<rdm::Uid> fixture;
  // A level first given to every channel of the fixture (or every slot).
  std::optional<std::uint8_t> all;
  // (channel, level) pairs applied in order after `all`; a later pair wins.
  std::vector<std::pair<std::uint16_t, std::uint8_t>> levels;
  // The fixture's placement when the caller knows it (the unit is then not
  // read); ignored without a fixture.
  std::optional<Placement> placed;
  // Where the frame should end (see hold).
  std::optional<std::uint16_t> slots;

  friend bool operator==(const HoldPlan&, const HoldPlan&) = default;
};

// JSON: {"start_address", "footprint"}, both required; or [start, footprint].
const json::Codec& json_codec(const Placement*);
// JSON, read from what the application sends: {"fixture", "all", "levels",
// "slots", "placed"} (the array form in that order), only "levels"
// required; each pair strictly a two-element array [u16, u8]. A plan that
// does not read is refused whole.
const json::Codec& json_codec(const HoldPlan*);

}  // namespace veltrix::tasks::output
