// JSON forms of the load test's records.

#include <cassert>
#include <cmath>

#include <nlohmann/json.hpp>

#include "veltrix/tasks/load/load_hold.hpp"
#include "veltrix/tasks/load/load_outcome.hpp"
#include "veltrix/tasks/load/load_planned.hpp"
#include "veltrix/tasks/load/load_report.hpp"
#include "veltrix/tasks/load/load_request.hpp"
#include "veltrix/tasks/load/profile_plan.hpp"
#include "veltrix/tasks/load/rested_slot.hpp"
#include "veltrix/tasks/load/sensor_movement.hpp"
#include "veltrix/json/enumeration.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/rdm/pid/text/stored.hpp"

namespace veltrix::tasks::load {

namespace stored = rdm::pid::text::stored;

// Longest label a load record keeps, in bytes.
constexpr std::size_t kLabelMax = 32;

// A double of a load record: every one is finite (scaled 16-bit readings,
// their differences, held seconds). A non-finite one would be written null
// and the report could not be read back, so debug builds stop on it.
class FiniteDouble final : public json::Codec {
 public:
  // The wording, like everything here but the check in write, comes from the plain double codec,
  // so giving a field this codec changes neither its stored form nor its schema.
  std::string expected() const override { return json::f64_codec().expected(); }
  // The value arrives without its type, so the pointer must really point at a double; a float or
  // integer member given this codec would be misread.
  void write(json::Sink& out, const void* value) const override {
    // With NDEBUG defined the check is gone and the value is written as it stands, so whoever
    // fills the record has to keep infinities and NaN out. A mean over no samples, 0.0 / 0, is the
    // kind of value that stops here.
    assert(std::isfinite(*static_cast<const double*>(value)) && "load record double not finite");
    json::f64_codec().write(out, value);
  }
  // Reading adds no check for finiteness; what the plain codec accepts or refuses stands, and its
  // result is passed on unchanged.
  bool read_text(json::TextReader& in, void* value) const override {
    return json::f64_codec().read_text(in, value);
  }
  // The same delegation for input already parsed into a JSON value, so both ways of reading agree
  // with the plain codec.
  bool read_value(json::ValueReader& in, const nlohmann::json& from, void* value) const override {
    return json::f64_codec().read_value(in, from, value);
  }
  nlohmann::json schema(json::SchemaBuilder& builder) const override {
    return json::f64_codec().schema(builder);
  }
};

// One codec shared by the finite double fields below. Being a function-local static, it is built
// when the first record asks for it, and so does not depend on the order in which source files are
// initialized.
const json::Codec& finite() {
  static const FiniteDouble codec;
  return codec;
}

// Chosen by overload: the pointer parameter carries only the type and is never read, so a null
// pointer of the right type is enough. The record functions below follow the same pattern.
const json::Codec& json_codec(const LoadOutcome*) {
  // The strings are the JSON names and are separate from the C++ enumerators: renaming an
  // enumerator leaves filed reports alone, changing a string does not. verdict picks between the
  // two, and one moved sensor or one new status is enough for "moved".
  static const json::Enumeration<LoadOutcome> e(
      "LoadOutcome", "What the measurement came to.",
      {
          {LoadOutcome::Moved, "moved",
           "Something answered the level: a sensor moved, or a status message\n"
           "appeared that was not there at idle. What the numbers *mean* is\n"
           "the reading, and this call does not pretend to make it."},
          {LoadOutcome::NothingMoved, "nothing_moved",
           "The fixture was driven and nothing changed. **Inconclusive, not a\n"
           "fault** \u2014 the same answer comes from a fixture whose sensors are\n"
           "slower than the hold, a personality that ignores the slots driven,\n"
           "and a unit that is perfectly well and simply undramatic."},
      });
  return e;
}

// The hold, the planned levels and the report each have a profile_plan field, so a change to this
// form reaches all three.
const json::Codec& json_codec(const ProfilePlan*) {
  // A codec given ahead of the description is used for that field; file, notes and source have one
  // because they hold text, while personality and slots go by their member's type.
  static const auto record =
      json::Record<ProfilePlan>("ProfilePlan",
                                "A model file's load plan, as it was applied to one run.")
          .field("file", &ProfilePlan::file, stored::prose(),
                 "The model file inside the library directory \u2014 whose claim this is.")
          .field("personality", &ProfilePlan::personality,
                 "The personality the plan was written for, which the unit was in.")
          .field("slots", &ProfilePlan::slots, "Each channel and its level, in channel order.")
          .field("notes", &ProfilePlan::notes, stored::numbered_notes(),
                 "The curator's note on each channel, where there is one, verbatim.\n"
                 "Read back as notes are: a foreign capture's plan is not the signed\n"
                 "library's.")
          .field("source", &ProfilePlan::source, stored::note(),
                 "The plan's own source, verbatim.");
  // The record holds pointers to members and no data of any one plan, so a single static instance
  // serves every plan read or written.
  return record;
}

// value and from_default have to be read together: a 0 with from_default true is the fixture's own
// default, while a 0 with from_default false is the fallback for a fixture that gave none.
const json::Codec& json_codec(const RestedSlot*) {
  // A modifier such as defaulted() belongs to the field just before it, here label. Putting a new
  // field between the two would move the modifier to the new one.
  static const auto record =
      json::Record<RestedSlot>(
          "RestedSlot",
          "A channel held where the fixture rests rather than at the load's level,\n"
          "because its own slot table says full there is not output.")
          .field("channel", &RestedSlot::channel,
                 "Counted from the fixture's start address, as `slots` are.")
          .field("value", &RestedSlot::value)
          .field("label", &RestedSlot::label, stored::opt_prose(),
                 "The slot's name as the report shows it, where it has one.")
          .defaulted()
          .field("from_default", &RestedSlot::from_default,
                 "Whether `value` is the fixture's own DEFAULT_SLOT_VALUE. When it\n"
                 "gave none the channel goes out at 0, which on these slot types is\n"
                 "conventionally \"no function\".");
  return record;
}

// change and moved are stored as movements computed them, not worked out again on reading. They
// can differ in what they suggest: a sensor that reads 30, then 42, then 30 has change 0 and moved
// true, because moved follows the peak.
const json::Codec& json_codec(const SensorMovement*) {
  // The four measured figures go through finite(). A further double field needs it too, or a
  // non-finite value would be written as null without stopping a debug build.
  static const auto record =
      json::Record<SensorMovement>(
          "SensorMovement",
          "One sensor, before and after \u2014 the answer this whole call exists to\n"
          "give.")
          .field("sub_device", &SensorMovement::sub_device,
                 "0 for a root sensor, else the sub-device it belongs to (\u00a79) \u2014 a\n"
                 "rack answers per module, which is the point on a rack.")
          .field("number", &SensorMovement::number)
          .field("name", &SensorMovement::name, stored::one())
          .field("unit", &SensorMovement::unit, stored::prose(),
                 "Table A-13 unit symbol, as the report shows it; the numbers are\n"
                 "already scaled by the prefix.")
          .field("before", &SensorMovement::before, finite(), "What it read before output started.")
          .field("after", &SensorMovement::after, finite(),
                 "What it read on the last poll before output ended.")
          .field("peak", &SensorMovement::peak, finite(),
                 "The furthest it got from `before` while driven, which is not\n"
                 "always `after`: a fan that spikes and settles, a current that\n"
                 "peaks on strike.")
          .field("change", &SensorMovement::change, finite(),
                 "`after - before`. Signed: not everything rises under load, and a\n"
                 "mains input sagging is a reading in its own right.")
          .field("moved", &SensorMovement::moved,
                 "Whether this sensor moved at all. A sensor that did not is the\n"
                 "finding on a dimmer module whose lamp has gone.")
          .field("severity_before", &SensorMovement::severity_before)
          .field("severity_after", &SensorMovement::severity_after);
  return record;
}

// Every field has a default, so an empty object is a complete request: level 255, 120 seconds, one
// poll every 1000 ms, no slots of its own and no uid named. `chosen`, which held_load also reads,
// has no field here and so does not travel in JSON.
const json::Codec& json_codec(const LoadRequest*) {
  // 255 is the top of the 8-bit range, so a request that leaves the level out asks for full. No
  // limits are set on seconds and interval_ms here; they are applied when duration() and
  // interval() are called, so code that reads the raw members bypasses them.
  static const auto record = json::Record<LoadRequest>("LoadRequest")
                                 .field("uid", &LoadRequest::uid)
                                 .defaulted()
                                 .field("level", &LoadRequest::level)
                                 .defaults(std::uint8_t{255})
                                 .field("slots", &LoadRequest::slots)
                                 .defaulted()
                                 .field("seconds", &LoadRequest::seconds)
                                 .defaults(std::uint32_t{120})
                                 .field("interval_ms", &LoadRequest::interval_ms)
                                 .defaults(std::uint32_t{1000})
                                 .field("full_frame", &LoadRequest::full_frame)
                                 .defaulted();
  return record;
}

// The steady-clock deadline `due` is not among the fields, since a steady_clock time means nothing
// to another process or after a restart. Without it LoadHold::left() goes by ends_ms alone, so
// ends_ms has to be stored.
const json::Codec& json_codec(const LoadHold*) {
  // std::size_t is a different built-in type from platform to platform, so first_sample and
  // first_event name their codec outright instead of leaving it to the member's type.
  static const auto record =
      json::Record<LoadHold>("LoadHold", "The load a monitor session is running.")
          .field("level", &LoadHold::level)
          .field("slots", &LoadHold::slots)
          .field("profile_plan", &LoadHold::profile_plan)
          .field("rested", &LoadHold::rested)
          .field("overrides", &LoadHold::overrides)
          .field("hold", &LoadHold::hold)
          .field("started_ms", &LoadHold::started_ms)
          .field("ends_ms", &LoadHold::ends_ms)
          .field("before", &LoadHold::before)
          .field("first_sample", &LoadHold::first_sample, json::usize_codec())
          .field("first_event", &LoadHold::first_event, json::usize_codec())
          .field("notes", &LoadHold::notes);
  return record;
}

// Carries levels and notes but no times, polls or outcome. profile_plan, rested, overrides and
// notes have the same names as in LoadHold, so a reader can treat those parts of both alike.
const json::Codec& json_codec(const LoadPlanned*) {
  static const auto record =
      json::Record<LoadPlanned>("LoadPlanned", "The levels a load test will hold.")
          .field("profile_plan", &LoadPlanned::profile_plan)
          .field("rested", &LoadPlanned::rested)
          .field("overrides", &LoadPlanned::overrides)
          .field("plan", &LoadPlanned::plan)
          .field("notes", &LoadPlanned::notes);
  return record;
}

// This is the document save_load files and loads reads back, so it has to go on reading runs filed
// earlier. A field added later needs defaulted() or omit_when_none(), as round_trip has, or the
// older documents would lack something the record requires.
const json::Codec& json_codec(const LoadReport*) {
  // started_ms and ended_ms bound the stretch that the monitor's lit() tests poll times against,
  // and ended_ms is also the time the report is filed and listed by. Both are defaulted: a
  // document without them reads as 0 to 0, a stretch that no present-day poll time falls in.
  static const auto record =
      json::Record<LoadReport>("LoadReport", "What a fixture did while it was driven.")
          .field("uid", &LoadReport::uid)
          .field("model", &LoadReport::model, stored::opt(kLabelMax))
          .defaulted()
          .field("device_label", &LoadReport::device_label, stored::opt(kLabelMax))
          .defaulted()
          .field("new_to_bench", &LoadReport::new_to_bench,
                 "Whether this UID was new to the captures folder, as in a scan.")
          .field("baseline_rollup", &LoadReport::baseline_rollup,
                 "The verdict of the baseline report this started from \u2014 what the\n"
                 "fixture looked like before anything was driven.")
          .field("level", &LoadReport::level, "The level every slot was held at.")
          .field("slots", &LoadReport::slots,
                 "The channels held at a level of their own instead, as asked.")
          .field("profile_plan", &LoadReport::profile_plan,
                 "The load plan the model's file gave for this personality, when\n"
                 "there was one and it was applied. What the caller asked for in\n"
                 "`slots` goes on top of it, channel by channel.")
          .field("rested", &LoadReport::rested,
                 "The channels the fixture's own slot table says are not output at\n"
                 "full \u2014 a macro, a color wheel, a control channel \u2014 and the level\n"
                 "each was held at instead. Under the model file's plan and `slots`,\n"
                 "so a channel either of those named is not here.")
          .defaulted()
          .field("hold", &LoadReport::hold, "What went on the wire, in both channel numberings.")
          .field("started_ms", &LoadReport::started_ms,
                 "When output went up and when it came down, Unix ms \u2014 the clock a\n"
                 "monitor session's samples and events are on, so a chart can draw\n"
                 "the stretch under load against them.")
          .defaulted()
          .field("ended_ms", &LoadReport::ended_ms)
          .defaulted()
          .field("held_s", &LoadReport::held_s, finite(),
                 "How long output was actually held, which is not always what was\n"
                 "asked for: a cancelled call reports the stretch it managed.")
          .field("polls", &LoadReport::polls, json::usize_codec(),
                 "How many times the fixture was re-read while driven.")
          .field("round_trip", &LoadReport::round_trip,
                 "The spread of those re-reads' probe round trips \u2014 the lit half of\n"
                 "the comparison a monitor session's `round_trip_dark` is the other\n"
                 "half of. Absent when none was answered, and on every run filed\n"
                 "before the field.")
          .omit_when_none()
          .field("movements", &LoadReport::movements,
                 "Every sensor the baseline found, root and modules, before and\n"
                 "after. Sensors that moved come first, then the rest in their own\n"
                 "order \u2014 the answer at the top.")
          .field("status_appeared", &LoadReport::status_appeared,
                 "Conditions that appeared while the fixture was driven and were not\n"
                 "there at idle. The over-current a bench doing nothing never sees.")
          .field("events", &LoadReport::events,
                 "Everything the polls turned up, timestamped, in the monitor's own\n"
                 "vocabulary \u2014 sensor severity changes, status, comms errors.")
          .field("outcome", &LoadReport::outcome)
          .field("summary", &LoadReport::summary)
          .field("output_ended", &LoadReport::output_ended,
                 "Whether output was ended before this returned. Always `true`\n"
                 "except where the widget refused to stop, which is the one case\n"
                 "worth a tech walking over to the bench.")
          .field("notes", &LoadReport::notes,
                 "Anything worth saying about the run that is not a fault in the\n"
                 "fixture: what the hold actually was, a level that reached nothing.")
          .field("problems", &LoadReport::problems,
                 "Trouble with the measurement rather than with the fixture: a poll\n"
                 "that failed, output that would not stop.");
  return record;
}

}  // namespace veltrix::tasks::load
