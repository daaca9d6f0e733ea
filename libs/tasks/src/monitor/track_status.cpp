/*
 * Brings the list of standing status entries up to date with one reported entry and returns the
 * change, if there is one.
 */
#include "veltrix/tasks/monitor/track_status.hpp"

#include <algorithm>

namespace veltrix::tasks::monitor {

using tasks::poll::Delta;


std::optional<Delta> track_status(std::vector<findings::snapshot::StatusEntry>& standing,
                                  const findings::snapshot::StatusEntry& entry) {
  const auto match = std::find_if(standing.begin(), standing.end(), [&](const auto& s) {
    return s.sub_device == entry.sub_device && s.id == entry.id;
  });
  if (match == standing.end()) {
    if (entry.cleared) return std::nullopt;
    standing.push_back(entry);
    return Delta(poll::StatusAppeared{entry});
  }
  // A repeat of a standing status refreshes the stored entry without a delta.
  if (!entry.cleared) {
    *match = entry;
    return std::nullopt;
  }
  // Moved out before the erase, which invalidates `match`; the delta carries the entry that stood,
  // not the clearing one.
  poll::StatusCleared cleared{std::move(*match)};
  standing.erase(match);
  return Delta(std::move(cleared));
}

}  // namespace veltrix::tasks::monitor
