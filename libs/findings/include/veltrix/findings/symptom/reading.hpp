#pragma once
// Reading a complaint against a report: for each symptom, the lines of the
// report that explain it (worst first), the status messages above ok that no
// symptom accounts for, and a closing line.
//
//   auto list = readings(candidates, answered, {Symptom::Dim, Symptom::Flickers}, locale);

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "veltrix/findings/symptom/evidence.hpp"
#include "veltrix/findings/symptom/symptom.hpp"

namespace veltrix::findings::snapshot {
struct DiagnosticSnapshot;
}

namespace veltrix::findings::symptom {

// One line of a report that may explain a symptom: the fields of its
// evidence and what it is matched on.
struct Candidate {
  enum class Match : std::uint8_t {
    Id,           // `key` is the message id of a finding or a status message
    Sensor,       // `key` is the kind of a sensor outside its normal range
    FixtureText,  // a status message in the fixture's own words: no key
  };
  Evidence evidence;  // `seen` none
  Match match = Match::FixtureText;
  std::string key;
  bool cleared = false;  // a status entry the unit reports as cleared
};

// What the report answered, for the closing lines.
struct Answered {
  bool locked = false;    // a lock state was read
  bool playback = false;  // a preset playback state was read
  bool power = false;     // a power state was read
  bool status = false;    // the status messages were read
  bool sensors = false;   // a temperature, voltage, current or power sensor was read

  // What `snapshot` answered: its extras' lock, playback and power readings,
  // its status messages, and any temperature, voltage, current or power sensor
  // of the root or a sub-device (whatever its severity).
  static Answered of(const snapshot::DiagnosticSnapshot& snapshot);

  // The names whose flag is set, in list order, joined by "-"; "none" when
  // none is set.
  static std::string states(std::initializer_list<std::pair<std::string_view, bool>> pairs);
};

struct SymptomReading {
  Symptom symptom = Symptom::WrongColors;
  text::Sentence name;                        // the symptom's label
  std::vector<Evidence> evidence;             // worst first, report order within a severity
  std::optional<text::Sentence> unexplained;  // the closing line
  // Status messages no symptom maps, worst first; none when there are none.
  // Kept apart from a present empty list, which a stored reading may carry.
  std::optional<std::vector<Evidence>> untied;

  friend bool operator==(const SymptomReading&, const SymptomReading&) = default;
};

// JSON form: {"symptom", "name", "evidence", "unexplained"?, "untied"?},
// "evidence" always written, "unexplained" and "untied" left out when none
// (and read as none when absent or null); an empty "untied" reads back empty.
const json::Codec& json_codec(const SymptomReading*);

// One symptom read against a report's candidates (in report order).
SymptomReading reading_of(Symptom symptom, std::span<const Candidate> candidates,
                          const Answered& answered, const text::Locale& locale);

// One reading per symptom of the complaint, in order, a symptom given again
// skipped.
std::vector<SymptomReading> readings(std::span<const Candidate> candidates,
                                     const Answered& answered, std::span<const Symptom> complaint,
                                     const text::Locale& locale);

// Whether `id` is among the message ids that explain `symptom`, and among
// those of any symptom.
bool explains(Symptom symptom, std::string_view id);
bool mapped(std::string_view id);

}  // namespace veltrix::findings::symptom
