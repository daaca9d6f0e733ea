#pragma once
// Parameter data a scripted unit answers with in the diagnostics tests.

#include <cstdint>

#include "veltrix/rdm/pid/config/descriptions.hpp"
#include "veltrix/rdm/pid/device_info.hpp"
#include "veltrix/rdm/transport.hpp"

namespace veltrix::test {

// DEVICE_INFO of model 0x0042 with `footprint`, personality 1 of `count`, at `address`.
inline rdm::Bytes device_info(std::uint16_t footprint, std::uint8_t count,
                              std::uint16_t address = 1) {
  rdm::pid::DeviceInfo info;
  info.protocol_version = 0x0100;
  info.model_id = 0x0042;
  info.dmx_footprint = footprint;
  info.personality_current = 1;
  info.personality_count = count;
  info.dmx_start_address = address;
  return info.encode();
}

// DMX_PERSONALITY_DESCRIPTION of personality `number`.
inline rdm::Bytes personality_description(std::uint8_t number, std::uint16_t footprint,
                                          const char* description) {
  rdm::pid::config::PersonalityDescription d;
  d.number = number;
  d.footprint = footprint;
  d.description.shown = description;
  return d.encode();
}

}  // namespace veltrix::test
