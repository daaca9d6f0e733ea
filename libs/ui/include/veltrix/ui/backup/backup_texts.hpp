#pragma once
// The words of the backup sheet and its restore preview: a frequency's
// name, why a file was left out, the platform an archive came from, where
// and when it was made, how many files it held, and each setting a restore
// changes with its old and new value as the technician reads them. Every
// text is looked up in the current language; numbers and weekday names are
// written in the current locale. Pure.
//
//   setting_text("backupWeekday", std::nullopt)   // Friday's name: nothing stored reads as the default
//   setting_text("backupTime", std::nullopt)      // "17:00"

#include <optional>
#include <string>

#include <QtCore/QString>

#include "veltrix/appmodel/backup/backup_schedule.hpp"
#include "veltrix/appmodel/backup/backup_setting_value.hpp"
#include "veltrix/appmodel/backup/backup_state.hpp"

namespace veltrix::ui {

// "Off", "Daily", "Weekly".
QString frequency_label(appmodel::BackupFrequency frequency);
// The current locale's full name of the day.
QString weekday_name(appmodel::BackupWeekday day);
// The sentence that says why a file was not backed up or not restored.
QString backup_why(stores::backup::Reason reason);
// "macOS", "Windows", "Linux"; any other platform as it was written.
QString platform_name(const std::string& platform);

// A count in the current locale ("1,204").
QString count_text(unsigned long long count);
// "Backed up %n files." with every file the archive holds.
QString backed_up_line(const stores::backup::Counts& counts);
// "Made {long date and short time} by Veltrix {version} on {platform}."
QString origin_line(const stores::backup::Manifest& manifest);

// The row's label of a setting a backup carries; any other key as it is.
QString setting_label(const std::string& key);
// A setting's value as the preview shows it under its key; none stored
// reads as that setting's default.
QString setting_text(const std::string& key, const std::optional<appmodel::BackupSettingValue>& value);
// "{from} → {to}".
QString setting_change_text(const appmodel::BackupSettingChange& change);

// Whether the confirm step offers "Restore": something to add, a setting to
// change, or the unsigned files with the switch on.
bool offers_restore(const stores::backup::Plan& plan, const appmodel::BackupState& state);
// Whether the preview before the restore says everything is here already.
bool nothing_to_restore(const stores::backup::Plan& plan, const appmodel::BackupState& state);

}  // namespace veltrix::ui
