#pragma once
// SUPPORTED_PARAMETERS_ENHANCED (0x0055): every PID a responder supports,
// each with its support field. 4 bytes per entry: PID, then the 16-bit field.

#include <cstdint>
#include <span>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/pid/packed/pid_support.hpp"
#include "veltrix/rdm/pid/param_error.hpp"

namespace veltrix::rdm::pid::packed {

struct SupportedParameter {
  std::uint16_t pid = 0;
  PidSupport support;

  friend bool operator==(const SupportedParameter&, const SupportedParameter&) = default;
};

// Keeps the responder's order and any repetition. Fails with NotMultiple (4)
// when the length is not a multiple of 4.
Result<std::vector<SupportedParameter>, ParamError> decode_supported_parameters_enhanced(
    std::span<const std::uint8_t> data);

// 4 bytes per entry; the reserved high byte of the field is written as zero.
std::vector<std::uint8_t> encode_supported_parameters_enhanced(
    std::span<const SupportedParameter> entries);

}  // namespace veltrix::rdm::pid::packed
