#pragma once
// WholeRecordStore: the captures store as it was before it kept digests,
// kept here as the oracle of the store's differential test. It holds every
// capture it has read whole, by stamp, lists them newest first from their
// records, and writes list_snapshots' answer and the captures' resource
// entries from the whole records, as the server once did.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "veltrix/mcp/captures/store.hpp"

namespace veltrix::mcp::captures::testing {

class WholeRecordStore {
 public:
  explicit WholeRecordStore(std::vector<std::filesystem::path> folders);

  std::vector<Capture> all() const;
  std::shared_ptr<const Kind> load(const std::filesystem::path& path) const;
  std::optional<Capture> open(std::string_view reference) const;

  // list_snapshots' tool result, of one unit when `uid` is given.
  std::string list_snapshots_result(const std::optional<rdm::Uid>& uid) const;
  // The resource entry of every listed capture, in the listing's order.
  nlohmann::json capture_resources() const;

 private:
  struct Entry {
    Stamp stamp;
    std::shared_ptr<const Kind> kind;
  };
  Store names_;  // the folders' labels and names; it reads nothing
  mutable std::map<std::filesystem::path, Entry> cache_;
};

}  // namespace veltrix::mcp::captures::testing
