#pragma once
// The bench's backups as the application asks for them: write one into a
// folder, read what an archive holds, restore it, run the schedule, ask when
// the schedule is next due, and where the data folder is. Each call blocks
// its caller until the engine answers, so the model runs them off the GUI
// thread; every failure is thrown as a ClientError with the engine's
// sentence. Archives are written and read by the engine only.
//
//   auto plan = backups::inspect(path);        // the engine remembers it
//   auto done = backups::restore(path, false); // only after that inspection

#include <QtCore/QTimeZone>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "veltrix/appmodel/backup/backup_schedule.hpp"
#include "veltrix/appmodel/backup/backup_setting_value.hpp"
#include "veltrix/stores/backup/manifest.hpp"
#include "veltrix/stores/backup/restore.hpp"
#include "veltrix/stores/backup/scheduled.hpp"

namespace veltrix::appmodel::backups {

using OptionalTime = std::optional<std::chrono::system_clock::time_point>;

// The data folder the engine backs up; none without a home folder.
std::optional<std::string> data_dir();

stores::backup::Written write(const std::string& folder, const BackupSettings& settings);
stores::backup::Plan inspect(const std::string& archive);
// Only the archive last inspected, by the very same path; the inspection is
// used up either way.
stores::backup::Plan restore(const std::string& archive, bool include_unsigned);
// Writes a backup when the schedule says one is due (the engine judges, by
// its own clock and the zone around the present).
stores::backup::Scheduled scheduled(const BackupSchedule& schedule, OptionalTime last_success,
                                         const BackupSettings& settings, const QTimeZone& zone);
// The present when a backup is due, else the next due moment; none for a
// schedule that is off and for every failure (a schedule the engine refuses).
OptionalTime due_at(const BackupSchedule& schedule, OptionalTime last_success,
                    const QTimeZone& zone);

// The settings as the engine takes them: one object, Other as null. Throws
// ClientError naming the key for a number that is not finite.
nlohmann::json settings_json(const BackupSettings& settings);
// A moment as whole Unix milliseconds: fractions dropped, before 1970 as 0.
std::optional<std::uint64_t> unix_ms(OptionalTime moment);

}  // namespace veltrix::appmodel::backups
