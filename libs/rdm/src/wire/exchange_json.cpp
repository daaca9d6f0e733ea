/*
 * Defines how wire-log records are written to and read from JSON, and the schema that documents
 * them. Enumerations map each value to a fixed name, records map struct members to named fields,
 * and byte strings go through one shared hex codec. The codecs are function-local statics returned
 * by reference, and the replay code reads a log with them, one Exchange per line. The field names
 * and enumeration strings are therefore the log's format: changing one leaves existing logs
 * unreadable or read differently.
 */
#include <nlohmann/json.hpp>

#include "veltrix/json/converted.hpp"
#include "veltrix/json/enumeration.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/rdm/wire/exchange.hpp"

// The JSON forms of the wire-log records, with the descriptions their
// schemas carry.

namespace veltrix::rdm::wire {

namespace {

// The constants are grouped by prefix: k_ for Exchange fields, k_k_ for kinds, k_o_ for outcomes,
// k_h_ for Heard fields, and kd_ mostly for whole types. The \n breaks are part of the text and go
// to the schema with it. Recording::emit keeps the rule stated here by raising a start that falls
// before the previous end.
constexpr const char* k_at_us =
    "Microseconds from the start of the recording to the call, never\nbefore the end of the call before it (its `at_us` plus its\n`elapsed_us`).";
// Recording::take_own_time swaps the measured time for the interface's own one. It is called for
// plain and patient requests; discovery, DMX and list calls keep the measured time.
constexpr const char* k_elapsed_us =
    "Microseconds the call took, measured around the interface — for a\nwidget, USB and the "
    "widget's turnaround as well as the fixture. For\na request to an interface that keeps a time "
    "of its own, that time\n([`RdmTransport::last_round_trip`]): a simulator's modelled delay,\na "
    "replay's recorded one.";
// Recording clamps a negative wait to 0 and cuts fractions, so 1.9 ms is written as 1.
constexpr const char* k_patience_ms =
    "The longer wait a `patient` request was given, in milliseconds.";
// The remaining kinds are described with the kind itself: dmx_stop has no bytes here and listed
// has a single flag byte.
constexpr const char* k_request =
    "What was sent: an RDM packet from its `0xCC` START code, or for\n`dmx_hold` the frame's "
    "levels.";
// Both ends must agree on the default: Recording::send_dmx sets slots only when the length differs
// from DmxFrame::kSlots, and Exchange::dmx_frame puts kSlots back when the field is absent.
constexpr const char* k_slots =
    "For `dmx_hold`, the slots the frame ran to when it was shorter than\n512 — a short frame "
    "changes what a fixture hears, so its length is\npart of the record. Absent means 512, which "
    "is also what every log\nbefore this field was.";
// Raw bytes, whose meaning follows the kind: a packet for a request, an encoded UID or noise for a
// discovery, packed UIDs for a list.
constexpr const char* k_reply = "What came back, as the interface handed it over.";
// Replay builds the failure it returns from this sentence, so it has to hold the error's whole
// text.
constexpr const char* k_error = "The interface's own error, for `outcome: error`.";
constexpr const char* k_k_request =
    "A GET, SET or DISC_MUTE / DISC_UN_MUTE, waited on for the\ninterface's usual window.";
// Replay depends on the late mark: it gives such a reply to a patient request and answers a plain
// one with silence.
constexpr const char* k_k_patient =
    "The same, waited on for longer (`patience_ms`) — the one request\nwhose reply can come back "
    "`late`.";
// Exchange::discovered gives the UID, or nullopt when the bytes do not decode to one. Replay keeps
// the undecodable ones too, since they show that a branch held more than one device.
constexpr const char* k_k_discovery =
    "A DISC_UNIQUE_BRANCH. Its reply is an encoded UID with no START\ncode, or the garbage several "
    "responders make talking at once.";
// Levels 10, 0, 5, 0, 0 are written as 0a0005: the zero between two levels stays, those after the
// last one go. An all-zero frame has an empty request.
constexpr const char* k_k_dmx_hold =
    "The DMX frame the transport holds on the wire changed. `request` is\nits levels from channel "
    "1, trailing zeros dropped; `slots` its\nlength, when that is not 512.";
constexpr const char* k_k_dmx_stop = "The held frame was forgotten. `request` is empty.";
// The presence of one such exchange makes Replay::known_devices answer with lists; a log with none
// makes it say that the interface has no list, so that the line is swept.
constexpr const char* k_k_listed =
    "The interface handed over its own list of the devices on the "
    "line\n([`RdmTransport::known_devices`]) — a network node's table, read\ninstead of a sweep. "
    "`request` is one byte, `01` when the list was\nasked to be rebuilt first and `00` when not; "
    "`reply` the UIDs, six\nbytes each, in the order the interface gave them. Not on the "
    "line\nitself, but kept because without it a log of a listed line would\nreplay as a sweep, "
    "and the report would say it had been one.";
constexpr const char* k_o_on_time = "A reply inside the usual window — or, for a DMX change, done.";
constexpr const char* k_o_late =
    "A reply after the usual window and inside the patient one: what a\nplain request would have "
    "heard as nothing (E1.20 §3.2.2 allows a\nresponder 2 ms).";
constexpr const char* k_o_none =
    "Nothing came back. Right for a broadcast; for anything else, the\nsilence is the observation.";
constexpr const char* k_o_error = "The interface itself failed; `error` says how.";
constexpr const char* k_h_code =
    "The interface's own name for the message: for an Enttec widget,\nits API label.";
constexpr const char* k_h_data = "Its payload, as the interface sent it.";
// Must stay a signed value, unlike the Exchange field of the same name, which counts from the
// start of the recording and is clamped at 0.
constexpr const char* k_h_at_us =
    "Microseconds from the request going out to the message being read,\non the clock that times "
    "the reply. Negative for one that came in\nbefore the request went out — after the previous "
    "exchange stopped\nwaiting — when only the sign is meaningful.";
constexpr const char* kd_exchange = "One transport call.";
constexpr const char* kd_heard_list =
    "What the interface said besides the reply, in the order it was\nread. RDM exchanges only; "
    "absent when it said nothing else, which\nis also every log written before the field.";
constexpr const char* kd_kind = "Which transport call an exchange was.";
constexpr const char* kd_outcome = "What came back.";
constexpr const char* kd_heard =
    "Something the interface said during an exchange that was not the\nreply — for an Enttec "
    "widget, a frame it sent unasked, such as the\nempty label 12 it sends on every unanswered "
    "request. What it means is\nthe interface's; this keeps it and when.";
constexpr const char* kd_hex =
    "Bytes exactly as they went over the wire, as lower-case hex with no separators.";

nlohmann::json hex_schema(json::SchemaBuilder&) {
  // The pattern asks for pairs of digits, so an odd count does not match while empty text, meaning
  // no bytes, does.
  return {{"type", "string"}, {"pattern", "^([0-9a-f]{2})*$"}, {"description", kd_hex}};
}

}  // namespace

const json::Codec& hex_bytes_codec() {
  static const json::Converted<Bytes, std::string> codec(
      "HexBytes", &hex_schema, [](const Bytes& bytes) { return to_hex(bytes); },
      [](std::string&& text, Bytes& out) -> std::optional<std::string> {
        // from_hex also accepts upper-case digits, so reading is wider than the schema's pattern;
        // writing through to_hex gives lower case. A refusal returns the HexError's sentence and
        // leaves out unchanged.
        auto bytes = from_hex(text);
        if (!bytes) return bytes.error().message();
        out = std::move(*bytes);
        return std::nullopt;
      });
  return codec;
}

const json::Codec& json_codec(const Kind*) {
  // Each string repeats what json_name returns for the same value, and a new Kind needs an entry
  // in both places.
  static const json::Enumeration<Kind> codec("Kind", kd_kind,
                                             {
                                                 {Kind::Request, "request", k_k_request},
                                                 {Kind::Patient, "patient", k_k_patient},
                                                 {Kind::Discovery, "discovery", k_k_discovery},
                                                 {Kind::DmxHold, "dmx_hold", k_k_dmx_hold},
                                                 {Kind::DmxStop, "dmx_stop", k_k_dmx_stop},
                                                 {Kind::Listed, "listed", k_k_listed},
                                             });
  return codec;
}

const json::Codec& json_codec(const Outcome*) {
  static const json::Enumeration<Outcome> codec("Outcome", kd_outcome,
                                                {
                                                    {Outcome::OnTime, "on_time", k_o_on_time},
                                                    {Outcome::Late, "late", k_o_late},
                                                    {Outcome::None, "none", k_o_none},
                                                    {Outcome::Error, "error", k_o_error},
                                                });
  return codec;
}

const json::Codec& json_codec(const Heard*) {
  static const auto record = json::Record<Heard>("Heard", kd_heard)
                                 .field("code", &Heard::code, k_h_code)
                                 .field("data", &Heard::data, hex_bytes_codec(), k_h_data)
                                 .field("at_us", &Heard::at_us, k_h_at_us);
  return record;
}

const json::Codec& json_codec(const Exchange*) {
  // Wraps the same hex codec for a reply that may be absent. An absent reply and an empty one are
  // different records: silence as against zero bytes, such as an empty device list.
  static const auto optional_hex = json::optional_codec<std::optional<Bytes>>(hex_bytes_codec());
  // Modifiers such as omit_when_none() act on the field named just before them, so a field
  // inserted between the two would take the modifier over. Kind and outcome carry no text here
  // because their own codecs describe them. The heard field is defaulted so that a log line
  // without it can still be read.
  static const auto record = json::Record<Exchange>("Exchange", kd_exchange)
                                 .field("at_us", &Exchange::at_us, k_at_us)
                                 .field("elapsed_us", &Exchange::elapsed_us, k_elapsed_us)
                                 .field("kind", &Exchange::kind)
                                 .field("patience_ms", &Exchange::patience_ms, k_patience_ms)
                                 .omit_when_none()
                                 .field("request", &Exchange::request, hex_bytes_codec(), k_request)
                                 .field("slots", &Exchange::slots, k_slots)
                                 .omit_when_none()
                                 .field("reply", &Exchange::reply, optional_hex, k_reply)
                                 .omit_when_none()
                                 .field("outcome", &Exchange::outcome)
                                 .field("error", &Exchange::error, k_error)
                                 .omit_when_none()
                                 .field("heard", &Exchange::heard, kd_heard_list)
                                 .defaulted()
                                 .omit_when_empty()
                                 .no_schema_default();
  return record;
}

}  // namespace veltrix::rdm::wire
