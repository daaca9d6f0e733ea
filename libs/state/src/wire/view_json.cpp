// JSON forms of the wire-log viewer's page: compact, optional members left
// out when absent (but `pid_name` and `response` written as null), `heard`
// left out when empty, `dmx` written for every hold.

#include "veltrix/json/record.hpp"
#include "veltrix/state/wire/view.hpp"

namespace veltrix::state::wire {

using rdm::wire::hex_bytes_codec;

// The pointer is unnamed and never read: its type alone selects the overload. The record is a
// function-local static, built on the first call and shared by later ones, so the returned
// reference stays valid. The other codecs here follow the same pattern. A PID without a catalogue
// name is still identified by `pid`, which is written as a number beside the null name.
const json::Codec& json_codec(const WireRequest*) {
  static const auto record =
      json::Record<WireRequest>("WireRequest", "A recorded request, decoded.")
          .field("command_class", &WireRequest::command_class, "The command class name.")
          .field("destination", &WireRequest::destination, "Where it went.")
          .field("source", &WireRequest::source, "Who sent it.")
          .field("foreign_source", &WireRequest::foreign_source,
                 "The source is not the bench's own UID.")
          .field("sub_device", &WireRequest::sub_device, "The sub-device.")
          .field("pid", &WireRequest::pid, "The parameter id.")
          .field("pid_name", &WireRequest::pid_name, "The PID's standard name; null when none.")
          .field("transaction_number", &WireRequest::transaction_number, "The transaction number.")
          .field("param_len", &WireRequest::param_len, "Bytes of parameter data.")
          .field("checksum_ok", &WireRequest::checksum_ok, "The checksum holds.");
  return record;
}

// `omit_when_none` applies to the field just before it, so a new field must not be put between the
// two. `response_type_byte` keeps the raw value for types without a name: byte 7 gives a null
// `response` and 7 here. Likewise `nack_reason_code` can appear without `nack_reason`, when the
// code has no known name. `other_pid` appears only if the reply's PID differs from the request's,
// and its name only if that PID has one.
const json::Codec& json_codec(const WireReply*) {
  static const auto record =
      json::Record<WireReply>("WireReply", "A recorded reply, decoded.")
          .field("response", &WireReply::response, "The response type's name; null when none.")
          .field("response_type_byte", &WireReply::response_type_byte, "The response type byte.")
          .field("nack_reason", &WireReply::nack_reason, "The NACK reason's name.")
          .omit_when_none()
          .field("nack_reason_code", &WireReply::nack_reason_code, "The NACK reason code.")
          .omit_when_none()
          .field("param_len", &WireReply::param_len, "Bytes of parameter data.")
          .field("checksum_ok", &WireReply::checksum_ok, "The checksum holds.")
          .field("transaction_number", &WireReply::transaction_number, "The transaction number.")
          .field("transaction_matches", &WireReply::transaction_matches,
                 "It answers the request's transaction.")
          .field("other_pid", &WireReply::other_pid, "The reply's PID when it is another.")
          .omit_when_none()
          .field("other_pid_name", &WireReply::other_pid_name, "That PID's standard name.")
          .omit_when_none()
          .field("message_count", &WireReply::message_count, "Queued messages announced.");
  return record;
}

// Three results can be told apart. A single answer gives `found` with `collision` false, an
// unreadable one gives `collision` true without `found`, and silence gives `collision` false
// without `found`. The bounds are set together, so they are either both present or both missing.
const json::Codec& json_codec(const WireDiscovery*) {
  static const auto record =
      json::Record<WireDiscovery>("WireDiscovery", "A discovery branch.")
          .field("lower", &WireDiscovery::lower, "The branch's lower bound.")
          .omit_when_none()
          .field("upper", &WireDiscovery::upper, "The branch's upper bound.")
          .omit_when_none()
          .field("found", &WireDiscovery::found, "The UID a single reply named.")
          .omit_when_none()
          .field("collision", &WireDiscovery::collision, "A reply came that names no UID.");
  return record;
}

// Both fields come from the pair that `Exchange::listed` returns; a row whose exchange yields no
// such pair has no `listed` member at all, which differs from one with an empty list of UIDs.
const json::Codec& json_codec(const WireListed*) {
  static const auto record =
      json::Record<WireListed>("WireListed", "A node's table of devices.")
          .field("fresh", &WireListed::fresh, "A rebuild was asked.")
          .field("uids", &WireListed::uids, "The UIDs listed.");
  return record;
}

// Rows made by `row` hold at most 12 of these, for non-zero levels only, so a channel missing from
// the list is not necessarily dark; `dmx_active` tells how many there were.
const json::Codec& json_codec(const WireDmxLevel*) {
  static const auto record = json::Record<WireDmxLevel>("WireDmxLevel", "One held channel.")
                                 .field("channel", &WireDmxLevel::channel, "From 1.")
                                 .field("level", &WireDmxLevel::level, "0 to 255.");
  return record;
}

// One flat object serves all kinds of exchange, and the optional members show which decoded parts
// apply. The raw bytes are written beside them, so a packet that could not be decoded can still be
// inspected. `number` includes the exchanges dropped: after 5 have gone, the first one kept is
// number 6.
const json::Codec& json_codec(const WireRow*) {
  // Wraps the hex codec so that an absent reply is possible. It has to be set up before the record
  // below, which is built with it.
  static const auto optional_hex =
      json::optional_codec<std::optional<rdm::wire::Bytes>>(hex_bytes_codec());
  static const auto record =
      json::Record<WireRow>("WireRow", "One exchange of a line, decoded for the viewer.")
          .field("number", &WireRow::number, "Position on the tape plus one.")
          .field("at_us", &WireRow::at_us, "Start, microseconds from the recording's start.")
          .field("elapsed_us", &WireRow::elapsed_us, "Duration in microseconds.")
          .field("kind", &WireRow::kind, "The transport call.")
          .field("outcome", &WireRow::outcome, "How it ended.")
          .field("patience_ms", &WireRow::patience_ms, "A patient request's wait.")
          .omit_when_none()
          .field("error", &WireRow::error, "The transport's error.")
          .omit_when_none()
          .field("broadcast", &WireRow::broadcast, "Sent to all devices.")
          .field("notable", &WireRow::notable, "Worth a look.")
          .field("request_packet", &WireRow::request_packet, "The decoded request.")
          .omit_when_none()
          .field("reply_packet", &WireRow::reply_packet, "The decoded reply.")
          .omit_when_none()
          .field("discovery", &WireRow::discovery, "The discovery branch.")
          .omit_when_none()
          .field("listed", &WireRow::listed, "A node's table of devices.")
          .omit_when_none()
          .field("dmx", &WireRow::dmx, "The first non-zero channels of a held frame.")
          .omit_when_none()
          .field("dmx_active", &WireRow::dmx_active, "Non-zero channels of a held frame.")
          .omit_when_none()
          .field("slots", &WireRow::slots, "The slot count of a DMX exchange.")
          .omit_when_none()
          .field("heard", &WireRow::heard, "What the interface said besides the reply.")
          .defaulted()
          .omit_when_empty()
          .field("request", &WireRow::request, hex_bytes_codec(), "The request bytes.")
          .field("reply", &WireRow::reply, optional_hex, "The reply bytes.")
          .omit_when_none();
  return record;
}

// An exchange has a single outcome, so it adds to at most one of `unanswered`, `late` and
// `errors`. Their sum can be less than `exchanges`, as replies on time and silence that was
// expected appear in none of them.
const json::Codec& json_codec(const WireTally*) {
  static const auto record =
      json::Record<WireTally>("WireTally", "Counts over every kept exchange.")
          .field("exchanges", &WireTally::exchanges, "Exchanges kept.")
          .field("unanswered", &WireTally::unanswered, "Expected a reply and got none.")
          .field("late", &WireTally::late, "Replies after the usual window.")
          .field("errors", &WireTally::errors, "Interface failures.");
  return record;
}

// `offset` counts among the matched rows, not along the tape, so with the filter on it cannot be
// compared with a row's `number`. It may also differ from the offset asked for, since `view_page`
// pulls it back to the last page; a client should page on from the value returned here.
const json::Codec& json_codec(const WireView*) {
  static const auto record =
      json::Record<WireView>("WireView", "One page of the wire-log viewer.")
          .field("header", &WireView::header, "The line's wire header.")
          .field("dropped", &WireView::dropped, "Exchanges fallen off the tape.")
          .field("tally", &WireView::tally, "Counts over every kept exchange.")
          .field("matched", &WireView::matched, "Rows matching the filter.")
          .field("offset", &WireView::offset, "Index of the page's first row among the matched.")
          .field("rows", &WireView::rows, "The page's rows.");
  return record;
}

}  // namespace veltrix::state::wire
