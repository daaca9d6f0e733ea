#pragma once
// take_snapshot_within: the engine's one way of reading a unit. Reads one RDM
// responder into a DiagnosticSnapshot in a fixed order (queue, supported
// parameters, sensors, DMX configuration, status, sub-devices, counters,
// extras, self-tests, the parameter dump) under a time budget, every
// per-parameter failure kept as a problem sentence. Only DEVICE_INFO or the
// identity failing, a transport failure or a cancellation fails the read.
// Within one read each GET is sent once: a step that asks what an earlier
// one already asked gets the same answer without a round trip.
//
//   auto read = take_snapshot_within(controller, uid, tables, library, locale,
//                                    std::chrono::seconds(300));
//   if (read) show(read->first);   // monitor: keep read->second
//
// The controller comes back with its deadline and patience as they were, and
// its late and out-of-time flags raised if they were before or went up
// during the read, however the read ends (an exception included).

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/findings/manufacturer_pids/manufacturer_pids.hpp"
#include "veltrix/findings/snapshot/footprint_quirks.hpp"
#include "veltrix/findings/snapshot/counters.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/findings/snapshot/manufacturer_source.hpp"
#include "veltrix/findings/snapshot/problems.hpp"
#include "veltrix/findings/snapshot/sensor_source.hpp"
#include "veltrix/findings/snapshot/status_entry.hpp"
#include "veltrix/findings/snapshot/supported.hpp"
#include "veltrix/rdm/clock.hpp"
#include "veltrix/rdm/controller.hpp"
#include "veltrix/rdm/device_identity.hpp"
#include "veltrix/rdm/pid/device_info.hpp"
#include "veltrix/rdm/sub_device.hpp"

namespace veltrix::findings::snapshot {

// What a caller polling the same unit reuses of a snapshot.
struct SnapshotContext {
  // The root's sensors first (sub-device 0), then each sub-device's.
  std::vector<SensorSource> sensor_sources;
  std::optional<Supported> supported;
  std::optional<Supported> sub_device_supported;
  StatusDescriptions status_descriptions;
  NackDescriptions nack_descriptions;
};

using SnapshotRead = std::pair<DiagnosticSnapshot, SnapshotContext>;

// Reads `uid`. `budget` bounds the read after the identity (an earlier
// deadline the controller already has is kept); running out of it is not a
// failure: the snapshot holds what was read, "problem-out-of-time" first.
Result<SnapshotRead, rdm::RdmError> take_snapshot_within(
    rdm::Controller& controller, const rdm::Uid& uid,
    const manufacturer_pids::ManufacturerPids& tables, const FootprintQuirks& library,
    const text::Locale& locale, rdm::Duration budget);

// DEVICE_INFO of `root`, asked patiently and once more when unanswered; a
// late answer and a second asking are noted. Any other failure is returned.
Result<rdm::pid::DeviceInfo, rdm::RdmError> needed(const rdm::SubDevice& root, Problems& problems);

// The brand: the unit's MANUFACTURER_LABEL without the white space around it
// when that leaves text, else the registry's name of the manufacturer id.
std::pair<std::optional<std::string>, ManufacturerSource> resolve_manufacturer(
    std::uint16_t manufacturer_id, const rdm::DeviceIdentity& identity);

// The worst severity of a snapshot: its sensors, status entries, the
// findings of its configuration, extras and self-tests, and the rollup of
// each sub-device; ok when there is none.
assess::Severity rollup_of(const DiagnosticSnapshot& snapshot);

}  // namespace veltrix::findings::snapshot
