/*
 * Turns the 16-bit reason code of a NACK into a name and a readable sentence. The queries go
 * through find, which looks the code up in one constant table, so they agree on which codes are
 * known. Unlisted codes are kept as numbers, not rejected.
 */
#include "veltrix/rdm/nack_reason.hpp"

#include <cstdio>
#include <ostream>

namespace veltrix::rdm {

namespace {

// The views point at string literals, so those handed out by name() and sentence() stay valid for
// the whole program.
struct Listed {
  std::uint16_t value;
  std::string_view name;
  std::string_view sentence;
};

// Indexed by value for 0x0000..0x0019; 0x0020 is the last entry.
constexpr Listed kListed[] = {
    {0x0000, "NR_UNKNOWN_PID", "the device does not implement this parameter"},
    {0x0001, "NR_FORMAT_ERROR", "the device could not make sense of the request data"},
    {0x0002, "NR_HARDWARE_FAULT", "an internal hardware fault stopped the device complying"},
    {0x0003, "NR_PROXY_REJECT", "the proxy in front of the device rejected the request"},
    {0x0004, "NR_WRITE_PROTECT", "the setting is normally writable but is blocked at the moment"},
    {0x0005, "NR_UNSUPPORTED_COMMAND_CLASS",
     "not valid for this command \u2014 usually a parameter that can be read but not set"},
    {0x0006, "NR_DATA_OUT_OF_RANGE", "the value is out of range or not supported"},
    {0x0007, "NR_BUFFER_FULL", "the device's buffer or queue has no free space"},
    {0x0008, "NR_PACKET_SIZE_UNSUPPORTED", "the message is larger than the device can buffer"},
    {0x0009, "NR_SUB_DEVICE_OUT_OF_RANGE", "no such sub-device"},
    {0x000A, "NR_PROXY_BUFFER_FULL",
     "the proxy's buffer is full and cannot hold more queued or status messages"},
    {0x000B, "NR_ACTION_NOT_SUPPORTED", "the device does not support that action"},
    {0x000C, "NR_ENDPOINT_NUMBER_INVALID", "no such endpoint"},
    {0x000D, "NR_INVALID_ENDPOINT_MODE", "the endpoint is in a mode that does not allow this"},
    {0x000E, "NR_UNKNOWN_UID", "the device does not recognize that UID"},
    {0x000F, "NR_UNKNOWN_SCOPE", "the component is not part of that RDMnet scope"},
    {0x0010, "NR_INVALID_STATIC_CONFIG_TYPE", "the static configuration type is invalid"},
    {0x0011, "NR_INVALID_IPv4_ADDRESS", "the IPv4 address is invalid"},
    {0x0012, "NR_INVALID_IPv6_ADDRESS", "the IPv6 address is invalid"},
    {0x0013, "NR_INVALID_PORT", "the port number is invalid"},
    {0x0014, "NR_DEVICE_ABSENT", "the sub-device or sensor addressed is absent"},
    {0x0015, "NR_SENSOR_OUT_OF_RANGE", "no such sensor"},
    {0x0016, "NR_SENSOR_FAULT", "the sensor is faulty"},
    {0x0017, "NR_PACKING_NOT_SUPPORTED", "this parameter cannot be carried in a packed message"},
    {0x0018, "NR_ERROR_IN_PACKED_LIST_TRANSACTION", "an item in the packed list failed"},
    {0x0019, "NR_PROXY_DROP", "the proxy lost the device's reply"},
    {0x0020, "NR_ALL_CALL_SET_FAIL", "the SET to every sub-device at once failed"},
};
// 27 entries: 26 for 0x0000 to 0x0019, then 0x0020 at index 26.
constexpr std::size_t kCount = sizeof kListed / sizeof kListed[0];

// Uses the value itself as the index, so the order of the table matters. An entry inserted among
// the first 26 shifts the ones after it, and one appended after 0x0020 would be returned in its
// place unless this function changes too. Returns null for an unlisted value.
const Listed* find(std::uint16_t value) {
  if (value <= 0x0019) return &kListed[value];
  if (value == 0x0020) return &kListed[kCount - 1];
  return nullptr;
}

}  // namespace

// The cast is made only for listed values, so a caller switching on Code never receives a number
// outside the table.
std::optional<NackReason::Code> NackReason::code() const {
  if (!find(value_)) return std::nullopt;
  return static_cast<Code>(value_);
}

std::optional<std::string_view> NackReason::name() const {
  if (const Listed* l = find(value_)) return l->name;
  return std::nullopt;
}

std::optional<std::string_view> NackReason::sentence() const {
  if (const Listed* l = find(value_)) return l->sentence;
  return std::nullopt;
}

// Codes from 0x0021 to 0x7FFF are neither listed nor manufacturer specific, so a false result does
// not mean that the code is known.
bool NackReason::is_manufacturer_specific() const {
  return !find(value_) && value_ >= 0x8000;
}

// Gives the sentence with the name in brackets, such as "no such sensor (NR_SENSOR_OUT_OF_RANGE)"
// for 0x0015. An unlisted 0x8001 becomes "NACK 0x8001".
std::string NackReason::to_string() const {
  if (const Listed* l = find(value_)) {
    std::string out(l->sentence);
    out += " (";
    out += l->name;
    out += ')';
    return out;
  }
  // The text takes 11 characters and a terminator, since a 16-bit value never needs more than four
  // hex digits.
  char buf[16];
  std::snprintf(buf, sizeof buf, "NACK 0x%04X", static_cast<unsigned>(value_));
  return buf;
}

std::ostream& operator<<(std::ostream& os, NackReason reason) {
  return os << reason.to_string();
}

}  // namespace veltrix::rdm
