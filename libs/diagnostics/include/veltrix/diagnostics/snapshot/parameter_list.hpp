#pragma once
// ParameterList: which list of supported parameters a unit answered:
// SUPPORTED_PARAMETERS_ENHANCED (with support bits) or the plain
// SUPPORTED_PARAMETERS.

#include <cstdint>

namespace veltrix::diagnostics::snapshot {

enum class ParameterList : std::uint8_t { Enhanced, Standard };

}  // namespace veltrix::diagnostics::snapshot
