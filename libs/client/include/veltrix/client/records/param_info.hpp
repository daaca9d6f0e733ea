#pragma once
// What the fixture report's parameter table shows of one supported
// parameter and of the fields of its E1.37-5 description: the row's identity,
// the PID in hexadecimal, a field's display name and a label's value.

#include <cstdint>
#include <optional>
#include <string>

#include "veltrix/findings/snapshot/param_info.hpp"

namespace veltrix::client {

// The row's identity: the PID.
std::int64_t id(const findings::snapshot::ParamInfo& param);

// "0x" and at least four upper-case hexadecimal digits: 96 gives "0x0060".
std::string pid_hex(const findings::snapshot::ParamInfo& param);

// A description field's name for display: its display name, else its name;
// none when it has neither.
std::optional<std::string> label(const rdm::pid::metadata::DecodedField& field);

// The value a label names, in decimal, as wide as the engine holds it (a
// 128-bit value beyond the 64-bit range is shown whole).
std::string value_text(const rdm::pid::metadata::LabelValue& label);

}  // namespace veltrix::client
