#pragma once
// The `Zone` of a named time zone around a moment, from the system's tz
// database (through ICU): the offset in force eight days before `now` and
// every change of offset within eight days either side of it.
//
//   auto zone = backup::zone_around("Europe/Berlin", now_ms);

#include <cstdint>
#include <optional>
#include <string_view>

#include "veltrix/stores/backup/schedule.hpp"

namespace veltrix::stores::backup {

// None when the name is not a zone ICU knows.
std::optional<Zone> zone_around(std::string_view zone_id, std::int64_t now_unix_ms);
// The same for the process's default (local) time zone.
Zone local_zone_around(std::int64_t now_unix_ms);

}  // namespace veltrix::stores::backup
