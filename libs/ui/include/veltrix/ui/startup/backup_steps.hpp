#pragma once
// The scripted steps that keep the bench's data: the interrupted-work step
// (VELTRIX_AUTO_RECOVER), which closes, keeps, files, discards (with its
// second press a second later) or resumes the task the dispatch chose, or
// closes the sheet; and the backup step (VELTRIX_AUTO_BACKUP), which backs
// up now, writes a backup into a folder, or opens an archive for restoring
// and, for "restore" and "restore-all", restores it once the inspection is
// done. Both act through the model's operations as the sheets' buttons do.

#include "veltrix/ui/startup/script_step.hpp"

namespace veltrix::ui {

void add_backup_steps(ScriptSteps& steps);

}  // namespace veltrix::ui
