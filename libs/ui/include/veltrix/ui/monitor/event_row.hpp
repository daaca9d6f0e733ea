#pragma once
// The row of one monitor event: its severity's dot, its time since the list's
// zero ("+75s": always whole seconds, never minutes; an event before the zero
// reads "+0s"), for a line the unit's name, and the event's sentence rendered
// again in the chosen temperature unit (a status message that appeared or
// cleared quoted in it). An event without a message id keeps its stored text.

#include <QtCore/QString>
#include <cstdint>

#include "veltrix/client/format/temperature_unit.hpp"
#include "veltrix/tasks/poll/event.hpp"

namespace veltrix::ui {

struct EventRowData {
  std::uint64_t id = 0;  // the event's identity (equal events share it)
  findings::assess::Severity severity = findings::assess::Severity::Ok;
  QString time;
  QString name;  // the unit's, on a line; empty for one unit
  QString text;

  friend bool operator==(const EventRowData&, const EventRowData&) = default;
};

// "+%.0fs" of the seconds from `since` (Unix seconds) to `at_ms`.
QString event_time_text(std::uint64_t at_ms, double since);

EventRowData event_row(const tasks::poll::Event& event, double since,
                       client::TemperatureUnit temperature);
EventRowData line_event_row(const tasks::poll::LineEvent& event, const QString& name,
                            double since, client::TemperatureUnit temperature);

}  // namespace veltrix::ui
