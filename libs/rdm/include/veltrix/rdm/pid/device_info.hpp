#pragma once
// DeviceInfo: the 19-byte answer to DEVICE_INFO (0x0060). Values are kept
// exactly as the device sent them; judging them is the assessment's work.

#include <cstdint>
#include <span>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/pid/param_error.hpp"
#include "veltrix/rdm/pid/product/product_category.hpp"

namespace veltrix::json {
class Codec;
}  // namespace veltrix::json

namespace veltrix::rdm::pid {

struct DeviceInfo {
  static constexpr std::size_t kSize = 19;

  std::uint16_t protocol_version = 0;  // 0x0100 for E1.20-2010
  std::uint16_t model_id = 0;
  product::ProductCategory product_category;
  std::uint32_t software_version_id = 0;
  std::uint16_t dmx_footprint = 0;
  std::uint8_t personality_current = 0;  // 1-based
  std::uint8_t personality_count = 0;
  std::uint16_t dmx_start_address = 0;  // 1-512, or 0xFFFF without a footprint
  std::uint16_t sub_device_count = 0;
  std::uint8_t sensor_count = 0;

  // Exactly 19 bytes, else wrong_length(19, n). Any 19 bytes decode to a
  // record that encodes back to the same bytes.
  static Result<DeviceInfo, ParamError> decode(std::span<const std::uint8_t> data);
  std::vector<std::uint8_t> encode() const;

  friend bool operator==(const DeviceInfo&, const DeviceInfo&) = default;
};

// JSON: an object of the ten fields in order, every one required and always
// written; also read as an array of the ten in order. Schema "DeviceInfo".
const json::Codec& json_codec(const DeviceInfo*);

}  // namespace veltrix::rdm::pid
