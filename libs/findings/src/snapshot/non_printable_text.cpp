// JSON form of a fixture text that was not printable ASCII.

#include "veltrix/findings/snapshot/non_printable_text.hpp"

#include "veltrix/json/record.hpp"
#include "veltrix/rdm/pid/text/stored.hpp"

namespace veltrix::findings::snapshot {

namespace stored = rdm::pid::text::stored;

const json::Codec& json_codec(const NonPrintableText*) {
  using T = NonPrintableText;
  static const auto record =
      json::Record<T>("NonPrintableText",
                      "A text field where the fixture broke §10.1's printable-ASCII rule, and\n"
                      "the bytes it actually sent.\n"
                      "\n"
                      "Every text a fixture writes about itself is shown verbatim, so the one\n"
                      "thing a report must not do is quietly invent characters for it. The\n"
                      "display string here is the printable part — what the tech reads, and\n"
                      "what every other field of this snapshot already carries — and `raw_hex`\n"
                      "is the parameter data as it arrived. A capture is this bench's history:\n"
                      "the bytes have to survive it, because the only other way back to them\n"
                      "is the fixture, and the fixture goes back to the client.\n"
                      "\n"
                      "Absent for a well-behaved responder, which is nearly all of them.")
          .field("pid", &T::pid, "The PID whose reply carried it.")
          .field("pid_name", &T::pid_name, stored::opt_prose(),
                 "Its name where the standard has one — `DMX_PERSONALITY_DESCRIPTION`\n"
                 "— else `None` for a manufacturer PID, same accounting as\n"
                 "[`ParamInfo`].")
          .defaulted()
          .field("shown", &T::shown, stored::tag(),
                 "What the report shows: the printable characters, in order, with the\n"
                 "rest dropped. A tag's spaces are kept (§4.13), so it reads back\n"
                 "under the tag rule, which leaves an already-trimmed label as it is.")
          .field("raw_hex", &T::raw_hex, stored::hex(),
                 "What the fixture sent, as spaced hex: `43 48 31 32 B0 B0`.");
  return record;
}

}  // namespace veltrix::findings::snapshot
