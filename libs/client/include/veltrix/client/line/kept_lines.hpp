#pragma once
// KeptLines: the findings a line client keeps of the lines it was last asked
// about, by their list of UIDs, so a line asked about again after one unit's
// read works out only what that unit takes part in. A handful are kept
// (a rig asks about each of its universes in turn); a list beyond them
// starts afresh.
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

 private:
  std::map<std::vector<std::string>, findings::line::KeptLineFindings> lines_;
};

}  // namespace veltrix::client
