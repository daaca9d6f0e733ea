#pragma once
// Small answers shared by the simulated unit's GET handlers and the bench
// fixtures: custom sensor names, tag arguments and URL parameters.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/nack_reason.hpp"

namespace veltrix::rdm::sim {

// GET SENSOR_TYPE_CUSTOM / SENSOR_UNIT_CUSTOM: one byte, a code from 0x80 that
// `table` names; answers the code followed by its label. Otherwise
// NR_FORMAT_ERROR (not one byte) or NR_DATA_OUT_OF_RANGE.
Result<std::vector<std::uint8_t>, NackReason> custom_define(
    const std::map<std::uint8_t, std::string>& table, std::span<const std::uint8_t> data);

// The tag text of ADD_TAG and REMOVE_TAG: at most 32 bytes (else
// NR_FORMAT_ERROR), up to the first zero byte, invalid UTF-8 replaced by U+FFFD.
Result<std::string, NackReason> tag_arg(std::span<const std::uint8_t> data);

// The answer to a URL parameter: its bytes and one zero byte, or
// NR_UNKNOWN_PID for a URL the unit does not have.
Result<std::vector<std::uint8_t>, NackReason> url_bytes(const std::optional<std::string>& url);

}  // namespace veltrix::rdm::sim
