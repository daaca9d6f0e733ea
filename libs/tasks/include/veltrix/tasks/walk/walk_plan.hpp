#pragma once
// The plan of a channel walk: every channel of the unit's current
// personality, the levels each is shown at, the level it rests at while
// others are walked and the channels held up while it is walked, so that a
// technician can check the channels by eye one at a time.
//
//   const WalkPlan plan = walk_plan(snapshot, profile_slots(snapshot, models, locale), locale);
//
// Names come from the fixture's own slot table, else from the slot layout of
// its model file, else the channels are bare. walk_plan is pure: it reads
// its arguments only and never fails.
//
// JSON forms: members in declaration order; absent optionals, an empty
// `with` are left out (never null); `channels`, `notes` and `steps` always
// written. Read back (from a journal's opening line) the plan's texts and a
// channel's name are taken as they stand; a level's meaning and a held
// channel's name are read as stored prose.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/knowledge/quirks/profile_slots.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/text/sentence.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::json {
class Codec;
}  // namespace veltrix::json
namespace veltrix::findings::snapshot {
struct DiagnosticSnapshot;
}  // namespace veltrix::findings::snapshot

namespace veltrix::tasks::walk {

// Whose word a walk's channel names are.
enum class WalkSource : std::uint8_t { Fixture, Profile, Footprint };

// Where one channel's name came from.
enum class NameSource : std::uint8_t { Fixture, Standard, Profile, None };

// One level a channel is shown at.
struct WalkLevel {
  std::uint8_t value = 0;
  std::optional<std::string> meaning;  // the model file's band, verbatim

  friend bool operator==(const WalkLevel&, const WalkLevel&) = default;
};

// A level held on another channel while one is walked.
struct HeldWith {
  std::uint16_t channel = 0;
  std::uint8_t value = 0;
  std::optional<std::string> name;

  friend bool operator==(const HeldWith&, const HeldWith&) = default;
};

// One channel of the footprint. Walked when it has steps, rested otherwise.
struct WalkChannel {
  std::uint16_t channel = 0;  // 1 for the fixture's first slot
  std::optional<std::string> name;
  NameSource name_source = NameSource::None;
  std::optional<std::uint8_t> rest;  // none: never sent, so 0 on the wire
  std::vector<WalkLevel> steps;
  std::vector<HeldWith> with;
  std::optional<text::Sentence> unlit;  // "walk-unlit"

  bool walked() const { return !steps.empty(); }

  friend bool operator==(const WalkChannel&, const WalkChannel&) = default;
};

struct WalkPlan {
  rdm::Uid uid;
  std::uint16_t start_address = 0;
  std::uint8_t personality = 0;
  std::uint16_t footprint = 0;  // channels 1 to this are walked; at most 512
  std::optional<std::uint16_t> device_info_footprint;  // DEVICE_INFO's, uncapped
  WalkSource source = WalkSource::Footprint;
  // The next five only for a plan from a model file.
  std::optional<std::string> profile_file;
  std::optional<std::string> layout_source;
  std::optional<std::string> starts_source;
  std::optional<std::string> with_source;
  std::optional<std::string> by_eye_source;
  std::vector<WalkChannel> channels;  // in channel order
  std::vector<text::Sentence> notes;

  // The first channel numbered `number`, or nothing.
  const WalkChannel* channel(std::uint16_t number) const;

  friend bool operator==(const WalkPlan&, const WalkPlan&) = default;
};

// Levels every plain channel is shown at: 0, half and full.
inline constexpr std::uint8_t kDefaultSteps[] = {0, 128, 255};
// The walk footprint never exceeds one universe.
inline constexpr std::uint16_t kFootprintCap = 512;

WalkPlan walk_plan(const findings::snapshot::DiagnosticSnapshot& snapshot,
                   const knowledge::quirks::ProfileSlots& slots, const text::Locale& locale);

const json::Codec& json_codec(const WalkSource*);
const json::Codec& json_codec(const NameSource*);
const json::Codec& json_codec(const WalkLevel*);
const json::Codec& json_codec(const HeldWith*);
const json::Codec& json_codec(const WalkChannel*);
const json::Codec& json_codec(const WalkPlan*);

}  // namespace veltrix::tasks::walk
