// Scene numbers written in the simulated line's configuration.

#include "veltrix/core/utf8.hpp"
#include "veltrix/rdm/sim/decimal.hpp"
#include "veltrix/rdm/sim/fixtures.hpp"
#include "veltrix/rdm/sim/quoted.hpp"

namespace veltrix::rdm::sim {

// Turns scene text from the configuration into a 16-bit number. The word "all" becomes 0xFFFF, so
// 65535 written in digits is refused, as are 0 and unreadable text; name only prefixes the error
// messages.
Result<std::uint16_t, std::string> sim_scene(
    std::string_view name, std::string_view text,
    const std::optional<pid::e1_37_1::PresetInfo>& presets) {
  const std::string_view t = core::utf8::trim_white_space(text);
  if (t == "all") return std::uint16_t{0xFFFF};
  const auto number = read_decimal(t, 0xFFFF);
  if (!number || *number == 0 || *number == 0xFFFF) {
    return err(std::string(name) + ": " + quoted(t) + " is not a scene number or \"all\"");
  }
  // With max_scene 20, "20" passes and "21" is refused. Without presets this limit is skipped.
  if (presets && *number > presets->max_scene) {
    return err(std::string(name) + ": that unit's scenes end at " +
               std::to_string(presets->max_scene) + ", not " + std::string(t));
  }
  return static_cast<std::uint16_t>(*number);
}

}  // namespace veltrix::rdm::sim
