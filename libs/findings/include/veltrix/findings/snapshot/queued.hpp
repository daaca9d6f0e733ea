#pragma once
// Draining a unit's message queue (QUEUED_MESSAGE): the parameter changes it
// made on its own and held for the controller, each read into words, and the
// status messages that came through the queue.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/findings/manufacturer_pids/manufacturer_pids.hpp"
#include "veltrix/findings/snapshot/problems.hpp"
#include "veltrix/findings/snapshot/status_entry.hpp"
#include "veltrix/text/sentence.hpp"
#include "veltrix/rdm/controller.hpp"

namespace veltrix::json {
class Codec;
}  // namespace veltrix::json

namespace veltrix::findings::snapshot {

struct QueuedEntry {
  std::uint16_t pid = 0;
  std::optional<std::string> name;      // standard name, else the table's
  std::optional<text::Sentence> value;  // what the change says, where it can be worded
  std::string value_hex;                // the reply data, spaced hex

  friend bool operator==(const QueuedEntry&, const QueuedEntry&) = default;
};

// JSON form: all four keys always written (absent values as null); `name`
// may be left out on reading, `value_hex` reads back as a hex dump.
const json::Codec& json_codec(const QueuedEntry*);

struct Queue {
  std::vector<QueuedEntry> queued;
  std::vector<StatusEntry> status;
  // The status messages as they came, one for each entry of `status`.
  std::vector<rdm::pid::status::StatusMessage> status_messages;
};

// Asks the root QUEUED_MESSAGE (status type advisory) while the unit says
// messages are waiting, at most the controller's queued-message limit times;
// nothing is sent when the last reply counted none. A failure part-way is
// noted (by the rule of `optional`) and the replies already taken are still
// read: they have left the unit's queue for good. Only a transport failure
// or a cancellation fails.
Result<Queue, rdm::RdmError> read_queued(rdm::Controller& controller, const rdm::Uid& uid,
                                         const manufacturer_pids::ManufacturerPids& tables,
                                         const text::Locale& locale, Problems& problems);

}  // namespace veltrix::findings::snapshot
