/*
 * Turns polled events into the rows an event list shows; a line's row starts as the plain one and
 * then gets its own id, severity and name.
 */
#include "veltrix/ui/monitor/event_row.hpp"

#include <cstdio>

#include "veltrix/client/tasks/monitor_event.hpp"

namespace veltrix::ui {

QString event_time_text(std::uint64_t at_ms, double since) {
  double elapsed = static_cast<double>(at_ms) / 1000.0 - since;
  // An event before the start counts as 0, and the negated test catches NaN too. Otherwise 12600
  // ms with a start of 10 s gives "+3s".
  if (!(elapsed >= 0)) elapsed = 0;
  char text[48];
  std::snprintf(text, sizeof text, "+%.0fs", elapsed);
  return QString::fromLatin1(text);
}

EventRowData event_row(const tasks::poll::Event& event, double since,
                       client::TemperatureUnit temperature) {
  EventRowData row;
  row.severity = client::severity(event);
  row.time = event_time_text(event.at_ms, since);
  row.text = QString::fromStdString(
      temperature.text(client::message(event), event.text, client::status_entry(event)));
  row.id = client::id(event);
  return row;
}

EventRowData line_event_row(const tasks::poll::LineEvent& event, const QString& name,
                            double since, client::TemperatureUnit temperature) {
  EventRowData row = event_row(event.event, since, temperature);
  // Replaces what event_row took from the inner event; time and text stay.
  row.id = client::id(event);
  row.severity = client::severity(event);
  row.name = name;
  return row;
}

}  // namespace veltrix::ui
