#pragma once
// What a monitor session last knew of its unit, for telling the next poll's
// changes: each looks through the polls from the newest back, answered polls
// only, then through `earlier` (older polls, such as a session's folded
// newest values, likewise newest last), and falls back on the baseline reading.

#include <cstdint>
#include <optional>
#include <span>

#include "veltrix/findings/assess/severity.hpp"
#include "veltrix/tasks/poll/sample.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"

namespace veltrix::tasks::monitor {

struct LastConfig {
  std::optional<std::uint16_t> start_address;
  std::optional<std::uint8_t> personality;

  friend bool operator==(const LastConfig&, const LastConfig&) = default;
};

// The COMMS_STATUS counters of the newest answered poll that has them, else
// the baseline's (possibly none).
std::optional<rdm::pid::comms::CommsStatus> last_comms(const findings::snapshot::DiagnosticSnapshot& baseline,
                                                       std::span<const poll::LeanSample> samples,
                                                       std::span<const poll::LeanSample> earlier = {});
// Likewise for COMMS_STATUS_NSC.
std::optional<rdm::pid::e1_37_5::CommsStatusNsc> last_comms_nsc(
    const findings::snapshot::DiagnosticSnapshot& baseline, std::span<const poll::LeanSample> samples,
    std::span<const poll::LeanSample> earlier = {});

// Start address and personality, each from the newest answered poll that
// read it, else the baseline's device information. A poll that could not
// read one of them (out of time, refused) does not hide the value before
// it, so a change is still told by the next poll that reads it.
LastConfig last_config(const findings::snapshot::DiagnosticSnapshot& baseline,
                       std::span<const poll::LeanSample> samples,
                       std::span<const poll::LeanSample> earlier = {});

// The severity the sensor had in the newest answered poll that read it, else
// in the baseline (its root sensors for sub-device 0, else that sub-device's
// report), else none.
std::optional<findings::assess::Severity> last_sensor_severity(const findings::snapshot::DiagnosticSnapshot& baseline,
                                                     std::span<const poll::LeanSample> samples,
                                                     std::uint16_t sub_device,
                                                     std::uint8_t number,
                                                     std::span<const poll::LeanSample> earlier = {});

}  // namespace veltrix::tasks::monitor
