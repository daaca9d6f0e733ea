#pragma once
// SUPPORTED_PARAMETERS (0x0050) reply: a list of PIDs, 2 bytes each.

#include <cstdint>
#include <span>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/pid/param_error.hpp"

namespace veltrix::rdm::pid::config {

// The PIDs in order; an odd length gives not_multiple(2, n). No count limit.
Result<std::vector<std::uint16_t>, ParamError> decode_supported_parameters(
    std::span<const std::uint8_t> data);
std::vector<std::uint8_t> encode_supported_parameters(const std::vector<std::uint16_t>& pids);

}  // namespace veltrix::rdm::pid::config
