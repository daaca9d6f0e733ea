#pragma once
// Civil (calendar) time in UTC from Unix time: the one days-to-date conversion
// of the bench, on the proleptic Gregorian calendar without leap seconds.
//
//   auto t = core::utc_from_unix_ms(1'700'000'000'000);  // 2023-11-14 22:13:20.000

#include <cstdint>

namespace veltrix::core {

struct CivilDate {
  std::int64_t year = 1970;  // a year past 9999 simply has more digits
  unsigned month = 1;        // 1..12
  unsigned day = 1;          // 1..31
  friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

// The date `days` days after 1970-01-01 (negative: before it).
CivilDate civil_from_days(std::int64_t days);

struct UtcTime {
  CivilDate date;
  unsigned hour = 0;
  unsigned minute = 0;
  unsigned second = 0;
  unsigned millisecond = 0;
  friend bool operator==(const UtcTime&, const UtcTime&) = default;
};

// Every unsigned 64-bit input has an answer.
UtcTime utc_from_unix_ms(std::uint64_t unix_ms);

}  // namespace veltrix::core
