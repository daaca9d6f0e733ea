#pragma once
// The keys of the settings store (settings.hpp), each declared here once and
// used by that name everywhere: the names are what settings.json holds, so a
// key never changes its spelling. Each line says what the value is.
//
//   settings.text(setting_keys::kBackupFolder)

#include <string_view>

#include "veltrix/stores/backup/names.hpp"

namespace veltrix::appmodel::setting_keys {

// General settings.
inline constexpr std::string_view kTemperatureUnit = "temperatureUnit";  // "system", "celsius", "fahrenheit"
inline constexpr std::string_view kRepairSheetShop = "repairSheetShop";  // the shop's line, a text
inline constexpr std::string_view kTextScale = "textScale";              // the text size, a number

// The connection dialog.
inline constexpr std::string_view kConnectKind = "connectKind";      // the kind last connected, raw value
inline constexpr std::string_view kArtnetAddress = "artnetAddress";  // the Art-Net node's address, as typed

// The PID library.
inline constexpr std::string_view kCheckPidLibraryUpdates = "checkPidLibraryUpdates";  // a flag, on when unset
inline constexpr std::string_view kCheckedPidLibraryAt = "checkedPidLibraryAt";        // seconds since 1970
inline constexpr std::string_view kSkippedPidLibraryVersion = "skippedPidLibraryVersion";
inline constexpr std::string_view kAnsweredPidOffers = "answeredPidOffers";  // texts

// The app's updates.
inline constexpr std::string_view kAppFeedUrl = "appFeedUrl";
inline constexpr std::string_view kCheckAppUpdates = "checkAppUpdates";          // a flag, on when unset
inline constexpr std::string_view kCheckedAppUpdatesAt = "checkedAppUpdatesAt";  // seconds since 1970

// The assistant. The remote switch is the one setting a backup never carries,
// so the backup archive's writer declares it.
inline constexpr std::string_view kAllowRemoteAssistants = stores::backup::kAllowRemoteAssistantsKey;
inline constexpr std::string_view kAssistantNudgeAnswered = "assistantNudgeAnswered";  // a flag

// Backups: the schedule, then what the last scheduled backup came to.
inline constexpr std::string_view kBackupFrequency = "backupFrequency";  // "off", "daily", "weekly"
inline constexpr std::string_view kBackupFolder = "backupFolder";
inline constexpr std::string_view kBackupKeep = "backupKeep";        // a number
inline constexpr std::string_view kBackupTime = "backupTime";        // "HH:MM"
inline constexpr std::string_view kBackupWeekday = "backupWeekday";  // a weekday's stored name
inline constexpr std::string_view kBackupLastSuccess = "backupLastSuccess";  // seconds since 1970
inline constexpr std::string_view kBackupLastResult = "backupLastResult";    // a ScheduledBackupResult

}  // namespace veltrix::appmodel::setting_keys
