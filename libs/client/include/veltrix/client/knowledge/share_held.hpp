#pragma once
// Whether the bench's GDTF folder already holds a Share entry's fixture type,
// and in which file, as the share sheet marks its rows.

#include <optional>
#include <string>

#include "veltrix/knowledge/share/fetch.hpp"

namespace veltrix::client {

// The folder holds the entry's fixture type, this revision or another.
bool held_any(const knowledge::share::Held& held);

// The file that holds it; none when not held.
std::optional<std::string> held_file(const knowledge::share::Held& held);

}  // namespace veltrix::client
