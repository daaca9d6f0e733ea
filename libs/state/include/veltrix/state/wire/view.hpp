#pragma once
// The wire-log viewer's rows: each exchange of a tape decoded for display
// (request, reply, discovery branch, device table, DMX levels) with a
// `notable` flag on what deserves a look: late, lost, broken or suspicious
// exchanges. Pages are counted among the matching rows and open on the newest.
//
//   auto page = view_tape(tape, {.offset = std::nullopt, .limit = 50, .notable_only = true});
//   std::string json = json::write(page);   // compact, for the application

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/state/wire/tape.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::state::wire {

struct WirePage {
  std::optional<std::uint64_t> offset;  // first wanted row among the matched; none: the last page
  std::uint64_t limit = 50;             // rows per page (0 counts as 1)
  bool notable_only = false;
};

struct WireTally {
  std::uint64_t exchanges = 0;
  std::uint64_t unanswered = 0;
  std::uint64_t late = 0;
  std::uint64_t errors = 0;
  friend bool operator==(const WireTally&, const WireTally&) = default;
};

struct WireRequest {
  std::string command_class;  // "GET", "SET_RESPONSE"...
  rdm::Uid destination{};
  rdm::Uid source{};
  bool foreign_source = false;  // not the bench's own UID
  std::uint16_t sub_device = 0;
  std::uint16_t pid = 0;
  std::optional<std::string> pid_name;  // written as null when none
  std::uint8_t transaction_number = 0;
  std::uint64_t param_len = 0;
  bool checksum_ok = false;
  friend bool operator==(const WireRequest&, const WireRequest&) = default;
};

struct WireReply {
  std::optional<std::string> response;  // "ACK"...; written as null when none
  std::uint8_t response_type_byte = 0;
  std::optional<std::string> nack_reason;
  std::optional<std::uint16_t> nack_reason_code;
  std::uint64_t param_len = 0;
  bool checksum_ok = true;
  std::uint8_t transaction_number = 0;
  bool transaction_matches = false;
  std::optional<std::uint16_t> other_pid;
  std::optional<std::string> other_pid_name;
  std::uint8_t message_count = 0;
  friend bool operator==(const WireReply&, const WireReply&) = default;
};

struct WireDiscovery {
  std::optional<rdm::Uid> lower;
  std::optional<rdm::Uid> upper;
  std::optional<rdm::Uid> found;
  bool collision = false;
  friend bool operator==(const WireDiscovery&, const WireDiscovery&) = default;
};

struct WireListed {
  bool fresh = false;
  std::vector<rdm::Uid> uids;
  friend bool operator==(const WireListed&, const WireListed&) = default;
};

struct WireDmxLevel {
  std::uint16_t channel = 0;  // from 1
  std::uint8_t level = 0;
  friend bool operator==(const WireDmxLevel&, const WireDmxLevel&) = default;
};

struct WireRow {
  std::uint64_t number = 0;  // position + 1
  std::uint64_t at_us = 0;
  std::uint64_t elapsed_us = 0;
  rdm::wire::Kind kind = rdm::wire::Kind::Request;
  rdm::wire::Outcome outcome = rdm::wire::Outcome::OnTime;
  std::optional<std::uint64_t> patience_ms;
  std::optional<std::string> error;
  bool broadcast = false;
  bool notable = false;
  std::optional<WireRequest> request_packet;
  std::optional<WireReply> reply_packet;
  std::optional<WireDiscovery> discovery;
  std::optional<WireListed> listed;
  std::optional<std::vector<WireDmxLevel>> dmx;  // at most 12, written for every hold
  std::optional<std::uint16_t> dmx_active;
  std::optional<std::uint16_t> slots;
  std::vector<rdm::wire::Heard> heard;
  rdm::wire::Bytes request;
  std::optional<rdm::wire::Bytes> reply;
  friend bool operator==(const WireRow&, const WireRow&) = default;
};

struct WireView {
  WireHeader header;
  std::uint64_t dropped = 0;
  WireTally tally;
  std::uint64_t matched = 0;
  std::uint64_t offset = 0;
  std::vector<WireRow> rows;
  friend bool operator==(const WireView&, const WireView&) = default;
};

// Whether the exchange should have had a reply: requests that decode, are
// not broadcast and carry a good checksum; DMX holds and stops; not
// discovery or device tables.
bool expects_answer(const Exchange& exchange);

// One exchange decoded; `controller` is the UID the bench sends from.
WireRow row(const Exchange& exchange, std::uint64_t number, rdm::Uid controller);

WireView view_page(const WireHeader& header, std::uint64_t dropped,
                   const std::vector<Exchange>& exchanges, const WirePage& page);
WireView view_tape(const Tape& tape, const WirePage& page);

const json::Codec& json_codec(const WireRequest*);
const json::Codec& json_codec(const WireReply*);
const json::Codec& json_codec(const WireDiscovery*);
const json::Codec& json_codec(const WireListed*);
const json::Codec& json_codec(const WireDmxLevel*);
const json::Codec& json_codec(const WireRow*);
const json::Codec& json_codec(const WireTally*);
const json::Codec& json_codec(const WireView*);

}  // namespace veltrix::state::wire
