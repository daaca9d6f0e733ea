// Restarting the backup scheduler's loop.

#include "veltrix/appmodel/backup/restart_backup_scheduler.hpp"

#include "veltrix/appmodel/app_model.hpp"
#include "veltrix/appmodel/backup/backup_model.hpp"

namespace veltrix::appmodel {

void restart_backup_scheduler(AppModel& model) {
  if (std::optional<TaskHandle> loop = model.backup_model().backup_scheduler()) {
    loop->cancel();
    model.backup_model().set_backup_scheduler(std::nullopt);
  }
  model.backup_model().start_backup_scheduler();
}

}  // namespace veltrix::appmodel
