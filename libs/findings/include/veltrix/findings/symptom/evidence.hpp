#pragma once
// Evidence: one line of a report that explains a symptom, as the report words
// it and where it sits; Seen: for a complaint read across several reports,
// when a line was in only some of them.

#include <cstdint>
#include <optional>

#include "veltrix/findings/assess/severity.hpp"
#include "veltrix/findings/snapshot/status_entry.hpp"
#include "veltrix/findings/symptom/section.hpp"
#include "veltrix/text/sentence.hpp"

namespace veltrix::findings::symptom {

struct Seen {
  std::uint64_t first_unix_ms = 0;  // the first report that had it
  std::uint64_t last_unix_ms = 0;   // the last report that had it
  std::size_t reports = 0;          // how many of the reports had it
  std::size_t of = 0;               // how many reports were read
  bool cleared = false;             // the newest report no longer had it
  text::Sentence sentence;          // "symptom-seen" with reports, of, cleared

  friend bool operator==(const Seen&, const Seen&) = default;
};

// JSON form: {"first_unix_ms", "last_unix_ms", "reports", "of", "cleared",
// "sentence"}, every key required; also the array of the six in that order.
const json::Codec& json_codec(const Seen*);

struct Evidence {
  assess::Severity severity = assess::Severity::Ok;
  Section section = Section::Config;
  std::optional<std::uint16_t> sub_device;  // none for the root
  text::Sentence sentence;
  std::optional<Seen> seen;  // none when in every report read, or only one was read

  friend bool operator==(const Evidence&, const Evidence&) = default;
};

// JSON form: {"severity", "section", "sub_device"?, "sentence", "seen"?}, the
// two optional keys left out when none. Read from that object or the array
// [severity, section, sub_device, sentence, seen?]; a null or absent
// sub-device or seen is none.
const json::Codec& json_codec(const Evidence*);

// A status entry as a report words it: its own message and text where it has
// a message, else "report-fixture-status" carrying the fixture's words; the
// entry's severity, the status section, its module (none for the root).
Evidence status_evidence(const snapshot::StatusEntry& entry, const text::Locale& locale);

}  // namespace veltrix::findings::symptom
