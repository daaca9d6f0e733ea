/*
 * Converts a UID between its three forms: the struct with a 16-bit manufacturer and a 32-bit
 * device number, the text MMMM:DDDDDDDD, and six bytes on the wire. Text goes in through parse,
 * which hands back the offending input inside its error, and comes out through to_string, which
 * the stream operator reuses. The byte form is big-endian in both directions, so to_bytes and
 * from_bytes undo each other.
 */
#include "veltrix/rdm/uid.hpp"

#include <ostream>

#include "veltrix/rdm/manufacturers.hpp"

namespace veltrix::rdm {

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The value of `text` read as hex digits, or nullopt if any is not one.
std::optional<std::uint32_t> hex_digits(std::string_view text) {
  // Empty text gives 0 and more than eight digits would shift the top ones out, so callers must
  // check the length themselves.
  std::uint32_t value = 0;
  for (char c : text) {
    const int d = hex_value(c);
    if (d < 0) return std::nullopt;
    value = (value << 4) | static_cast<std::uint32_t>(d);
  }
  return value;
}

}  // namespace

std::string ParseUidError::message() const {
  return "invalid UID `" + text_ + "`: expected MMMM:DDDDDDDD in hex";
}

Result<Uid, ParseUidError> Uid::parse(std::string_view text) {
  auto fail = [&] { return Err{ParseUidError(std::string(text))}; };
  // The first colon at index 4 proves at least five characters, so both substr calls below start
  // inside the text. A second colon later on fails as a non-hex digit.
  if (text.find(':') != 4) return fail();
  const auto manufacturer = hex_digits(text.substr(0, 4));
  if (!manufacturer || text.size() != 13) return fail();
  const auto device = hex_digits(text.substr(5));
  if (!device) return fail();
  return Uid{static_cast<std::uint16_t>(*manufacturer), *device};
}

std::array<std::uint8_t, Uid::kWireSize> Uid::to_bytes() const {
  return {
      static_cast<std::uint8_t>(manufacturer_id >> 8), static_cast<std::uint8_t>(manufacturer_id),
      static_cast<std::uint8_t>(device_id >> 24),      static_cast<std::uint8_t>(device_id >> 16),
      static_cast<std::uint8_t>(device_id >> 8),       static_cast<std::uint8_t>(device_id)};
}

Uid Uid::from_bytes(std::span<const std::uint8_t, kWireSize> b) {
  // b[2] is widened before the shift, because a plain byte promotes to a signed int and a shift by
  // 24 could reach its sign bit.
  return {static_cast<std::uint16_t>((b[0] << 8) | b[1]),
          (std::uint32_t{b[2]} << 24) | (std::uint32_t{b[3]} << 16) | (std::uint32_t{b[4]} << 8) |
              std::uint32_t{b[5]}};
}

std::string Uid::to_string() const {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // The string starts as 13 colons; the loops fill indexes 3 down to 0 and 12 down to 5, lowest
  // digit first, so the colon at index 4 is the one left standing.
  std::string out(13, ':');
  for (int i = 0; i < 4; ++i) out[3 - i] = kDigits[(manufacturer_id >> (4 * i)) & 0xF];
  for (int i = 0; i < 8; ++i) out[12 - i] = kDigits[(device_id >> (4 * i)) & 0xF];
  return out;
}

std::optional<std::string_view> Uid::manufacturer_name() const {
  return manufacturers::name(manufacturer_id);
}

std::ostream& operator<<(std::ostream& os, const Uid& uid) {
  return os << uid.to_string();
}

}  // namespace veltrix::rdm
