/*
 * Yields config.footprint only when it differs from placing_footprint(), and nullopt when the two
 * agree.
 */
#include "veltrix/client/records/dmx_config.hpp"

namespace veltrix::client {

std::optional<std::uint16_t> device_info_disagrees(const findings::snapshot::DmxConfig& config) {
  if (config.placing_footprint() == config.footprint) return std::nullopt;
  return config.footprint;
}

}  // namespace veltrix::client
