/*
 * Gives the changes found between two polls their two forms, a message for people and JSON.
 * `Delta::message` visits the held kind with `MessageOf`, whose overloads choose a message key and
 * fill in its arguments. For JSON, the codec of `Delta` names the kind in a tag, and the held
 * type's own codec describes the fields. A new kind therefore needs an overload, a codec and a
 * tag.
 */
#include "veltrix/tasks/poll/delta.hpp"

#include <cstdio>

#include "veltrix/json/internally_tagged.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/rdm/pid/text/stored.hpp"

namespace veltrix::tasks::poll {
namespace {

namespace stored = rdm::pid::text::stored;
using text::Message;

// The `named`, `name` and `text` arguments of a status change.
Message with_status(Message m, const findings::snapshot::StatusEntry& entry) {
  // A missing name is passed as an empty string, so the text has to go by `named` to tell whether
  // there is one. The message comes by value with its key already set, and may bring arguments of
  // its own, as `StatusAppeared` does with `type`.
  return std::move(m)
      .arg("named", entry.name.has_value())
      .arg("name", entry.name.value_or(""))
      .arg("text", entry.text);
}

// One overload for each kind and no generic catch-all, so a kind added without a message stops
// `std::visit` from compiling.
struct MessageOf {
  // The severities are passed under their JSON names, which the message text has to match on. The
  // sensor's `number` is not passed; it is found only in the JSON.
  Message operator()(const SensorSeverityChanged& d) const {
    return Message("delta-sensor-severity")
        .arg("sub_device", d.sub_device)
        .arg("name", d.name)
        .arg("from", findings::assess::json_name(d.from))
        .arg("to", findings::assess::json_name(d.to))
        .arg("value", d.value)
        .arg("unit", d.unit);
  }
  Message operator()(const StatusAppeared& d) const {
    return with_status(Message("delta-status-appeared").arg("type", d.entry.status_type), d.entry);
  }
  // From `track_status` this is the entry that had been standing, so the name and text are those
  // last reported before the clearing.
  Message operator()(const StatusCleared& d) const {
    return with_status(Message("delta-status-cleared"), d.entry);
  }
  Message operator()(const ConfigChanged& d) const {
    return Message("delta-config-changed").arg("field", d.field).arg("from", d.from).arg("to", d.to);
  }
  // `decoded` tells the text whether `value` holds words. Without them `value` is empty and the
  // raw bytes in `hex` are what is left to show; `hex` is passed in both cases.
  Message operator()(const QueuedMessage& d) const {
    std::string what;
    if (d.name) {
      what = *d.name;
    } else {
      // A 16-bit PID gives ten characters and the terminator, so it fits: 0x82 becomes "PID
      // 0x0082".
      char hex[16];
      std::snprintf(hex, sizeof hex, "PID 0x%04X", unsigned{d.pid});
      what = hex;
    }
    return Message("delta-queued-message")
        .arg("what", what)
        .arg("decoded", d.value.has_value())
        .arg("value", d.value ? d.value->text() : std::string())
        .arg("hex", d.value_hex);
  }
  // `from` and `to` are sums and do not tell one kind of corrupt frame from another, so the three
  // counters go along separately.
  Message operator()(const CommsErrors& d) const {
    return Message("delta-comms-errors")
        .arg("from", d.from)
        .arg("to", d.to)
        .arg("short", d.status.short_message)
        .arg("length", d.status.length_mismatch)
        .arg("checksum", d.status.checksum_fail);
  }
  Message operator()(const DmxErrors& d) const {
    return Message("delta-dmx-errors").arg("from", d.from).arg("to", d.to);
  }
  // This kind and the three below pass no arguments; the message key says it all.
  Message operator()(const DeviceSilent&) const { return Message("delta-device-silent"); }
  Message operator()(const DeviceBack&) const { return Message("delta-device-back"); }
  Message operator()(const AnsweredLate&) const { return Message("delta-answered-late"); }
  Message operator()(const MissedRequest&) const { return Message("delta-missed-request"); }
};

}  // namespace

text::Message Delta::message() const {
  // The cast to a const reference hands `std::visit` the variant that `Delta` is built on, without
  // a copy.
  return std::visit(MessageOf{}, static_cast<const DeltaKinds&>(*this));
}

const json::Codec& json_codec(const SensorSeverityChanged*) {
  using T = SensorSeverityChanged;
  // `.defaulted()` belongs to the field just before it, here `sub_device`; moved along the chain
  // it would apply to another one.
  static const auto record =
      json::Record<T>("Delta::SensorSeverityChanged")
          .field("sub_device", &T::sub_device,
                 "0 for a root sensor, else the sub-device it belongs to.")
          .defaulted()
          .field("number", &T::number)
          .field("name", &T::name, stored::prose())
          .field("from", &T::from)
          .field("to", &T::to)
          .field("value", &T::value)
          .field("unit", &T::unit, stored::prose())
          .struct_variant();
  return record;
}

const json::Codec& json_codec(const ConfigChanged*) {
  using T = ConfigChanged;
  // Both values are stored as prose whichever field changed, so one record serves `start_address`
  // and `personality` alike.
  static const auto record =
      json::Record<T>("Delta::ConfigChanged")
          .field("field", &T::field, stored::prose(),
                 "`start_address` or `personality` — the snapshot's field name.")
          .field("from", &T::from, stored::prose())
          .field("to", &T::to, stored::prose())
          .struct_variant();
  return record;
}

const json::Codec& json_codec(const QueuedMessage*) {
  using T = QueuedMessage;
  // `name` and `value` are optional while `pid` and `value_hex` are not, so a parameter that
  // cannot be named or decoded still comes through as its number and raw bytes.
  static const auto record =
      json::Record<T>(
          "Delta::QueuedMessage",
          "The fixture queued a parameter change it made on its own — §10.3.1\n"
          "requires this for \"a user-initiated parameter change outside of RDM\n"
          "communication\", which on a bench means someone used the front panel.")
          .field("pid", &T::pid)
          .field("name", &T::name, stored::opt_prose())
          .defaulted()
          .field("value", &T::value, "The value in words, for a PID the snapshot can decode.")
          .field("value_hex", &T::value_hex, stored::hex())
          .struct_variant();
  return record;
}

const json::Codec& json_codec(const CommsErrors*) {
  using T = CommsErrors;
  static const auto record =
      json::Record<T>(
          "Delta::CommsErrors",
          "The fixture counted more corrupt frames on its input since the last\n"
          "poll (§10.2.1). Wiggle the cable while monitoring and this is what\n"
          "shows a bad connector.")
          .field("from", &T::from, "Total across the three counters before and after.")
          .field("to", &T::to)
          .field("status", &T::status)
          .struct_variant();
  return record;
}

const json::Codec& json_codec(const DmxErrors*) {
  using T = DmxErrors;
  // There is no `status` breakdown as in `CommsErrors`; the two totals are all this kind carries.
  static const auto record =
      json::Record<T>(
          "Delta::DmxErrors",
          "The fixture counted more broken DMX512 packets — the show data,\n"
          "not RDM — since the last poll (E1.37-5 §4.9). The same cable test\n"
          "as above, seen on the traffic the fixture follows.")
          .field("from", &T::from)
          .field("to", &T::to)
          .struct_variant();
  return record;
}

const json::Codec& json_codec(const DeviceSilent*) {
  // With no fields, the tag is all that is left in the JSON: {"kind": "device_silent"}. The same
  // goes for the three kinds below.
  static const auto record = json::Record<DeviceSilent>("Delta::DeviceSilent").struct_variant();
  return record;
}

const json::Codec& json_codec(const DeviceBack*) {
  static const auto record = json::Record<DeviceBack>("Delta::DeviceBack").struct_variant();
  return record;
}

const json::Codec& json_codec(const AnsweredLate*) {
  static const auto record =
      json::Record<AnsweredLate>(
          "Delta::AnsweredLate",
          "The probe was answered, but past the interface's usual window —\n"
          "the first time in a session only; the summary counts the rest.\n"
          "Late is not gone: an ADJ 5PX HEX answers about one request in\n"
          "fifty 300 ms late while it is lit, and a monitor that called each\n"
          "of those a drop-out would have a tech chasing a fault the unit\n"
          "does not have. It is still a break of E1.20 §3.2.2, which gives a\n"
          "responder 2 ms, so it is worth a line of its own.")
          .struct_variant();
  return record;
}

const json::Codec& json_codec(const MissedRequest*) {
  // Nothing here enforces the once-a-session limit; it rests with the code that makes the delta,
  // as it does for `AnsweredLate`.
  static const auto record =
      json::Record<MissedRequest>(
          "Delta::MissedRequest",
          "The probe went unanswered, even given [`PROBE_PATIENCE`], and was\n"
          "answered asked again — the first time in a session only, like\n"
          "[`Delta::AnsweredLate`]. The same lit 5PX drops about one request in\n"
          "fifty outright, some days instead of answering it late: a dropped\n"
          "request is not a unit that has gone, but it is a break of E1.20\n"
          "§6.2.10.1 — \"Responders shall always transmit a response to\n"
          "GET_COMMAND\".")
          .struct_variant();
  return record;
}

const json::Codec& json_codec(const Delta*) {
  // The tags are matched to the kinds by position, so their order has to follow the alternatives
  // of `DeltaKinds`; two swapped tags would still compile and label one kind as the other. The tag
  // shares one object with the kind's own fields, so no kind may have a field called `kind`.
  // Renaming a tag leaves JSON already written with the old one unreadable.
  static const json::InternallyTagged<Delta> codec(
      "Delta", "Something that changed between two polls.", "kind",
      {"sensor_severity_changed", "status_appeared", "status_cleared", "config_changed",
       "queued_message", "comms_errors", "dmx_errors", "device_silent", "device_back",
       "answered_late", "missed_request"});
  return codec;
}

}  // namespace veltrix::tasks::poll
