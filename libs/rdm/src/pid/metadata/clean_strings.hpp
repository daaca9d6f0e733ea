#pragma once
// clean_strings: takes layout controls out of every text of a parsed JSON
// document, keys included, in place.

#include <nlohmann/json.hpp>

namespace veltrix::rdm::pid::metadata {

// Strings become their without_layout_controls form (unchanged ones are left
// alone). An object with a key that holds a layout control gets every key
// cleaned and its entries put back in byte order; of keys that clean alike,
// the one whose raw key sorts last keeps its value.
void clean_strings(nlohmann::json& value);

}  // namespace veltrix::rdm::pid::metadata
