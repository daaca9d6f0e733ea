#pragma once
// Field access for the packet codecs. Readers take offsets the caller has
// already checked against the datagram's length.

#include <cstddef>
#include <cstdint>

#include "veltrix/artnet/packet.hpp"

namespace veltrix::artnet::wire_io {

inline std::uint16_t be16(ByteView d, std::size_t at) {
  return static_cast<std::uint16_t>((d[at] << 8) | d[at + 1]);
}
inline std::uint16_t le16(ByteView d, std::size_t at) {
  return static_cast<std::uint16_t>(d[at] | (d[at + 1] << 8));
}
inline void put_be16(Bytes& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}
inline void put_le16(Bytes& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void put_zeros(Bytes& out, std::size_t n) { out.insert(out.end(), n, 0); }

// A Port-Address from its Net byte (top bit dropped) and low byte.
inline rdm::PortAddress address_from(std::uint8_t net, std::uint8_t low) {
  return *rdm::PortAddress::from_value(static_cast<std::uint16_t>(((net & 0x7F) << 8) | low));
}
inline std::uint8_t net_of(rdm::PortAddress a) { return static_cast<std::uint8_t>(a.value() >> 8); }
inline std::uint8_t low_of(rdm::PortAddress a) { return static_cast<std::uint8_t>(a.value()); }

}  // namespace veltrix::artnet::wire_io
