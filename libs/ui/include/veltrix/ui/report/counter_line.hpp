#pragma once
// The value line of one E1.20 counter in the report's header: the count in
// the user's number format (" h" after an hours counter), set beside the
// lifetime figure the model's file or a manufacturer total gives, with that
// figure's source as the tooltip; "Not listed" for a counter the unit
// answered without listing it; "—" (read "Not reported") for none. Pure.
//
//   counter_line("device_hours", 1204, true, counters, quirks, "en-US").text
//       // "1,204 h · lifetime 8,311 h"

#include <QtCore/QString>
#include <cstdint>
#include <optional>
#include <string_view>

#include "veltrix/knowledge/lifetime/lifetime.hpp"
#include "veltrix/knowledge/quirks/quirk_report.hpp"
#include "veltrix/findings/snapshot/counters.hpp"
#include "veltrix/ui/report/cell_text.hpp"

namespace veltrix::ui {

struct CounterLine {
  CellText value;
  std::optional<QString> tooltip;  // only beside a lifetime figure
  friend bool operator==(const CounterLine&, const CounterLine&) = default;
};

// `key` is the counter's name ("device_hours", "lamp_hours", "lamp_strikes",
// "power_cycles"); `value` the snapshot's reading of it.
CounterLine counter_line(std::string_view key, std::optional<std::uint32_t> value, bool hours,
                         const findings::snapshot::Counters& counters,
                         const knowledge::quirks::QuirkReport& quirks, std::string_view locale);

// Where a lifetime figure comes from: "Lifetime from PID 0x8001, which the
// unit lists", or the sensor and the model file's words naming it.
QString lifetime_help(const knowledge::lifetime::LifetimeCounter& counter);

}  // namespace veltrix::ui
