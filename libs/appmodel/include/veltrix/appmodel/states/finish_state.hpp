#pragma once
// FinishState: the Finish Repair sheet of one unit leaving the bench: what
// its latest reading says it has (lamp hours, sensors), the technician's
// choices (a new lamp fitted, the sensors recorded, a note of what was done)
// and the engine's report once the repair is finished. The model holds it as
// an optional field, present while the sheet is open.

#include <cstdint>
#include <optional>
#include <string>

#include "veltrix/findings/finish/finish_report.hpp"

namespace veltrix::appmodel {

struct FinishState {
  // Which opening of the sheet this is (sheet_opening.hpp): a finish's
  // report goes only to the opening that ran it.
  std::uint64_t opening = 0;
  std::string uid;
  std::string title;          // the unit's sidebar title
  bool has_lamp = false;      // its latest reading has lamp hours
  bool has_sensors = false;   // ... lists a sensor, on the root or a sub-device
  bool new_lamp = false;      // a new lamp was fitted: sent only with has_lamp
  bool record_sensors = false;  // starts as has_sensors; sent only with it
  std::string note;           // sent trimmed; only blanks: no note
  bool running = false;       // the finish is in progress
  std::optional<findings::finish::FinishReport> result;  // the last finish's report

  friend bool operator==(const FinishState&, const FinishState&) = default;
};

}  // namespace veltrix::appmodel
