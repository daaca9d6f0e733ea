#pragma once
// KeptLineFindings: a line's findings kept up to date as its units are read
// again. After each update they are what line_findings() gives for the units
// as they stand, but an update works out again only what the changed units
// take part in: their address pairs and the group on their slots, their
// model's personality and firmware findings, and the communication findings
// of their universe when either reading has a communication count. One
// unit's new reading costs the findings it takes part in, one comparison per
// range of the line to find its pairs, and, when findings come or go, a move
// of each of the line's findings to close up or make room; a reading worded
// as before changes nothing. Not thread-safe; snapshots are held, never copied.
// Each list of findings it holds has a version no other list had, and an
// update can say what changed as splices of the list before, so whoever
// shows the list is handed the changed rows alone.
//
//   KeptLineFindings kept(locale);
//   kept.update(units);            // the line's snapshots in order, null for none
//   show(kept.findings());         // worst first
//   kept.update(units_after_a_read, &splices);   // shown list + splices == findings()

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "veltrix/findings/line/address.hpp"
#include "veltrix/findings/line/line_finding.hpp"
#include "veltrix/findings/line/line_findings_edit.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/text/locale.hpp"

namespace veltrix::findings::line {

class KeptLineFindings {
 public:
  using Unit = std::shared_ptr<const snapshot::DiagnosticSnapshot>;

  explicit KeptLineFindings(text::Locale locale);
  ~KeptLineFindings();
  KeptLineFindings(KeptLineFindings&&) noexcept;
  KeptLineFindings& operator=(KeptLineFindings&&) noexcept;

  // The line's units in their order, a unit without a snapshot null. A
  // position is one unit of the line: a snapshot not the one it held (by
  // identity) is a change of that unit. Whether the findings changed; with
  // `splices`, what changed is put there as the splices that turn the list
  // before into the list after (none when nothing changed).
  bool update(std::span<const Unit> units, std::vector<LineFindingsEdit::Splice>* splices = nullptr);

  // As line_findings() gives them for the units of the last update.
  const std::vector<LineFinding>& findings() const { return findings_; }
  const text::Locale& locale() const { return locale_; }
  // The list's version: new with each change, and never one another kept
  // line's list had (never 0).
  std::uint64_t version() const { return version_; }

 private:
  struct Universe;
  struct Shown;
  Universe& universe_of(const std::optional<std::uint16_t>& number);

  text::Locale locale_;
  std::vector<Unit> units_;
  // By universe number, the units without one first, as line_findings judges them.
  std::map<std::optional<std::uint16_t>, std::unique_ptr<Universe>> universes_;
  std::vector<LineFinding> findings_;
  std::unique_ptr<Shown> keys_;  // where each finding stands
  std::uint64_t version_;
};

}  // namespace veltrix::findings::line
