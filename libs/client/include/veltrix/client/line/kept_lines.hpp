#pragma once
// KeptLines: the findings a line client keeps of the lines it was last asked
// about, by their list of UIDs, with the line's units as last looked up
// (CachedLineUnits), so a line asked about again after one unit's read looks
// up and works out only what that unit takes part in. A rig's universes are
// kept side by side (it asks about each in turn); a new list drops the kept
// ones that share a unit with it (the same line with a unit more or less
// chosen), so no line's old snapshots are held past its next list, and at
// most kLines are kept.
//
//   KeptLines::Line& line = kept.of(uids);
//   auto findings = line_findings_of(session, line.findings, line.units.of(cache));

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "veltrix/client/line/cached_line_units.hpp"
#include "veltrix/findings/line/kept_line_findings.hpp"

namespace veltrix::client {

class KeptLines {
 public:
  static constexpr std::size_t kLines = 16;

  struct Line {
    findings::line::KeptLineFindings findings;
    CachedLineUnits units;
  };

  // The line kept for this list of UIDs (new, its findings empty, the first time).
  Line& of(const std::vector<std::string>& uids);
  // The line kept for exactly this list, if any; drops nothing.
  Line* find(const std::vector<std::string>& uids);
  std::size_t size() const { return lines_.size(); }

 private:
  std::map<std::vector<std::string>, Line> lines_;
};

}  // namespace veltrix::client
