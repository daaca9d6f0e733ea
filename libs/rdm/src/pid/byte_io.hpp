#pragma once
// Big-endian reads and appends for the parameter-data codecs. Reads take an
// offset the caller has already checked against the data's length.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace veltrix::rdm::pid::byte_io {

using Bytes = std::vector<std::uint8_t>;
using View = std::span<const std::uint8_t>;

inline std::uint16_t u16_at(View data, std::size_t at) {
  return static_cast<std::uint16_t>((data[at] << 8) | data[at + 1]);
}

inline std::uint32_t u32_at(View data, std::size_t at) {
  return (std::uint32_t{data[at]} << 24) | (std::uint32_t{data[at + 1]} << 16) |
         (std::uint32_t{data[at + 2]} << 8) | std::uint32_t{data[at + 3]};
}

inline void put_u8(Bytes& out, std::uint8_t v) { out.push_back(v); }

inline void put_u16(Bytes& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

inline void put_u32(Bytes& out, std::uint32_t v) {
  put_u16(out, static_cast<std::uint16_t>(v >> 16));
  put_u16(out, static_cast<std::uint16_t>(v));
}

inline void put_bool(Bytes& out, bool v) { out.push_back(v ? 1 : 0); }

}  // namespace veltrix::rdm::pid::byte_io
