#pragma once
// queued: what a QUEUED_MESSAGE answer says changed on the unit (in practice
// on its front panel), as a "queued-" message. Where the parameter has a
// reading, the message carries the reading's arguments and its text embeds
// the reading's text.
//
//   readings::queued(0x00F0, {0x00, 0x01})   // queued-dmx-start-address {address: 1}
//
// Gives nothing, never an error, for a parameter it does not put in words
// (every manufacturer parameter, STATUS_MESSAGES, ...) and for data whose
// length is not the parameter's (a label: more than 32 bytes).

#include <cstdint>
#include <optional>
#include <span>

#include "veltrix/text/message.hpp"

namespace veltrix::findings::readings {

std::optional<text::Message> queued(std::uint16_t pid, std::span<const std::uint8_t> data);

}  // namespace veltrix::findings::readings
