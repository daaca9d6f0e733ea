#pragma once
// Whether the bench is signed in to the GDTF Share, as the share sheet asks.

#include "veltrix/knowledge/share/client.hpp"

namespace veltrix::client {

// A user is kept, an empty user name included.
bool signed_in(const knowledge::share::ShareAccount& account);

}  // namespace veltrix::client
