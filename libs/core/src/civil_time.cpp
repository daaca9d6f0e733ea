/*
 * Turns day counts and Unix milliseconds into UTC calendar fields with integer arithmetic alone.
 * The time of day is split off first, and the whole days go through the date conversion.
 */
#include "veltrix/core/civil_time.hpp"

namespace veltrix::core {

CivilDate civil_from_days(std::int64_t days) {
  // Eras of 400 years (146097 days) counted from 0000-03-01, so that the leap
  // day ends each computed year.
  const std::int64_t z = days + 719468;
  // Rounds down for negative z too: z = -1 gives era -1 and doe 146096, where plain division would
  // give era 0.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;                                  // [0, 146096]
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;  // [0, 399]
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);           // [0, 365]
  // Months count from March: day 0 has doy 306, so mp is 10, January.
  const std::int64_t mp = (5 * doy + 2) / 153;                                // [0, 11]
  CivilDate out;
  out.day = static_cast<unsigned>(doy - (153 * mp + 2) / 5 + 1);
  out.month = static_cast<unsigned>(mp < 10 ? mp + 3 : mp - 9);
  // January and February close a year begun in March, hence the added 1.
  out.year = yoe + era * 400 + (out.month <= 2 ? 1 : 0);
  return out;
}

UtcTime utc_from_unix_ms(std::uint64_t unix_ms) {
  constexpr std::uint64_t kMsPerDay = 86'400'000;
  UtcTime t;
  t.date = civil_from_days(static_cast<std::int64_t>(unix_ms / kMsPerDay));
  const std::uint64_t of_day = unix_ms % kMsPerDay;
  const std::uint64_t seconds = of_day / 1000;
  t.hour = static_cast<unsigned>(seconds / 3600);
  t.minute = static_cast<unsigned>(seconds % 3600 / 60);
  t.second = static_cast<unsigned>(seconds % 60);
  t.millisecond = static_cast<unsigned>(of_day % 1000);
  return t;
}

}  // namespace veltrix::core
