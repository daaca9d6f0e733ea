#pragma once
// How the GDTF Share sheet heads a shortlist: the unit's maker and model as
// the engine read them off its snapshot, with the ids standing in for names
// the unit never gave.
//
//   brand(target);       // "Acme", or "0x00A1"
//   model_name(target);  // "Beam 7", or "model 0x000A"

#include <string>

#include "veltrix/knowledge/share/fetch.hpp"

namespace veltrix::client {

// The first of the unit's brands, unchanged; "0x" and the manufacturer id in
// four upper-case hexadecimal digits when there is none.
std::string brand(const knowledge::share::Target& target);

// The unit's model description, unchanged even when empty; "model 0x" and
// the model id in four upper-case hexadecimal digits when it gave none.
std::string model_name(const knowledge::share::Target& target);

}  // namespace veltrix::client
