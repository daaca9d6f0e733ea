#pragma once
// The export of what a fixture describes about its own manufacturer-specific
// parameters as a proposed table file, set against the loaded tables: what
// is new, changed, already known or never described, and whether the
// capture may be published. Only reads its arguments. (`export` is a
// keyword, so the namespace is `export_`.)
//
//   auto proposal = export_::export_pids(snapshot, tables, /*share=*/true);
//   if (proposal.problems.empty()) offer(proposal.file);

#include <cstdint>
#include <string>
#include <vector>

#include "veltrix/findings/manufacturer_pids/manufacturer_pids.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/text/sentence.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::knowledge::export_ {

// One PID the tables already have, but not as the fixture describes it.
struct PidChange {
  std::uint16_t pid = 0;
  findings::manufacturer_pids::PidEntry table;    // the loaded table's entry
  findings::manufacturer_pids::PidEntry fixture;  // what the fixture describes

  friend bool operator==(const PidChange&, const PidChange&) = default;
};

struct PidExport {
  std::uint16_t manufacturer_id = 0;
  std::string model;                        // the model line
  findings::manufacturer_pids::ManufacturerPidFile file;  // new and changed entries, by PID
  std::vector<std::uint16_t> new_pids;      // JSON "new", in the snapshot's order
  std::vector<PidChange> changed;           // in the snapshot's order
  std::vector<std::uint16_t> known;         // in the snapshot's order
  std::vector<std::uint16_t> undescribed;   // ascending
  std::vector<text::Sentence> problems;     // why it cannot be published
  std::vector<text::Sentence> warnings;     // for the curator

  friend bool operator==(const PidExport&, const PidExport&) = default;
};

// The export of `snapshot` against `tables`; with `share` the source line
// leaves out the unit's UID. Sentences in `locale`. Never fails.
PidExport export_pids_with(const findings::snapshot::DiagnosticSnapshot& snapshot,
                           const findings::manufacturer_pids::ManufacturerPids& tables, bool share,
                           const text::Locale& locale);
// export_pids_with in English.
PidExport export_pids(const findings::snapshot::DiagnosticSnapshot& snapshot,
                      const findings::manufacturer_pids::ManufacturerPids& tables, bool share);

// "{model description}, software {version label}", each falling back to the
// DEVICE_INFO id in hex ("model 0x0042, software 0x00030100").
std::string model_line(const findings::snapshot::DiagnosticSnapshot& snapshot);

// The UTC day of a moment in Unix milliseconds, "YYYY-MM-DD".
std::string date(std::uint64_t unix_ms);

// JSON: every field always written ("new" for new_pids); read with
// `problems` and `warnings` defaulting to empty.
const json::Codec& json_codec(const PidChange*);
const json::Codec& json_codec(const PidExport*);

}  // namespace veltrix::knowledge::export_
