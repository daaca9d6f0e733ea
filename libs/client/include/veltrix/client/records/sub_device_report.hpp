#pragma once
// What the fixture report shows of one sub-device: its identity in the list
// and the heading it stands under.

#include <cstdint>
#include <string>

#include "veltrix/findings/snapshot/sub_device_report.hpp"

namespace veltrix::client {

// The sub-device's identity in a list: its number.
std::int64_t id(const findings::snapshot::SubDeviceReport& report);

// The device label in typographic quotes (even an empty one) and the model
// description when not empty, joined with " · ": "“Dock 3” · Dimmer module";
// the empty text when neither is there. The number is never used.
std::string display_name(const findings::snapshot::SubDeviceReport& report);

}  // namespace veltrix::client
