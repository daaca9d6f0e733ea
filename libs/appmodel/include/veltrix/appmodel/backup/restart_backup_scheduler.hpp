#pragma once
// Restarting the backup scheduler: its running loop is cancelled and
// forgotten and a new one started, which works out its next wake from the
// schedule as the settings hold it now. A changed schedule takes effect at
// once this way; starting alone would keep the loop that runs.

namespace veltrix::appmodel {

class BackupModel;

void restart_backup_scheduler(BackupModel& backups);

}  // namespace veltrix::appmodel
