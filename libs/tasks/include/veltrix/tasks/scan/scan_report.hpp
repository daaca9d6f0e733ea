#pragma once
// ScanReport: what a line scan found: who answered discovery, the units read
// with their reports, what is wrong between them, the roster against the
// previous discovery, and every unit not read or not answering, with why.
//
//   auto report = scan::scan_within(controller, line, request);
//   if (auto w = report->worst()) light(*w);   // none: nothing to judge

#include <cstdint>
#include <optional>
#include <vector>

#include "veltrix/findings/assess/discovery_findings.hpp"
#include "veltrix/findings/assess/finding.hpp"
#include "veltrix/findings/assess/severity.hpp"
#include "veltrix/findings/line/line_finding.hpp"
#include "veltrix/tasks/roster/roster.hpp"
#include "veltrix/tasks/scan/failed_fixture.hpp"
#include "veltrix/tasks/scan/scanned_fixture.hpp"
#include "veltrix/tasks/scan/skipped_fixture.hpp"
#include "veltrix/text/sentence.hpp"
#include "veltrix/rdm/uid.hpp"
#include "veltrix/rdm/universe.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::tasks::scan {

struct ScanReport {
  std::uint64_t scanned_at_unix_ms = 0;  // when reading units began
  std::optional<rdm::PortAddress> universe;  // none on a widget's one line
  std::optional<findings::assess::Finding> listed;     // "line-listed": the interface's own table
  std::vector<rdm::Uid> discovered;          // every UID that answered discovery
  std::vector<findings::assess::UnresolvedUid> unresolved;
  std::vector<ScannedFixture> scanned;               // in the order read
  std::vector<findings::line::LineFinding> line_findings;      // worst first
  std::optional<roster::Roster> roster;              // this discovery against the last one
  std::vector<SkippedFixture> skipped;
  std::vector<FailedFixture> failed;
  std::vector<text::Sentence> problems;  // trouble with the scan rather than a unit

  // The worst severity over every scanned report's rollup, every unresolved
  // entry's finding and every line finding; none when all three are empty.
  // Skipped and failed units do not count.
  std::optional<findings::assess::Severity> worst() const;

  friend bool operator==(const ScanReport&, const ScanReport&) = default;
};

// JSON: the eleven keys in declaration order; "universe", "listed" and
// "roster" left out when none, every list always written.
const json::Codec& json_codec(const ScanReport*);

}  // namespace veltrix::tasks::scan
