#pragma once
// Faults planted in the model on purpose, one at a time, to show that the
// model's explorer finds each (tests/explorer/planted_faults_test.cpp): each
// is a known wrong turn at one place in the model, taken only while a test
// has planted it. No program plants any, so each place takes its right turn.
//
//   PlantedFaultScope planted(PlantedFault::stale_modes_read);  // a test
//   if (planted(PlantedFault::stale_modes_read)) ...            // the place

namespace veltrix::appmodel {

enum class PlantedFault {
  none,
  // A hand switch-off shows the unit out without asking the line.
  hand_switch_off,
  // The address and mode sheet takes a modes read whatever opening asked it.
  stale_modes_read,
  // A monitor's poll is waited for even once its line is let go.
  poll_never_answered_at_let_go,
  // A line whose opening answers once the quit began is adopted.
  line_adopted_after_quit,
  // The widget watch is dropped at a disconnect without being stopped.
  timers_still_wait,
  // The quit waits, after the release, for an answer that never comes.
  quit_release_never_finished,
  // The quit and the let-go put out only the units shown lit, not those a
  // switch-on asked and not yet heard may light.
  quit_puts_out_only_shown,
  // A rig universe's client ends where its last reference goes, the
  // window's thread too (taken by the explorer's fake of that client, as
  // the engine's client ended before it was handed off that thread).
  rig_ends_where_dropped,
  // The output model keeps, past a line's let-go, the lines it keeps only
  // to compare with (the latest hold's, the one the watch heard end).
  let_go_keeps_compared_lines,
};

// Whether `fault` is planted now.
bool planted(PlantedFault fault);

// Plants one fault for its lifetime (tests only); none before and after.
class PlantedFaultScope {
 public:
  explicit PlantedFaultScope(PlantedFault fault);
  ~PlantedFaultScope();
  PlantedFaultScope(const PlantedFaultScope&) = delete;
  PlantedFaultScope& operator=(const PlantedFaultScope&) = delete;
};

}  // namespace veltrix::appmodel
