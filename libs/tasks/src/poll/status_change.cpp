// The bodies of the status change events.

#include "veltrix/tasks/poll/status_change.hpp"

#include "veltrix/json/record.hpp"
#include "veltrix/tasks/poll/delta.hpp"

namespace veltrix::tasks::poll {

using tasks::poll::Delta;


// The body of one alternative of Delta, written as a struct variant with the entry as its one
// field. The name carries the Delta:: prefix, unlike the plain names of the other records.
const json::Codec& json_codec(const StatusAppeared*) {
  static const auto record = json::Record<StatusAppeared>("Delta::StatusAppeared")
                                 .field("entry", &StatusAppeared::entry)
                                 .struct_variant();
  return record;
}

// Same shape as StatusAppeared, so the two differ in the written form by name and not by content.
const json::Codec& json_codec(const StatusCleared*) {
  static const auto record = json::Record<StatusCleared>("Delta::StatusCleared")
                                 .field("entry", &StatusCleared::entry)
                                 .struct_variant();
  return record;
}

}  // namespace veltrix::tasks::poll
