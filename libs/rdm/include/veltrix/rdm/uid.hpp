#pragma once
// Uid: the 48-bit RDM unique ID of a responder or a controller, an ESTA
// manufacturer ID and a device ID. Its one text form is "MMMM:DDDDDDDD"
// (upper-case hex, zero-padded).
//
//   auto uid = Uid::parse("7ff1:0000000a");   // Result<Uid, ParseUidError>
//   uid->to_string();                         // "7FF1:0000000A"
//
// UIDs order by manufacturer ID, then device ID (the order of the 48-bit
// number) and hash with std::hash.

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "veltrix/core/result.hpp"

namespace veltrix::json {
class Codec;
}  // namespace veltrix::json

namespace veltrix::rdm {

// A text that is not a UID. Holds the whole text given, unchanged.
class ParseUidError {
 public:
  explicit ParseUidError(std::string text) : text_(std::move(text)) {}
  const std::string& text() const { return text_; }
  // "invalid UID `{text}`: expected MMMM:DDDDDDDD in hex"
  std::string message() const;
  friend bool operator==(const ParseUidError&, const ParseUidError&) = default;

 private:
  std::string text_;
};

struct Uid {
  std::uint16_t manufacturer_id = 0;
  std::uint32_t device_id = 0;

  // Bytes a UID takes on the wire: manufacturer ID then device ID, both MSB first.
  static constexpr std::size_t kWireSize = 6;
  static constexpr std::uint32_t kAllDevices = 0xFFFFFFFF;

  // FFFF:FFFFFFFF, every responder.
  static constexpr Uid broadcast() { return {0xFFFF, kAllDevices}; }
  // MMMM:FFFFFFFF, every responder of one manufacturer.
  static constexpr Uid manufacturer_broadcast(std::uint16_t manufacturer) {
    return {manufacturer, kAllDevices};
  }

  // Strict: exactly four hex digits, a colon, eight hex digits (either case);
  // nothing trimmed.
  static Result<Uid, ParseUidError> parse(std::string_view text);

  // A broadcast address (device ID FFFFFFFF) never names a unit.
  constexpr bool is_broadcast() const { return device_id == kAllDevices; }

  // The 48-bit number manufacturer × 2^32 + device.
  constexpr std::uint64_t to_u48() const {
    return (std::uint64_t{manufacturer_id} << 32) | device_id;
  }
  static constexpr Uid from_u48(std::uint64_t value) {
    return {static_cast<std::uint16_t>(value >> 32), static_cast<std::uint32_t>(value)};
  }

  std::array<std::uint8_t, kWireSize> to_bytes() const;
  // The same six bytes written at `out`.
  constexpr void write_to(std::uint8_t* out) const {
    out[0] = static_cast<std::uint8_t>(manufacturer_id >> 8);
    out[1] = static_cast<std::uint8_t>(manufacturer_id);
    out[2] = static_cast<std::uint8_t>(device_id >> 24);
    out[3] = static_cast<std::uint8_t>(device_id >> 16);
    out[4] = static_cast<std::uint8_t>(device_id >> 8);
    out[5] = static_cast<std::uint8_t>(device_id);
  }
  static Uid from_bytes(std::span<const std::uint8_t, kWireSize> bytes);

  // "MMMM:DDDDDDDD", upper-case.
  std::string to_string() const;

  // The registered name of this UID's manufacturer, if the ID is listed.
  std::optional<std::string_view> manufacturer_name() const;

  friend constexpr bool operator==(const Uid&, const Uid&) = default;
  friend constexpr auto operator<=>(const Uid&, const Uid&) = default;
};

std::ostream& operator<<(std::ostream& os, const Uid& uid);

// JSON form: a string holding the text form, in any place of a record.
// Reading takes any case; a text that does not parse is refused with the
// ParseUidError sentence. Schema: the definition "Uid" (upper case only).
const json::Codec& json_codec(const Uid*);

}  // namespace veltrix::rdm

template <>
struct std::hash<veltrix::rdm::Uid> {
  std::size_t operator()(const veltrix::rdm::Uid& uid) const noexcept {
    return std::hash<std::uint64_t>{}(uid.to_u48());
  }
};
