#pragma once
// The comparison of modes: what tells a sweep's modes apart. Pure functions
// of the columns; nothing is read from the unit.
//
//   record.differences = differences(record.columns, locale);

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "veltrix/findings/symptom/evidence.hpp"
#include "veltrix/tasks/sweep/sweep_column.hpp"
#include "veltrix/tasks/sweep/sweep_difference.hpp"
#include "veltrix/text/locale.hpp"

namespace veltrix::tasks::sweep {

// Every difference between the `checked` columns, in this order: report lines
// in some modes and not others (by the mode they were first seen in, then by
// key), sensors that moved under load in some load modes only (by module,
// then sensor), statuses that appeared under load in some only (by key), and
// every channel a person failed (by channel). Never fails.
std::vector<SweepDifference> differences(std::span<const SweepColumn> columns,
                                         const text::Locale& locale);

// What makes two report lines from different modes the same line:
// "Section|None-or-Some(n)|id|{args}", the arguments written compact with
// names ascending, less a sensor line's "value" and a footprint line's
// "personality" and "personality_footprint".
std::string line_key(const findings::symptom::Evidence& line);

// The arguments `modes` and `last` with which "sweep-modes" names the
// numbers: ("", "") for none, ("7", "") for one, ("1, 2", "4") for 1, 2, 4.
std::pair<std::string, std::string> modes_list(std::span<const std::uint8_t> numbers);

}  // namespace veltrix::tasks::sweep
