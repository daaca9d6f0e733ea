#pragma once
// The words of the settings window's Backups tab: the stored time of day
// read and written back, what the last scheduled backup came to, and when
// the next one is due. Pure: the moments and the facts come in as values.
//
//   time_of_day_parts("7:5")   // {7, 5}
//   stored_time(7, 5)          // "07:05"

#include <chrono>
#include <optional>
#include <utility>

#include <QtCore/QString>

#include "veltrix/appmodel/backup/backup_schedule.hpp"
#include "veltrix/appmodel/states/scheduled_backup_result.hpp"

namespace veltrix::ui {

// The hour and minute of a stored "HH:MM": the text split at ":", empty
// pieces dropped, pieces that are no decimal integer dropped; exactly two
// numbers left are the hour and minute, anything else reads as 17:00.
std::pair<int, int> time_of_day_parts(const QString& stored);
// The stored form of a picked time, "%02d:%02d".
QString stored_time(int hour, int minute);

// The path with the home folder written as "~".
QString with_home_tilde(const QString& path, const QString& home);

// The sentence under "Last backup" for a scheduled result; none for a
// backup written with nothing deleted, and for no folder set.
std::optional<QString> describe(const appmodel::ScheduledBackupResult& result);
// Whether that sentence is a warning (the caution mark) rather than a note.
bool describes_trouble(const appmodel::ScheduledBackupResult& result);

// What "Next backup" reads from.
struct NextBackupFacts {
  appmodel::BackupFrequency frequency = appmodel::BackupFrequency::Off;
  bool has_folder = false;
  std::optional<std::chrono::system_clock::time_point> due;  // none: the engine gave no time
  std::chrono::system_clock::time_point now;
  std::optional<std::chrono::system_clock::time_point> next_check;
  bool notice = false;  // the last attempt found the folder missing or failed
};
QString next_backup_text(const NextBackupFacts& facts);

}  // namespace veltrix::ui
