#pragma once
// read_sub_devices: every sub-device the root's DEVICE_INFO counts (the
// modules of a rack, the cells of a multi-cell fixture), each read into a
// SubDeviceReport with its own sensors and DMX configuration, and the holes
// in the numbering noted.

#include <cstdint>
#include <optional>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/findings/snapshot/footprint_quirks.hpp"
#include "veltrix/findings/snapshot/problems.hpp"
#include "veltrix/findings/snapshot/sensor_source.hpp"
#include "veltrix/findings/snapshot/status_entry.hpp"
#include "veltrix/findings/snapshot/sub_device_report.hpp"
#include "veltrix/findings/snapshot/supported.hpp"
#include "veltrix/rdm/controller.hpp"

namespace veltrix::findings::snapshot {

// The largest sub-device count E1.20 allows, and how many are read at most.
inline constexpr std::uint16_t kMaxSubDeviceCount = 65520;
inline constexpr std::uint16_t kSubDevicesRead = 512;

struct SubDevices {
  std::vector<SubDeviceReport> reports;  // ascending number
  // The last supported-parameter list read from a sub-device.
  std::optional<Supported> supported;
  // The definition of every sub-device sensor reading, in the order read.
  std::vector<SensorSource> sensor_sources;
};

// Scans numbers 1 to 512 until `count` sub-devices (at most 512) answered
// DEVICE_INFO. A refusal with NR_SUB_DEVICE_OUT_OF_RANGE within the count is
// a gap, noted once per run of numbers; beyond the count it is passed over.
// "Out of time" on a DEVICE_INFO ends the scan with what was read. Each
// report's rollup folds in the `status` entries that name it; a sub-device's
// problems carry its number. Only a transport failure or a cancellation fails.
Result<SubDevices, rdm::RdmError> read_sub_devices(rdm::Controller& controller, const rdm::Uid& uid,
                                                   std::uint16_t count,
                                                   const std::optional<Supported>& root_supported,
                                                   const std::vector<StatusEntry>& status,
                                                   const FootprintQuirks& library,
                                                   const text::Locale& locale, Problems& problems);

}  // namespace veltrix::findings::snapshot
