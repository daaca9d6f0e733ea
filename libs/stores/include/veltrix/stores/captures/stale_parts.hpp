#pragma once
// The store's part files left by bench processes that are gone
// (state::running::remove_stale_parts), removed at start-up from the store's
// root, its simulated line's tree and every folder directly inside either
// (unit folders, "line", "templates"). The paths removed.

#include <filesystem>
#include <vector>

namespace veltrix::stores::captures {

class Captures;

std::vector<std::filesystem::path> remove_stale_parts(const Captures& store);

}  // namespace veltrix::stores::captures
