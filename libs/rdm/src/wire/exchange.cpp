/*
 * Interprets the raw bytes of a recorded transport call and converts bytes to and from hex. What
 * an exchange's request and reply bytes mean depends on its kind, so each accessor checks the kind
 * first and returns nullopt where its reading does not apply. Packets are decoded without
 * insisting on the checksum, so a damaged one can still be inspected, and the checksum is judged
 * separately.
 */
#include "veltrix/rdm/wire/exchange.hpp"

#include <chrono>

#include "veltrix/rdm/clock.hpp"
#include "veltrix/rdm/discovery_message.hpp"

namespace veltrix::rdm::wire {

std::string_view json_name(Kind kind) {
  switch (kind) {
    case Kind::Request:
      return "request";
    case Kind::Patient:
      return "patient";
    case Kind::Discovery:
      return "discovery";
    case Kind::DmxHold:
      return "dmx_hold";
    case Kind::DmxStop:
      return "dmx_stop";
    case Kind::Listed:
      return "listed";
  }
  // Reached only by a value outside the enumerators. The names must stay equal to those in the
  // Enumeration codecs of the JSON code, which spell them out again.
  return "";
}

std::string_view json_name(Outcome outcome) {
  switch (outcome) {
    case Outcome::OnTime:
      return "on_time";
    case Outcome::Late:
      return "late";
    case Outcome::None:
      return "none";
    case Outcome::Error:
      return "error";
  }
  return "";
}

namespace {

bool is_request(Kind kind) {
  return kind == Kind::Request || kind == Kind::Patient;
}

std::optional<RdmPacket> decoded(const Bytes& bytes, bool verify_checksum) {
  auto packet = RdmPacket::decode_inner(bytes, verify_checksum);
  if (!packet) return std::nullopt;
  return std::move(*packet);
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<Uid> Exchange::discovered() const {
  // A reply that cannot be decoded, such as several responders talking at once, also gives
  // nullopt; test reply itself to tell that from silence.
  if (kind != Kind::Discovery || !reply) return std::nullopt;
  return decode_discovery_response(*reply);
}

std::optional<RdmPacket> Exchange::reply_packet() const {
  if (!is_request(kind) || !reply) return std::nullopt;
  return decoded(*reply, false);
}

std::optional<RdmPacket> Exchange::request_packet() const {
  // Discovery is allowed here but not in reply_packet: its request is an ordinary packet, its
  // reply is an encoded UID.
  if (!is_request(kind) && kind != Kind::Discovery) return std::nullopt;
  return decoded(request, false);
}

std::optional<bool> Exchange::reply_checksum_ok() const {
  // Three answers: nullopt when there is no reply that decodes even leniently, otherwise whether
  // the strict decode of the same bytes succeeds. A non-empty reply_packet also proves that reply
  // is set, which the next line relies on.
  if (!reply_packet()) return std::nullopt;
  return RdmPacket::decode(*reply).ok();
}

std::optional<std::pair<bool, std::vector<Uid>>> Exchange::listed() const {
  if (kind != Kind::Listed) return std::nullopt;
  // The request of a list is one flag byte; an empty request counts as no rebuild.
  const bool rebuild = !request.empty() && request[0] != 0;
  std::vector<Uid> uids;
  if (reply) {
    const std::span<const std::uint8_t> all(*reply);
    // Only whole UIDs are taken. A 14-byte reply gives two, at 0 and 6, and its last two bytes are
    // ignored.
    for (std::size_t at = 0; at + Uid::kWireSize <= all.size(); at += Uid::kWireSize)
      uids.push_back(Uid::from_bytes(all.subspan(at).first<Uid::kWireSize>()));
  }
  return std::pair{rebuild, std::move(uids)};
}

std::optional<DmxFrame> Exchange::dmx_frame() const {
  if (kind != Kind::DmxHold) return std::nullopt;
  return DmxFrame::from_levels(request).ending_at(slots.value_or(DmxFrame::kSlots));
}

std::string HexError::message() const {
  // at_ holds the text's length for OddLength and an offset into the text for NotHex.
  switch (kind_) {
    case Kind::OddLength:
      return "odd-length hex string (" + std::to_string(at_) + " digits)";
    case Kind::NotHex:
      return "not hex at offset " + std::to_string(at_);
  }
  return {};
}

std::string to_hex(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 0x0F]);
  }
  return out;
}

Result<Bytes, HexError> from_hex(std::string_view text) {
  // Must come before the loop, which reads text[at + 1] without a bounds check.
  if (text.size() % 2 != 0) return HexError::odd_length(text.size());
  Bytes out;
  out.reserve(text.size() / 2);
  for (std::size_t at = 0; at < text.size(); at += 2) {
    const int high = hex_digit(text[at]);
    const int low = hex_digit(text[at + 1]);
    // The offset is that of the pair, not of the digit: "00g1" and "001g" both report 2.
    if (high < 0 || low < 0) return HexError::not_hex(at);
    out.push_back(static_cast<std::uint8_t>(high << 4 | low));
  }
  return out;
}

std::uint64_t unix_ms() {
  return system_clock().unix_ms();
}

}  // namespace veltrix::rdm::wire
