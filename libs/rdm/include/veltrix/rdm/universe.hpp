#pragma once
// PortAddress: Art-Net's 15-bit Port-Address naming one universe of a rig:
// Net in bits 14-8 (0 to 127), Sub-Net in bits 7-4 and Universe in bits 3-0
// (0 to 15 each). Shown as "Net:Sub-Net:Universe" in decimal.
//
//   PortAddress::parse("18:3:4")->value();  // 0x1234
//   PortAddress::parse("300")->to_string(); // "1:2:12"

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "veltrix/core/result.hpp"

namespace veltrix::json {
class Codec;
}  // namespace veltrix::json

namespace veltrix::rdm {

// A text that is not a Port-Address. Holds the whole text given.
class ParsePortAddressError {
 public:
  explicit ParsePortAddressError(std::string text) : text_(std::move(text)) {}
  const std::string& text() const { return text_; }
  // "invalid Port-Address `{text}`: expected Net:Sub-Net:Universe or a number up to 32767"
  std::string message() const;
  friend bool operator==(const ParsePortAddressError&, const ParsePortAddressError&) = default;

 private:
  std::string text_;
};

class PortAddress {
 public:
  static constexpr std::uint16_t kMax = 32767;

  constexpr PortAddress() = default;
  // nullopt above 32767.
  static constexpr std::optional<PortAddress> from_value(std::uint16_t value) {
    if (value > kMax) return std::nullopt;
    return PortAddress(value);
  }
  // nullopt when Net is above 127 or Sub-Net or Universe above 15.
  static constexpr std::optional<PortAddress> from_parts(std::uint8_t net, std::uint8_t sub_net,
                                                         std::uint8_t universe) {
    if (net > 127 || sub_net > 15 || universe > 15) return std::nullopt;
    return PortAddress(static_cast<std::uint16_t>(net << 8 | sub_net << 4 | universe));
  }

  // "Net:Sub-Net:Universe", each part decimal with at most one leading '+';
  // or one decimal number up to 32767. Nothing trimmed.
  static Result<PortAddress, ParsePortAddressError> parse(std::string_view text);

  constexpr std::uint16_t value() const { return value_; }
  constexpr std::uint8_t net() const { return static_cast<std::uint8_t>(value_ >> 8); }
  constexpr std::uint8_t sub_net() const { return (value_ >> 4) & 0xF; }
  constexpr std::uint8_t universe() const { return value_ & 0xF; }

  // "18:3:4" for 0x1234.
  std::string to_string() const;
  // "PortAddress(4660)", for logs.
  std::string debug_string() const;

  friend constexpr bool operator==(PortAddress, PortAddress) = default;
  friend constexpr auto operator<=>(PortAddress, PortAddress) = default;

 private:
  constexpr explicit PortAddress(std::uint16_t value) : value_(value) {}
  std::uint16_t value_ = 0;
};

std::ostream& operator<<(std::ostream& os, PortAddress address);

// JSON form: the 15-bit number as a JSON integer. Reading takes a u16 and
// refuses one above 32767 with "Port-Address {} is above 32767". Schema: the
// definition "PortAddress".
const json::Codec& json_codec(const PortAddress*);

}  // namespace veltrix::rdm
