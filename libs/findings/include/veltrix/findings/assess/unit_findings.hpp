#pragma once
// The rules that judge what was read of a unit: its DMX configuration, its
// communication counters, its self-tests, a sub-device's status threshold and
// the counters it answers for without listing them; and the two helpers that
// make no findings, the footprint a unit is placed by and the rating of one
// sensor value. Pure functions of decoded values: nothing is read from the
// line and no state is kept. A value that was not read is not passed, and its
// rule stays silent.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "veltrix/findings/assess/finding.hpp"
#include "veltrix/findings/assess/unlisted_counter.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/rdm/pid/comms/comms_status.hpp"
#include "veltrix/rdm/pid/config/self_test_enhanced.hpp"
#include "veltrix/rdm/pid/device_info.hpp"
#include "veltrix/rdm/pid/e1_37_5/comms_status_nsc.hpp"
#include "veltrix/rdm/pid/sensor/sensor_definition.hpp"

namespace veltrix::findings::assess {

// The one footprint a unit's channels are placed by: DEVICE_INFO's without a
// personality footprint; the personality's when the model is known to report
// one DEVICE_INFO footprint in every personality (`footprint_stuck`); else
// the smaller of the two.
std::uint16_t placing_footprint(std::uint16_t device_info_footprint,
                                std::optional<std::uint16_t> personality_footprint,
                                bool footprint_stuck);

// Findings on the DMX configuration: no footprint, no address, the address
// range the footprint runs to (a unit that fits says so too), an address
// outside 1 to 512, a personality footprint disagreeing with DEVICE_INFO, a
// current personality outside the count. `start_address` is the address in
// effect (DMX_START_ADDRESS, or DEVICE_INFO's when that went unanswered).
std::vector<Finding> config_findings(const rdm::pid::DeviceInfo& info, std::uint16_t start_address,
                                     std::optional<std::uint16_t> personality_footprint,
                                     bool footprint_stuck, const text::Locale& locale);

// "comms-errors" (warning) when any COMMS_STATUS count is not 0.
std::optional<Finding> comms_finding(const rdm::pid::comms::CommsStatus& comms,
                                     const text::Locale& locale);

// "comms-nsc-errors" (warning) when COMMS_STATUS_NSC gives an error count
// other than 0; `comms` is COMMS_STATUS when it was read.
std::optional<Finding> comms_nsc_finding(const rdm::pid::e1_37_5::CommsStatusNsc& nsc,
                                         const std::optional<rdm::pid::comms::CommsStatus>& comms,
                                         const text::Locale& locale);

// One self-test as read: its SELF_TEST_DESCRIPTION text, the unit's label for
// its result code (when it has one) and its SELFTEST_ENHANCED status.
struct SelfTestRead {
  std::uint8_t number = 0;
  std::string description;                  // "" when unknown
  std::optional<std::string> result_label;  // ENUM_LABEL of the result code
  rdm::pid::config::SelfTestEntry status;   // state code and flags
};

// For each self-test in order: "self-test-running" (warning) for an active
// test that restricts DMX512 output, "self-test-failed" (error),
// "self-test-result" (warning) for a result code to read.
std::vector<Finding> self_test_findings(std::span<const SelfTestRead> tests,
                                        const text::Locale& locale);

// A sub-device set to report no status messages (threshold 0, warning) or
// errors only (4 or 0x14, ok).
std::optional<Finding> sub_device_threshold_finding(std::uint16_t number, std::uint8_t threshold,
                                                    const text::Locale& locale);

// "counters-unlisted" (ok) naming every counter the unit answered for without
// listing it, in the order given; nothing for an empty list.
std::optional<Finding> unlisted_counters_finding(
    std::span<const assess::UnlistedCounter> counters, const text::Locale& locale);

// The severity of one sensor value against its definition: error outside the
// range, warning outside the normal band, ok inside (limits inclusive, values
// as sent). A sensor whose limits are upside down, or whose unit cannot be
// one of its type, is not rated (ok); a pair of equal limits checks nothing.
Severity sensor_severity(const rdm::pid::sensor::SensorDefinition& definition, std::int16_t value);

// Whether `unit` can be the unit of a sensor of `type` (E1.20 Tables A-12 and
// A-13); types other than the six physical ones take any unit.
bool unit_fits(std::uint8_t type, std::uint8_t unit);
// A definition that contradicts itself (limits upside down, or a unit its
// type cannot have): shown, never rated.
bool definition_contradicts(const rdm::pid::sensor::SensorDefinition& definition);

}  // namespace veltrix::findings::assess
