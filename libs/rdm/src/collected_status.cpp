/*
 * Keeps for each UID the status conditions still standing and merges each new batch of messages
 * into them. Two messages are the same condition when sub-device and message id agree, whatever
 * their type or data, so a later one replaces or clears the earlier.
 */
#include "veltrix/rdm/collected_status.hpp"

#include <algorithm>

namespace veltrix::rdm {
namespace {

using pid::status::clears_condition;
using pid::status::holds_condition;
using pid::status::StatusMessage;

bool same_status(const StatusMessage& a, const StatusMessage& b) {
  return a.sub_device == b.sub_device && a.status_message_id == b.status_message_id;
}

}  // namespace

std::vector<StatusMessage> CollectedStatus::take(const Uid& uid, std::span<const StatusMessage> given) {
  std::vector<StatusMessage>& standing = standing_[uid];
  std::vector<StatusMessage> earlier;
  for (const StatusMessage& held : standing)
    if (std::none_of(given.begin(), given.end(),
                     [&](const StatusMessage& m) { return same_status(m, held); }))
      earlier.push_back(held);

  for (const StatusMessage& m : given) {
    const auto same = std::find_if(standing.begin(), standing.end(),
                                   [&](const StatusMessage& held) { return same_status(m, held); });
    if (holds_condition(m.status_type)) {
      if (same != standing.end())
        *same = m;
      else
        standing.push_back(m);
    } else if (clears_condition(m.status_type) && same != standing.end()) {
      standing.erase(same);
    }
  }
  // The lookup above makes an entry even for a new UID, so an empty one is dropped. `standing`
  // dangles afterwards; `earlier` holds copies.
  if (standing.empty()) standing_.erase(uid);
  return earlier;
}

}  // namespace veltrix::rdm
