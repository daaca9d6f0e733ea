/*
 * Picks the line a call works on: the given one when no universe is named or its own number
 * matches, else one it reaches through `on`, else a refusal that tells the caller what to do.
 */
#include "veltrix/mcp/line/choose.hpp"

#include <string>

namespace veltrix::mcp::line {

Result<SharedLine, std::string> choose(const SharedLine& line,
                                       std::optional<std::uint16_t> universe) {
  if (!universe) return line;
  if (auto on = line->on(*universe)) return std::move(*on);
  auto served = line->universe();
  // A line without a universe never matches, since `universe` is set by now.
  if (served == universe) return line;
  if (served) {
    return err("This server reaches universe " + std::to_string(*served) + " only, not universe " +
               std::to_string(*universe) +
               ". Leave `universe` out, or ask the technician to connect Veltrix to the rig that has "
               "it.");
  }
  return err("There is no universe " + std::to_string(*universe) + " here: this bench's line is " +
             line->describe() + ", not a rig's universes. Leave `universe` out.");
}

}  // namespace veltrix::mcp::line
