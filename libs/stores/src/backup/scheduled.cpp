/*
 * Runs the backup schedule once: it checks whether a backup is due and its folder is there, writes
 * the archive, then deletes older ones beyond the number to keep. The steps depend on their order,
 * since prune needs the finished archive to find the folder and to leave that archive alone. prune
 * also reads the ledger in the data folder, to which write adds each archive it can record, and
 * deletes nothing that is not listed there. Trouble while pruning is reported beside the written
 * archive and does not turn the run into an error.
 */
#include "veltrix/stores/backup/scheduled.hpp"

#include <algorithm>
#include <system_error>
#include <tuple>

#include "veltrix/stores/backup/ledger.hpp"
#include "veltrix/stores/backup/names.hpp"
#include "veltrix/stores/backup/write.hpp"
#include "veltrix/state/files/stamp.hpp"
#include "veltrix/json/enumeration.hpp"
#include "veltrix/json/record.hpp"

namespace veltrix::stores::backup {
namespace fs = std::filesystem;

const json::Codec& json_codec(const Outcome*) {
  static const json::Enumeration<Outcome> e(
      "Outcome", "What running the backup schedule once did.",
      {
          {Outcome::NotDue, "not_due", "No backup was due."},
          {Outcome::NoFolder, "no_folder", "A backup was due but the schedule names no folder."},
          {Outcome::Unreachable, "unreachable", "A backup was due but the folder is not an existing directory."},
          {Outcome::Written, "written", "The archive was written."},
      });
  return e;
}

// Absent optionals leave their key out. After a written backup `pruned` is set even when nothing
// was deleted, so an empty list differs from a run that never pruned.
const json::Codec& json_codec(const Scheduled*) {
  static const auto record =
      json::Record<Scheduled>("Scheduled", "The outcome of running the backup schedule once.")
          .field("outcome", &Scheduled::outcome, "Which case it is.")
          .field("folder", &Scheduled::folder, "The folder that could not be reached.")
          .omit_when_none()
          .field("written", &Scheduled::written, "The archive written.")
          .omit_when_none()
          .field("pruned", &Scheduled::pruned, "The older archives deleted.")
          .omit_when_none()
          .field("prune_failed", &Scheduled::prune_failed, "Why pruning stopped.")
          .omit_when_none();
  return record;
}

Result<Pruned, IoError> prune(const fs::path& data_dir, const fs::path& just_written, std::uint32_t keep,
                              std::uint64_t now) {
  std::error_code ec;
  // The ledger holds resolved paths, so the folder is resolved too; otherwise the path comparison
  // below would not match when the folder was reached through a link.
  const fs::path archive = fs::canonical(just_written, ec);
  if (ec) return IoError::from_errno(ec.value());
  const fs::path folder = archive.parent_path();
  Pruned result;
  if (folder.empty()) return result;
  Ledger ledger = Ledger::read(data_dir);
  const std::string now_stamp = state::files::stamp(now);

  struct Candidate {
    // Stamp first, then the number within the stamp. The number is compared as a number, so 10
    // comes after 2.
    std::pair<std::string, std::uint32_t> order;
    fs::path path;
  };
  std::vector<Candidate> candidates;
  fs::directory_iterator it(folder, ec);
  if (ec) return IoError::from_errno(ec.value());
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    const fs::path path = it->path();
    const auto order = backup_order(path.filename().string());
    // An archive stamped later than `now`, left from a time when the clock ran ahead, is neither
    // counted nor deleted.
    if (!order || path == archive || order->first > now_stamp) continue;
    const bool recorded = std::any_of(ledger.written.begin(), ledger.written.end(),
                                      [&](const std::string& p) { return fs::path(p) == path; });
    // A file that merely has a backup's name, such as one copied in by hand, is left alone unless
    // the ledger lists it.
    if (!recorded) continue;
    const fs::file_status status = fs::symlink_status(path, ec);
    if (ec) return IoError::from_errno(ec.value());
    if (status.type() == fs::file_type::regular) candidates.push_back(Candidate{*order, path});
  }
  // A failed increment turns the iterator into the end iterator, so its error is seen only here.
  // Nothing has been deleted yet at this point.
  if (ec) return IoError::from_errno(ec.value());
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.order < b.order; });

  // The archive just written is one of those kept. With `keep` 10 and 12 older candidates, 9 stay
  // and the 3 oldest go. A `keep` of 0 acts as 1, which also prevents the subtraction from
  // wrapping.
  const std::size_t keep_older = std::max<std::uint32_t>(keep, 1) - 1;
  const std::size_t to_delete = candidates.size() > keep_older ? candidates.size() - keep_older : 0;
  for (std::size_t i = 0; i < to_delete; ++i) {
    // A file that is already gone makes remove return false without an error and is listed as
    // deleted. A real error stops the loop, and the deletions made so far are still returned.
    if (!fs::remove(candidates[i].path, ec) && ec) {
      result.failed = IoError::from_errno(ec.value());
      break;
    }
    result.deleted.push_back(candidates[i].path.string());
  }

  std::erase_if(ledger.written, [&](const std::string& p) {
    // Lines for other folders stay, since this call has looked at this folder only.
    if (fs::path(p).parent_path() != folder) return false;
    std::error_code gone;
    (void)fs::symlink_status(p, gone);
    return static_cast<bool>(gone);
  });
  (void)Ledger::save(ledger.written, data_dir);  // a stale line in the ledger is harmless
  return result;
}

Result<Scheduled, BackupError> run_scheduled(const fs::path& data_dir, const Schedule& schedule,
                                             std::optional<std::uint64_t> last_success,
                                             const std::optional<nlohmann::json>& settings, std::uint64_t now,
                                             const Zone& zone, const std::function<bool()>& stop) {
  Scheduled out;
  if (!schedule.is_due(last_success, now, zone)) return out;
  if (!schedule.folder || schedule.folder->empty()) {
    out.outcome = Outcome::NoFolder;
    return out;
  }
  std::error_code ec;
  // Must come before write(), which would create the folder: an unmounted drive would then get its
  // backup on the disk below the mount point.
  if (!fs::is_directory(*schedule.folder, ec)) {
    out.outcome = Outcome::Unreachable;
    out.folder = *schedule.folder;
    return out;
  }
  auto written = write(data_dir, *schedule.folder, settings, now, stop);
  if (!written) return std::move(written).error();
  out.outcome = Outcome::Written;
  // Takes the same `now` as write(), so the new archive and the cutoff for older ones share one
  // stamp.
  auto pruned = prune(data_dir, written->path, schedule.keep, now);
  if (pruned) {
    out.pruned = std::move(pruned->deleted);
    if (pruned->failed) out.prune_failed = pruned->failed->message();
  } else {
    // prune failed before deleting anything, hence an empty list together with the reason.
    out.pruned = std::vector<std::string>{};
    out.prune_failed = pruned.error().message();
  }
  // Moved last, because prune above still needs `written->path`.
  out.written = std::move(written).value();
  return out;
}

}  // namespace veltrix::stores::backup
