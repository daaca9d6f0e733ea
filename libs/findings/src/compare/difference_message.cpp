// The sentence of each kind of difference.

#include <cstdio>

#include "veltrix/findings/compare/difference.hpp"

namespace veltrix::findings::compare {
namespace {

using text::Message;

// The word fills the `side` argument of both only-in sentences; whatever is not Before reads
// "after".
std::string_view side_name(Side side) {
  return side == Side::Before ? "before" : "after";
}

// `named`, `name` and `text` of a status entry.
Message with_status(Message m, const snapshot::StatusEntry& entry) {
  // `m` comes in by value and is moved on, so arguments the caller has already added, such as
  // `type`, stay in it. `named` tells an entry without a name from one whose name is empty, since
  // `name` is "" for both.
  return std::move(m)
      .arg("named", entry.name.has_value())
      .arg("name", entry.name.value_or(""))
      .arg("text", entry.text);
}

// `had`/`has` with the two texts, "" for an absent side.
Message with_sides(Message m, const std::optional<std::string>& from,
                   const std::optional<std::string>& to) {
  // The flags carry what the texts cannot: a label that went from absent to "" gives `had` false,
  // `has` true and two empty texts.
  return std::move(m)
      .arg("had", from.has_value())
      .arg("from", from.value_or(""))
      .arg("has", to.has_value())
      .arg("to", to.value_or(""));
}

// Keeps an absent reading absent, so that it reaches with_sides as a false `had` or `has` and not
// as an empty sentence.
std::optional<std::string> text_of(const std::optional<text::Sentence>& s) {
  if (!s) return std::nullopt;
  return s->text();
}

// std::visit needs a call for each alternative of the variant, and there is no catch-all here, so
// a new kind of difference does not compile until it gets its own sentence.
struct MessageOf {
  Message operator()(const DifferentUnit& d) const {
    return Message("compare-different-unit")
        .arg("before", d.before.to_string())
        .arg("after", d.after.to_string());
  }
  Message operator()(const Rollup& d) const {
    return Message("compare-rollup")
        .arg("from", assess::json_name(d.from))
        .arg("to", assess::json_name(d.to));
  }
  Message operator()(const FindingAppeared& d) const {
    return Message("compare-finding-appeared")
        .arg("sub_device", d.sub_device)
        .arg("severity", assess::json_name(d.finding.severity))
        .arg("text", d.finding.text);
  }
  Message operator()(const FindingCleared& d) const {
    return Message("compare-finding-cleared")
        .arg("sub_device", d.sub_device)
        .arg("text", d.finding.text);
  }
  Message operator()(const StatusAppeared& d) const {
    return with_status(Message("compare-status-appeared").arg("type", d.entry.status_type),
                       d.entry);
  }
  Message operator()(const StatusCleared& d) const {
    return with_status(Message("compare-status-cleared"), d.entry);
  }
  Message operator()(const SensorChanged& d) const {
    // A sensor is listed for a moved value as well as for a changed severity, and `crossed`
    // separates the two: 40 to 45 within one severity gives false.
    return Message("compare-sensor")
        .arg("sub_device", d.sub_device)
        .arg("name", d.name)
        .arg("unit", d.unit)
        .arg("from", d.from)
        .arg("to", d.to)
        .arg("crossed", d.severity_from != d.severity_to)
        .arg("severity_from", assess::json_name(d.severity_from))
        .arg("severity_to", assess::json_name(d.severity_to));
  }
  Message operator()(const SensorOnlyIn& d) const {
    return Message("compare-sensor-only-in")
        .arg("side", side_name(d.side))
        .arg("sub_device", d.sub_device)
        .arg("name", d.name);
  }
  Message operator()(const ConfigChanged& d) const {
    return Message("compare-config-changed")
        .arg("field", d.field)
        .arg("from", d.from)
        .arg("to", d.to);
  }
  Message operator()(const SoftwareChanged& d) const {
    return Message("compare-software-changed").arg("from", d.from).arg("to", d.to);
  }
  Message operator()(const LabelChanged& d) const {
    return with_sides(Message("compare-label-changed"), d.from, d.to);
  }
  Message operator()(const CounterChanged& d) const {
    // Subtracted in signed 64 bits because the counters are unsigned: a reset from 120 to 0 gives
    // -120, where 32-bit unsigned arithmetic would wrap to 4294967176.
    return Message("compare-counter")
        .arg("counter", d.counter)
        .arg("from", d.from)
        .arg("to", d.to)
        .arg("delta", std::int64_t{d.to} - std::int64_t{d.from});
  }
  Message operator()(const Queued& d) const {
    std::string what;
    if (d.entry.name) {
      what = *d.entry.name;
    } else {
      // An entry without a name goes by its parameter id in at least four hex digits: 0x50 reads
      // "PID 0x0050", ten characters and a terminator.
      char hex[16];
      std::snprintf(hex, sizeof hex, "PID 0x%04X", unsigned{d.entry.pid});
      what = hex;
    }
    // `decoded` tells a value whose text is empty from one that was not decoded; the raw hex is
    // passed in both cases.
    return Message("compare-queued")
        .arg("what", what)
        .arg("decoded", d.entry.value.has_value())
        .arg("value", d.entry.value ? d.entry.value->text() : std::string())
        .arg("hex", d.entry.value_hex);
  }
  Message operator()(const ReadingChanged& d) const {
    return with_sides(Message("compare-reading-changed").arg("field", d.field), text_of(d.from),
                      text_of(d.to));
  }
  Message operator()(const ProblemAppeared& d) const {
    return Message("compare-problem-appeared").arg("text", d.problem.text());
  }
  Message operator()(const ProblemCleared& d) const {
    return Message("compare-problem-cleared").arg("text", d.problem.text());
  }
  Message operator()(const SubDeviceOnlyIn& d) const {
    return Message("compare-sub-device-only-in")
        .arg("side", side_name(d.side))
        .arg("number", d.number);
  }
};

}  // namespace

// The cast hands std::visit the variant base of the Difference, and the overload for the kind it
// holds makes the message.
text::Message Difference::message() const {
  return std::visit(MessageOf{}, static_cast<const DifferenceKinds&>(*this));
}

}  // namespace veltrix::findings::compare
