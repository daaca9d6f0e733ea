#pragma once
// Readings: one decoded setting or state of a fixture said in words. Each
// reading is a "reading-" message that carries the value twice, as a short
// lower-case word the translation selects on and as the raw number, so that a
// code newer than the translation still renders as "unknown (5)".
//
//   readings::lamp_state(0x7F)      // reading-lamp-state {state: "error", code: 127}
//   readings::level(32768)          // reading-level {percent: 50.0} -> "50%"
//
// Pure functions of the decoded records (libs/rdm's pid:: codecs); none fails.
// The pieces the translation shares between readings ("reading-preset-scene",
// "reading-numbered-position", "reading-no-signal-when", "reading-tenths") are
// referenced by the resource and render with the referring message's
// arguments; they are never built here.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "veltrix/text/message.hpp"
#include "veltrix/rdm/pid/config/preset.hpp"
#include "veltrix/rdm/pid/e1_37_1/block_address.hpp"
#include "veltrix/rdm/pid/e1_37_1/lock_state.hpp"
#include "veltrix/rdm/pid/e1_37_1/minimum_level.hpp"
#include "veltrix/rdm/pid/e1_37_1/no_signal_mode.hpp"
#include "veltrix/rdm/pid/e1_37_1/setting.hpp"

namespace veltrix::findings::readings {

using text::Message;

// --- coded values: {word, code}; a code outside the table is "unknown".
Message lamp_state(std::uint8_t code);         // "reading-lamp-state": state, code
Message power_state(std::uint8_t code);        // "reading-power-state": state, code
Message lamp_on_mode(std::uint8_t code);       // "reading-lamp-on-mode": mode, code
Message identify_mode(std::uint8_t code);      // "reading-identify-mode": mode, code
Message merge_mode(std::uint8_t code);         // "reading-merge-mode": mode, code
Message self_test_status(std::uint8_t code);   // "reading-self-test-status": status, code
Message shipping_lock(std::uint8_t code);      // "reading-shipping-lock": state, code
Message preset_programmed(std::uint8_t code);  // "reading-preset-programmed": state, code

// "reading-lock-state": locked, named, description, current, count. An empty
// description counts as absent.
Message lock_state(const rdm::pid::e1_37_1::LockState& lock,
                   std::optional<std::string_view> description = std::nullopt);

// "reading-block-address": contiguous, base (0 when the modules are not one
// block), footprint.
Message block_address(const rdm::pid::e1_37_1::BlockAddress& block);

// "reading-level": percent (Float, see percent_of_level).
Message level(std::uint16_t level);

// "reading-minimum-level": split, rising, falling (Floats), holds.
Message minimum_level(const rdm::pid::e1_37_1::MinimumLevel& minimum);

// "reading-preset-playback": mode, scene, level (the raw byte).
Message preset_playback(const rdm::pid::config::PresetPlayback& playback);

// Adds the scene words to a message being built: mode ("off" for 0, "all"
// for 0xFFFF, otherwise "scene") and scene (the number).
Message scene_args(Message message, std::uint16_t scene);

// "reading-numbered" (curve, output response time, modulation frequency):
// labelled, label, current, count, hz_known, hz. An empty label counts as
// absent; `hz` only for the modulation frequency.
Message numbered(const rdm::pid::e1_37_1::Setting& setting,
                 std::optional<std::string> label = std::nullopt,
                 std::optional<std::uint32_t> hz = std::nullopt);

// "reading-no-signal" (DMX_FAIL_MODE, DMX_STARTUP_MODE): mode, scene,
// hold_forever, delay, whole, tenth, dark, full, level (whole percent),
// hold_infinite, hold, hold_whole, hold_tenth.
Message no_signal(const rdm::pid::e1_37_1::NoSignalMode& mode);

// A 16-bit level in percent: a whole number when within 0.05 of one, else one
// decimal (halves away from zero). 1000 -> 1.5, 65534 -> 100, 100 -> 0.2.
double percent_of_level(std::uint16_t level);
// An 8-bit level in whole percent, halves away from zero. 128 -> 50.
std::int64_t percent_of_byte(std::uint8_t level);

}  // namespace veltrix::findings::readings
