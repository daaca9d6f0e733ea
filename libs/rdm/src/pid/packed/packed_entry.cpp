/*
 * Converts between a list of keyed entries and their packed bytes: a two-byte key, a one-byte data
 * length, then the data, with no gap before the next entry.
 */
#include "veltrix/rdm/pid/packed/packed_entry.hpp"

#include <algorithm>

#include "pid/byte_io.hpp"

namespace veltrix::rdm::pid::packed {

namespace io = byte_io;

Result<std::vector<PackedEntry>, ParamError> decode_entries(std::span<const std::uint8_t> area) {
  constexpr std::size_t kHeader = 3;
  std::vector<PackedEntry> out;
  std::size_t at = 0;
  while (at < area.size()) {
    const std::size_t remaining = area.size() - at;
    // Checked before the length byte is read; the limits in both errors count from this entry's
    // start, not the area's.
    if (remaining < kHeader) return ParamError::too_short(kHeader, remaining);
    const std::size_t length = area[at + 2];
    if (remaining < kHeader + length) return ParamError::too_short(kHeader + length, remaining);
    const auto data = area.subspan(at + kHeader, length);
    out.push_back({io::u16_at(area, at), std::vector<std::uint8_t>(data.begin(), data.end())});
    at += kHeader + length;
  }
  return out;
}

// Appends to `out`, keeping what the caller already wrote there.
void encode_entries(std::span<const PackedEntry> entries, std::vector<std::uint8_t>& out) {
  for (const auto& e : entries) {
    // The length field is one byte, so data past 255 bytes is left out, and the length written
    // matches the bytes that follow.
    const std::size_t length = std::min<std::size_t>(e.data.size(), 255);
    io::put_u16(out, e.key);
    io::put_u8(out, static_cast<std::uint8_t>(length));
    out.insert(out.end(), e.data.begin(), e.data.begin() + static_cast<std::ptrdiff_t>(length));
  }
}

}  // namespace veltrix::rdm::pid::packed
