#pragma once
// UniverseLine: one universe line of a connected rig, with what its
// discovery left and its findings.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/findings/assess/discovery_findings.hpp"
#include "veltrix/findings/line/line_finding_rows.hpp"
#include "veltrix/tasks/roster/roster.hpp"

namespace veltrix::appmodel {

struct UniverseLine {
  std::uint16_t universe = 0;
  std::string port_address;  // net:sub-net:universe
  std::optional<std::string> node;
  std::vector<std::string> uids;     // in the order found
  std::vector<std::string> twins;    // of uids, those found on another universe first
  std::optional<std::string> error;  // why its discovery failed
  std::vector<findings::assess::UnresolvedUid> unresolved;
  std::optional<tasks::roster::Roster> roster;
  findings::line::LineFindingRows line_findings;
  // The version of line_findings the line client answered, to ask the next
  // edit from (0: the next answer is whole).
  std::uint64_t line_findings_version = 0;
  friend bool operator==(const UniverseLine&, const UniverseLine&) = default;
};

}  // namespace veltrix::appmodel
