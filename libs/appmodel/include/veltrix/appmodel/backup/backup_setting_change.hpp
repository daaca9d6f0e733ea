#pragma once
// BackupSettingChange: one setting a restore would write, from what this
// bench has now to what the backup carries. Only the eight settings a
// backup travels with are carried and offered back (the remote-assistant
// switch, for one, stays on the bench).
//
//   auto changes = setting_changes(backup_settings(settings), *plan.manifest.settings);
//   apply_setting_changes(settings, changes);   // after the files are restored

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "veltrix/appmodel/backup/backup_setting_value.hpp"
#include "veltrix/appmodel/setting_keys.hpp"

namespace veltrix::appmodel {

class Settings;

// In the order changes are listed.
inline constexpr std::array<std::string_view, 8> kBackupSettingKeys = {
    setting_keys::kTemperatureUnit, setting_keys::kRepairSheetShop, setting_keys::kCheckPidLibraryUpdates,
    setting_keys::kBackupFrequency, setting_keys::kBackupFolder,    setting_keys::kBackupKeep,
    setting_keys::kBackupTime,      setting_keys::kBackupWeekday};

struct BackupSettingChange {
  std::string key;
  std::optional<BackupSettingValue> from;  // none: not set on this bench
  BackupSettingValue to;
  friend bool operator==(const BackupSettingChange&, const BackupSettingChange&) = default;
};

// The carried settings as the store holds them now; a key not set, or set
// to a value of another kind, is left out.
BackupSettings backup_settings(const Settings& settings);

// What restoring `restored` would change, in key order: a key the backup
// does not carry, or carries as Other, is not listed, nor one whose value
// here is of the same kind and equal (numbers as doubles). A text here
// against a number there is a change. Keys beyond the eight are ignored.
std::vector<BackupSettingChange> setting_changes(const BackupSettings& current,
                                                 const BackupSettings& restored);
// The same for a manifest's settings object (none: nothing carried).
BackupSettings carried_settings(const std::optional<nlohmann::json>& manifest_settings);

// Writes each change's value into the store, in order (Other removes the
// key). True when the temperature unit was among them.
bool apply_setting_changes(Settings& settings, const std::vector<BackupSettingChange>& changes);

}  // namespace veltrix::appmodel
