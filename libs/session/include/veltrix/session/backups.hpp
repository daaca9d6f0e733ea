#pragma once
// Backups of the bench's data folder for the application: write one now,
// read what an archive holds, restore it, run the schedule, and ask when the
// schedule is next due. A restore needs an inspection of that very archive
// path (compared as text) and uses it up, succeed or fail.
//
//   auto plan = backup_inspect("/media/usb/veltrix-backup-20260102T0304Z.zip");
//   ... the technician reads the plan ...
//   auto done = backup_restore("/media/usb/veltrix-backup-20260102T0304Z.zip", false);
//
// Without a data folder every call but backup_data_dir and backup_due_at is
// Failed "no home directory to find the bench's data folder in". A backup
// being written (now or by the schedule) stops once the program ends its
// background work (background_work.hpp): Failed "the backup was stopped
// before it was complete; no archive was written", its part file removed.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "veltrix/stores/backup/manifest.hpp"
#include "veltrix/stores/backup/restore.hpp"
#include "veltrix/stores/backup/schedule.hpp"
#include "veltrix/stores/backup/scheduled.hpp"
#include "veltrix/rdm/clock.hpp"
#include "veltrix/session/background_work.hpp"
#include "veltrix/state/running/marker.hpp"

namespace veltrix::session {

std::optional<std::string> backup_data_dir();
stores::backup::Written backup_write(const std::string& folder,
                                          const std::optional<nlohmann::json>& settings,
                                          rdm::Clock& clock = rdm::system_clock());
stores::backup::Plan backup_inspect(const std::string& archive);
// Failed "{archive}: read what the backup holds before restoring it" without
// an inspection of `archive`. The restore is a task of this process's
// running marker (`marker`, none for no marker) while it runs: it stops at
// the next file or block once `stop` answers true (by default once the
// program ends its background work), fails with the stopped restore's
// sentence and leaves its task in the marker, so that the next start says
// the backup was not all restored; every other end takes the task out.
stores::backup::Plan backup_restore(
    const std::string& archive, bool include_unsigned, const std::function<bool()>& stop = background_work_ended,
    const std::shared_ptr<state::running::Marker>& marker = state::running::this_process("app"));
stores::backup::Scheduled backup_scheduled(const stores::backup::Schedule& schedule,
                                                std::optional<std::uint64_t> last_success,
                                                const std::optional<nlohmann::json>& settings,
                                                const stores::backup::Zone& zone,
                                                rdm::Clock& clock = rdm::system_clock());
std::optional<std::uint64_t> backup_due_at(const stores::backup::Schedule& schedule,
                                           std::optional<std::uint64_t> last_success,
                                           const stores::backup::Zone& zone,
                                           rdm::Clock& clock = rdm::system_clock());

}  // namespace veltrix::session
