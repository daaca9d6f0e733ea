#pragma once
// EditReport: what one change of a unit's DMX start address or personality
// did, told by its outcome and one sentence. A unit's refusal, silence or
// failure to read back is an outcome; only a failed line is an error, and
// that never reaches a report.
//
//   auto report = edit::set_address(controller, uid, 100, models, locale);
//   if (report && report->outcome == EditOutcome::Changed) ...

#include <cstdint>
#include <optional>

#include "veltrix/text/sentence.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::tasks::edit {

// Which setting an edit changes; written "address" or "personality".
enum class EditSetting : std::uint8_t { Address, Personality };

// How an edit ended.
enum class EditOutcome : std::uint8_t {
  Changed,     // "changed": acknowledged and read back as asked
  Unchanged,   // "unchanged": already that value; nothing was sent
  NotSent,     // "not_sent": refused before sending
  Refused,     // "refused": the unit NACKed the SET
  Unverified,  // "unverified": acknowledged (or unanswered), read back failed or differs
};

// "address" or "personality", as written in JSON and passed to messages.
const char* name_of(EditSetting setting);

struct EditReport {
  rdm::Uid uid;
  EditSetting setting = EditSetting::Address;
  // The value before the edit; absent when it could not be (or was not) read.
  std::optional<std::uint16_t> before;
  // The value asked for (a personality number widened).
  std::uint16_t wanted = 0;
  // The value read back after the SET; absent unless a read-back answered.
  std::optional<std::uint16_t> after;
  EditOutcome outcome = EditOutcome::NotSent;
  text::Sentence sentence;

  friend bool operator==(const EditReport&, const EditReport&) = default;
};

// JSON: every field in this order, `before` and `after` as null when absent.
// Read back, uid, setting, wanted, outcome and sentence are required.
const json::Codec& json_codec(const EditSetting*);
const json::Codec& json_codec(const EditOutcome*);
const json::Codec& json_codec(const EditReport*);

}  // namespace veltrix::tasks::edit
