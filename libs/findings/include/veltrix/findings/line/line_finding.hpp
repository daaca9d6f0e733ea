#pragma once
// LineFinding: one finding about a whole DMX line rather than one unit: the
// universe of the line, the units it is about and the finding itself.

#include <cstdint>
#include <vector>

#include "veltrix/findings/assess/finding.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::findings::line {

struct LineFinding {
  // The line's universe, one element, when its snapshots carry one.
  std::vector<std::uint16_t> universes;
  // The units the finding is about, in the order each finding states.
  std::vector<rdm::Uid> uids;
  assess::Finding finding;

  friend bool operator==(const LineFinding&, const LineFinding&) = default;
};

// JSON: {"universes" (left out when empty; read as Port-Addresses), "uids", "finding"}.
const json::Codec& json_codec(const LineFinding*);

}  // namespace veltrix::findings::line
