/*
 * Keeps findings and unit snapshots per list of UIDs, keyed by the exact list, order included.
 */
#include "veltrix/client/line/kept_lines.hpp"

#include <algorithm>
#include <set>

namespace veltrix::client {

KeptLines::Line& KeptLines::of(const std::vector<std::string>& uids) {
  if (auto kept = lines_.find(uids); kept != lines_.end()) return kept->second;
  const std::set<std::string> asked(uids.begin(), uids.end());
  // A new list pushes out those that share a unit with it: asking for {B, C} drops {A, B}.
  std::erase_if(lines_, [&](const auto& line) {
    return std::any_of(line.first.begin(), line.first.end(),
                       [&](const std::string& uid) { return asked.contains(uid); });
  });
  // At the limit all lines go, so a reference from an earlier call must not be used after this
  // one.
  if (lines_.size() >= kLines) lines_.clear();
  return lines_.try_emplace(uids, Line{findings::line::KeptLineFindings(text::Locale{}), CachedLineUnits(uids)})
      .first->second;
}

KeptLines::Line* KeptLines::find(const std::vector<std::string>& uids) {
  const auto kept = lines_.find(uids);
  return kept == lines_.end() ? nullptr : &kept->second;
}

}  // namespace veltrix::client
