// Restarting the backup scheduler's loop.

#include "veltrix/appmodel/backup/restart_backup_scheduler.hpp"

#include "veltrix/appmodel/backup/backup_model.hpp"

namespace veltrix::appmodel {

void restart_backup_scheduler(BackupModel& backups) {
  if (std::optional<TaskHandle> loop = backups.backup_scheduler()) {
    loop->cancel();
    backups.set_backup_scheduler(std::nullopt);
  }
  backups.start_backup_scheduler();
}

}  // namespace veltrix::appmodel
