// JSON form of a line finding.

#include "veltrix/findings/line/line_finding.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/rdm/port_address_list.hpp"

namespace veltrix::findings::line {

// The unnamed pointer is never read; its type alone picks this overload.
const json::Codec& json_codec(const LineFinding*) {
  // A function-local static is built once, on the first call, even when threads race to it, and
  // outlives the call, so a reference to it can be handed out.
  static const auto record =
      json::Record<LineFinding>("LineFinding", "One finding about a whole DMX line.")
          .field("universes", &LineFinding::universes, rdm::port_address_list(),
                 "The universe of the units' line, when their readings carry one.")
          .defaulted()
          .omit_when_empty()
          .field("uids", &LineFinding::uids, "The units the finding is about.")
          .field("finding", &LineFinding::finding);
  return record;
}

}  // namespace veltrix::findings::line
