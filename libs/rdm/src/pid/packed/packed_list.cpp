/*
 * Reads and writes packed lists: a short fixed header, then entries that fill the rest of the
 * data. The entry codec does the second part, and its errors are passed on unchanged.
 */
#include "veltrix/rdm/pid/packed/packed_list.hpp"

#include "pid/byte_io.hpp"

namespace veltrix::rdm::pid::packed {

namespace io = byte_io;

Result<PackedSubList, ParamError> PackedSubList::decode(std::span<const std::uint8_t> data) {
  constexpr std::size_t kHeader = 4;
  // Makes the fixed offsets and the subspan below valid. Exactly 4 bytes is a list without
  // entries.
  if (data.size() < kHeader) return ParamError::too_short(kHeader, data.size());
  auto entries = decode_entries(data.subspan(kHeader));
  if (!entries) return entries.error();
  return PackedSubList{io::u16_at(data, 0), io::u16_at(data, 2), std::move(*entries)};
}

std::vector<std::uint8_t> PackedSubList::encode() const {
  io::Bytes out;
  io::put_u16(out, pid);
  io::put_u16(out, index);
  // Must come after the header, since the entries are appended to it.
  encode_entries(entries, out);
  return out;
}

Result<PackedIndexList, ParamError> PackedIndexList::decode(std::span<const std::uint8_t> data) {
  constexpr std::size_t kHeader = 2;
  if (data.size() < kHeader) return ParamError::too_short(kHeader, data.size());
  auto entries = decode_entries(data.subspan(kHeader));
  if (!entries) return entries.error();
  return PackedIndexList{io::u16_at(data, 0), std::move(*entries)};
}

}  // namespace veltrix::rdm::pid::packed
