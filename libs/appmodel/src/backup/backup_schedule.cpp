/*
 * Builds a complete backup schedule from the stored settings, putting defaults in place of absent
 * or unreadable values, and turns it into the engine's own type. The second step goes through
 * JSON: for_engine writes the schedule with the codec below and reads the result as the engine's
 * Schedule, so the codec's field names must stay the ones that type reads.
 */
#include "veltrix/appmodel/backup/backup_schedule.hpp"

#include <cmath>
#include <limits>

#include "veltrix/appmodel/settings.hpp"
#include "veltrix/client/line/client_error.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/appmodel/setting_keys.hpp"

namespace veltrix::appmodel {

namespace {

// Absent text and text that names no value of E both give none, so one value_or at the caller
// covers both.
template <class E>
std::optional<E> named(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  auto read = json::from_value<E>(nlohmann::json(*text));
  if (!read) return std::nullopt;
  return *read;
}

// 3.9 keeps 3, 0.5 and -4 keep 1, and a missing or NaN setting keeps kDefaultKeep.
std::int64_t keep_from(std::optional<double> stored) {
  if (!stored || std::isnan(*stored)) return BackupSchedule::kDefaultKeep;
  // The whole part, at least one.
  const double whole = std::trunc(*stored);
  if (whole < 1) return 1;
  // Converting a double beyond the int64 range is undefined, so this cap, just under 2^63, has to
  // come before the cast. Infinity ends here too.
  if (whole >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
  return static_cast<std::int64_t>(whole);
}

}  // namespace

// The enum counts from Monday as 0: Monday gives 2, Saturday (5) gives 7, and Sunday (6) wraps to
// 1.
int calendar_weekday(BackupWeekday day) {
  // Monday is 2 and Sunday 1.
  return static_cast<int>(day) == 6 ? 1 : static_cast<int>(day) + 2;
}

BackupSchedule BackupSchedule::from_settings(const Settings& settings) {
  BackupSchedule schedule;
  schedule.frequency =
      named<BackupFrequency>(settings.text(setting_keys::kBackupFrequency)).value_or(BackupFrequency::Off);
  // An empty folder counts as none, so later code need only ask whether folder has a value.
  if (auto folder = settings.text(setting_keys::kBackupFolder); folder && !folder->empty())
    schedule.folder = std::move(folder);
  schedule.keep = keep_from(settings.number(setting_keys::kBackupKeep));
  schedule.time = settings.text(setting_keys::kBackupTime).value_or(kDefaultTime);
  schedule.weekday = named<BackupWeekday>(settings.text(setting_keys::kBackupWeekday)).value_or(kDefaultWeekday);
  return schedule;
}

// Throws a ClientError when the engine's type does not accept the written schedule.
stores::backup::Schedule BackupSchedule::for_engine() const {
  auto read = json::read<stores::backup::Schedule>(json::write(*this));
  if (!read) throw client::ClientError::from(read.error());
  return *read;
}

const json::Codec& json_codec(const BackupSchedule*) {
  static const auto record =
      json::Record<BackupSchedule>("BackupSchedule", "The bench's automatic backups.")
          .field("frequency", &BackupSchedule::frequency, "How often.")
          .field("folder", &BackupSchedule::folder, "Where scheduled backups are written.")
          .omit_when_none()
          .field("keep", &BackupSchedule::keep, "How many scheduled backups are kept.")
          .field("time", &BackupSchedule::time, "The local time of day, HH:MM.")
          .field("weekday", &BackupSchedule::weekday, "The day of a weekly backup.");
  return record;
}

}  // namespace veltrix::appmodel
