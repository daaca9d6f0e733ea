#pragma once
// IndexWidth: how the index of an indexed PID is written as the parameter
// data of a plain GET. Which PID has which width is the packing responder's table.

#include <cstdint>
#include <optional>
#include <vector>

namespace veltrix::rdm::pid::packed {

enum class IndexWidth : std::uint8_t { NoIndex, OneByte, TwoBytes };

// The GET data for `index`, or nothing when the index does not fit the
// width (NoIndex takes only 0, OneByte up to 255).
std::optional<std::vector<std::uint8_t>> arg(IndexWidth width, std::uint16_t index);

}  // namespace veltrix::rdm::pid::packed
