/*
 * Gives display text and row ids for Share entries; search hits and candidates go by the id of the
 * entry they hold.
 */
#include "veltrix/client/knowledge/share_entry.hpp"

namespace veltrix::client {

// Modes with footprints 16, none and 24 give "16/24". Equal widths are repeated, and a dash stands
// for no footprint at all.
std::string widths(const knowledge::share::ShareEntry& entry) {
  std::string text;
  for (const auto& mode : entry.modes) {
    if (!mode.dmxfootprint) continue;
    if (!text.empty()) text += '/';
    text += std::to_string(*mode.dmxfootprint);
  }
  return text.empty() ? "\u2014" : text;
}

std::string last_modified_date(const knowledge::share::ShareEntry& entry) {
  return knowledge::share::date_of(entry.last_modified);
}

std::uint64_t id(const knowledge::share::ShareEntry& entry) {
  return entry.rid;
}

std::uint64_t id(const session::ShareSearchHit& hit) {
  return hit.entry.rid;
}

std::uint64_t id(const knowledge::share::Candidate& candidate) {
  return candidate.entry.rid;
}

const std::string& id(const knowledge::share::ShareMode& mode) {
  return mode.name;
}

}  // namespace veltrix::client
