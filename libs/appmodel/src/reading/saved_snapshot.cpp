#include "veltrix/appmodel/reading/saved_snapshot.hpp"

#include "veltrix/stores/captures/captures.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::appmodel {

namespace fs = std::filesystem;

std::optional<fs::path> saved_snapshot(const std::string& uid, bool simulated) {
  const auto store = stores::captures::Captures::for_user();
  const auto parsed = rdm::Uid::parse(uid);
  if (!store || !parsed) return std::nullopt;
  // A widget's line files into the store itself, the simulated line into its own store below it.
  return (simulated ? store->simulator() : *store).latest_snapshot_file(*parsed);
}

}  // namespace veltrix::appmodel
