#pragma once
// What the fixture report shows of the reply a unit gave when discovery muted
// it: the flags that are set, in words.

#include <optional>
#include <string>
#include <vector>

#include "veltrix/rdm/mute_reply.hpp"

namespace veltrix::client {

// The set flags in the order "boot-loader", "proxied", "managed proxy",
// "sub-devices" (not the bit order), then "port of " and the binding UID;
// none when the list would be empty.
std::optional<std::vector<std::string>> flags(const rdm::MuteReply& reply);

}  // namespace veltrix::client
