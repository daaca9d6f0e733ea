#pragma once
// RigState: the rig sheet window: one row per unit read on the line or rig,
// as the engine builds it from each unit's latest snapshot, the sheet and
// every sensor reading as CSV texts, and the units that have no row yet. The
// model holds it as an optional field, present while the window is open; at
// most one exists.

#include <string>
#include <vector>

#include "veltrix/appmodel/states/fixture.hpp"
#include "veltrix/tasks/rig/rig.hpp"

namespace veltrix::appmodel {

struct RigState {
  std::vector<tasks::rig::RigRow> rows;  // in the engine's order
  std::string csv;                             // empty when no unit has a reading
  std::string sensors_csv;                     // may be empty
  bool read_every = false;                     // built right after reading every unit
  std::vector<Fixture> unreported;             // units without a row, in sidebar order
  friend bool operator==(const RigState&, const RigState&) = default;
};

}  // namespace veltrix::appmodel
