#pragma once
// nth_serial: the serial number text of the n-th unit of a model, counting on
// from the serial's trailing run of digits ("SIM-0007", 2 -> "SIM-0008"), or
// with "-n" appended when it has none ("ABC", 3 -> "ABC-3"). n = 0 counts as 1.

#include <cstdint>
#include <string>
#include <string_view>

namespace veltrix::rdm::sim {

std::string nth_serial(std::string_view serial, std::uint32_t n);

}  // namespace veltrix::rdm::sim
