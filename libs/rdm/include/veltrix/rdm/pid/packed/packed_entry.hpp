#pragma once
// PackedEntry: one entry of a PACKED_PID_SUB or PACKED_PID_INDEX reply:
// key (u16), length L (u8), then L bytes of the data a plain GET would give.
// Entries follow each other with no count; the area ends with the data.

#include <cstdint>
#include <span>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/pid/param_error.hpp"

namespace veltrix::rdm::pid::packed {

struct PackedEntry {
  std::uint16_t key = 0;           // sub-device number or index
  std::vector<std::uint8_t> data;  // at most 255 bytes travel on the wire

  friend bool operator==(const PackedEntry&, const PackedEntry&) = default;
};

// Decodes a whole entry area. Fails with TooShort when an entry's header or
// data runs past the end; the counts are relative to the entry area.
Result<std::vector<PackedEntry>, ParamError> decode_entries(std::span<const std::uint8_t> area);

// Appends the entries to `out`. Data longer than 255 bytes is cut to its
// first 255 bytes.
void encode_entries(std::span<const PackedEntry> entries, std::vector<std::uint8_t>& out);

}  // namespace veltrix::rdm::pid::packed
