/*
 * Holds one comparison of a unit: its current reading, the earlier visits on offer and the chosen
 * one, which another visit found by its path can replace.
 */
#include "veltrix/appmodel/states/compare_state.hpp"

#include <algorithm>
#include <utility>

namespace veltrix::appmodel {

CompareState::CompareState(std::string uid, std::string title, Snapshot current,
                           std::vector<SavedSnapshot> candidates, QObject* parent)
    : QObject(parent),
      uid_(std::move(uid)),
      title_(std::move(title)),
      current_(std::move(current)),
      candidates_(std::move(candidates)) {
  // compare_with_previous passes the visits newest first, so the front is the latest earlier one.
  if (!candidates_.empty()) chosen_ = candidates_.front();
}

std::optional<CompareState::SavedSnapshot> CompareState::candidate(const std::string& path) const {
  auto found = std::find_if(candidates_.begin(), candidates_.end(),
                            [&](const SavedSnapshot& saved) { return saved.path == path; });
  if (found == candidates_.end()) return std::nullopt;
  return *found;
}

}  // namespace veltrix::appmodel
