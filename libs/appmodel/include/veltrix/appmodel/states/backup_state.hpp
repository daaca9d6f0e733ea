#pragma once
// BackupState: the backup and restore sheet, with the step it is at.
// Its fields and operations arrive with the work that opens it; the model
// holds it as an optional field, present while it is open.

namespace veltrix::appmodel {

struct BackupState {
  friend bool operator==(const BackupState&, const BackupState&) = default;
};

}  // namespace veltrix::appmodel
