#pragma once
// BackupSchedule: the bench's automatic backups as the settings hold them:
// how often, into which folder, how many to keep, at what local time of day
// and on which weekday. It keeps what the technician set as set (a keep
// below zero, a time such as "25:00"); the engine's schedule reader judges
// it when the schedule is handed over.
//
//   {"frequency":"weekly","folder":"/media/usb","keep":5,"time":"9:30","weekday":"sunday"}
//
// `folder` is left out when none; the weekday is sent for every frequency.

#include <cstdint>
#include <optional>
#include <string>

#include "veltrix/stores/backup/schedule.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::appmodel {

class Settings;

using BackupFrequency = stores::backup::Frequency;
using BackupWeekday = stores::backup::Weekday;

// The Gregorian weekday number, Sunday 1 to Saturday 7.
int calendar_weekday(BackupWeekday day);

struct BackupSchedule {
  static constexpr std::int64_t kDefaultKeep = 10;
  static constexpr const char* kDefaultTime = "17:00";
  static constexpr BackupWeekday kDefaultWeekday = BackupWeekday::Friday;

  BackupFrequency frequency = BackupFrequency::Off;
  std::optional<std::string> folder;
  std::int64_t keep = kDefaultKeep;
  std::string time = kDefaultTime;
  BackupWeekday weekday = kDefaultWeekday;

  // The schedule in the settings now: "backupFrequency" (off unless
  // "daily" or "weekly"), "backupFolder" (an empty text is none),
  // "backupKeep" (a number's whole part, at least 1; 10 when missing or not
  // a number), "backupTime" (as stored, else 17:00) and "backupWeekday"
  // (friday unless a weekday's name).
  static BackupSchedule from_settings(const Settings& settings);

  // The engine's schedule, read from this one's JSON by the engine's own
  // reader. Throws ClientError with the reader's sentence for what it
  // refuses: a keep below zero or past 32 bits, a time that is not HH:MM.
  stores::backup::Schedule for_engine() const;

  friend bool operator==(const BackupSchedule&, const BackupSchedule&) = default;
};

const json::Codec& json_codec(const BackupSchedule*);

}  // namespace veltrix::appmodel
