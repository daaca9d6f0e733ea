/*
 * Collects the settings a backup carries, reads them back from a manifest, and lists and applies
 * what a restore would change. Both the collecting and the comparing walk kBackupSettingKeys, so a
 * manifest key outside that list never becomes a change.
 */
#include "veltrix/appmodel/backup/backup_setting_change.hpp"

#include "veltrix/appmodel/settings.hpp"
#include "veltrix/appmodel/setting_keys.hpp"

namespace veltrix::appmodel {

BackupSettings backup_settings(const Settings& settings) {
  BackupSettings out;
  for (std::string_view key : kBackupSettingKeys) {
    auto stored = settings.value(key);
    if (!stored) continue;
    if (auto value = BackupSettingValue::from_setting(*stored))
      out.emplace(std::string(key), std::move(*value));
  }
  return out;
}

// Absent settings, or settings that are not an object, give an empty map and so no changes.
BackupSettings carried_settings(const std::optional<nlohmann::json>& manifest_settings) {
  BackupSettings out;
  if (!manifest_settings || !manifest_settings->is_object()) return out;
  for (const auto& [key, value] : manifest_settings->items())
    out.emplace(key, BackupSettingValue::from_json(value));
  return out;
}

std::vector<BackupSettingChange> setting_changes(const BackupSettings& current,
                                                 const BackupSettings& restored) {
  std::vector<BackupSettingChange> out;
  for (std::string_view name : kBackupSettingKeys) {
    const std::string key(name);
    auto there = restored.find(key);
    // A setting the backup lacks, or holds in a form that cannot be stored, leaves the current one
    // alone.
    if (there == restored.end() || there->second.kind() == BackupSettingValue::Kind::Other)
      continue;
    auto here = current.find(key);
    std::optional<BackupSettingValue> from;
    if (here != current.end()) from = here->second;
    // Equal values are skipped. A setting not set now has an empty `from`, which differs from any
    // restored value, so it is listed.
    if (from == there->second) continue;
    out.push_back({key, from, there->second});
  }
  return out;
}

// Answers whether the temperature unit was among the changes, so the caller knows to apply the
// locale again.
bool apply_setting_changes(Settings& settings, const std::vector<BackupSettingChange>& changes) {
  bool unit = false;
  for (const BackupSettingChange& change : changes) {
    // A value of kind Other has no setting form and would be written as null; setting_changes
    // leaves such values out.
    settings.set(change.key, change.to.setting().value_or(nullptr));
    if (change.key == setting_keys::kTemperatureUnit) unit = true;
  }
  return unit;
}

}  // namespace veltrix::appmodel
