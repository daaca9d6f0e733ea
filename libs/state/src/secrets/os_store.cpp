/*
 * Picks where credentials live: the system keychain, else files under the data directory, else
 * memory. The choice is made once, when the store is opened; the named openers differ only in the
 * entry name they pass.
 */
#include "veltrix/state/secrets/os_store.hpp"

#include "veltrix/state/secrets/file_store.hpp"
#include "veltrix/state/secrets/keychain_store.hpp"
#include "veltrix/state/secrets/memory_store.hpp"

namespace veltrix::state::secrets {
namespace fs = std::filesystem;

OsStore OsStore::open(std::string_view name, const std::optional<fs::path>& data_dir) {
  auto keychain = std::make_unique<KeychainStore>(name);
  bool usable = true;
  // Only these two kinds of failure rule the keychain out; other read errors keep it.
  if (auto probe = keychain->read(); !probe && probe.error().kind == KeychainFailure::Platform) {
    usable = false;
  } else if (auto again = keychain->read();
             !again && again.error().kind == KeychainFailure::NoStorageAccess) {
    usable = false;
  }
  if (usable) return OsStore(std::move(keychain));

  if (!data_dir) return OsStore(std::make_unique<MemoryStore>());
  const fs::path folder = *data_dir / "credentials";
  std::error_code ec;
  fs::create_directories(folder, ec);
  // Without a folder that could be created and restricted, nothing is written to disk.
  if (ec || !restrict(folder)) return OsStore(std::make_unique<MemoryStore>());
  return OsStore(std::make_unique<FileStore>(folder, name));
}

OsStore OsStore::assistants(const std::optional<fs::path>& data_dir) {
  return open("remote-assistants", data_dir);
}

OsStore OsStore::share(const std::optional<fs::path>& data_dir) {
  return open("gdtf-share", data_dir);
}

}  // namespace veltrix::state::secrets
