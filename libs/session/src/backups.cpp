#include "veltrix/session/backups.hpp"

#include <filesystem>
#include <mutex>
#include <utility>

#include "veltrix/core/utf8.hpp"
#include "veltrix/stores/backup/write.hpp"
#include "veltrix/state/files/data_dir.hpp"
#include "veltrix/session/background_work.hpp"
#include "veltrix/session/error.hpp"

namespace veltrix::session {

namespace backup = stores::backup;

namespace {

std::filesystem::path data_folder() {
  auto dir = state::files::data_dir();
  if (!dir) throw Error::failed("no home directory to find the bench's data folder in");
  return *dir;
}

// The last inspection: the archive path as given and its plan. Locked only
// to put a pair in or take one out, never while an archive is read.
struct Inspected {
  std::mutex lock;
  std::optional<std::pair<std::string, backup::Plan>> slot;
};
Inspected& inspected() {
  static Inspected the;
  return the;
}

}  // namespace

std::optional<std::string> backup_data_dir() {
  auto dir = state::files::data_dir();
  if (!dir) return std::nullopt;
  return core::utf8::to_valid(dir->native());
}

backup::Written backup_write(const std::string& folder, const std::optional<nlohmann::json>& settings,
                             rdm::Clock& clock) {
  const auto data = data_folder();
  return value_or_throw(backup::write(data, folder, settings, clock.unix_ms(), background_work_ended));
}

backup::Plan backup_inspect(const std::string& archive) {
  const auto data = data_folder();
  auto plan = value_or_throw(backup::inspect(data, archive));
  std::lock_guard held(inspected().lock);
  inspected().slot = std::pair{archive, plan};
  return plan;
}

backup::Plan backup_restore(const std::string& archive, bool include_unsigned, const std::function<bool()>& stop,
                            const std::shared_ptr<state::running::Marker>& marker) {
  const auto data = data_folder();
  std::optional<backup::Plan> shown;
  {
    std::lock_guard held(inspected().lock);
    if (inspected().slot && inspected().slot->first == archive) {
      shown = std::move(inspected().slot->second);
      inspected().slot.reset();
    }
  }
  if (!shown) throw Error::failed(archive + ": read what the backup holds before restoring it");
  // A restore cut short (stopped as the program quits, or the process gone)
  // leaves its task in the marker, to be said at the next start.
  std::optional<state::running::TaskGuard> task;
  if (marker) {
    state::running::NewTask restoring;
    restoring.port = core::utf8::to_valid(data.native());
    restoring.file = archive;
    restoring.kind = state::running::TaskKind::Restore;
    if (auto begun = marker->begin(std::move(restoring))) task.emplace(std::move(*begun));
  }
  auto done = backup::restore(data, archive, *shown, include_unsigned, backup::library_keys(), stop);
  if (task) {
    if (!done && done.error().kind() == backup::BackupError::Kind::RestoreStopped) {
      std::move(*task).keep();
    }
    task.reset();  // before a failure is thrown: the guard keeps its entry then
  }
  return value_or_throw(std::move(done));
}

backup::Scheduled backup_scheduled(const backup::Schedule& schedule, std::optional<std::uint64_t> last_success,
                                   const std::optional<nlohmann::json>& settings, const backup::Zone& zone,
                                   rdm::Clock& clock) {
  const auto data = data_folder();
  return value_or_throw(
      backup::run_scheduled(data, schedule, last_success, settings, clock.unix_ms(), zone, background_work_ended));
}

std::optional<std::uint64_t> backup_due_at(const backup::Schedule& schedule,
                                           std::optional<std::uint64_t> last_success,
                                           const backup::Zone& zone, rdm::Clock& clock) {
  return schedule.due_at(last_success, clock.unix_ms(), zone);
}

}  // namespace veltrix::session
