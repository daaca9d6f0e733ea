#pragma once
// The parts a simulated unit is made of: sensors, slots, manufacturer
// parameters, lock, dimmer settings, ACK_TIMER deferrals, queued messages and
// self-tests. Plain records; the unit (sim_device.hpp) holds them.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "veltrix/rdm/nack_reason.hpp"
#include "veltrix/rdm/pid/config/descriptions.hpp"
#include "veltrix/rdm/pid/e1_37_1/dimmer_info.hpp"
#include "veltrix/rdm/pid/e1_37_1/minimum_level.hpp"
#include "veltrix/rdm/pid/sensor/sensor_definition.hpp"

namespace veltrix::rdm::sim {

using Bytes = std::vector<std::uint8_t>;

// One sensor of a unit. Its number is its position in the unit's list and
// equals the definition's number.
struct SimSensor {
  pid::sensor::SensorDefinition definition;
  // The value the output response never passes: an upper bound while
  // output_step is positive, a lower bound while it is zero or negative.
  std::optional<std::int16_t> ceiling;
  // Without DMX the reading walks back towards this value by |output_step|
  // per read; reaching it clears the field.
  std::optional<std::int16_t> rest;
  std::int16_t value = 0;
  std::int16_t lowest = 0;
  std::int16_t highest = 0;
  std::int16_t recorded = 0;
  // Added (saturating) to the reading at every GET SENSOR_VALUE; 0 = steady.
  std::int16_t drift = 0;
  // Change of the reading per read at full DMX level, scaled by level / 255.
  std::int16_t output_step = 0;
};

// One DMX slot; its offset is its position in the unit's list.
struct SimSlot {
  std::string label;           // SLOT_DESCRIPTION
  std::uint16_t slot_id = 0;   // SLOT_INFO label id, or the primary's offset for a secondary slot
  std::uint8_t slot_type = 0;  // 0 primary, 1 secondary fine, ...
  std::uint8_t default_value = 0;
};

// An E1.37-5 description document of a manufacturer parameter.
struct SimMetadata {
  std::uint16_t version = 0;  // METADATA_PARAMETER_VERSION
  std::string document;       // METADATA_JSON
};

// One manufacturer-specific parameter.
struct SimParam {
  pid::config::ParameterDescription description;
  Bytes value;                      // answered by GET, replaced by SET
  std::vector<std::string> labels;  // ENUM_LABEL: label value k is entry k
  std::optional<SimMetadata> metadata;
  std::optional<NackReason> forced_nack;  // every GET and SET answers this NACK
  bool described = true;                  // PARAMETER_DESCRIPTION answers for it

  std::uint16_t pid() const;
  // The parameter with its labels replaced by copies of `labels`.
  SimParam with_enum_labels(const std::vector<std::string_view>& labels) &&;
  SimParam with_enum_labels(const std::vector<std::string_view>& labels) const&;
};

// LOCK_PIN, LOCK_STATE, LOCK_STATE_DESCRIPTION.
struct SimLock {
  std::vector<std::string> states;  // description of state n is entry n - 1
  std::uint16_t pin = 0;
  bool pin_readable = true;
  std::uint8_t state = 0;  // 0 = unlocked
};

// One entry of MODULATION_FREQUENCY_DESCRIPTION.
struct SimModulationFrequency {
  std::uint32_t frequency = 0;  // Hz
  std::string description;
};

// E1.37-1 dimmer settings.
struct SimDimmer {
  std::vector<std::string> curves;          // CURVE_DESCRIPTION, curve n is entry n - 1
  std::vector<std::string> response_times;  // OUTPUT_RESPONSE_TIME_DESCRIPTION
  std::vector<SimModulationFrequency> modulation_frequencies;
  // MAXIMUM_LEVEL; absent also makes DIMMER_INFO report its limits as 0xFFFF.
  std::optional<std::uint16_t> maximum_level;
  // Limits, resolution and split-levels flag; the curve count is answered
  // from `curves`.
  pid::e1_37_1::DimmerInfo info{};
  // MINIMUM_LEVEL; absent also makes DIMMER_INFO report its limits and the
  // split-levels flag as 0.
  std::optional<pid::e1_37_1::MinimumLevel> minimum_level;
  std::uint8_t curve = 1;  // current choices, 1-based
  std::uint8_t response_time = 1;
  std::uint8_t modulation_frequency = 1;
};

// ACK_TIMER deferrals of one PID: `left` GETs are deferred, the next one is
// answered and `left` reloads from `per_cycle`.
struct SimAckTimer {
  std::uint16_t time = 0;  // estimate sent with ACK_TIMER, in 100 ms units
  std::uint8_t left = 0;
  std::uint8_t per_cycle = 0;
  friend bool operator==(const SimAckTimer&, const SimAckTimer&) = default;
};

// One answer to GET QUEUED_MESSAGE.
struct QueuedMessage {
  std::uint16_t pid = 0;
  Bytes data;
  friend bool operator==(const QueuedMessage&, const QueuedMessage&) = default;
};

// One SELFTEST_ENHANCED entry; its number is its position plus one.
struct SimSelfTest {
  std::uint16_t flags = 0;  // bit 0: stops by itself; bit 1: DMX output restricted
  std::uint16_t result_code = 0;
  std::uint8_t status = 0;  // 0 no support ... 7 complete, see result code
};

// Every `every`-th reply of the unit is `delay` late.
struct LateReplies {
  std::chrono::steady_clock::duration delay{0};
  std::uint32_t every = 1;
  std::uint32_t counter = 0;
};

// Every `every`-th request addressed to the unit goes unanswered.
struct LostRequests {
  std::uint32_t every = 1;
  std::uint32_t counter = 0;
};

}  // namespace veltrix::rdm::sim
