/*
 * Text handed to the simulator's messages is quoted by the JSON library's debug_quoted.
 */
#include "veltrix/rdm/sim/quoted.hpp"

#include "veltrix/json/value_reader.hpp"

namespace veltrix::rdm::sim {

std::string quoted(std::string_view text) { return json::debug_quoted(text); }

}  // namespace veltrix::rdm::sim
