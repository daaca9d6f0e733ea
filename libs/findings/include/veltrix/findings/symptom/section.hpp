#pragma once
// Section: where in a report a piece of evidence sits, so that a user
// interface can point at it.

#include <cstdint>

namespace veltrix::json {
class Codec;
}

namespace veltrix::findings::symptom {

enum class Section : std::uint8_t {
  Config,    // "config": the DMX configuration
  State,     // "state": settings, state and the unit's own communication counters
  SelfTest,  // "self_test"
  Status,    // "status": the status messages
  Sensors,   // "sensors"
  Line,      // "line": across the units on the line, not this one alone
};

// JSON form: the name as a string ("self_test"); also read from {"line": null}.
const json::Codec& json_codec(const Section*);

}  // namespace veltrix::findings::symptom
