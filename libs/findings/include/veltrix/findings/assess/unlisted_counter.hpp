#pragma once
// UnlistedCounter: a counter the unit answered for although its
// SUPPORTED_PARAMETERS leaves the PID out.

#include <cstdint>
#include <optional>
#include <string>

#include "veltrix/text/sentence.hpp"

namespace veltrix::json {
class Codec;
}  // namespace veltrix::json

namespace veltrix::findings::assess {

struct UnlistedCounter {
  std::string counter;    // a count name of the counters ("device_hours"), or "lamp_state"
  std::uint16_t pid = 0;  // the PID that answered
  std::optional<std::uint32_t> value;   // absent for the lamp state
  std::optional<text::Sentence> state;  // what LAMP_STATE answered; absent for the counts

  friend bool operator==(const UnlistedCounter&, const UnlistedCounter&) = default;
};

// JSON form: `value` and `state` left out when absent.
const json::Codec& json_codec(const UnlistedCounter*);

}  // namespace veltrix::findings::assess
