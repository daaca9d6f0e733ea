#pragma once
// Running the backup schedule once, and pruning the older archives of this
// bench beside a new one.
//
//   auto outcome = backup::run_scheduled(data, schedule, last_success, settings, now_ms, zone);
//
// `Scheduled` as JSON names its case in `outcome`:
//   {"outcome":"not_due"}   {"outcome":"no_folder"}   {"outcome":"unreachable","folder":"/media/usb"}
//   {"outcome":"written","written":{...},"pruned":["/media/usb/veltrix-backup-....zip"],"prune_failed":"..."}
// with `prune_failed` only when pruning failed.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "veltrix/core/io_error.hpp"
#include "veltrix/core/result.hpp"
#include "veltrix/stores/backup/backup_error.hpp"
#include "veltrix/stores/backup/manifest.hpp"
#include "veltrix/stores/backup/schedule.hpp"

namespace veltrix::stores::backup {

enum class Outcome : std::uint8_t { NotDue, NoFolder, Unreachable, Written };

struct Scheduled {
  Outcome outcome = Outcome::NotDue;
  std::optional<std::string> folder;               // Unreachable
  std::optional<Written> written;                  // Written
  std::optional<std::vector<std::string>> pruned;  // Written: the archives deleted
  std::optional<std::string> prune_failed;         // Written, when pruning failed
  friend bool operator==(const Scheduled&, const Scheduled&) = default;
};

const json::Codec& json_codec(const Outcome*);
const json::Codec& json_codec(const Scheduled*);

// What pruning deleted, oldest first, and the removal that stopped it.
struct Pruned {
  std::vector<std::string> deleted;
  std::optional<IoError> failed;
};

// Deletes the oldest archives this bench wrote (listed in the ledger) in the
// folder of `just_written` until at most `keep` (0 as 1) remain with it; never
// one dated after `now`, never one it did not write, never a link or folder.
// Fails before deleting anything when the folder cannot be read.
Result<Pruned, IoError> prune(const std::filesystem::path& data_dir, const std::filesystem::path& just_written,
                              std::uint32_t keep, std::uint64_t now_unix_ms);

// A due backup is written as `write` writes it, `stop` asked as it asks it.
Result<Scheduled, BackupError> run_scheduled(const std::filesystem::path& data_dir, const Schedule& schedule,
                                             std::optional<std::uint64_t> last_success,
                                             const std::optional<nlohmann::json>& settings,
                                             std::uint64_t now_unix_ms, const Zone& zone,
                                             const std::function<bool()>& stop = {});

}  // namespace veltrix::stores::backup
