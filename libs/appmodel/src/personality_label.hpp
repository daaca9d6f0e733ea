#pragma once
// Personality label: how a personality reads in the mode pickers: its
// number, its description and its footprint ("3 Extended — 16 ch"), or
// "Personality 3" when the unit did not list it.

#include <cstdint>
#include <string>
#include <vector>

#include "veltrix/tasks/edit/personalities.hpp"

namespace veltrix::appmodel {

// The label of `number` among `choices` (the first choice of that number):
// the number, then " " and the description when it is not empty, then
// " — N ch" when its footprint is known.
std::string personality_label(const std::vector<tasks::edit::PersonalityChoice>& choices,
                              std::int64_t number);

}  // namespace veltrix::appmodel
