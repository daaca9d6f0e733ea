/*
 * Checks the date conversion at the edges of its arithmetic, and the split of milliseconds into
 * fields up to the largest input.
 */
#include "veltrix/core/civil_time.hpp"

#include <gtest/gtest.h>

namespace veltrix::core {
namespace civil_time_test {

TEST(CivilTime, DaysToDates) {
  struct Case {
    std::int64_t days;
    CivilDate date;
  };
  // Covers the day before the epoch, the first day of an era (-719468), the leap day of 2000, and
  // 2100, which has none: 47540 is February 28 and 47541 March 1.
  const Case cases[] = {
      {0, {1970, 1, 1}},           {-1, {1969, 12, 31}},     {11016, {2000, 2, 29}},
      {11017, {2000, 3, 1}},       {-719468, {0, 3, 1}},     {2932896, {9999, 12, 31}},
      {2932897, {10000, 1, 1}},    {47540, {2100, 2, 28}},   {47541, {2100, 3, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.days);
    EXPECT_EQ(civil_from_days(c.days), c.date);
  }
}

TEST(CivilTime, UnixMillisecondsToUtc) {
  EXPECT_EQ(utc_from_unix_ms(1'700'000'000'000), (UtcTime{{2023, 11, 14}, 22, 13, 20, 0}));
  EXPECT_EQ(utc_from_unix_ms(1'767'323'045'006), (UtcTime{{2026, 1, 2}, 3, 4, 5, 6}));
  // The largest input still has an answer: a year of nine digits.
  EXPECT_EQ(utc_from_unix_ms(UINT64_MAX), (UtcTime{{584556019, 4, 3}, 14, 25, 51, 615}));
}

}  // namespace civil_time_test
}  // namespace veltrix::core
