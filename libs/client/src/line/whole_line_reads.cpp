/*
 * Gathers cached snapshots for a list of UID texts, in the order given, skipping texts that do not
 * parse.
 */
#include "veltrix/client/line/whole_line_reads.hpp"

namespace veltrix::client {

std::vector<findings::snapshot::DiagnosticSnapshot> cached_snapshots(
    const SnapshotCache& cache, const std::vector<std::string>& uids) {
  std::vector<findings::snapshot::DiagnosticSnapshot> found;
  for (const auto& text : uids) {
    auto uid = rdm::Uid::parse(text);
    if (!uid) continue;
    // Copies the snapshot out, and leaves out UIDs that have none.
    if (auto snapshot = cache.find(*uid)) found.push_back(*snapshot);
  }
  return found;
}

std::vector<findings::line::KeptLineFindings::Unit> cached_units(const SnapshotCache& cache,
                                                                 const std::vector<std::string>& uids) {
  std::vector<findings::line::KeptLineFindings::Unit> found;
  found.reserve(uids.size());
  for (const auto& text : uids) {
    // A valid UID with no snapshot still adds a null entry here, unlike in cached_snapshots, so
    // the result shows which units lack one.
    if (auto uid = rdm::Uid::parse(text)) found.push_back(cache.find(*uid));
  }
  return found;
}

}  // namespace veltrix::client
