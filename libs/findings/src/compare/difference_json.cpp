// The JSON forms of the kinds of difference and of the union that holds
// them. Written only: a comparison is never read back.

#include <cmath>
#include <limits>

#include "veltrix/findings/compare/difference.hpp"
#include "veltrix/json/converted.hpp"
#include "veltrix/json/enumeration.hpp"
#include "veltrix/json/internally_tagged.hpp"
#include "veltrix/json/record.hpp"

namespace veltrix::findings::compare {
namespace {

// A sensor value: a number, or null when it is not finite (described so).
const json::Codec& finite_or_null() {
  // JSON has no number for NaN or infinity, so both are written as null. Example: 41.5 stays 41.5,
  // while an infinite value becomes null.
  static const json::Converted<double, std::optional<double>> codec(
      "", nullptr,
      [](const double& x) -> std::optional<double> {
        if (!std::isfinite(x)) return std::nullopt;
        return x;
      },
      [](std::optional<double>&& x, double& out) -> std::optional<std::string> {
        // Null turns into NaN on the way back, so an infinity would not survive a round trip as
        // infinity. The empty result returned next reports no error.
        out = x.value_or(std::numeric_limits<double>::quiet_NaN());
        return std::nullopt;
      });
  return codec;
}

}  // namespace

// Used by the two kinds that exist in one snapshot only, sensors and sub-devices, to tell which
// one has the item.
const json::Codec& json_codec(const Side*) {
  static const auto codec =
      json::Enumeration<Side>("Side", "Which of the two snapshots something is in.",
                              {{Side::Before, "before", ""}, {Side::After, "after", ""}})
          .schema_as_string_enum();
  return codec;
}

// The keys are the same before and after that Comparison uses, but here they sit inside a single
// difference.
const json::Codec& json_codec(const DifferentUnit*) {
  using T = DifferentUnit;
  static const auto record =
      json::Record<T>("Difference::DifferentUnit",
                      "The two snapshots are of different units. Everything else in the\n"
                      "comparison is still reported, but it is a comparison of two\n"
                      "fixtures, not of one over time.")
          .field("before", &T::before)
          .field("after", &T::after)
          .struct_variant();
  return record;
}

// Software and label changes carry the same two keys, from and to, so a reader can tell the three
// apart only by the tag the union adds.
const json::Codec& json_codec(const Rollup*) {
  using T = Rollup;
  static const auto record = json::Record<T>("Difference::Rollup")
                                 .field("from", &T::from)
                                 .field("to", &T::to)
                                 .struct_variant();
  return record;
}

// The sub-device number is written beside the finding because the same finding may occur on the
// root and on a sub-device.
const json::Codec& json_codec(const FindingAppeared*) {
  using T = FindingAppeared;
  static const auto record =
      json::Record<T>("Difference::FindingAppeared",
                      "A finding in `after` that `before` did not have. Matched on the\n"
                      "message id and arguments, never on the text. `sub_device` is 0 for\n"
                      "the root.")
          .field("sub_device", &T::sub_device)
          .field("finding", &T::finding)
          .struct_variant();
  return record;
}

// Has the same keys as an appeared finding, so the direction of the change lies in the tag alone.
const json::Codec& json_codec(const FindingCleared*) {
  using T = FindingCleared;
  static const auto record = json::Record<T>("Difference::FindingCleared")
                                 .field("sub_device", &T::sub_device)
                                 .field("finding", &T::finding)
                                 .struct_variant();
  return record;
}

// Writes the whole entry under one key; its fields are described by the entry's own codec.
const json::Codec& json_codec(const StatusAppeared*) {
  using T = StatusAppeared;
  static const auto record =
      json::Record<T>("Difference::StatusAppeared",
                      "A status message active in `after` (reported and not cleared) that\n"
                      "was not active in `before`; same key as the monitor's.")
          .field("entry", &T::entry)
          .struct_variant();
  return record;
}

// Same shape as StatusAppeared, and again only the tag says that the message went away.
const json::Codec& json_codec(const StatusCleared*) {
  using T = StatusCleared;
  static const auto record =
      json::Record<T>("Difference::StatusCleared").field("entry", &T::entry).struct_variant();
  return record;
}

// Both values name finite_or_null explicitly, since the codec chosen by type for a plain double
// would not be this one. If a sensor goes from 41.5 to NaN, from is 41.5 and to is null. Described
// as Difference::Sensor, a shorter name than the C++ type has.
const json::Codec& json_codec(const SensorChanged*) {
  using T = SensorChanged;
  static const auto record =
      json::Record<T>("Difference::Sensor",
                      "A sensor present in both whose value moved. `severity_from` /\n"
                      "`severity_to` say whether it crossed a threshold on the way.")
          .field("sub_device", &T::sub_device)
          .field("number", &T::number)
          .field("name", &T::name)
          .field("unit", &T::unit)
          .field("from", &T::from, finite_or_null())
          .field("to", &T::to, finite_or_null())
          .field("severity_from", &T::severity_from)
          .field("severity_to", &T::severity_to)
          .struct_variant();
  return record;
}

// No value or severity is given, only what identifies the sensor and the side that has it.
const json::Codec& json_codec(const SensorOnlyIn*) {
  using T = SensorOnlyIn;
  static const auto record =
      json::Record<T>("Difference::SensorOnlyIn",
                      "A sensor one snapshot has and the other lacks — a module swapped,\n"
                      "or a firmware that changed its sensor list.")
          .field("side", &T::side)
          .field("sub_device", &T::sub_device)
          .field("number", &T::number)
          .field("name", &T::name)
          .struct_variant();
  return record;
}

// One type covers several settings, so the field key must be read before from and to mean
// anything.
const json::Codec& json_codec(const ConfigChanged*) {
  using T = ConfigChanged;
  static const auto record =
      json::Record<T>("Difference::ConfigChanged",
                      "`start_address`, `personality` or `footprint` — the snapshot's\n"
                      "field name, as the monitor reports it.")
          .field("field", &T::field)
          .field("from", &T::from)
          .field("to", &T::to)
          .struct_variant();
  return record;
}

// Carries no field name, unlike ConfigChanged, because the tag already says what changed.
const json::Codec& json_codec(const SoftwareChanged*) {
  using T = SoftwareChanged;
  static const auto record = json::Record<T>("Difference::SoftwareChanged")
                                 .field("from", &T::from)
                                 .field("to", &T::to)
                                 .struct_variant();
  return record;
}

// Kept as a kind of its own although its keys match SoftwareChanged, so that the tag tells a new
// label from new software.
const json::Codec& json_codec(const LabelChanged*) {
  using T = LabelChanged;
  static const auto record = json::Record<T>("Difference::LabelChanged")
                                 .field("from", &T::from)
                                 .field("to", &T::to)
                                 .struct_variant();
  return record;
}

// Described as Difference::Counter and tagged "counter", and it also has a key called counter: the
// tag gives the kind of difference, the key says which counter moved.
const json::Codec& json_codec(const CounterChanged*) {
  using T = CounterChanged;
  static const auto record =
      json::Record<T>("Difference::Counter",
                      "`device_hours`, `lamp_hours`, `lamp_strikes` or `power_cycles`.")
          .field("counter", &T::counter)
          .field("from", &T::from)
          .field("to", &T::to)
          .struct_variant();
  return record;
}

// Only messages that were added have a kind; the union has no tag for a queued message that is
// gone. The entry key is shared with the status kinds.
const json::Codec& json_codec(const Queued*) {
  using T = Queued;
  static const auto record =
      json::Record<T>("Difference::Queued",
                      "A queued message `after` holds that `before` did not — something\n"
                      "changed at the front panel between the two.")
          .field("entry", &T::entry)
          .struct_variant();
  return record;
}

// Shares the keys field, from and to with ConfigChanged, but from and to are member types of this
// struct and get their codecs from there.
const json::Codec& json_codec(const ReadingChanged*) {
  using T = ReadingChanged;
  static const auto record =
      json::Record<T>("Difference::ReadingChanged",
                      "One of the readings in `extras` (`power_state`, `lock_state`, …)\n"
                      "that reads differently. Matched on the sentence id and arguments.")
          .field("field", &T::field)
          .field("from", &T::from)
          .field("to", &T::to)
          .struct_variant();
  return record;
}

// Writes the problem under one key and says nothing of the side, because the tag already does.
const json::Codec& json_codec(const ProblemAppeared*) {
  using T = ProblemAppeared;
  static const auto record =
      json::Record<T>("Difference::ProblemAppeared").field("problem", &T::problem).struct_variant();
  return record;
}

// The counterpart of ProblemAppeared with an identical shape; a change to the key in one should be
// made in the other.
const json::Codec& json_codec(const ProblemCleared*) {
  using T = ProblemCleared;
  static const auto record =
      json::Record<T>("Difference::ProblemCleared").field("problem", &T::problem).struct_variant();
  return record;
}

// Only the number and the side are written, not what the sub-device contains.
const json::Codec& json_codec(const SubDeviceOnlyIn*) {
  using T = SubDeviceOnlyIn;
  static const auto record = json::Record<T>("Difference::SubDeviceOnlyIn",
                                             "A sub-device one snapshot has and the other lacks.")
                                 .field("side", &T::side)
                                 .field("number", &T::number)
                                 .struct_variant();
  return record;
}

// The tag is written under the key kind inside the same object as the variant's fields, so no
// record above may have a field of that name. The list gives only strings and never names the C++
// types beside them, so its order has to follow the order of the alternatives in Difference. A new
// alternative needs its tag at the matching place as well as a codec of its own; tags swapped by
// mistake would still compile.
const json::Codec& json_codec(const Difference*) {
  static const json::InternallyTagged<Difference> codec(
      "Difference",
      "One thing that differs between the two snapshots. The variant carries\n"
      "the structured facts; the [`Change`] around it carries the sentence.",
      "kind",
      {"different_unit", "rollup", "finding_appeared", "finding_cleared", "status_appeared",
       "status_cleared", "sensor", "sensor_only_in", "config_changed", "software_changed",
       "label_changed", "counter", "queued", "reading_changed", "problem_appeared",
       "problem_cleared", "sub_device_only_in"});
  return codec;
}

}  // namespace veltrix::findings::compare
