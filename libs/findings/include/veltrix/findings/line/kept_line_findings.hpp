#pragma once
// KeptLineFindings: a line's findings kept up to date as its units are read
// again. After each update they are what line_findings() gives for the units
// as they stand, but an update works out again only the findings a changed
// unit can change: its address pairs (found among the ranges starting on or
// just before its slots) and the groups on its old and new slots; of its
// model, the personality findings of the changed units alone unless the
// model's majority, its count or its first units changed, and the firmware
// finding when the model's units are on different firmware; of its
// universe's communication counts, its own finding unless the count of clean
// units changed. A unit read again alike (the same reading to every finding)
// costs nothing but a comparison. The findings are held by pointer, so when
// findings come or go the rows after them move as pointers, never as
// findings. Per update, besides that, one pointer comparison per position of
// the line. Not thread-safe; snapshots are held, never copied. Each list of
// findings it holds has a version no other list had, and an update can say
// what changed as splices of the list before, so whoever shows the list is
// handed the changed rows alone: units that only moved along the line, their
// findings alike, are no change.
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
#include <utility>
#include <vector>

#include "veltrix/findings/line/address.hpp"
#include "veltrix/findings/line/line_finding.hpp"
#include "veltrix/findings/line/line_finding_rows.hpp"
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
  const LineFindingRows& findings() const { return findings_; }
  const text::Locale& locale() const { return locale_; }
  // The list's version: new with each change, and never one another kept
  // line's list had (never 0).
  std::uint64_t version() const { return version_; }

 private:
  struct Universe;
  Universe& universe_of(const std::optional<std::uint16_t>& number);

  text::Locale locale_;
  std::vector<Unit> units_;
  // The units' snapshots by position as the universes took them in, one
  // for all of them (a universe reads only its own positions); apart, so
  // that it stays where the universes point when the kept line moves.
  std::unique_ptr<std::vector<const snapshot::DiagnosticSnapshot*>> line_;
  // By universe number, the units without one first, as line_findings judges them.
  std::map<std::optional<std::uint16_t>, std::unique_ptr<Universe>> universes_;
  // Each row also says where it stands (see the source).
  LineFindingRows findings_;
  // Where each row stands again, in two words, side by side: an update
  // looks up where its findings go here, never reading the rows themselves.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> places_;
  std::uint64_t version_;
};

}  // namespace veltrix::findings::line
