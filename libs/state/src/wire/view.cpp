/*
 * Turns recorded exchanges into the rows and pages a viewer shows. A snapshot of the tape goes to
 * `view_page`, which tallies all of it, picks the matching exchanges and decodes those of one page
 * through `row`. `row` also decides whether an exchange is notable, partly through
 * `expects_answer`, which the tally uses too, so both agree on what counts as unanswered.
 */
#include "veltrix/state/wire/view.hpp"

#include <algorithm>

#include "veltrix/rdm/packet.hpp"
#include "veltrix/rdm/pid/catalogue.hpp"

namespace veltrix::state::wire {

using rdm::RdmPacket;
using rdm::wire::Kind;
using rdm::wire::Outcome;

namespace {

std::string command_class_name(rdm::CommandClass cc) {
  switch (cc) {
    case rdm::CommandClass::DiscoveryCommand: return "DISC";
    case rdm::CommandClass::DiscoveryCommandResponse: return "DISC_RESPONSE";
    case rdm::CommandClass::GetCommand: return "GET";
    case rdm::CommandClass::GetCommandResponse: return "GET_RESPONSE";
    case rdm::CommandClass::SetCommand: return "SET";
    case rdm::CommandClass::SetCommandResponse: return "SET_RESPONSE";
  }
  return "0x" + std::to_string(static_cast<unsigned>(cc));
}

// The type byte indexes the table, so 2 gives NACK; values above 4 have no name.
std::optional<std::string> response_name(std::uint8_t type) {
  static constexpr const char* kNames[] = {"ACK", "ACK_TIMER", "NACK", "ACK_OVERFLOW",
                                           "ACK_TIMER_HI_RES"};
  if (type > 4) return std::nullopt;
  return kNames[type];
}

bool is_response_class(rdm::CommandClass cc) {
  return cc == rdm::CommandClass::DiscoveryCommandResponse ||
         cc == rdm::CommandClass::GetCommandResponse ||
         cc == rdm::CommandClass::SetCommandResponse;
}

std::optional<std::string> pid_name(std::uint16_t pid) {
  if (auto name = rdm::pid::name(pid)) return std::string(*name);
  return std::nullopt;
}

bool is_request_kind(Kind kind) { return kind == Kind::Request || kind == Kind::Patient; }

// Runs the full decode, so bytes that fail it for another reason count as a bad checksum too.
bool checksum_holds(const rdm::wire::Bytes& bytes) {
  return static_cast<bool>(RdmPacket::decode(bytes));
}

// Reads the UID most significant byte first. The caller must make sure the data reaches `at` plus
// the wire size, as nothing is checked here.
rdm::Uid uid_at(const std::vector<std::uint8_t>& data, std::size_t at) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < rdm::Uid::kWireSize; ++i) value = value << 8 | data[at + i];
  return rdm::Uid::from_u48(value);
}

}  // namespace

bool expects_answer(const Exchange& exchange) {
  switch (exchange.kind) {
    case Kind::Request:
    case Kind::Patient: {
      const auto packet = exchange.request_packet();
      // A request that cannot be read as a packet still counts as expecting an answer, so its
      // silence is shown.
      if (!packet) return true;
      if (packet->destination.is_broadcast()) return false;
      // Devices ignore a request with a bad checksum, so silence after one is normal.
      return checksum_holds(exchange.request);
    }
    case Kind::DmxHold:
    case Kind::DmxStop: return true;
    case Kind::Discovery:
    case Kind::Listed: return false;
  }
  return false;
}

// Copies the raw fields first, then adds the decoded parts that suit the kind of exchange. The
// reply is decoded only beside a readable request, since it is judged against it. Notability comes
// last because it reads those decoded parts.
WireRow row(const Exchange& exchange, std::uint64_t number, rdm::Uid controller) {
  WireRow r;
  r.number = number;
  r.at_us = exchange.at_us;
  r.elapsed_us = exchange.elapsed_us;
  r.kind = exchange.kind;
  r.outcome = exchange.outcome;
  r.patience_ms = exchange.patience_ms;
  r.error = exchange.error;
  r.slots = exchange.slots;
  r.heard = exchange.heard;
  r.request = exchange.request;
  r.reply = exchange.reply;

  std::optional<RdmPacket> request;
  if (is_request_kind(exchange.kind)) request = exchange.request_packet();
  if (request) {
    WireRequest q;
    q.command_class = command_class_name(request->command_class);
    q.destination = request->destination;
    q.source = request->source;
    q.foreign_source = request->source != controller;
    q.sub_device = request->sub_device;
    q.pid = request->pid;
    q.pid_name = pid_name(request->pid);
    q.transaction_number = request->transaction_number;
    q.param_len = request->parameter_data.size();
    q.checksum_ok = checksum_holds(exchange.request);
    r.broadcast = request->destination.is_broadcast();
    r.request_packet = std::move(q);

    if (const auto reply = exchange.reply_packet()) {
      WireReply p;
      const std::uint8_t type = reply->port_id_or_response_type;
      // In a response this byte is the response type; in a request it is the port id, so only
      // response classes get a name.
      if (is_response_class(reply->command_class)) p.response = response_name(type);
      p.response_type_byte = type;
      if (const auto nack = reply->nack_reason()) {
        if (const auto name = nack->name()) p.nack_reason = std::string(*name);
        p.nack_reason_code = nack->value();
      }
      p.param_len = reply->parameter_data.size();
      // Where there is no verdict on the checksum, the reply is not marked as bad.
      p.checksum_ok = exchange.reply_checksum_ok().value_or(true);
      p.transaction_number = reply->transaction_number;
      p.transaction_matches = reply->transaction_number == request->transaction_number;
      if (reply->pid != request->pid) {
        p.other_pid = reply->pid;
        p.other_pid_name = pid_name(reply->pid);
      }
      p.message_count = reply->message_count;
      r.reply_packet = std::move(p);
    }
  }

  if (exchange.kind == Kind::Discovery) {
    WireDiscovery d;
    // A branch carries two 6-byte UIDs, lower then upper; with any other length both bounds stay
    // unset.
    if (const auto branch = exchange.request_packet(); branch && branch->parameter_data.size() == 12) {
      d.lower = uid_at(branch->parameter_data, 0);
      d.upper = uid_at(branch->parameter_data, 6);
    }
    d.found = exchange.discovered();
    // Bytes came back but gave no UID, as when several devices answer at once.
    d.collision = exchange.reply.has_value() && !d.found;
    r.discovery = std::move(d);
  }

  if (exchange.kind == Kind::Listed) {
    if (auto listed = exchange.listed()) r.listed = WireListed{listed->first, std::move(listed->second)};
  }

  if (exchange.kind == Kind::DmxHold) {
    if (const auto frame = exchange.dmx_frame()) {
      std::vector<WireDmxLevel> levels;
      std::uint16_t active = 0;
      // `active` numbers slots from 1 and lists only non-zero levels.
      for (const auto& [slot, level] : frame->active()) {
        ++active;
        // Only the first 12 levels are listed while the count goes on: 40 lit slots give 12 levels
        // and an active count of 40.
        if (levels.size() < 12) levels.push_back(WireDmxLevel{slot, level});
      }
      r.dmx = std::move(levels);
      r.dmx_active = active;
    }
  }

  switch (exchange.outcome) {
    case Outcome::Late:
    case Outcome::Error: r.notable = true; break;
    case Outcome::None: r.notable = expects_answer(exchange); break;
    case Outcome::OnTime:
      if (!is_request_kind(exchange.kind)) break;
      // No decoded reply, yet the exchange ended on time: notable only if bytes did arrive.
      if (!r.reply_packet) {
        r.notable = exchange.reply.has_value();
      } else {
        const WireReply& p = *r.reply_packet;
        // Sub-device 0xFFFF addresses all sub-devices, which RDM does not allow for a GET, so an
        // answer other than a NACK is notable.
        const bool wildcard_get = r.request_packet && r.request_packet->command_class == "GET" &&
                                  r.request_packet->sub_device == 0xFFFF;
        r.notable = p.other_pid.has_value() || !p.checksum_ok || !p.transaction_matches ||
                    (wildcard_get && p.response != std::optional<std::string>("NACK"));
      }
      break;
  }
  return r;
}

WireView view_page(const WireHeader& header, std::uint64_t dropped,
                   const std::vector<Exchange>& exchanges, const WirePage& page) {
  WireView view;
  view.header = header;
  view.dropped = dropped;
  // Counts run over the whole list, whatever the filter or the page.
  for (const Exchange& e : exchanges) {
    ++view.tally.exchanges;
    if (e.outcome == Outcome::Late) ++view.tally.late;
    if (e.outcome == Outcome::Error) ++view.tally.errors;
    if (e.outcome == Outcome::None && expects_answer(e)) ++view.tally.unanswered;
  }

  // With the filter, which exchanges match is known only from their rows.
  std::vector<std::size_t> matching;
  if (page.notable_only) {
    for (std::size_t i = 0; i < exchanges.size(); ++i)
      if (row(exchanges[i], dropped + i + 1, header.controller_uid).notable) matching.push_back(i);
    view.matched = matching.size();
  } else {
    view.matched = exchanges.size();
  }

  const std::uint64_t size = std::max<std::uint64_t>(page.limit, 1);
  const std::uint64_t last = view.matched == 0 ? 0 : view.matched - 1;
  // Start of the last page, also used when no offset is asked for. With 25 matches and a limit of
  // 10, last is 24 and the page starts at 20; an offset of 23 is pulled back to 20, while 15
  // stands and shows rows 15 to 24.
  const std::uint64_t last_page = last - last % size;
  view.offset = page.offset ? std::min(last_page, *page.offset) : last_page;

  const std::uint64_t end = std::min(view.matched, view.offset + size);
  for (std::uint64_t k = view.offset; k < end; ++k) {
    // With the filter on, `k` counts matches and must be mapped back to a position in the list;
    // the row number comes from that position, so it is the same with and without the filter.
    const std::size_t i = page.notable_only ? matching[k] : static_cast<std::size_t>(k);
    view.rows.push_back(row(exchanges[i], dropped + i + 1, header.controller_uid));
  }
  return view;
}

WireView view_tape(const Tape& tape, const WirePage& page) {
  const Tape::Contents contents = tape.contents();
  return view_page(tape.header(), contents.dropped, contents.exchanges, page);
}

}  // namespace veltrix::state::wire
