#pragma once
// The channel layout of a unit's current personality, looked up in its model
// file: for the slot-layout view, a channel walk and a mode sweep. A layout
// whose footprint disagrees with the unit's is not used, and the note says
// why. Pure; never fails.
//
// JSON form (written by the session): `file`, `personality`, `layout`,
// `note`, the absent ones left out. No schema is served.

#include <cstdint>
#include <optional>
#include <string>

#include "veltrix/knowledge/profile/slot_layout.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/text/sentence.hpp"
#include "veltrix/json/codec.hpp"

namespace veltrix::findings::snapshot {
struct DiagnosticSnapshot;
}  // namespace veltrix::findings::snapshot
namespace veltrix::knowledge::quirks {

class ProfileLibrary;

struct ProfileSlots {
  std::optional<std::string> file;  // the model file's name below the models folder
  std::uint8_t personality = 0;     // the unit's current personality
  std::optional<profile::SlotLayout> layout;
  std::optional<text::Sentence> note;  // "profile-slots-mismatch"
  friend bool operator==(const ProfileSlots&, const ProfileSlots&) = default;
};

const json::Codec& json_codec(const ProfileSlots*);

// The first personality of the unit's model file numbered as the unit's
// current one; its layout when the footprints agree (the unit's as it is
// placed: DEVICE_INFO's, or the personality's when stuck, else the smaller).
ProfileSlots profile_slots(const findings::snapshot::DiagnosticSnapshot& snapshot,
                           const ProfileLibrary& models, const text::Locale& locale);

}  // namespace veltrix::knowledge::quirks
