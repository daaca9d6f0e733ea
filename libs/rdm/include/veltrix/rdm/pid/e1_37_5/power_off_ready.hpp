#pragma once
// POWER_OFF_READY (0x1051): one byte, 0 not ready, 1 ready.

#include <cstdint>
#include <span>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/pid/param_error.hpp"

namespace veltrix::rdm::pid::e1_37_5 {

// WrongLength (1) unless one byte; BadValue for a byte other than 0 or 1.
Result<bool, ParamError> decode_power_off_ready(std::span<const std::uint8_t> data);

}  // namespace veltrix::rdm::pid::e1_37_5
