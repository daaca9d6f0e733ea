// The JSON forms of the symptom records.

#include "veltrix/findings/symptom/evidence.hpp"
#include "veltrix/findings/symptom/reading.hpp"
#include "veltrix/findings/symptom/section.hpp"
#include "veltrix/json/codec.hpp"
#include "veltrix/json/enumeration.hpp"
#include "veltrix/json/record.hpp"

namespace veltrix::findings::symptom {

// The pointer parameter is unnamed and never read: its type alone picks the overload, so a caller
// passes a typed pointer just to say which codec it wants.
const json::Codec& json_codec(const Section*) {
  // Built on the first call and kept for the life of the program, which is what lets a reference
  // be returned. `line` is the one entry with a third part, its own description, because its
  // meaning is easily confused with `state`.
  static const json::Enumeration<Section> codec(
      "Section", "Where in the report a piece of evidence sits, so a UI can point at it.",
      {
          {Section::Config, "config"},
          {Section::State, "state"},
          {Section::SelfTest, "self_test"},
          {Section::Status, "status"},
          {Section::Sensors, "sensors"},
          {Section::Line, "line",
           "Across the units on the line, not this one alone: the line\n"
           "findings, not the fixture's own comms counters (those are `State`)."},
      });
  return codec;
}

const json::Codec& json_codec(const Seen*) {
  // The descriptions on `first_unix_ms` and `reports` each cover the next field too, so those
  // pairs should stay adjacent. Both counts name `json::usize_codec()` explicitly, while the other
  // fields leave the codec to the member's type. For a piece of evidence in one of three reports,
  // `reports` is 1 and `of` is 3.
  static const auto record =
      json::Record<Seen>("Seen",
                         "When a piece of evidence was in the reports a complaint was read\n"
                         "against, for one that was not in all of them — an error raised on\n"
                         "boot and cleared a minute later is still the story.")
          .field("first_unix_ms", &Seen::first_unix_ms,
                 "The first and last report that had it, Unix ms.")
          .field("last_unix_ms", &Seen::last_unix_ms)
          .field("reports", &Seen::reports, json::usize_codec(),
                 "How many of the reports had it, and how many were read.")
          .field("of", &Seen::of, json::usize_codec())
          .field("cleared", &Seen::cleared, "Not in the newest report.")
          .field("sentence", &Seen::sentence,
                 "\"Reported in 1 of the 3 reports taken during this repair, and not\n"
                 "by the last.\" The times are the UI's to format.");
  return record;
}

const json::Codec& json_codec(const Evidence*) {
  // `defaulted()` and `omit_when_none()` act on the field declared just before them, so a new
  // field must not be put between a field and its modifiers. `sub_device` and `seen` carry both
  // and may be absent; severity, section and sentence carry neither.
  static const auto record =
      json::Record<Evidence>("Evidence",
                             "One part of the report that explains a symptom: the sentence as the\n"
                             "report has it, and where.")
          .field("severity", &Evidence::severity)
          .field("section", &Evidence::section)
          .field("sub_device", &Evidence::sub_device,
                 "The module it is about, for a fixture with sub-devices; `None` for\nthe root.")
          .defaulted()
          .omit_when_none()
          .field("sentence", &Evidence::sentence)
          .field("seen", &Evidence::seen,
                 "For a complaint read across several reports ([`read_across`]),\n"
                 "when this was in only some of them: how often and when, and\n"
                 "whether it was gone by the newest. `None` when it was in every\n"
                 "report read, or only one report was read.")
          .defaulted()
          .omit_when_none();
  return record;
}

const json::Codec& json_codec(const SymptomReading*) {
  // `evidence` has no omit modifier, so a reading with nothing to explain it still carries the key
  // with an empty list. `unexplained` and `untied` may both be left out, and a reader has to treat
  // a missing key as none. The worst-first order in the descriptions is a promise to readers that
  // the code filling the record has to keep; nothing is sorted here.
  static const auto record =
      json::Record<SymptomReading>("SymptomReading", "One symptom read against a report.")
          .field("symptom", &SymptomReading::symptom)
          .field("name", &SymptomReading::name)
          .field("evidence", &SymptomReading::evidence,
                 "What explains it, worst first, report order within a severity.")
          .field("unexplained", &SymptomReading::unexplained,
                 "The reading's closing line. With `untied` statuses, that the unit\n"
                 "reported them and this bench can't tie them to the complaint, said\n"
                 "beside any evidence (\"also reported\"), since one of them may be the\n"
                 "answer. Without, said only when `evidence` is empty: that RDM sees\n"
                 "nothing that explains it, and what it cannot see. Never \"nothing\n"
                 "explains it\" over a status the report has.")
          .defaulted()
          .omit_when_none()
          .field("untied", &SymptomReading::untied,
                 "The status messages above `Ok` that no symptom maps (a\n"
                 "manufacturer's own status ID, most often), worst first. The bench\n"
                 "can't say they explain the complaint, and can't say they don't.\n"
                 "Absent when there are none.")
          .defaulted()
          .omit_when_none();
  return record;
}

}  // namespace veltrix::findings::symptom
