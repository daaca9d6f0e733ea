/*
 * Works out the footprint and the start address range for the address and mode form, and looks up
 * the personalities read for its picker.
 */
#include "veltrix/appmodel/states/config_edit.hpp"

#include <algorithm>

#include "decimal_text.hpp"
#include "personality_label.hpp"
#include "veltrix/findings/assess/unit_findings.hpp"

namespace veltrix::appmodel {

std::int64_t ConfigEdit::footprint_in_use(const findings::snapshot::DmxConfig& config) {
  return findings::assess::placing_footprint(config.footprint, config.personality_footprint,
                                                config.footprint_stuck);
}

std::optional<tasks::edit::PersonalityChoice> ConfigEdit::choice(std::int64_t number) const {
  if (!personalities) return std::nullopt;
  for (const auto& choice : personalities->choices)
    if (choice.number == number) return choice;
  return std::nullopt;
}

// Falls back to the current footprint while the list is unread, lacks the number or gives no
// footprint for it.
std::int64_t ConfigEdit::new_footprint() const {
  auto chosen = choice(new_personality);
  if (chosen && chosen->footprint) return *chosen->footprint;
  return footprint;
}

std::int64_t ConfigEdit::last_address() const {
  // The last slot used may be 512 at most: a footprint of 10 gives 503, filling 503 to 512. A
  // footprint of 0 counts as 1.
  return 513 - std::max<std::int64_t>(new_footprint(), 1);
}

std::optional<std::int64_t> ConfigEdit::parsed_address() const {
  auto number = decimal_text(new_address);
  if (!number || *number < 1 || *number > last_address()) return std::nullopt;
  return number;
}

std::string ConfigEdit::describe(std::int64_t number) const {
  return personality_label(
      personalities ? personalities->choices : std::vector<tasks::edit::PersonalityChoice>{},
      number);
}

}  // namespace veltrix::appmodel
