// JSON form of a message a unit held in its queue.

#include "veltrix/findings/snapshot/queued.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/rdm/pid/text/stored.hpp"

namespace veltrix::findings::snapshot {

namespace stored = rdm::pid::text::stored;

const json::Codec& json_codec(const QueuedEntry*) {
  using T = QueuedEntry;
  static const auto record =
      json::Record<T>("QueuedEntry",
                      "One message the device had waiting for us (§10.3.1).\n"
                      "\n"
                      "A responder queues a message \"whenever a user-initiated parameter change\n"
                      "occurs outside of RDM communication\" — someone at the front panel, in\n"
                      "practice. On the bench that is worth reading: it says what the last\n"
                      "person to touch this fixture changed.\n"
                      "\n"
                      "Status messages are deliberately not here. `message_count` excludes\n"
                      "them and they have their own PID, so they stay in\n"
                      "[`DiagnosticSnapshot::status`] and are never reported twice.")
          .field("pid", &T::pid)
          .field("name", &T::name, stored::opt_prose(),
                 "Standard PID name, or the manufacturer table's, where there is one.")
          .defaulted()
          .field("value", &T::value, "Plain-language reading, for the PIDs we can decode.")
          .field("value_hex", &T::value_hex, stored::hex());
  return record;
}

}  // namespace veltrix::findings::snapshot
