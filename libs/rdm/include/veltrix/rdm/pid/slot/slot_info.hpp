#pragma once
// SLOT_INFO (0x0120) and DEFAULT_SLOT_VALUE (0x0122) replies: lists of
// per-slot records.

#include <cstdint>
#include <span>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/pid/param_error.hpp"
#include "veltrix/rdm/pid/slot/slot_id.hpp"

namespace veltrix::rdm::pid::slot {

// One slot of SLOT_INFO, 5 bytes on the wire.
struct SlotInfo {
  std::uint16_t slot_offset = 0;
  std::uint8_t slot_type = 0;
  SlotId slot_label_id;

  friend bool operator==(const SlotInfo&, const SlotInfo&) = default;
};

// One slot of DEFAULT_SLOT_VALUE, 3 bytes on the wire.
struct DefaultSlotValue {
  std::uint16_t slot_offset = 0;
  std::uint8_t default_value = 0;

  friend bool operator==(const DefaultSlotValue&, const DefaultSlotValue&) = default;
};

// A length that is not a multiple of 5: wrong_length(n rounded up to a
// multiple of 5, n).
Result<std::vector<SlotInfo>, ParamError> decode_slot_info(std::span<const std::uint8_t> data);
std::vector<std::uint8_t> encode_slot_info(const std::vector<SlotInfo>& slots);

// A length that is not a multiple of 3: wrong_length(n rounded up to a
// multiple of 3, n).
Result<std::vector<DefaultSlotValue>, ParamError> decode_default_slot_values(
    std::span<const std::uint8_t> data);
std::vector<std::uint8_t> encode_default_slot_values(const std::vector<DefaultSlotValue>& slots);

}  // namespace veltrix::rdm::pid::slot
