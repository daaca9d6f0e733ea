#pragma once
// ScheduledBackupResult: the result of a scheduled backup, kept under the user default
// "backupLastResult". Its fields arrive with the work that fills it.

namespace veltrix::appmodel {

struct ScheduledBackupResult {
  friend bool operator==(const ScheduledBackupResult&, const ScheduledBackupResult&) = default;
};

}  // namespace veltrix::appmodel
