// JSON form of a snapshot and of where its brand name came from.

#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"

#include "veltrix/json/enumeration.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/rdm/pid/text/stored.hpp"

namespace veltrix::findings::snapshot {

namespace stored = rdm::pid::text::stored;

// Converts between the enumerators and the words stored in a report. The pointer argument only
// selects the overload and may be null.
const json::Codec& json_codec(const ManufacturerSource*) {
  // Each row ties an enumerator to its stored word, so the numeric value of the enumerator never
  // decides what a report says and the enumerators can be reordered. The words themselves are
  // fixed by the reports that already hold them. A new enumerator needs a row here as well, or it
  // has no word to be written as.
  static const json::Enumeration<ManufacturerSource> e(
      "ManufacturerSource",
      "Where the brand name in [`DiagnosticSnapshot::manufacturer`] came from.",
      {
          {ManufacturerSource::Fixture, "fixture",
           "The fixture's own MANUFACTURER_LABEL. What the unit calls itself,\n"
           "so it wins — a brand renamed since the firmware shipped is still\n"
           "the name printed on this chassis."},
          {ManufacturerSource::Registry, "registry",
           "ESTA's registry, by the manufacturer ID half of the UID. True of\n"
           "the *ID*, which is all that is known of a unit that won't answer."},
          {ManufacturerSource::Unknown, "unknown", "Neither: silent fixture, unregistered ID."},
      });
  // Static storage keeps the table alive for as long as callers hold this reference.
  return e;
}

// Describes the top-level record of a report. Fields given only a key and a member, such as
// `config`, `counters` and `extras`, take their JSON form from the member's type, so a change to
// one of those types changes the snapshot's JSON without any edit here.
const json::Codec& json_codec(const DiagnosticSnapshot*) {
  using T = DiagnosticSnapshot;
  // `manufacturer_source` uses defaults() with a named value where other fields use defaulted(): a
  // report without the key reads as Unknown, whatever order the enumerators have. That also agrees
  // with `manufacturer`, which is simply unset when its key is absent. The omit rules are on
  // `universe`, `manufacturer` and `status_unread` only. `parameter_list` has a default but no
  // omit rule, and adding one to a list such as `sub_devices` would drop a key that the app's
  // decoder needs.
  static const auto record =
      json::Record<T>("DiagnosticSnapshot")
          .field("taken_at_unix_ms", &T::taken_at_unix_ms)
          .field("uid", &T::uid)
          .field("universe", &T::universe,
                 "The universe of a rig the unit was read on; absent for a widget's\n"
                 "one line, and in every report written before the field. Part of\n"
                 "the unit's identity in the captures: the same UID on another\n"
                 "universe than last time has moved lines.")
          .defaulted()
          .omit_when_none()
          .field("identity", &T::identity)
          .field("manufacturer", &T::manufacturer, stored::opt_prose(),
                 "The brand, resolved: the fixture's own MANUFACTURER_LABEL where it\n"
                 "has one, else the ESTA registry's name for the UID's manufacturer\n"
                 "ID. Resolved here and stored rather than looked up per view, so a\n"
                 "capture keeps the name it was scanned with — the registry gets\n"
                 "reassigned, and a report read back a year later should still say\n"
                 "what the bench said that day. `None` only when the fixture is\n"
                 "silent on it and the ID is unregistered.")
          .defaulted()
          .omit_when_none()
          .field("manufacturer_source", &T::manufacturer_source,
                 "Which of those two answered. Same accounting as\n"
                 "[`SlotLabelSource`] and [`ParamNameSource`]: the fixture's own text\n"
                 "is never silently replaced by general knowledge about its ID.")
          .defaults(ManufacturerSource::Unknown)
          .field("rollup", &T::rollup)
          .field("sensors", &T::sensors)
          .field("config", &T::config)
          .field("status", &T::status)
          .field("status_unread", &T::status_unread,
                 "Present when STATUS_MESSAGES gave no answer, so an empty `status`\n"
                 "is not \"none reported\" and `rollup` leaves out any fault the unit\n"
                 "is holding. Absent when it answered, and in every report written\n"
                 "before the field.")
          .defaulted()
          .omit_when_none()
          .field("queued", &T::queued,
                 "Parameter changes the device made on its own and held for us.")
          .field("counters", &T::counters)
          .field("extras", &T::extras)
          .field("self_test", &T::self_test)
          .field("parameters", &T::parameters)
          .field("parameter_list", &T::parameter_list,
                 "Which list `parameters` came from: the 2025 enhanced one, which\n"
                 "also names the required PIDs and carries each entry's `support`\n"
                 "bits, or the 2010 plain list. `None` when the fixture answered\n"
                 "neither.")
          .defaulted()
          .field("sub_devices", &T::sub_devices,
                 "The fixture's sub-devices, in number order. Empty for the common\n"
                 "single-module fixture. Their problems land in `problems`, prefixed\n"
                 "with the sub-device number.")
          .defaulted()
          .field("non_printable_text", &T::non_printable_text,
                 "Text fields whose bytes were not the printable ASCII §10.1\n"
                 "requires, with what the fixture actually sent. Empty for nearly\n"
                 "every responder; see [`NonPrintableText`] for why it is kept.\n"
                 "\n"
                 "Every list of this record is written even when empty: the app's\n"
                 "decoder applies no default to a missing key of a field it decodes\n"
                 "as a list, so the key has to be there. Only optional fields are skipped here.")
          .defaulted()
          .field("problems", &T::problems,
                 "PIDs that failed in a way that isn't \"unsupported\" — silence,\n"
                 "malformed data, unexpected NACK. Never fatal to the snapshot.");
  // Returned as the base Codec, so callers depend on that interface and not on the long type the
  // builder chain produces.
  return record;
}

}  // namespace veltrix::findings::snapshot
