/*
 * Unpacks the body of a widget's parameters reply, refusing one too short for the fixed fields.
 */
#include "veltrix/enttec/frame/widget_parameters.hpp"

namespace veltrix::enttec::frame {

std::optional<WidgetParameters> WidgetParameters::decode(std::span<const std::uint8_t> payload) {
  if (payload.size() < 5) return std::nullopt;
  WidgetParameters p;
  // Low byte first. A 5-byte payload leaves user_config empty.
  p.firmware = static_cast<std::uint16_t>(payload[0] | (payload[1] << 8));
  p.break_time = payload[2];
  p.mab_time = payload[3];
  p.rate = payload[4];
  p.user_config.assign(payload.begin() + 5, payload.end());
  return p;
}

}  // namespace veltrix::enttec::frame
