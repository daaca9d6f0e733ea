// Restarting the backup scheduler's loop.

#include "veltrix/appmodel/backup/backup_model.hpp"

namespace veltrix::appmodel {

void BackupModel::restart_backup_scheduler() {
  if (std::optional<TaskHandle> loop = backup_scheduler()) {
    loop->cancel();
    set_backup_scheduler(std::nullopt);
  }
  start_backup_scheduler();
}

}  // namespace veltrix::appmodel
