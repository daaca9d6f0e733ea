#pragma once
// read_extras: the device facts beyond the core identity (serial number,
// URLs, tags, lamp and power states, pan and tilt, lock, DMX fail and
// start-up modes, identify, presets, dimmer settings, the line's error
// counters, proxied devices) with the findings their answers raise. Every one
// is optional: a unit that answers none of them is not at fault.
//
// DeviceExtras::set_serial, names_serial and names_total let the parameter dump take a
// serial number or a lifetime counter total from a manufacturer parameter
// the loaded tables name so.

#include <cstdint>
#include <optional>
#include <string>

#include "veltrix/core/result.hpp"
#include "veltrix/findings/manufacturer_pids/manufacturer_pids.hpp"
#include "veltrix/findings/snapshot/device_extras.hpp"
#include "veltrix/findings/snapshot/problems.hpp"
#include "veltrix/findings/snapshot/supported.hpp"
#include "veltrix/rdm/controller.hpp"
#include "veltrix/rdm/pid/text/device_text.hpp"

namespace veltrix::findings::snapshot {

// Reads the root of `uid`. A parameter the unit may lack is asked when
// `supported` is absent or lists it; IDENTIFY_DEVICE always. `discovery` is
// the unit's DISC_MUTE reply from the controller's last discovery. Only a
// transport failure or a cancellation fails.
Result<DeviceExtras, rdm::RdmError> read_extras(rdm::Controller& controller, const rdm::Uid& uid,
                                                std::uint16_t product_category,
                                                const std::optional<Supported>& supported,
                                                const text::Locale& locale, Problems& problems);

// Whether the tables name the manufacturer's `pid` "SERIAL_NUMBER".
bool names_serial(const manufacturer_pids::ManufacturerPids& tables, std::uint16_t manufacturer,
                  std::uint16_t pid);

// The counter the manufacturer's `pid` is the lifetime total of, by its name
// in the tables: "DEVICE_HOURS_TOTAL" gives "device_hours",
// "LAMP_HOURS_TOTAL" "lamp_hours", "POWER_CYCLES_TOTAL" "power_cycles".
std::optional<std::string> names_total(const manufacturer_pids::ManufacturerPids& tables,
                                       std::uint16_t manufacturer, std::uint16_t pid);

}  // namespace veltrix::findings::snapshot
