#pragma once
// What a DMX value does on one channel of a model file's slot layout: the
// meaning of the band that holds it, for the DMX levels sheet.

#include <optional>
#include <string>

#include "veltrix/knowledge/profile/slot_layout.hpp"

namespace veltrix::client {

// The meaning of the first band of `slot.ranges` with from <= value <= to,
// both ends included; none when no band holds the value (always so for a
// plain channel without bands). A band running backwards (from > to) holds
// no value. Never fails.
std::optional<std::string> meaning_of(const knowledge::profile::ProfileSlot& slot, int value);

}  // namespace veltrix::client
