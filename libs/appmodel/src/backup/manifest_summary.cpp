/*
 * Adds up a backup's captures, manufacturer_pids and gdtf, and turns its manifest's creation
 * milliseconds into a UnixMoment.
 */
#include "veltrix/appmodel/backup/manifest_summary.hpp"

namespace veltrix::appmodel {

std::uint64_t total(const stores::backup::Counts& counts) {
  return counts.captures + counts.manufacturer_pids + counts.gdtf;
}

client::UnixMoment created(const stores::backup::Manifest& manifest) {
  return client::unix_moment(manifest.created_unix_ms);
}

}  // namespace veltrix::appmodel
