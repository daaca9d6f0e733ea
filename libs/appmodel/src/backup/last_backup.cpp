// The last backup as earlier runs left it: its time and its result, read
// from the settings once, as the backup model is made.

#include "veltrix/appmodel/backup/backup_model.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/model_clock.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/setting_keys.hpp"
#include "veltrix/appmodel/settings.hpp"

namespace veltrix::appmodel {

void BackupModel::read_last_backup() {
  const ModelServices& services = actions_.services();
  // Stored as seconds with the archive's milliseconds, read back rounded to
  // them; a time the clock cannot hold, or one still to come, is none.
  if (auto at = services.settings->time(setting_keys::kBackupLastSuccess, services.clock->now()))
    set_backup_last_success(*at);
  // A stored result that does not read is left in place and taken as none.
  if (auto stored = services.settings->value(setting_keys::kBackupLastResult))
    if (auto result = ScheduledBackupResult::from_stored(*stored)) set_backup_last_result(*result);
}

}  // namespace veltrix::appmodel
