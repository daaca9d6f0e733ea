/*
 * Clears stale part files from the target's folder, ignoring how that went, then creates a new
 * part and returns its path, or nullopt on failure.
 */
#include "veltrix/appmodel/part_file.hpp"

#include "veltrix/state/atomic/atomic.hpp"
#include "veltrix/state/running/stale_parts.hpp"

namespace veltrix::appmodel {

std::optional<std::filesystem::path> new_part_beside(const std::filesystem::path& target) {
  (void)state::running::remove_stale_parts(target.parent_path());
  auto part = state::atomic::create_part(target, false);
  if (!part) return std::nullopt;
  return std::move(part->path);
}

}  // namespace veltrix::appmodel
