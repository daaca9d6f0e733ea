#pragma once
// CommsStatusNsc: a responder's DMX512 show-data statistics, COMMS_STATUS_NSC
// (0x0017). Every counter is optional: byte 0 is a mask of the supported ones
// (bit k for the k-th field below) and an unsupported counter travels as all-ones.
// Wire: exactly 19 bytes.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/pid/param_error.hpp"

namespace veltrix::json {
class Codec;
}  // namespace veltrix::json

namespace veltrix::rdm::pid::e1_37_5 {

struct CommsStatusNsc {
  std::optional<std::uint32_t> checksum{};           // bytes 1-4, bit 0
  std::optional<std::uint32_t> packet_count{};       // bytes 5-8, bit 1
  std::optional<std::uint16_t> recent_slot_count{};  // bytes 9-10, bit 2
  std::optional<std::uint16_t> min_slot_count{};     // bytes 11-12, bit 3
  std::optional<std::uint16_t> max_slot_count{};     // bytes 13-14, bit 4
  std::optional<std::uint32_t> error_count{};        // bytes 15-18, bit 5

  static constexpr std::size_t kSize = 19;

  // WrongLength (19) unless exactly 19 bytes. A counter whose mask bit is set
  // is present even when it holds all-ones; mask bits 6 and 7 are ignored.
  static Result<CommsStatusNsc, ParamError> decode(std::span<const std::uint8_t> data);
  std::vector<std::uint8_t> encode() const;

  // Whether at least one counter is present.
  bool any() const;

  friend bool operator==(const CommsStatusNsc&, const CommsStatusNsc&) = default;
};

// JSON form: an object with all six counters, an absent one written as null;
// on reading every member is optional. Schema "CommsStatusNsc".
const ::veltrix::json::Codec& json_codec(const CommsStatusNsc*);

}  // namespace veltrix::rdm::pid::e1_37_5
