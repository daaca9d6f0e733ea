#include "veltrix/appmodel/reading/saved_snapshot.hpp"

#include <algorithm>

#include "veltrix/diagnostics/captures/captures.hpp"
#include "veltrix/diagnostics/captures/names.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::appmodel {

namespace fs = std::filesystem;

std::optional<fs::path> saved_snapshot(const std::string& uid) {
  const auto store = diagnostics::captures::Captures::for_user();
  const auto parsed = rdm::Uid::parse(uid);
  if (!store || !parsed) return std::nullopt;
  const std::string folder = diagnostics::captures::uid_folder(*parsed);
  std::optional<fs::path> newest;
  std::error_code ec;
  // The unit's folder sits in the store itself or one line's store below it.
  for (const fs::path& line : {store->root(), store->simulator().root()}) {
    for (const auto& entry : fs::directory_iterator(line / folder, ec)) {
      const std::string name = entry.path().filename().string();
      if (!name.ends_with("-snapshot.json")) continue;
      // File names begin with their stamp, so the greatest name is the newest.
      if (!newest || entry.path().filename() > newest->filename()) newest = entry.path();
    }
  }
  return newest;
}

}  // namespace veltrix::appmodel
