#include "veltrix/client/line/kept_lines.hpp"

namespace veltrix::client {

findings::line::KeptLineFindings& KeptLines::of(const std::vector<std::string>& uids) {
  if (auto kept = lines_.find(uids); kept != lines_.end()) return kept->second;
  if (lines_.size() >= kLines) lines_.clear();
  return lines_.try_emplace(uids, text::Locale{}).first->second;
}

}  // namespace veltrix::client
