// A sensor's trend over a monitoring session: built from the polls with its
// breaks at silence, thinned for drawing, and the value ranges of its axis.

#include "veltrix/client/trends/sensor_trend.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace veltrix::client {
namespace sensor_trend_test {

using tasks::poll::LeanSample;
using tasks::poll::SensorSample;
using Point = SensorTrend::Point;
using Domain = SensorTrend::Domain;

// Checks a sensor's trend from polls to points, from points to a thinned set for drawing, and from
// values to the range of the axis. Polls are stamped around this start time, and points carry
// seconds since it, a value and a segment number. Segments let a break in the answers survive:
// building starts a new one after silence, and thinning does not merge across it. The two range
// functions share the same inputs but treat the normal band differently.
constexpr std::uint64_t kStart = 1'765'000'000'000;

LeanSample answered(std::uint64_t at_ms, std::vector<SensorSample> sensors) {
  LeanSample s;
  s.at_ms = at_ms;
  s.responded = true;
  s.sensors = std::move(sensors);
  return s;
}

// Leaves the responded flag at its default, which is what makes the poll count as silence and not
// as an answer lacking the sensor.
LeanSample silent(std::uint64_t at_ms) {
  LeanSample s;
  s.at_ms = at_ms;
  return s;
}

// Sensor 1 of the root device at `value`.
SensorSample root(double value) {
  // The values are positional, starting with sub-device, number and value, so a change in the
  // order of SensorSample's fields changes what this builds.
  return SensorSample{0, 1, value, 0, {}};
}

// A run of silent polls raises the segment number once, and only if a point came before it. A
// baseline counts as such a point, at 0 s in segment 0. A stamp before the start is held at 0 s,
// and when an answer lists the sensor twice the first entry is taken: 21, not 50.
TEST(SensorTrendBuilt, SegmentsBreakOncePerSilentRun) {
  const std::optional<double> none;
  const struct {
    const char* name;
    std::vector<LeanSample> samples;
    std::optional<double> baseline;
    std::vector<Point> want;
  } cases[] = {
      {"answered, silent, silent, answered",
       {answered(kStart + 1000, {root(20)}), silent(kStart + 2000), silent(kStart + 3000),
        answered(kStart + 4500, {root(22)})},
       none,
       {{1, 20, 0}, {4.5, 22, 1}}},
      {"baseline then a silent first poll",
       {silent(kStart + 1000), answered(kStart + 2000, {root(21)})},
       19.5,
       {{0, 19.5, 0}, {2, 21, 1}}},
      {"silence before any point breaks nothing",
       {silent(kStart + 1000), answered(kStart + 2000, {root(21)})},
       none,
       {{2, 21, 0}}},
      {"a poll stamped before the start sits at 0 s",
       {answered(kStart - 250, {root(18)})},
       none,
       {{0, 18, 0}}},
      {"an answer without the sensor adds and breaks nothing",
       {answered(kStart + 1000, {root(20)}),
        answered(kStart + 2000, {SensorSample{0, 2, 99, 0, {}}}),
        answered(kStart + 3000, {SensorSample{4, 1, 77, 0, {}}, root(21), root(50)})},
       none,
       {{1, 20, 0}, {3, 21, 0}}},
      {"no samples", {}, none, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto trend = SensorTrend::from_samples(c.samples, 0, 1, c.baseline, kStart);
    EXPECT_EQ(trend.points(), c.want);
    EXPECT_EQ(trend.is_empty(), c.want.empty());
  }
  // The sub-device picks the sensor too.
  const auto sub = SensorTrend::from_samples(
      std::vector{answered(kStart, {root(20), SensorSample{4, 1, 77, 0, {}}})}, 4, 1, std::nullopt,
      kStart);
  EXPECT_EQ(sub.points(), (std::vector<Point>{{0, 77, 0}}));
}

TEST(SensorTrendThinned, KeepsEachBucketsExtremesInTimeOrder) {
  std::vector<Point> wave;
  // One point each half second, all in segment 0, so segment breaks do not disturb the bucket
  // arithmetic below.
  for (int i = 0; i < 1000; ++i) wave.push_back({i * 0.5, std::sin(i * 0.1) * 10, 0});
  const SensorTrend trend(wave);

  // Targets below 2 or at least the count leave it unchanged.
  for (std::int64_t target : {-1, 0, 1, 1000, 5000})
    EXPECT_EQ(trend.thinned(target), trend) << target;

  // 120 points: buckets of 17 (1000 / 60 rounded up), 59 of them.
  const auto thin = trend.thinned(120).points();
  // Each of the 59 buckets gives at most its lowest and highest point, 2 * 59 = 118, and at least
  // one.
  EXPECT_LE(thin.size(), 118u);
  EXPECT_GE(thin.size(), 59u);
  EXPECT_TRUE(std::ranges::is_sorted(thin, {}, &Point::seconds));
  for (std::size_t b = 0; b < 59; ++b) {
    const auto first = wave.begin() + static_cast<std::ptrdiff_t>(b * 17);
    // The last bucket starts at point 986 and holds the remaining 14, so a full step of 17 would
    // run past the end.
    const auto last = b == 58 ? wave.end() : first + 17;
    // Both searches return the earliest of equal values, the same choice thinning makes, so
    // looking up the exact point works.
    const auto lo = std::ranges::min_element(first, last, {}, &Point::value);
    const auto hi = std::ranges::max_element(first, last, {}, &Point::value);
    EXPECT_NE(std::ranges::find(thin, *lo), thin.end()) << "bucket " << b;
    EXPECT_NE(std::ranges::find(thin, *hi), thin.end()) << "bucket " << b;
  }
  const auto [lo, hi] = std::ranges::minmax(thin, {}, &Point::value);
  const auto [wave_lo, wave_hi] = std::ranges::minmax(wave, {}, &Point::value);
  EXPECT_EQ(lo.value, wave_lo.value);  // no peak is lost
  EXPECT_EQ(hi.value, wave_hi.value);
}

// The bucket size is the count divided by half the target, rounded up. In the last row the buckets
// restart at the new segment: points 0 and 1, then 2 to 4, then 5 alone. Value 8 is dropped as it
// lies between 7 and 9, and five points remain, so breaks can push the result above the target of
// 4.
TEST(SensorTrendThinned, BucketsTable) {
  const struct {
    const char* name;
    std::vector<Point> points;
    std::int64_t target;
    std::vector<Point> want;
  } cases[] = {
      // Target 2: one bucket of all points.
      {"flat bucket keeps its first point", {{0, 5, 0}, {1, 5, 0}, {2, 5, 0}}, 2, {{0, 5, 0}}},
      {"lowest after highest: highest first",
       {{0, 1, 0}, {1, 9, 0}, {2, 0, 0}},
       2,
       {{1, 9, 0}, {2, 0, 0}}},
      {"ties take the earliest",
       {{0, 3, 0}, {1, 1, 0}, {2, 1, 0}, {3, 3, 0}},
       2,
       {{0, 3, 0}, {1, 1, 0}}},
      {"same time: highest first", {{1, 9, 0}, {1, 2, 0}, {2, 5, 0}}, 2, {{1, 9, 0}, {1, 2, 0}}},
      // Target 4: buckets of 3 (6 / 2), cut again at each new segment.
      {"no bucket spans two segments",
       {{0, 1, 0}, {1, 2, 0}, {2, 8, 1}, {3, 7, 1}, {4, 9, 1}, {5, 6, 1}},
       4,
       {{0, 1, 0}, {1, 2, 0}, {3, 7, 1}, {4, 9, 1}, {5, 6, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SensorTrend(c.points).thinned(c.target).points(), c.want);
  }
}

// Both ranges add a tenth of the span at each end: 10 to 20 becomes 9 to 21. The padded range also
// takes in the band, so 30 to 40 with a band of 20 to 60 gives 16 to 64, while the fitted range
// follows the values and gives 29 to 41. With neither values nor a two-entry band the range is 0
// to 1.
TEST(SensorTrendDomain, PaddedAndFitted) {
  const auto line = [](std::vector<double> values) {
    std::vector<Point> points;
    for (std::size_t i = 0; i < values.size(); ++i) points.push_back({double(i), values[i], 0});
    return SensorTrend(points);
  };
  const std::vector<double> no_band;
  const std::vector<double> band{20, 60};
  // Flat values have no span to pad. Without a band they are widened by 2% of the value, taken as
  // at least 1: 25 gives 24.5 to 25.5, and the fitted range adds a tenth more, 24.4 to 25.6.
  // Inside a band of width 40 the fitted range opens to a tenth of it, 28 to 32, and padding makes
  // that 27.6 to 32.4.
  const struct {
    const char* name;
    SensorTrend trend;
    std::vector<double> normal;
    Domain padded, fitted;
  } cases[] = {
      {"nothing", {}, no_band, {0, 1}, {0, 1}},
      {"band only", {}, band, {16, 64}, {16, 64}},
      {"three entries are no band", {}, {1, 2, 3}, {0, 1}, {0, 1}},
      {"flat at 25", line({25, 25}), no_band, {24.5, 25.5}, {24.4, 25.6}},
      {"flat at 0.5", line({0.5}), no_band, {0.48, 0.52}, {0.476, 0.524}},
      {"10 to 20", line({10, 20, 15}), no_band, {9, 21}, {9, 21}},
      {"30 to 40 inside a band", line({30, 40}), band, {16, 64}, {29, 41}},
      {"flat inside a band", line({30, 30}), band, {16, 64}, {27.6, 32.4}},
      {"flat at zero", line({0, 0}), no_band, {-0.02, 0.02}, {-0.024, 0.024}},
      {"flat on a flat band", line({5}), {5, 5}, {4.9, 5.1}, {4.9994, 5.0006}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Domain padded = c.trend.domain(c.normal);
    const Domain fitted = c.trend.fitted_domain(c.normal);
    // Bounds such as 24.4 have no exact binary form, so the comparison allows a few units of
    // rounding.
    EXPECT_DOUBLE_EQ(padded.low, c.padded.low);
    EXPECT_DOUBLE_EQ(padded.high, c.padded.high);
    EXPECT_DOUBLE_EQ(fitted.low, c.fitted.low);
    EXPECT_DOUBLE_EQ(fitted.high, c.fitted.high);
  }
}

}  // namespace sensor_trend_test
}  // namespace veltrix::client
