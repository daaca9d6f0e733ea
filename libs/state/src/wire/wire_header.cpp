/*
 * Gives the header that opens a wire log its JSON form, used both for the log's first line and
 * inside the viewer's page.
 */
#include "veltrix/state/wire/wire_header.hpp"

#include "veltrix/json/record.hpp"

namespace veltrix::state::wire {

// Leaving out an absent `universe` gives a widget's line the same form as logs from before the
// field. The field texts are data passed to the record, not comments.
const json::Codec& json_codec(const WireHeader*) {
  static const auto record =
      json::Record<WireHeader>(
          "WireHeader",
          "The first line of a wire log: whose log it is and when it began. Every\nexchange's `at_us` counts from `started_at_unix_ms`.")
          .field("started_at_unix_ms", &WireHeader::started_at_unix_ms)
          .field("controller_uid", &WireHeader::controller_uid,
                 "The UID the bench sent as — the widget's own, or the simulator's.")
          .field("simulated", &WireHeader::simulated,
                 "A simulated line. A log of one is a record of this code talking to\nitself, never of a fixture.")
          .field("universe", &WireHeader::universe,
                 "The universe the line was, for a log of one universe of a rig;\nabsent for a widget's line, and in every log written before the\nfield. What a replay of the log answers as its universe.")
          .omit_when_none();
  return record;
}

}  // namespace veltrix::state::wire
