#pragma once
// Replies of PACKED_PID_SUB and PACKED_PID_INDEX: the echoed request header,
// then packed entries. Whether the echo matches the request is the caller's call.

#include <cstdint>
#include <span>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/pid/packed/packed_entry.hpp"
#include "veltrix/rdm/pid/param_error.hpp"

namespace veltrix::rdm::pid::packed {

// PACKED_PID_SUB reply: pid (u16), index (u16), entries keyed by sub-device.
struct PackedSubList {
  std::uint16_t pid = 0;
  std::uint16_t index = 0;
  std::vector<PackedEntry> entries;

  // TooShort (4) below the header; entry errors are passed on unchanged.
  static Result<PackedSubList, ParamError> decode(std::span<const std::uint8_t> data);
  std::vector<std::uint8_t> encode() const;

  friend bool operator==(const PackedSubList&, const PackedSubList&) = default;
};

// PACKED_PID_INDEX reply: pid (u16), entries keyed by index. A responder
// writes the pid itself and then calls encode_entries.
struct PackedIndexList {
  std::uint16_t pid = 0;
  std::vector<PackedEntry> entries;

  // TooShort (2) below the header; entry errors are passed on unchanged.
  static Result<PackedIndexList, ParamError> decode(std::span<const std::uint8_t> data);

  friend bool operator==(const PackedIndexList&, const PackedIndexList&) = default;
};

}  // namespace veltrix::rdm::pid::packed
