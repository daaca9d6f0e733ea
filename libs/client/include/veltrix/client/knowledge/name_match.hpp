#pragma once
// Whether the engine judged a GDTF Share name to match the unit's brand or
// model at all.

#include "veltrix/knowledge/share/shortlist.hpp"

namespace veltrix::client {

// Partial and exact matches count; none does not.
bool matched(knowledge::share::NameMatch match);

}  // namespace veltrix::client
