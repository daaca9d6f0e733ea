/*
 * Finds the slot layout that a unit's model file gives for the personality the unit is running.
 * The result is filled in stages, and each early return leaves the later fields empty: first the
 * personality, then the file name, then either a layout or a note. The layout is handed out only
 * when the file and the unit agree on the footprint.
 */
#include "veltrix/knowledge/quirks/profile_slots.hpp"

#include <algorithm>

#include "veltrix/knowledge/quirks/profile_library.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/json/record.hpp"

namespace veltrix::knowledge::quirks {

ProfileSlots profile_slots(const findings::snapshot::DiagnosticSnapshot& snapshot,
                           const ProfileLibrary& models, const text::Locale& locale) {
  ProfileSlots out;
  out.personality = snapshot.config.personality;
  const Entry* entry =
      models.entry(snapshot.uid.manufacturer_id, snapshot.identity.info.model_id);
  if (entry == nullptr) return out;
  out.file = entry->file;
  const auto& personalities = entry->profile.personalities;
  const auto it =
      std::find_if(personalities.begin(), personalities.end(),
                   [&](const profile::PersonalityProfile& p) { return p.number == out.personality; });
  // A personality the file doesn't list, or lists without slots, ends with the file named but
  // neither layout nor note, since there is nothing to compare.
  if (it == personalities.end() || !it->slots) return out;
  const std::uint16_t footprint = snapshot.config.placing_footprint();
  // Slots described for another footprint would label the wrong channels. With 16 in the file and
  // 20 on the unit, the caller gets a note quoting both numbers and no layout.
  if (footprint != it->footprint) {
    out.note = text::Sentence(text::Message("profile-slots-mismatch")
                                  .arg("file", entry->file)
                                  .arg("personality", static_cast<double>(out.personality))
                                  .arg("profile_footprint", static_cast<double>(it->footprint))
                                  .arg("footprint", static_cast<double>(footprint)),
                              locale);
    return out;
  }
  out.layout = *it->slots;
  return out;
}

const json::Codec& json_codec(const ProfileSlots*) {
  using T = ProfileSlots;
  // Each modifier applies to the field named just before it, so `personality`, which is always
  // set, carries none.
  static const auto record = json::Record<T>("ProfileSlots")
                                 .field("file", &T::file)
                                 .defaulted()
                                 .omit_when_none()
                                 .field("personality", &T::personality)
                                 .field("layout", &T::layout)
                                 .defaulted()
                                 .omit_when_none()
                                 .field("note", &T::note)
                                 .defaulted()
                                 .omit_when_none();
  return record;
}

}  // namespace veltrix::knowledge::quirks
