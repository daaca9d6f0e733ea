// JSON form of the answer to a counter a unit does not list.

#include "veltrix/findings/assess/unlisted_counter.hpp"

#include "veltrix/json/record.hpp"

namespace veltrix::findings::assess {

// The pointer is unused and serves only to select this overload by type. The record is built on
// the first call and shared by later ones, so the returned reference stays valid.
const json::Codec& json_codec(const UnlistedCounter*) {
  using T = UnlistedCounter;
  // value and state are both defaulted and omitted when empty, so an answer carries just what it
  // has; counter and pid are neither.
  static const auto record =
      json::Record<T>("UnlistedCounter",
                      "A counter the unit answered without listing it — see\n"
                      "[`Counters::unlisted`].")
          .field("counter", &T::counter,
                 "`device_hours`, `lamp_hours`, `lamp_strikes`, `power_cycles` or\n"
                 "`lamp_state`, named as [`Counters`]' fields are.")
          .field("pid", &T::pid)
          .field("value", &T::value, "The count it answered; absent for `lamp_state`.")
          .defaulted()
          .omit_when_none()
          .field("state", &T::state, "What LAMP_STATE answered, in words; absent for the counts.")
          .defaulted()
          .omit_when_none();
  return record;
}

}  // namespace veltrix::findings::assess
