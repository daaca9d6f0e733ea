#pragma once
// The standard status message ids of STATUS_MESSAGES (E1.20) by STS_ name.

#include <cstdint>
#include <optional>
#include <string_view>

namespace veltrix::rdm::pid::status {

// "STS_CAL_FAIL", ... for the 34 standard ids; nullopt for every other id.
std::optional<std::string_view> status_id_name(std::uint16_t id);

}  // namespace veltrix::rdm::pid::status
