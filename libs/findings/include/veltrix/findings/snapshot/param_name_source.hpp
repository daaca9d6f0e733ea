#pragma once
// ParamNameSource: where a supported parameter's name came from. The
// fixture's own PARAMETER_DESCRIPTION outranks the manufacturer table.

#include <cstdint>

namespace veltrix::json {
class Codec;
}  // namespace veltrix::json

namespace veltrix::findings::snapshot {

enum class ParamNameSource : std::uint8_t { Standard, Fixture, Table, Unknown };

// JSON form: "standard", "fixture", "table", "unknown".
const json::Codec& json_codec(const ParamNameSource*);

}  // namespace veltrix::findings::snapshot
