#pragma once
// MinimumLevel: MINIMUM_LEVEL (0x0341), the floor an output holds. The same
// 5 bytes for the GET reply and the SET request.

#include <cstdint>
#include <span>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/pid/param_error.hpp"

namespace veltrix::json {
class Codec;
}  // namespace veltrix::json

namespace veltrix::rdm::pid::e1_37_1 {

struct MinimumLevel {
  std::uint16_t increasing = 0;   // floor while the control signal rises
  std::uint16_t decreasing = 0;   // floor while it falls
  bool on_below_minimum = false;  // true holds the floor, false switches off

  static constexpr std::size_t kSize = 5;

  static Result<MinimumLevel, ParamError> decode(std::span<const std::uint8_t> data);
  std::vector<std::uint8_t> encode() const;

  friend bool operator==(const MinimumLevel&, const MinimumLevel&) = default;
};

// JSON form: an object with the three members, always written; also read
// from an array of the three in order. Schema "MinimumLevel".
const ::veltrix::json::Codec& json_codec(const MinimumLevel*);

}  // namespace veltrix::rdm::pid::e1_37_1
