/*
 * Converts an on/off state to and from a single byte, 0x00 or 0x01. Decoding is strict: another
 * length or a value above 0x01 is an error, not "on".
 */
#include "veltrix/rdm/pid/on_off.hpp"

namespace veltrix::rdm::pid {

Result<bool, ParamError> decode_identify(std::span<const std::uint8_t> data) {
  if (data.size() != 1) return ParamError::wrong_length(1, data.size());
  if (data[0] > 0x01) return ParamError::bad_value(data[0]);
  return data[0] == 0x01;
}

std::vector<std::uint8_t> encode_identify(bool on) {
  return encode_on_off(on);
}

std::vector<std::uint8_t> encode_on_off(bool on) {
  return {static_cast<std::uint8_t>(on ? 0x01 : 0x00)};
}

}  // namespace veltrix::rdm::pid
