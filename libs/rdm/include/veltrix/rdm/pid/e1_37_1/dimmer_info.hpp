#pragma once
// DimmerInfo: the DIMMER_INFO (0x0340) reply, exactly 11 bytes.

#include <cstdint>
#include <span>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/pid/param_error.hpp"

namespace veltrix::rdm::pid::e1_37_1 {

struct DimmerInfo {
  std::uint16_t min_lower = 0;  // minimum level lower limit
  std::uint16_t min_upper = 0;  // minimum level upper limit
  std::uint16_t max_lower = 0;  // maximum level lower limit
  std::uint16_t max_upper = 0;  // maximum level upper limit
  std::uint8_t curve_count = 0;
  std::uint8_t resolution = 0;  // levels resolution, in bits
  bool split_levels = false;    // any nonzero byte reads as true

  static constexpr std::size_t kSize = 11;

  static Result<DimmerInfo, ParamError> decode(std::span<const std::uint8_t> data);
  std::vector<std::uint8_t> encode() const;

  friend bool operator==(const DimmerInfo&, const DimmerInfo&) = default;
};

}  // namespace veltrix::rdm::pid::e1_37_1
