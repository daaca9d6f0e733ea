// JSON forms of a status entry, where its text came from, and the note that
// stands in for an unread status queue.

#include "veltrix/findings/snapshot/status_entry.hpp"
#include "veltrix/json/enumeration.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/rdm/pid/text/stored.hpp"

namespace veltrix::findings::snapshot {

namespace stored = rdm::pid::text::stored;

// Pairs each source with the word stored in reports. StatusEntry::from_message sets `standard` or
// `unknown`, depending on whether the id has a standard name, and StatusEntry::describe later
// changes the source to `fixture`.
const json::Codec& json_codec(const StatusTextSource*) {
  // The words are part of the stored format: changing one would make reports that hold the old
  // word unreadable, while the descriptions can be reworded freely.
  static const json::Enumeration<StatusTextSource> e(
      "StatusTextSource", "Where a status message's plain-language text came from.",
      {
          {StatusTextSource::Standard, "standard", "Appendix B's template for a standard ID."},
          {StatusTextSource::Fixture, "fixture",
           "The fixture's own STATUS_ID_DESCRIPTION text, with its markers\n"
           "filled in. The only source that can explain a manufacturer ID."},
          {StatusTextSource::Unknown, "unknown", "Neither: the raw ID and data values."},
      });
  return e;
}

// `message` and `text_source` move together. An entry described by the unit has no message, so a
// reader that wants another language must fall back to `text` as it stands.
const json::Codec& json_codec(const StatusEntry*) {
  using T = StatusEntry;
  // `name` and `message` may be missing, and a missing `text_source` reads as `unknown`, the value
  // that claims least about the text. `severity` and `cleared` are stored rather than worked out
  // again from `status_type`, so a loaded report keeps the rating it was given.
  static const auto record =
      json::Record<T>("StatusEntry")
          .field("severity", &T::severity)
          .field("status_type", &T::status_type, stored::prose(), "`warning`, `error cleared`, …")
          .field("cleared", &T::cleared)
          .field("sub_device", &T::sub_device)
          .field("id", &T::id)
          .field("name", &T::name, stored::opt_prose(), "`STS_OVERTEMP` etc. for standard IDs.")
          .defaulted()
          .field("message", &T::message,
                 "The message `text` was rendered from, for a `standard` or `unknown`\n"
                 "source — re-renderable in another language through\n"
                 "[`crate::render`]. `None` when the text is the fixture's own.")
          .defaulted()
          .field("text", &T::text, stored::prose())
          .field("text_source", &T::text_source)
          .defaults(StatusTextSource::Unknown)
          .field("data1", &T::data1)
          .field("data2", &T::data2);
  return record;
}

// This object is made by StatusUnread::make when STATUS_MESSAGES brought no answer. An answered
// but empty list does not produce it.
const json::Codec& json_codec(const StatusUnread*) {
  using T = StatusUnread;
  // Neither field has a default, because a note without its reason or its rollup sentence would
  // say only half of what it is for.
  static const auto record =
      json::Record<T>("StatusUnread",
                      "What a report says when the unit's status queue was never read: both\n"
                      "real units on the bench ignore STATUS_MESSAGES, and a report that\n"
                      "read **OK** and \"None reported.\" over that told a tech the unit had\n"
                      "no faults when it had no way to raise one. The dot is not changed —\n"
                      "a unit ignoring a PID is conformance, not health — only what it\n"
                      "claims.")
          .field("reason", &T::reason,
                 "In the status section, in place of \"None reported\": why there is\n"
                 "nothing, `status-unread` or, when the read ran out of time first,\n"
                 "`status-unread-out-of-time`.")
          .field("rollup", &T::rollup,
                 "Beside the rollup: what it rests on (`rollup-without-status`).");
  return record;
}

}  // namespace veltrix::findings::snapshot
