/*
 * Renders a PacketError as one line of text, for logs and for streaming through operator<<. The
 * kind selects the wording and decides what the two stored numbers mean: a length, a byte value,
 * or a pair such as the computed and received checksum. Kinds that use one number ignore the
 * second.
 */
#include "veltrix/rdm/packet_error.hpp"

#include <cstdio>
#include <ostream>

namespace veltrix::rdm {

std::string PacketError::message() const {
  // The widest text is the Truncated one: 55 fixed characters plus two numbers of up to 20 digits
  // make 95, which with the terminator fills all 96 bytes. Longer wording needs a larger buffer,
  // or snprintf cuts the message short.
  char buf[96];
  // Widened so that the arguments match the %llu and %llX formats whatever integer type the
  // members have.
  const auto a = static_cast<unsigned long long>(a_);
  const auto b = static_cast<unsigned long long>(b_);
  switch (kind_) {
    case Kind::TooShort:
      std::snprintf(buf, sizeof buf, "packet too short: %llu bytes", a);
      break;
    case Kind::BadStartCode:
      std::snprintf(buf, sizeof buf, "bad start code 0x%02llX (expected 0xCC 0x01)", a);
      break;
    case Kind::LengthTooSmall:
      std::snprintf(buf, sizeof buf, "message length %llu is below the 24-byte minimum", a);
      break;
    case Kind::Truncated:
      std::snprintf(buf, sizeof buf,
                    "message length %llu + checksum exceeds the %llu bytes available", a, b);
      break;
    case Kind::PdlMismatch:
      std::snprintf(buf, sizeof buf, "PDL %llu disagrees with message length %llu", a, b);
      break;
    case Kind::ParamDataTooLong:
      std::snprintf(buf, sizeof buf, "parameter data is %llu bytes, maximum is 231", a);
      break;
    case Kind::Checksum:
      std::snprintf(buf, sizeof buf, "checksum mismatch: computed 0x%04llX, packet says 0x%04llX",
                    a, b);
      break;
    case Kind::UnknownCommandClass:
      std::snprintf(buf, sizeof buf, "unknown command class 0x%02llX", a);
      break;
    // A kind with no wording here gives an empty string, so operator<< then prints nothing.
    default:
      return {};
  }
  return buf;
}

std::ostream& operator<<(std::ostream& os, const PacketError& e) {
  return os << e.message();
}

}  // namespace veltrix::rdm
