#pragma once
// FoldedPolls: what a monitor session still needs of the polls it no longer
// keeps, as running figures: the poll counts, every probe round trip counted
// by value (whole and outside every load hold), each sensor's statistics
// from the baseline on, and the newest answered values (one merged sample).
// A long session keeps its newest polls and folds the older ones in here,
// oldest first, so that its summary and its last-known answers come out as
// they would from every poll, while its memory stays flat.

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "veltrix/findings/assess/severity.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/tasks/load/load_report.hpp"
#include "veltrix/tasks/poll/sample.hpp"

namespace veltrix::tasks::monitor {

// Round trips in microseconds, each distinct value once with its count, in
// ascending order.
class CountedValues {
 public:
  void add(std::uint64_t value);
  // Every value as often as it was added, ascending, after `out`'s own.
  void append_to(std::vector<std::uint64_t>& out) const;
  bool empty() const { return counts_.empty(); }

 private:
  std::vector<std::pair<std::uint64_t, std::uint64_t>> counts_;
};

// One sensor's statistics so far, in the order of the summary's sensors.
struct FoldedSensor {
  std::uint16_t sub_device = 0;
  std::uint8_t number = 0;
  double min = 0;
  double max = 0;
  double sum = 0;  // summed in poll order, the baseline's value first
  double last = 0;
  findings::assess::Severity worst = findings::assess::Severity::Ok;
  std::uint64_t samples = 0;
};

struct FoldedPolls {
  std::uint64_t polls = 0;
  std::uint64_t silent_polls = 0;
  std::uint64_t late_polls = 0;
  std::uint64_t missed_polls = 0;
  std::uint64_t last_at_ms = 0;  // the newest folded poll's
  CountedValues round_trips;
  CountedValues dark_round_trips;  // polls outside every load finished when folded
  std::vector<FoldedSensor> sensors;  // the baseline's sensors, once a poll is folded
  // The newest answered value of each field among the folded polls, and the
  // newest sample of each sensor: one answered sample, or none yet.
  std::vector<poll::LeanSample> newest;

  // Folds `poll`, the oldest poll not yet folded. `loads` are the load tests
  // finished by now; one running now has no poll folded.
  void fold(const findings::snapshot::DiagnosticSnapshot& baseline, const poll::LeanSample& poll,
            std::span<const load::LoadReport> loads);
};

// The sensors of a summary in their order with nothing polled yet: each
// from its baseline reading alone.
std::vector<FoldedSensor> baseline_sensor_figures(const findings::snapshot::DiagnosticSnapshot& baseline);

// Adds `poll`'s first sample of each sensor to its figures (answered polls only).
void add_sensor_samples(std::vector<FoldedSensor>& sensors, const poll::LeanSample& poll);

// A poll is lit when taken inside a load's window, both ends included.
bool lit(std::uint64_t at_ms, std::span<const load::LoadReport> loads);

}  // namespace veltrix::tasks::monitor
