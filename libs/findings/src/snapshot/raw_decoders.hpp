#pragma once
// Decoders of the small parameter replies the snapshot readers ask through
// SubDevice::get_decoded: an exact length, big-endian numbers.

#include <cstdint>
#include <span>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/pid/param_error.hpp"

namespace veltrix::findings::snapshot::raw {

using Data = std::span<const std::uint8_t>;

// Exactly one byte.
inline Result<std::uint8_t, rdm::pid::ParamError> byte(Data data) {
  if (data.size() != 1) return rdm::pid::ParamError::wrong_length(1, data.size());
  return data[0];
}

// Exactly four bytes, most significant first.
inline Result<std::uint32_t, rdm::pid::ParamError> u32(Data data) {
  if (data.size() != 4) return rdm::pid::ParamError::wrong_length(4, data.size());
  return (std::uint32_t{data[0]} << 24) | (std::uint32_t{data[1]} << 16) |
         (std::uint32_t{data[2]} << 8) | std::uint32_t{data[3]};
}

}  // namespace veltrix::findings::snapshot::raw
