#pragma once
// Presence: whether one unit of a line still answers, as a presence check
// of the line reports it.

#include "veltrix/rdm/uid.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::session {

// One unit's presence: whether it answered (or was heard at all).
struct Presence {
  rdm::Uid uid;
  bool answering = false;
  friend bool operator==(const Presence&, const Presence&) = default;
};
// JSON: {"uid": "7FF0:00000002", "answering": true}.
const ::veltrix::json::Codec& json_codec(const Presence*);

}  // namespace veltrix::session
