/*
 * Sweeps stale part files out of the capture store and its simulator store, and returns the paths
 * removed. Each tree is swept at its root and in the folders directly inside it, no deeper.
 */
#include "veltrix/stores/captures/stale_parts.hpp"

#include <system_error>

#include "veltrix/state/running/stale_parts.hpp"
#include "veltrix/stores/captures/captures.hpp"

namespace veltrix::stores::captures {

namespace fs = std::filesystem;

std::vector<fs::path> remove_stale_parts(const Captures& store) {
  std::vector<fs::path> removed;
  const auto sweep = [&](const fs::path& folder) {
    for (auto& path : state::running::remove_stale_parts(folder)) removed.push_back(std::move(path));
  };
  for (const fs::path& tree : {store.root(), store.simulator().root()}) {
    sweep(tree);
    std::error_code ec;
    fs::directory_iterator it(tree, ec);
    // The root was swept before this listing, and the other tree still gets its turn.
    if (ec) continue;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
      if (ec) break;
      std::error_code kind;
      // Folders only, not links to them: nothing outside the store is touched.
      if (it->is_directory(kind) && !it->is_symlink(kind)) sweep(it->path());
    }
  }
  return removed;
}

}  // namespace veltrix::stores::captures
