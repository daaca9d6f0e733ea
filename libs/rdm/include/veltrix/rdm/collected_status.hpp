#pragma once
// CollectedStatus: the status messages the units of a line have given its
// controller and not yet reported cleared. A unit gives each status message
// once (a GET of STATUS_MESSAGES or QUEUED_MESSAGE takes what it returns off
// its queue), so a fault one read collected is not there for the next; the
// next read learns of it here instead. The line's controller keeps one for
// as long as it lives.
//
//   auto earlier = controller.collected_status().take(uid, given);
//
// Not thread-safe: it belongs to the controller's one user at a time.

#include <map>
#include <span>
#include <vector>

#include "veltrix/rdm/pid/status/status_message.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::rdm {

class CollectedStatus {
 public:
  // Takes in the status messages one read of `uid` was given, in the order
  // given, and returns those earlier reads collected that still stand and
  // that this read was not given again (by sub-device and status id), in
  // the order first collected. An advisory, warning or error stands from
  // then on, in the place of an earlier one of the same sub-device and id;
  // a cleared one (advisory, warning or error cleared) ends it; a message
  // of any other type changes nothing.
  std::vector<pid::status::StatusMessage> take(const Uid& uid,
                                               std::span<const pid::status::StatusMessage> given);

 private:
  std::map<Uid, std::vector<pid::status::StatusMessage>> standing_;
};

}  // namespace veltrix::rdm
