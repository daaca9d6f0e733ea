#pragma once
// The scripted steps of the wire log, the comparison with earlier visits and
// the temperature unit:
// - VELTRIX_AUTO_WIRE: once idle and a second on, "behaviour" runs the
//   selected unit's behaviour check and opens the wire log it stored; any
//   other value opens the line's own log. Once a page is read, every value
//   but "open" selects the page's first notable exchange, else its last.
// - VELTRIX_AUTO_COMPARE: a snapshot of the selected unit a second after the
//   start, its comparison with the earlier visits a second later.
// - VELTRIX_AUTO_TEMPERATURE: the first unit is stored by the dispatch; this
//   step stores the second after the delay and hands the locale to the engine.

#include <cstdint>
#include <optional>
#include <vector>

#include "veltrix/state/wire/view.hpp"
#include "veltrix/ui/startup/script_step.hpp"

namespace veltrix::ui {

void add_wire_steps(ScriptSteps& steps);

// The exchange the wire step selects: the first notable row, else the last
// row, else none.
std::optional<std::uint64_t> first_notable_or_last(const std::vector<state::wire::WireRow>& rows);

}  // namespace veltrix::ui
