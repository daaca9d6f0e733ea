#pragma once
// BackupZone: the local time zone around one moment, as the engine places a
// schedule's local time of day on the UTC time line: the offset in force
// eight days before the moment, then every change of offset up to eight
// days after it (a change exactly at the end left out).
//
//   auto zone = backup_zone(QTimeZone::systemTimeZone(), std::chrono::system_clock::now());
//   // Europe/Berlin around 2024-03-28T12:00Z: 3600, then 7200 from 2024-03-31T01:00Z

#include <QtCore/QTimeZone>
#include <chrono>

#include "veltrix/stores/backup/schedule.hpp"

namespace veltrix::appmodel {

using BackupZone = stores::backup::Zone;

BackupZone backup_zone(const QTimeZone& zone, std::chrono::system_clock::time_point around);

}  // namespace veltrix::appmodel
