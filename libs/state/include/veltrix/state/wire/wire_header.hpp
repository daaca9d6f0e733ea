#pragma once
// state::wire::WireHeader: the header of a line's wire log and wire tape: when
// recording started, the UID the bench sends from, whether the line is the
// simulator, and the Art-Net universe of a network line.
//
// JSON: {"started_at_unix_ms":..,"controller_uid":"7FF0:00000001","simulated":false,"universe":1},
// `universe` left out when none.

#include <cstdint>
#include <optional>

#include "veltrix/rdm/uid.hpp"
#include "veltrix/rdm/universe.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::state::wire {

struct WireHeader {
  std::uint64_t started_at_unix_ms = 0;
  rdm::Uid controller_uid{};
  bool simulated = false;
  std::optional<rdm::PortAddress> universe;  // 0 to 32767
  friend bool operator==(const WireHeader&, const WireHeader&) = default;
};

const json::Codec& json_codec(const WireHeader*);

}  // namespace veltrix::state::wire
