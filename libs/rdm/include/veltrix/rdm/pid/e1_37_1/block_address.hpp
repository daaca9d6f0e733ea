#pragma once
// BlockAddress: the DMX_BLOCK_ADDRESS (0x0140) reply, 4 bytes. The base
// address 0xFFFF means none; a footprint of 0xFFFF is just a number.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/pid/param_error.hpp"

namespace veltrix::rdm::pid::e1_37_1 {

struct BlockAddress {
  std::uint16_t footprint = 0;                  // the sub-device footprint
  std::optional<std::uint16_t> base_address{};  // absent on the wire as 0xFFFF

  static constexpr std::size_t kSize = 4;

  static Result<BlockAddress, ParamError> decode(std::span<const std::uint8_t> data);
  std::vector<std::uint8_t> encode() const;

  friend bool operator==(const BlockAddress&, const BlockAddress&) = default;
};

// The SET request: the new base address, 2 bytes.
std::vector<std::uint8_t> encode_set_block_address(std::uint16_t base_address);

}  // namespace veltrix::rdm::pid::e1_37_1
