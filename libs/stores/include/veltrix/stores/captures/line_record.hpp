#pragma once
// LineRecord: who answered one discovery of a line, filed in the store's
// "line" folder so that the roster can tell what changed since.
//
// JSON: {"at_unix_ms": .., "universe": 1, "uids": ["7FF1:0000002A"], "unresolved": []}
// `universe` left out for a widget's line (null reads as none, above 32767 is
// refused); both lists always written; a missing `unresolved` reads as empty.

#include <cstdint>
#include <optional>
#include <vector>

#include "veltrix/rdm/uid.hpp"
#include "veltrix/rdm/universe.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::stores::captures {

struct LineRecord {
  std::uint64_t at_unix_ms = 0;              // just after the discovery ended
  std::optional<rdm::PortAddress> universe;  // none for a widget's one line
  std::vector<rdm::Uid> uids;                // found, in the order listed
  std::vector<rdm::Uid> unresolved;          // heard but not settled

  // A record stamped with the wall clock now (0 before 1970).
  static LineRecord now(std::optional<rdm::PortAddress> universe, std::vector<rdm::Uid> uids,
                        std::vector<rdm::Uid> unresolved);

  friend bool operator==(const LineRecord&, const LineRecord&) = default;
};

const json::Codec& json_codec(const LineRecord*);

}  // namespace veltrix::stores::captures
