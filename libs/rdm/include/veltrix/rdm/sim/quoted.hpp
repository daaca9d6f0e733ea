#pragma once
// quoted: a text written as a quoted string for the simulated line's error
// texts: in double quotes, with backslash, double quote and control
// characters escaped (\" \\ \n \r \t \0, others as \u{hex}).

#include <string>
#include <string_view>

namespace veltrix::rdm::sim {

std::string quoted(std::string_view text);

}  // namespace veltrix::rdm::sim
