#pragma once
// Finish rules: the lines the finish repair sheet words from what finishing
// did: a counter reset, what recording the sensors reached, and the rating
// the unit leaves the bench with. Numbers are plain integers; a count of
// one reads in the singular ("1 sensor recorded").
//
//   recorded_line({12, 0})                  // "12 sensors recorded"
//   counter_reset_line(lamp_hours 1520→0)   // "Lamp hours: 0 (was 1520)"

#include <QtCore/QString>

#include "veltrix/findings/assess/severity.hpp"
#include "veltrix/findings/finish/finish_record.hpp"

namespace veltrix::ui {

// "{title}: {after}", then " (was {before})" when the unit said what it read before.
QString counter_reset_line(const findings::finish::CounterReset& reset);
// "{R} sensors recorded, and every sensor on {S} modules", "{R} sensors
// recorded", "Sensors recorded on {S} modules" or "No sensors to record".
QString recorded_line(const findings::finish::Recorded& recorded);
// "Leaves the bench rated OK." (WARNING, ERROR).
QString rating_line(findings::assess::Severity rollup);

}  // namespace veltrix::ui
