#pragma once
// ParameterList: which list of supported parameters a unit answered:
// SUPPORTED_PARAMETERS_ENHANCED (with support bits) or the plain
// SUPPORTED_PARAMETERS.

#include <cstdint>

namespace veltrix::json {
class Codec;
}  // namespace veltrix::json

namespace veltrix::findings::snapshot {

enum class ParameterList : std::uint8_t { Enhanced, Standard };

// JSON form: "enhanced", "standard".
const json::Codec& json_codec(const ParameterList*);

}  // namespace veltrix::findings::snapshot
