// JSON forms of the lifetime counters and their manufacturer totals.

#include "veltrix/findings/snapshot/counters.hpp"

#include "veltrix/json/record.hpp"

namespace veltrix::findings::snapshot {

// The unnamed pointer is never read. Its type alone picks this overload from the json_codec
// functions of the namespace, so a null CounterTotal pointer is enough to ask for the codec and no
// object has to exist.
const json::Codec& json_codec(const CounterTotal*) {
  using T = CounterTotal;
  // Built on the first call and reused afterwards; the language guarantees that a local static is
  // initialised once even when several threads arrive together. Plain `auto` makes `record` an
  // object of its own, which matters because the chain starts from a temporary that is gone at the
  // end of the statement. The quoted keys are separate from the member names, so renaming a member
  // leaves the JSON alone, while changing a key breaks the match with reports already stored.
  static const auto record =
      json::Record<T>("CounterTotal",
                      "A counter's lifetime figure, from the manufacturer PID that gave it.")
          .field("counter", &T::counter,
                 "`device_hours`, `lamp_hours` or `power_cycles`: the counter it is\n"
                 "the lifetime figure of, named as this struct's fields are.")
          .field("pid", &T::pid)
          .field("value", &T::value,
                 "The value, read as the standard counter it totals is (§10.8, an\n"
                 "unsigned 32-bit count). `None` when the reply was not four bytes:\n"
                 "no unit giving one has been on the bench, so the layout is the\n"
                 "library's name and nothing more, and the bytes are in the\n"
                 "parameter dump.");
  // The reference outlives the call because `record` is static; an ordinary local would leave the
  // caller with a dangling one.
  return record;
}

const json::Codec& json_codec(const Counters*) {
  using T = Counters;
  // Calls such as defaulted() and omit_when_empty() belong to the field written just before them,
  // so a new field has to go after the whole group, not inside it. Put between `totals` and its
  // defaulted(), it would take over both calls and leave `totals` with neither. The omit rule
  // follows the kind of member: `totals` is a list and is left out when empty, `unlisted` is left
  // out when it was never set.
  static const auto record =
      json::Record<T>("Counters")
          .field("device_hours", &T::device_hours)
          .field("lamp_hours", &T::lamp_hours)
          .field("lamp_strikes", &T::lamp_strikes)
          .field("power_cycles", &T::power_cycles)
          .field("lamp_state", &T::lamp_state)
          .field("totals", &T::totals,
                 "The lifetime figure of a counter, where the unit gives it as a\n"
                 "manufacturer PID the PID library names after it — Martin's\n"
                 "`0x870A DEVICE_HOURS_TOTAL` beside a DEVICE_HOURS anyone can reset.\n"
                 "Empty for every unit that lists none, which so far is every unit\n"
                 "the bench has met: the MAC Aura keeps its totals in sensors, which\n"
                 "its model file names ([`crate::lifetime`]).")
          .defaulted()
          .omit_when_empty()
          .field("unlisted", &T::unlisted,
                 "What the unit answered for a counter its SUPPORTED_PARAMETERS\n"
                 "leaves out, kept here rather than in the field above it, so that\n"
                 "nothing reads it as a measurement: not the report, the rig and\n"
                 "repair sheets, the lifetime figure nor a comparison. A unit has been\n"
                 "seen to ACK DEVICE_HOURS, LAMP_HOURS and LAMP_STRIKES at 0 and\n"
                 "LAMP_STATE as standby, on an LED unit, while listing none of them.\n"
                 "The answer is still stored, as sent. Absent when nothing was set\n"
                 "aside: for a unit that gave no list, whose answers stay where they\n"
                 "were, and in every report written before the field.")
          .defaulted()
          .omit_when_none();
  return record;
}

}  // namespace veltrix::findings::snapshot
