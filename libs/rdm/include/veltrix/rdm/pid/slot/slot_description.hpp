#pragma once
// SLOT_DESCRIPTION (0x0121) reply: a slot offset and its description.

#include <cstdint>
#include <span>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/pid/param_error.hpp"
#include "veltrix/rdm/pid/text/device_text.hpp"

namespace veltrix::rdm::pid::slot {

struct SlotDescription {
  std::uint16_t slot_offset = 0;
  text::Text description;

  // Fewer than 2 bytes: too_short(2, n); a description over 32 bytes:
  // too_long(32, description length).
  static Result<SlotDescription, ParamError> decode(std::span<const std::uint8_t> data);
  // The head, then the description (its raw bytes when it has any).
  std::vector<std::uint8_t> encode() const;

  friend bool operator==(const SlotDescription&, const SlotDescription&) = default;
};

}  // namespace veltrix::rdm::pid::slot
