#pragma once
// SensorTrend: the line of one sensor over a monitoring session, for a chart.
// One point per answered poll at its time since the session started, the
// line broken (a new segment) wherever the unit fell silent; it thins to a
// drawable number of points keeping each stretch's peaks, and gives the
// value range of the chart's axis. Values stay in the unit the engine
// reported them in.
//
//   auto trend = SensorTrend::from_samples(samples, 0, 1, baseline, started_ms);
//   draw(trend.thinned(120).points(), trend.fitted_domain(normal_band(reading)));

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "veltrix/tasks/poll/sample.hpp"

namespace veltrix::client {

class SensorTrend {
 public:
  struct Point {
    double seconds = 0;        // since the session started, never negative
    double value = 0;          // the sensor's value in that poll
    std::int64_t segment = 0;  // the unbroken stretch it belongs to, from 0

    // A point's id in lists. Not unique: a baseline and a poll stamped
    // before the start both sit at 0 s.
    double id() const { return seconds; }

    friend bool operator==(const Point&, const Point&) = default;
  };

  // A closed range [low, high] of values for a chart's axis.
  struct Domain {
    double low = 0;
    double high = 0;

    friend bool operator==(const Domain&, const Domain&) = default;
  };

  SensorTrend() = default;
  // The points as given, in time order.
  explicit SensorTrend(std::vector<Point> points) : points_(std::move(points)) {}

  // The line of sensor `number` of `sub_device` over the polls in order:
  // `baseline` (read before the session) at 0 s, then each answered poll
  // holding that sensor at its time since `started_ms` (0 s when before it).
  // A run of unanswered polls starts a new segment once; a poll answered
  // without the sensor adds nothing and breaks nothing.
  static SensorTrend from_samples(std::span<const tasks::poll::LeanSample> samples,
                                  std::uint16_t sub_device, std::uint8_t number,
                                  std::optional<double> baseline, std::uint64_t started_ms);

  const std::vector<Point>& points() const { return points_; }
  bool is_empty() const { return points_.empty(); }

  // About `target` points: each segment cut into buckets of n / (target / 2)
  // points (rounded up), and of each bucket its lowest and highest point in
  // time order (the highest first at equal times; one point when they are the
  // same). Unchanged for a target below 2 or at least the number of points.
  SensorTrend thinned(std::int64_t target) const;

  // The values and the normal band (when `normal` holds exactly two values),
  // padded by a tenth of their spread and at least 2 % of max(1, |highest|);
  // 0 to 1 with no values at all.
  Domain domain(std::span<const double> normal) const;
  // Tight around the values alone: their spread, but at least a floor (a
  // tenth of a two-value normal band, else 4 % of max(1, |highest|)) and
  // 0.001, widened by 1.2 about the middle. With no points, domain(normal).
  Domain fitted_domain(std::span<const double> normal) const;

  friend bool operator==(const SensorTrend&, const SensorTrend&) = default;

 private:
  std::vector<Point> points_;
};

}  // namespace veltrix::client
