#pragma once
// ParamNameSource: where a supported parameter's name came from. The
// fixture's own PARAMETER_DESCRIPTION outranks the manufacturer table.

#include <cstdint>

namespace veltrix::diagnostics::snapshot {

enum class ParamNameSource : std::uint8_t { Standard, Fixture, Table, Unknown };

}  // namespace veltrix::diagnostics::snapshot
