#pragma once
// BackupState: the backup and restore sheet, with the step it is at. The
// model holds it as an optional field, present while the sheet shows; each
// backup written and each archive inspected opens it afresh (a new id).
//
//   writing -> written | failed
//   inspecting -> confirm -> restoring -> restored | failed

#include <QtCore/QUuid>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "veltrix/appmodel/backup/backup_setting_change.hpp"
#include "veltrix/stores/backup/manifest.hpp"
#include "veltrix/stores/backup/restore.hpp"

namespace veltrix::appmodel {

struct BackupState {
  struct Writing {
    friend bool operator==(const Writing&, const Writing&) = default;
  };
  // The archive written: its path and manifest.
  struct Written {
    stores::backup::Written written;
    friend bool operator==(const Written&, const Written&) = default;
  };
  struct Inspecting {
    friend bool operator==(const Inspecting&, const Inspecting&) = default;
  };
  // What a restore would do, waiting for the technician.
  struct Confirm {
    stores::backup::Plan plan;
    friend bool operator==(const Confirm&, const Confirm&) = default;
  };
  // The restore runs; the plan confirmed.
  struct Restoring {
    stores::backup::Plan plan;
    friend bool operator==(const Restoring&, const Restoring&) = default;
  };
  // What the restore did.
  struct Restored {
    stores::backup::Plan plan;
    friend bool operator==(const Restored&, const Restored&) = default;
  };
  // The error text of the step that failed.
  struct Failed {
    std::string text;
    friend bool operator==(const Failed&, const Failed&) = default;
  };
  using Phase = std::variant<Writing, Written, Inspecting, Confirm, Restoring, Restored, Failed>;

  QUuid id = QUuid::createUuid();
  Phase phase;
  // The archive inspected or restored; none while a backup is written.
  std::optional<std::string> archive;
  // The settings a restore would change; empty until an inspection read.
  std::vector<BackupSettingChange> settings;
  // The restore takes the unsigned parts too (the sheet's switch).
  bool include_unsigned = false;

  friend bool operator==(const BackupState&, const BackupState&) = default;
};

}  // namespace veltrix::appmodel
