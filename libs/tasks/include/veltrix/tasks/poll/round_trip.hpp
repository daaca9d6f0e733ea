#pragma once
// RoundTrip: the spread of a stretch of probe round trips, in microseconds,
// by nearest rank: how many, the fastest, the median, the 95th percentile and
// the slowest. round_trip_of works it out; a session summary and a load
// report carry it.

#include <cstdint>
#include <optional>
#include <span>

namespace veltrix::json {
class Codec;
}  // namespace veltrix::json

namespace veltrix::tasks::poll {

struct RoundTrip {
  std::uint64_t replies = 0;  // at least 1
  std::uint64_t min_us = 0;
  std::uint64_t p50_us = 0;
  std::uint64_t p95_us = 0;
  std::uint64_t max_us = 0;

  friend bool operator==(const RoundTrip&, const RoundTrip&) = default;
};

// None for no round trips. A percentile p is the value at the zero-based
// position max(ceil(p * n / 100), 1) - 1 of the sorted values, in integers:
// always a time some probe took. Below twenty values p95 is the slowest.
std::optional<RoundTrip> round_trip_of(std::span<const std::uint64_t> round_trips_us);

// JSON form: the five keys always written and all required on reading.
const json::Codec& json_codec(const RoundTrip*);

}  // namespace veltrix::tasks::poll
