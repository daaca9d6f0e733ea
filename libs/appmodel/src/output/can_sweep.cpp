// Whether a mode sweep may be opened on a unit now: the unit is read, has
// personalities to sweep and a place on the line, and nothing else holds
// the line.

#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/output/output_facts.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "monitor/monitor_running.hpp"

namespace veltrix::appmodel {

namespace {

constexpr std::uint16_t kNoAddress = 0xFFFF;  // DEVICE_INFO's start address of a unit without one

}  // namespace

bool OutputModel::can_sweep(const std::string& uid) const {
  const std::optional<std::string> unit =
      uid.empty() ? core_facts_.selected_uid() : std::optional(uid);
  if (!unit) return false;
  auto found = readings_.snapshots().find(*unit);
  if (found == readings_.snapshots().end() || !found->second) return false;
  const findings::snapshot::DmxConfig& config = found->second->config;
  if (config.personality_count < 2) return false;
  if (config.footprint < 1) return false;
  if (config.start_address == kNoAddress) return false;
  if (core_facts_.busy()) return false;
  if (facts_.dmx_held()) return false;
  if (facts_.channel_walk_open()) return false;
  // Mend: a monitor's record stays after it ended, until the next start; a
  // test of its presence alone blocked every sweep after any monitoring
  // until the line was disconnected. It must be running (present and not
  // ended); a failed one that was not stopped still holds the line.
  if (monitor_running(monitor_)) return false;
  return !facts_.sweep_open();
}

}  // namespace veltrix::appmodel
