#pragma once
// ScannedFixture: one unit a scan read, with its fresh report, where it was
// saved and the complaint it came in with read against that report.

#include <optional>
#include <string>
#include <vector>

#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/findings/symptom/reading.hpp"
#include "veltrix/rdm/uid.hpp"
#include "veltrix/rdm/universe.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::tasks::scan {

struct ScannedFixture {
  rdm::Uid uid;
  std::optional<rdm::PortAddress> universe;  // the line's; none on a widget's one line
  bool new_to_bench = false;                 // the bench had never captured the unit before
  std::optional<std::string> saved;          // the path in the captures store; none when not saved
  findings::snapshot::DiagnosticSnapshot snapshot;
  std::vector<findings::symptom::SymptomReading> complaint;  // empty without a complaint

  friend bool operator==(const ScannedFixture&, const ScannedFixture&) = default;
};

// JSON: {"uid", "universe" (left out when none), "new_to_bench", "saved"
// (null when none), "snapshot", "complaint"}.
const json::Codec& json_codec(const ScannedFixture*);

}  // namespace veltrix::tasks::scan
