/*
 * Gives a readable name for a parameter's data type byte. The codes 0x00 to 0x12 have names and
 * any other byte reads as "unknown". The byte itself stays in value, so ParameterDescription can
 * decode and re-encode a code that has no name here.
 */
#include "veltrix/rdm/pid/config/data_type.hpp"

namespace veltrix::rdm::pid::config {

std::string_view DataType::name() const {
  switch (value) {
    case 0x00:
      return "undefined";
    case 0x01:
      return "bit field";
    case 0x02:
      return "string";
    case 0x03:
      return "u8";
    case 0x04:
      return "i8";
    case 0x05:
      return "u16";
    case 0x06:
      return "i16";
    case 0x07:
      return "u32";
    case 0x08:
      return "i32";
    case 0x09:
      return "u64";
    case 0x0A:
      return "i64";
    case 0x0B:
      return "group";
    case 0x0C:
      return "uid";
    case 0x0D:
      return "bool";
    case 0x0E:
      return "url";
    case 0x0F:
      return "mac";
    case 0x10:
      return "ipv4";
    case 0x11:
      return "ipv6";
    case 0x12:
      return "enum";
    default:
      return "unknown";
  }
}

}  // namespace veltrix::rdm::pid::config
