// JSON forms of the hold records.

#include "veltrix/tasks/output/hold_plan.hpp"
#include "veltrix/tasks/output/hold_report.hpp"
#include "veltrix/json/record.hpp"

namespace veltrix::tasks::output {

// The record is a function-local static, so it is built once, on the first call, and the reference
// stays good for later callers. The pointer parameter has no name and is not read; its type alone
// picks the overload. Both hold for the other codecs here.
const json::Codec& json_codec(const Placement*) {
  static const auto record =
      json::Record<Placement>("Placement", "Where a unit sits in the universe.")
          .field("start_address", &Placement::start_address, "The unit's DMX start address.")
          .field("footprint", &Placement::footprint,
                 "How many slots it reads in the personality it is in.");
  return record;
}

// In `hold`, `all` is written before `levels`, so all 10 with [3, 200] and [3, 50] leaves channel
// 3 at 50. With a `fixture`, channel 1 is its start address; without one, channels are DMX slots.
// `placed` spares asking the unit and is looked at only when `fixture` is set. `slots` takes
// precedence over the end worked out from the footprint.
const json::Codec& json_codec(const HoldPlan*) {
  static const auto record =
      json::Record<HoldPlan>("HoldPlan", "The DMX levels to hold on a line.")
          .field("fixture", &HoldPlan::fixture,
                 "The unit the levels are for; its channels count from its start address.")
          .field("all", &HoldPlan::all, "A level first given to every channel.")
          .field("levels", &HoldPlan::levels,
                 "[channel, level] pairs, applied in order; a later pair wins.")
          .field("slots", &HoldPlan::slots, "The slot at which the frame should end.")
          .field("placed", &HoldPlan::placed, "The fixture's placement when it is already known.");
  return record;
}

// The two channel numbers differ by the start address less one: slot 105 of a fixture at 101 is
// its channel 5. Without a fixture, `hold` leaves `fixture_channel` empty.
const json::Codec& json_codec(const HeldChannel*) {
  static const auto record =
      json::Record<HeldChannel>("HeldChannel", "One channel now on the wire.")
          .field("channel", &HeldChannel::channel,
                 "The DMX channel a console would call this, 1\u2013512.")
          .field("fixture_channel", &HeldChannel::fixture_channel,
                 "The same channel counted from the fixture's start address, when the\n"
                 "hold was asked for in a fixture's terms.")
          .field("value", &HeldChannel::value);
  return record;
}

// `hold` sets `start_address` and `footprint` only for a hold with a fixture. It takes `channels`
// from the frame after its end has been applied, and words `summary` from their number.
const json::Codec& json_codec(const HoldReport*) {
  static const auto record =
      json::Record<HoldReport>("HoldReport",
                               "What is being held, and what the fixture makes of it.")
          .field("fixture", &HoldReport::fixture)
          .field("start_address", &HoldReport::start_address,
                 "The fixture's DMX_START_ADDRESS, read to place its channels.")
          .field("footprint", &HoldReport::footprint,
                 "Its footprint in the personality it is in \u2014 the smaller of\n"
                 "DEVICE_INFO's and the personality's own, where the two disagree.")
          .field("channels", &HoldReport::channels,
                 "The channels that are up, in channel order. Empty when everything\n"
                 "is at zero, which is a held frame all the same.")
          .field("slots", &HoldReport::slots,
                 "How many slots the frame on the wire runs to: 512, or fewer when it\n"
                 "ends at the fixture it is for.")
          .field("summary", &HoldReport::summary)
          .field("notes", &HoldReport::notes,
                 "Anything worth saying about the hold \u2014 a channel past the fixture's\n"
                 "footprint, most often.");
  return record;
}

}  // namespace veltrix::tasks::output
