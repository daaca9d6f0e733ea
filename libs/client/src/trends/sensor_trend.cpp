/*
 * Turns poll samples into the points of a sensor's trend line and works out the vertical range to
 * draw it in. from_samples builds the points and numbers their segments; a new segment marks a gap
 * where the line must not be joined. thinned reduces the points while respecting those gaps.
 * domain and fitted_domain derive a range from the values, with the normal range as an optional
 * guide.
 */
#include "veltrix/client/trends/sensor_trend.hpp"

#include <algorithm>
#include <cmath>

namespace veltrix::client {

SensorTrend SensorTrend::from_samples(std::span<const tasks::poll::LeanSample> samples,
                                      std::uint16_t sub_device, std::uint8_t number,
                                      std::optional<double> baseline, std::uint64_t started_ms) {
  std::vector<Point> points;
  // The baseline stands at second 0 in the first segment, so it joins the first readings unless a
  // silent poll comes between.
  if (baseline) points.push_back({0, *baseline, 0});
  std::int64_t segment = 0;
  for (const auto& sample : samples) {
    // Two readings, three silent polls and a reading give segments 0, 0 and 1. Silence before the
    // first point opens no new segment.
    if (!sample.responded) {
      // A run of silent polls breaks the line once.
      if (!points.empty() && points.back().segment == segment) ++segment;
      continue;
    }
    const auto sensor = std::ranges::find_if(sample.sensors, [&](const auto& s) {
      return s.sub_device == sub_device && s.number == number;
    });
    // A unit that answered without this sensor adds no point, but the line stays joined across it.
    if (sensor == sample.sensors.end()) continue;
    // Compared before subtracting because the times are unsigned: a sample older than the start
    // would wrap to a huge value, so it is put at 0.
    const double seconds =
        sample.at_ms > started_ms ? static_cast<double>(sample.at_ms - started_ms) / 1000.0 : 0.0;
    points.push_back({seconds, sensor->value, segment});
  }
  return SensorTrend(std::move(points));
}

SensorTrend SensorTrend::thinned(std::int64_t target) const {
  const auto n = static_cast<std::int64_t>(points_.size());
  // Each bucket can keep two points, so a target below 2 cannot be served; that, or a target the
  // points already meet, returns an unchanged copy.
  if (target < 2 || target >= n) return *this;
  const std::int64_t pairs = target / 2;
  // Rounded up: 10 points with target 6 make 3 pairs and buckets of 4, 4 and 2. Segment breaks can
  // add buckets, so the target is a guide, not a strict limit.
  const auto bucket = static_cast<std::size_t>((n + pairs - 1) / pairs);

  std::vector<Point> kept;
  std::size_t start = 0;
  while (start < points_.size()) {
    // A bucket never spans two segments.
    std::size_t end = start + 1;
    while (end < points_.size() && end - start < bucket &&
           points_[end].segment == points_[start].segment)
      ++end;
    // Keeping each bucket's lowest and highest point preserves short spikes that averaging would
    // flatten.
    std::size_t low = start;
    std::size_t high = start;
    for (std::size_t i = start + 1; i < end; ++i) {
      if (points_[i].value < points_[low].value) low = i;
      if (points_[i].value > points_[high].value) high = i;
    }
    const Point& lo = points_[low];
    const Point& hi = points_[high];
    // A flat or single-point bucket gives one point; otherwise the two go in by time, so the line
    // never runs backwards.
    if (lo == hi) {
      kept.push_back(lo);
    } else if (lo.seconds < hi.seconds) {
      kept.push_back(lo);
      kept.push_back(hi);
    } else {
      kept.push_back(hi);
      kept.push_back(lo);
    }
    start = end;
  }
  return SensorTrend(std::move(kept));
}

SensorTrend::Domain SensorTrend::domain(std::span<const double> normal) const {
  std::vector<double> values;
  for (const Point& p : points_) values.push_back(p.value);
  if (normal.size() == 2) values.insert(values.end(), normal.begin(), normal.end());
  // minmax needs at least one value, so an empty trend without a normal range gets a fixed range.
  if (values.empty()) return {0, 1};
  const auto [lo, hi] = std::ranges::minmax(values);
  // Values from 20 to 30 are padded by 1 to give 19 to 31. The second term keeps a flat line from
  // getting a range of no height: all zeros give -0.02 to 0.02.
  const double pad = std::max(0.1 * (hi - lo), 0.02 * std::max(1.0, std::abs(hi)));
  return {lo - pad, hi + pad};
}

SensorTrend::Domain SensorTrend::fitted_domain(std::span<const double> normal) const {
  if (points_.empty()) return domain(normal);
  const auto [low, high] = std::ranges::minmax(points_, {}, &Point::value);
  const double lo = low.value;
  const double hi = high.value;
  // The least height shown, so small noise does not fill the chart. A flat 20 gets 0.8 without a
  // normal range, and 10 with a normal range of 0 to 100.
  const double floor =
      normal.size() == 2 ? 0.1 * (normal[1] - normal[0]) : 0.04 * std::max(1.0, std::abs(hi));
  // The last bound keeps the height above zero even when both ends of the normal range are equal.
  const double width = std::max(std::max(hi - lo, floor), 0.001);
  // 0.6 on each side of the middle leaves a tenth of the width free above and below: a flat 20
  // with width 0.8 is drawn from 19.52 to 20.48.
  const double half = 0.6 * width;
  const double mid = (lo + hi) / 2;
  return {mid - half, mid + half};
}

}  // namespace veltrix::client
