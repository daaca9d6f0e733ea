#pragma once
// Settings and state findings: a unit that is locked, in standby, playing a
// preset, capped in level, hung upside down or told what to do without a
// signal. Warnings for what changes the output; notes (ok) for no-signal
// behaviour, orientation and identify. Pure functions of decoded values; a
// value that was not read is absent and its part of a rule stays silent.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "veltrix/findings/assess/finding.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/rdm/pid/config/preset.hpp"
#include "veltrix/rdm/pid/e1_37_1/dimmer_info.hpp"
#include "veltrix/rdm/pid/e1_37_1/lock_state.hpp"
#include "veltrix/rdm/pid/e1_37_1/minimum_level.hpp"
#include "veltrix/rdm/pid/e1_37_1/no_signal_mode.hpp"

namespace veltrix::findings::assess {

// The state values a unit answered.
struct UnitState {
  std::optional<std::uint8_t> shipping_lock;  // SHIPPING_LOCK: 0 off, 1 locked, 2 partial
  std::optional<rdm::pid::e1_37_1::LockState> lock;
  std::optional<std::string> lock_description;  // LOCK_STATE_DESCRIPTION of the current state
  std::optional<std::uint8_t> power_state;  // POWER_STATE: 0 off, 1 shutdown, 2 standby, 255 normal
  std::optional<rdm::pid::config::PresetPlayback> preset_playback;
};

// In order, each a warning: shipping lock, lock state, reduced power, preset
// playback.
std::vector<Finding> state_findings(const UnitState& state, const text::Locale& locale);

// "no-signal-output" (ok) for DMX_STARTUP_MODE, then DMX_FAIL_MODE, when the
// unit lights up on its own (not for an infinite delay, nor for scene 0 at
// level 0).
std::vector<Finding> no_signal_findings(
    const std::optional<rdm::pid::e1_37_1::NoSignalMode>& startup,
    const std::optional<rdm::pid::e1_37_1::NoSignalMode>& fail, const text::Locale& locale);

// A setting that points at a preset scene.
struct SceneReference {
  std::string use;  // "playback", "fail" or "startup"
  std::uint16_t scene = 0;
  bool programmed = false;  // as PRESET_STATUS reports it
};

// "preset-empty" (warning) for each reference to a scene not programmed.
std::vector<Finding> preset_findings(std::span<const SceneReference> references,
                                     const text::Locale& locale);

// The dimmer settings a unit answered.
struct DimmerState {
  std::optional<std::uint8_t> burn_in_hours;   // BURN_IN
  std::optional<std::uint16_t> maximum_level;  // MAXIMUM_LEVEL
  std::optional<rdm::pid::e1_37_1::MinimumLevel> minimum_level;
  std::optional<rdm::pid::e1_37_1::DimmerInfo> info;  // DIMMER_INFO
};

// In order, each a warning: burn-in, a maximum level below the limit, preheat.
std::vector<Finding> dimmer_findings(const DimmerState& dimmer, const text::Locale& locale);

// "orientation-inverted" for pan, tilt or both, then "orientation-swapped";
// each ok. A value not read counts as not set.
std::vector<Finding> orientation_findings(std::optional<bool> pan_invert,
                                          std::optional<bool> tilt_invert,
                                          std::optional<bool> pan_tilt_swap,
                                          const text::Locale& locale);

// "identifying-now" (ok) while IDENTIFY_DEVICE reports identify on.
std::optional<Finding> identifying_finding(bool identifying, const text::Locale& locale);

// "identify-timeout" (ok) for an IDENTIFY_TIMEOUT other than 0.
std::optional<Finding> identify_timeout_finding(std::uint16_t seconds, const text::Locale& locale);

// A level as a whole percent of `full`, halves rounded away from zero.
std::int64_t percent_of(std::uint32_t level, std::uint32_t full);

}  // namespace veltrix::findings::assess
