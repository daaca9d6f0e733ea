#pragma once
// Small helpers every snapshot reader shares: the records' time stamp, the
// spaced hexadecimal form of raw values and the text of a string parameter.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "veltrix/rdm/controller.hpp"

namespace veltrix::findings::snapshot {

// The wall time of the controller's clock: milliseconds since 1970-01-01
// UTC, rounded down; 0 for a clock set before 1970.
std::uint64_t unix_ms(rdm::Controller& controller);

// Two upper-case hex digits per byte, separated by single spaces ("00 AB");
// no bytes give "".
std::string hex(std::span<const std::uint8_t> bytes);

// "0x" and at least four upper-case hexadecimal digits ("0x00D3"), as
// requests and codes are named in problem notes.
std::string hex4(std::uint64_t value);

// The printable display text of a value whose data type is exactly "string",
// decoded as unbounded fixture text; nothing for another type, no value or
// an empty display text.
std::optional<std::string> text_value(std::string_view data_type,
                                      const std::optional<std::span<const std::uint8_t>>& value);

}  // namespace veltrix::findings::snapshot
