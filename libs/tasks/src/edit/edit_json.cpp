// JSON forms of the edit records.

#include "veltrix/tasks/edit/edit_report.hpp"
#include "veltrix/tasks/edit/personalities.hpp"
#include "veltrix/json/enumeration.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/rdm/pid/text/device_text.hpp"
#include "veltrix/rdm/pid/text/stored.hpp"

namespace veltrix::tasks::edit {

namespace stored = rdm::pid::text::stored;

// A two-way choice: a setting other than Address reads as "personality", so a third EditSetting
// would need its own case here. Both words match the spellings in the codec below.
const char* name_of(EditSetting setting) {
  return setting == EditSetting::Address ? "address" : "personality";
}

// The pointer is never read; its type alone picks the overload. The table is a function-local
// static, built on the first call and shared afterwards, so the returned reference stays valid.
// The other codecs here work the same way.
const json::Codec& json_codec(const EditSetting*) {
  static const json::Enumeration<EditSetting> e(
      "EditSetting", "Which setting an edit changed.",
      {
          {EditSetting::Address, "address", "DMX_START_ADDRESS."},
          {EditSetting::Personality, "personality", "DMX_PERSONALITY, by its 1-based number."},
      });
  return e;
}

// with_retries tries again after NotSent and Unverified, so an outcome added here stops the
// retries unless it is named there too.
const json::Codec& json_codec(const EditOutcome*) {
  static const json::Enumeration<EditOutcome> e(
      "EditOutcome", "How an edit ended.",
      {
          {EditOutcome::Changed, "changed", "Set, and reads back as asked."},
          {EditOutcome::Unchanged, "unchanged", "Already that value; nothing was sent."},
          {EditOutcome::NotSent, "not_sent",
           "Not sent: the value does not fit this unit, or the unit would not\n"
           "say what it has."},
          {EditOutcome::Refused, "refused", "The unit refused the SET \u2014 locked, typically."},
          {EditOutcome::Unverified, "unverified",
           "Acknowledged, and then reads back as something else, or cannot be\n"
           "read back at all."},
      });
  return e;
}

// The edit functions write `before` once the first read succeeds and `after` from the read-back,
// so an edit stopped by a failed first read has written neither.
const json::Codec& json_codec(const EditReport*) {
  static const auto record =
      json::Record<EditReport>("EditReport",
                               "What one edit did: the value it left, the value asked for, what the\n"
                               "unit reads back, and that in a sentence.")
          .field("uid", &EditReport::uid)
          .field("setting", &EditReport::setting)
          .field("before", &EditReport::before)
          .field("wanted", &EditReport::wanted)
          .field("after", &EditReport::after)
          .field("outcome", &EditReport::outcome)
          .field("sentence", &EditReport::sentence);
  return record;
}

// personalities() fills `footprint` and `description` together, from the same reply. Only
// `description` goes through stored::opt, with kLabelMax as its limit.
const json::Codec& json_codec(const PersonalityChoice*) {
  static const auto record =
      json::Record<PersonalityChoice>("PersonalityChoice", "One personality of a unit.")
          .field("number", &PersonalityChoice::number, "Its number, from 1.")
          .field("footprint", &PersonalityChoice::footprint,
                 "The DMX slots it takes, as its description says; null when undescribed.")
          .field("description", &PersonalityChoice::description,
                 stored::opt(rdm::pid::text::kLabelMax),
                 "The unit's own name for it; null when undescribed.");
  return record;
}

// personalities() adds one choice per number from 1 up to the count, so the first entry is number
// 1 and a count of 0 gives an empty list.
const json::Codec& json_codec(const Personalities*) {
  static const auto record =
      json::Record<Personalities>("Personalities", "A unit's personalities.")
          .field("current", &Personalities::current, "The personality it is in.")
          .field("choices", &Personalities::choices, "Every personality, in number order.");
  return record;
}

}  // namespace veltrix::tasks::edit
