#pragma once
// The bench fixtures' shared pieces: the aura's slot list and the reader of
// scene numbers written in the line's configuration. The fixtures themselves
// are SimDevice::sim_dimmer, SimDevice::mac_aura and SimDevice::sim_rack.
//
//   auto scene = sim_scene("VELTRIX_SIM_PLAYBACK", " 3 ", unit.preset_info);  // 3

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/pid/e1_37_1/preset_info.hpp"
#include "veltrix/rdm/sim/sim_parts.hpp"

namespace veltrix::rdm::sim {

// The 25 slots of the aura's "Standard (16-bit)" personality, by offset.
std::vector<SimSlot> aura_standard_slots();

// A scene number from 1 to 65534, or 0xFFFF for "all", read from `text`
// (white space around it ignored). `name` names the setting in the error
// texts: "{name}: "{text}" is not a scene number or "all"" and, beyond the
// unit's last scene, "{name}: that unit's scenes end at {max}, not {text}".
Result<std::uint16_t, std::string> sim_scene(
    std::string_view name, std::string_view text,
    const std::optional<pid::e1_37_1::PresetInfo>& presets);

}  // namespace veltrix::rdm::sim
