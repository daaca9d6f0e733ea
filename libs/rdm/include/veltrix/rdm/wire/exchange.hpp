#pragma once
// wire::Exchange: the record of one call on a line transport: what was sent,
// what came back, when, how long it took and what else the interface said.
// The recording transport makes them, the bench's wire tape keeps them, wire
// logs hold one per line as compact JSON, and the replay transport answers a
// line from them.
//
//   std::string line = json::write(exchange);              // one wire-log line
//   auto back = json::read<wire::Exchange>(line);          // Result<Exchange, json::Error>
//   if (auto packet = back->reply_packet()) ...
//
// JSON: keys in field order; `patience_ms`, `slots`, `reply` and `error` are
// left out when absent and `heard` when empty (an absent `heard` reads as
// empty, so logs written before it still read). Byte strings are lower-case
// hex text (wire::Bytes, schema "HexBytes"); either case is read back.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/dmx.hpp"
#include "veltrix/rdm/packet.hpp"
#include "veltrix/rdm/uid.hpp"
#include "veltrix/rdm/wire/heard.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::rdm::wire {

// A byte string as it went over the wire; its JSON form is hex text.
using Bytes = std::vector<std::uint8_t>;

// Which transport call an exchange was.
enum class Kind : std::uint8_t {
  Request,    // "request": send_request
  Patient,    // "patient": send_request_patiently, the only kind whose reply can be late
  Discovery,  // "discovery": send_discovery (DISC_UNIQUE_BRANCH)
  DmxHold,    // "dmx_hold": send_dmx that changed the held frame, or failed
  DmxStop,    // "dmx_stop": stop_dmx that forgot a held frame
  Listed,     // "listed": known_devices, the interface's own device table
};

// How the call ended.
enum class Outcome : std::uint8_t {
  OnTime,  // "on_time": a reply inside the usual window, or a DMX change done
  Late,    // "late": a reply after the usual window, inside the patient one
  None,    // "none": nothing came back
  Error,   // "error": the interface itself failed; `error` says how
};

// The JSON names: "request", "patient"...; "on_time", "late"...
std::string_view json_name(Kind kind);
std::string_view json_name(Outcome outcome);

struct Exchange {
  // Microseconds from the start of the recording to the start of the call
  // (never before the end of the call recorded before it).
  std::uint64_t at_us = 0;
  // Microseconds the call took; for a request to a transport that keeps a
  // time of its own (last_round_trip), that time.
  std::uint64_t elapsed_us = 0;
  Kind kind = Kind::Request;
  // The longer wait of a patient request, in milliseconds.
  std::optional<std::uint64_t> patience_ms;
  // The whole RDM message from its START code; for dmx_hold the frame's
  // levels from slot 1 without trailing zeros; for listed one byte, 01 when a
  // rebuild was asked; empty for dmx_stop.
  Bytes request;
  // For dmx_hold, the frame's length when it is not 512.
  std::optional<std::uint16_t> slots;
  // What came back, exactly as the interface handed it over (for listed the
  // UIDs, six bytes each).
  std::optional<Bytes> reply;
  Outcome outcome = Outcome::OnTime;
  // The transport's error sentence, for outcome error.
  std::optional<std::string> error;
  // What the interface said besides the reply, in the order read.
  std::vector<Heard> heard;

  // --- interpreting a record (none of these changes it or fails)
  // For discovery with a reply: the UID the reply names, if it decodes to one.
  std::optional<Uid> discovered() const;
  // For request and patient with a reply: the reply as an RDM message, its
  // checksum not checked.
  std::optional<RdmPacket> reply_packet() const;
  // For request, patient and discovery: the request as an RDM message, its
  // checksum not checked.
  std::optional<RdmPacket> request_packet() const;
  // For request and patient with a reply that decodes without its checksum:
  // whether the checksum holds too.
  std::optional<bool> reply_checksum_ok() const;
  // For listed: whether a rebuild was asked, and the UIDs of the reply (a
  // trailing piece shorter than a UID is ignored; no reply gives none).
  std::optional<std::pair<bool, std::vector<Uid>>> listed() const;
  // For dmx_hold: the frame held, of `slots` (at least up to its last
  // non-zero level and 24) or of 512 slots when `slots` is absent.
  std::optional<DmxFrame> dmx_frame() const;

  friend bool operator==(const Exchange&, const Exchange&) = default;
};

// Why text is not a hex byte string.
class HexError {
 public:
  enum class Kind : std::uint8_t { OddLength, NotHex };

  static HexError odd_length(std::size_t digits) { return {Kind::OddLength, digits}; }
  static HexError not_hex(std::size_t offset) { return {Kind::NotHex, offset}; }

  Kind kind() const { return kind_; }
  // The number of digits (OddLength) or the byte offset of the bad pair (NotHex).
  std::size_t at() const { return at_; }
  // "odd-length hex string ({} digits)" or "not hex at offset {}".
  std::string message() const;

  friend bool operator==(const HexError&, const HexError&) = default;

 private:
  HexError(Kind kind, std::size_t at) : kind_(kind), at_(at) {}
  Kind kind_;
  std::size_t at_;
};

// Two lower-case hex digits per byte, no separators.
std::string to_hex(std::span<const std::uint8_t> bytes);
// Pairs of hex digits in either case; "" is the empty string.
Result<Bytes, HexError> from_hex(std::string_view text);

// The system's wall clock in milliseconds since the Unix epoch (0 before
// it), for stamps outside any controller; see Clock::unix_ms.
std::uint64_t unix_ms();

// JSON forms.
const json::Codec& json_codec(const Exchange*);
const json::Codec& json_codec(const Kind*);
const json::Codec& json_codec(const Outcome*);
// wire::Bytes as hex text ("HexBytes"); a std::vector<std::uint8_t> member
// is a list of numbers unless declared with this codec.
const json::Codec& hex_bytes_codec();

}  // namespace veltrix::rdm::wire
