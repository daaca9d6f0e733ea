// Shipping lock, power-off readiness, personality identifier and test data.
#include <cstdio>

#include "pid/byte_io.hpp"
#include "veltrix/rdm/pid/e1_37_5/personality_id.hpp"
#include "veltrix/rdm/pid/e1_37_5/power_off_ready.hpp"
#include "veltrix/rdm/pid/e1_37_5/shipping_lock.hpp"
#include "veltrix/rdm/pid/e1_37_5/test_data.hpp"

namespace veltrix::rdm::pid::e1_37_5 {

namespace io = byte_io;

std::vector<std::uint8_t> encode_shipping_lock(bool locked) {
  return {locked ? std::uint8_t{1} : std::uint8_t{0}};
}

// Stricter than a plain non-zero test: 0 is false, 1 is true, and a byte such as 2 is reported as
// a bad value.
Result<bool, ParamError> decode_power_off_ready(std::span<const std::uint8_t> data) {
  if (data.size() != 1) return ParamError::wrong_length(1, data.size());
  if (data[0] > 1) return ParamError::bad_value(data[0]);
  return data[0] == 1;
}

// The request is the bare personality number; the reply from encode repeats it before the two id
// words.
std::vector<std::uint8_t> PersonalityId::encode_request(std::uint8_t personality) {
  return {personality};
}

std::vector<std::uint8_t> PersonalityId::encode() const {
  io::Bytes out;
  out.reserve(5);
  io::put_u8(out, personality);
  io::put_u16(out, major);
  io::put_u16(out, minor);
  return out;
}

std::string PersonalityId::describe() const {
  // Both words must match for either special name. A major of 0 with a minor of 1 is an ordinary
  // id and prints as "0000.0001".
  if (major == 0 && minor == 0) return "undefined";
  if (major == 0xFFFF && minor == 0xFFFF) return "user-defined";
  char text[16];
  // Two 16-bit words need four hex digits each, a dot and the terminator, ten characters in all.
  std::snprintf(text, sizeof text, "%04X.%04X", unsigned{major}, unsigned{minor});
  return text;
}

std::vector<std::uint8_t> encode_test_data_request(std::uint16_t length) {
  io::Bytes out;
  io::put_u16(out, length);
  return out;
}

// Counts up from 0 and wraps after 255, so 258 bytes end with 255, 0, 1. A length of 0 gives an
// empty vector.
std::vector<std::uint8_t> test_data_pattern(std::size_t n) {
  std::vector<std::uint8_t> out(n);
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(i);
  return out;
}

}  // namespace veltrix::rdm::pid::e1_37_5
