#pragma once
// StatusAppeared, StatusCleared: the bodies of the two monitor change events
// about status messages: a message the unit started reporting, and one it
// stopped reporting. Each holds the one status entry.
//
// A change event is buffered whole and its kind taken out first; the body is
// then read from the event's text or value (json::read_event_body,
// json::event_body_from_value):
//
//   auto e = json::read_event_body<StatusAppeared>(R"({"kind":"status_appeared","entry":{...}})");

#include "veltrix/findings/snapshot/status_entry.hpp"

namespace veltrix::json {
class Codec;
}  // namespace veltrix::json

namespace veltrix::tasks::poll {

struct StatusAppeared {
  findings::snapshot::StatusEntry entry;
  friend bool operator==(const StatusAppeared&, const StatusAppeared&) = default;
};

struct StatusCleared {
  findings::snapshot::StatusEntry entry;
  friend bool operator==(const StatusCleared&, const StatusCleared&) = default;
};

// Struct-variant records "Delta::StatusAppeared" and "Delta::StatusCleared",
// one required field `entry`.
const json::Codec& json_codec(const StatusAppeared*);
const json::Codec& json_codec(const StatusCleared*);

}  // namespace veltrix::tasks::poll
