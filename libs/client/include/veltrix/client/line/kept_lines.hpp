#pragma once
// KeptLines: the findings a line client keeps of the lines it was last asked
// about, by their list of UIDs, so a line asked about again after one unit's
// read works out only what that unit takes part in. A rig's universes are
// kept side by side (it asks about each in turn); a new list drops the kept
// ones that share a unit with it (the same line with a unit more or less
// chosen), so no line's old snapshots are held past its next list, and at
// most kLines are kept.
//
//   auto findings = line_findings_of(session, kept.of(uids), cached_units(cache, uids));

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "veltrix/findings/line/kept_line_findings.hpp"

namespace veltrix::client {

class KeptLines {
 public:
  static constexpr std::size_t kLines = 16;

  // The findings kept for this list of UIDs (new and empty the first time).
  findings::line::KeptLineFindings& of(const std::vector<std::string>& uids);
  // The findings kept for exactly this list, if any; drops nothing.
  findings::line::KeptLineFindings* find(const std::vector<std::string>& uids);
  std::size_t size() const { return lines_.size(); }

 private:
  std::map<std::vector<std::string>, findings::line::KeptLineFindings> lines_;
};

}  // namespace veltrix::client
