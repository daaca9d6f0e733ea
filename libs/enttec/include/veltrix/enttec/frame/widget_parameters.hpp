#pragma once
// frame::WidgetParameters: the widget's answer to the parameters request
// (label 3): firmware version, DMX output timing and its user configuration.
//
//   bytes 0-1  firmware     little-endian; high byte major, low byte minor
//   byte  2    break_time   in the widget's units
//   byte  3    mab_time     mark-after-break, in the widget's units
//   byte  4    rate         DMX frames per second
//   bytes 5..  user_config  possibly none

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace veltrix::enttec::frame {

struct WidgetParameters {
  std::uint16_t firmware = 0;
  std::uint8_t break_time = 0;
  std::uint8_t mab_time = 0;
  std::uint8_t rate = 0;
  std::vector<std::uint8_t> user_config;

  std::uint8_t firmware_major() const { return static_cast<std::uint8_t>(firmware >> 8); }
  std::uint8_t firmware_minor() const { return static_cast<std::uint8_t>(firmware & 0xFF); }

  // The parameters, or nothing when the payload is shorter than 5 bytes (the
  // caller treats that as a malformed reply).
  static std::optional<WidgetParameters> decode(std::span<const std::uint8_t> payload);

  friend bool operator==(const WidgetParameters&, const WidgetParameters&) = default;
};

}  // namespace veltrix::enttec::frame
