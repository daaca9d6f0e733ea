#pragma once
// The one-byte on/off value of IDENTIFY_DEVICE and the other parameters that
// carry a single boolean: 0x00 off, 0x01 on.

#include <cstdint>
#include <span>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/pid/param_error.hpp"

namespace veltrix::rdm::pid {

// Not exactly 1 byte: wrong_length(1, n); a byte other than 0 or 1:
// bad_value(byte).
Result<bool, ParamError> decode_identify(std::span<const std::uint8_t> data);
std::vector<std::uint8_t> encode_identify(bool on);
// The same encoder, for the other on/off parameters.
std::vector<std::uint8_t> encode_on_off(bool on);

}  // namespace veltrix::rdm::pid
