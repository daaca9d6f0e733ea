#pragma once
// FinishRecord: what finishing a repair did to one unit that its closing
// report cannot show: the counters as they read before their reset, and that
// the report it sits beside was the closing one. Stored by the captures store
// as "<UID>/<stamp>-finish.json".

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "veltrix/text/locale.hpp"
#include "veltrix/text/sentence.hpp"
#include "veltrix/rdm/pid/config/counter.hpp"
#include "veltrix/rdm/rdm_error.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::findings::finish {

// What RECORD_SENSORS reached.
struct Recorded {
  std::uint8_t root_sensors = 0;  // sensors on the root device recorded
  std::uint16_t sub_devices = 0;  // modules the all-call recorded on

  friend bool operator==(const Recorded&, const Recorded&) = default;
};

// One counter reset.
struct CounterReset {
  rdm::pid::config::Counter counter = rdm::pid::config::Counter::DeviceHours;
  std::optional<std::uint32_t> before;  // absent when the unit would not say
  std::uint32_t after = 0;

  friend bool operator==(const CounterReset&, const CounterReset&) = default;
};

struct FinishRecord {
  rdm::Uid uid;
  std::uint64_t finished_at_unix_ms = 0;  // the closing report's taken_at_unix_ms
  std::optional<Recorded> recorded;
  std::vector<CounterReset> reset;       // in the order reset
  std::vector<text::Sentence> problems;  // what finishing failed to do

  friend bool operator==(const FinishRecord&, const FinishRecord&) = default;
};

// A unit's refusal during finishing ("finish-record-refused",
// "finish-record-modules-refused"): the message `id` with "uid" (its text
// form) and "error" (the error's sentence), rendered in `locale`.
text::Sentence refusal(std::string_view id, const rdm::Uid& uid, const rdm::RdmError& error,
                       const text::Locale& locale);

// JSON: every member always written ("recorded" and "before" as null when
// absent). Read from objects (members in any order) or positional arrays;
// required: "uid", "finished_at_unix_ms", "reset"; both members of Recorded;
// "counter" and "after". Schemas "FinishRecord", "Recorded", "CounterReset".
const json::Codec& json_codec(const Recorded*);
const json::Codec& json_codec(const CounterReset*);
const json::Codec& json_codec(const FinishRecord*);

}  // namespace veltrix::findings::finish
