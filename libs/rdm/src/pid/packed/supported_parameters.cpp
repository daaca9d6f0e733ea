/*
 * Reads and writes a list of four-byte records: a two-byte PID, a reserved byte and a byte of
 * support flags. A reserved byte that isn't zero is lost in a round trip, since encoding writes 0
 * there.
 */
#include "veltrix/rdm/pid/packed/supported_parameters.hpp"

#include "pid/byte_io.hpp"

namespace veltrix::rdm::pid::packed {

namespace io = byte_io;

Result<std::vector<SupportedParameter>, ParamError> decode_supported_parameters_enhanced(
    std::span<const std::uint8_t> data) {
  constexpr std::size_t kEntry = 4;
  // Lets the loop read a whole record each time without further checks; empty data passes and
  // gives an empty list.
  if (data.size() % kEntry != 0) return ParamError::not_multiple(kEntry, data.size());
  std::vector<SupportedParameter> out;
  out.reserve(data.size() / kEntry);
  for (std::size_t at = 0; at < data.size(); at += kEntry)
    // Byte 2 holds the reserved bits 8-15: dropped.
    out.push_back({io::u16_at(data, at), PidSupport::from_bits(data[at + 3])});
  return out;
}

std::vector<std::uint8_t> encode_supported_parameters_enhanced(
    std::span<const SupportedParameter> entries) {
  io::Bytes out;
  out.reserve(entries.size() * 4);
  for (const auto& e : entries) {
    io::put_u16(out, e.pid);
    io::put_u8(out, 0);
    io::put_u8(out, e.support.bits());
  }
  return out;
}

}  // namespace veltrix::rdm::pid::packed
