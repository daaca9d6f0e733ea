/*
 * Sums up a stretch of probe round trips as count, extremes and two percentiles, and describes
 * that summary to the JSON layer. Each figure is read straight out of a sorted copy, with no
 * interpolation.
 */
#include "veltrix/tasks/poll/round_trip.hpp"

#include <algorithm>
#include <vector>

#include "veltrix/json/record.hpp"

namespace veltrix::tasks::poll {
namespace {

// The nearest rank's zero-based position of percentile p among n values.
std::size_t nearest_rank(std::size_t p, std::size_t n) {
  // Adding 99 makes the division round up: the median of 3 values has rank (150 + 99) / 100 = 2.
  const std::size_t rank = (p * n + 99) / 100;
  // Ranks count from one and positions from zero. The floor of 1 keeps a rank of 0 from wrapping
  // the unsigned subtraction.
  return std::max<std::size_t>(rank, 1) - 1;
}

}  // namespace

std::optional<RoundTrip> round_trip_of(std::span<const std::uint64_t> round_trips_us) {
  // No replies means no summary; front() and the indexing below need at least one value.
  if (round_trips_us.empty()) return std::nullopt;
  // The span is read-only and in the caller's order, so a copy is sorted.
  std::vector<std::uint64_t> sorted(round_trips_us.begin(), round_trips_us.end());
  std::sort(sorted.begin(), sorted.end());
  const std::size_t n = sorted.size();
  // With 20 replies the 95th percentile is sorted[18], the second slowest; with 19 it is also
  // sorted[18], by then the slowest.
  return RoundTrip{n, sorted.front(), sorted[nearest_rank(50, n)], sorted[nearest_rank(95, n)],
                   sorted.back()};
}

const json::Codec& json_codec(const RoundTrip*) {
  using T = RoundTrip;
  static const auto record =
      json::Record<T>(
          "RoundTrip",
          "The spread of a stretch of polls' probe round trips, in microseconds:\n"
          "how long each answered DMX_START_ADDRESS took, from the request going\n"
          "out to the reply being read ([`Controller::last_round_trip`]).\n"
          "\n"
          "**Not the fixture's own time.** It is measured around the interface —\n"
          "for a widget, USB and its turnaround as well as the fixture — so\n"
          "E1.20 §3.2.2's 2 ms is not the line to read it against: an ADJ 5PX\n"
          "HEX's on-time replies run 6–22 ms on an Enttec, dark or lit. What it\n"
          "is for is the drift inside the window, a unit whose answers slow as it\n"
          "warms long before one is late: read it within the session, lit\n"
          "against dark, and against the same unit's earlier sessions.\n"
          "\n"
          "Late probes are in it — the tail is the point — and so the maximum can\n"
          "pass the window that `late_polls` counts against.\n"
          "\n"
          "[`Controller::last_round_trip`]: veltrix_rdm::Controller::last_round_trip")
          .field("replies", &T::replies, json::usize_codec(),
                 "How many answered probes it is taken over.")
          .field("min_us", &T::min_us)
          .field("p50_us", &T::p50_us,
                 "The median, by nearest rank: always a time some probe took.")
          .field("p95_us", &T::p95_us,
                 "Likewise the 95th percentile — over fewer than twenty replies, the\n"
                 "slowest.")
          .field("max_us", &T::max_us);
  return record;
}

}  // namespace veltrix::tasks::poll
