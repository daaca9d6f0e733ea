#pragma once
// SummaryView: the sheet of an ended one-unit monitor session: "Session
// summary" with the worst severity's badge, then in a scroll area (at most
// 620 high) the counts line, the sensors' ranges (with each one's trend while
// the session's record is still held), the reply times, the events, what was
// still active at the end and each load run's report; "Close" ends it.
//
//   auto* sheet = new SummaryView(summary, model.monitor(), temperature, window);
//   sheet->open();

#include <QtWidgets/QDialog>
#include <functional>
#include <memory>
#include <vector>

#include "veltrix/client/format/temperature_unit.hpp"
#include "veltrix/tasks/monitor/session_summary.hpp"
#include "veltrix/ui/monitor/round_trip_grid.hpp"

namespace veltrix::appmodel {
class MonitorState;
}

namespace veltrix::ui {

// "Whole session", "Dark" when present, then "Under load +2m05s" for each
// load run with a round trip; none without the whole session's round trip.
std::vector<RoundTripRow> round_trip_rows(const tasks::monitor::SessionSummary& summary);
// "48 polls over 95 s · 2 unanswered · <uid>", with " · N late · N asked
// twice" before the uid when any poll was late or asked twice.
QString summary_counts_line(const tasks::monitor::SessionSummary& summary);
// The events list: 38 per row plus 16, at most 240.
constexpr int summary_events_height(int rows) { return rows * 38 + 16 < 240 ? rows * 38 + 16 : 240; }
// "<name>: <text>" of a status entry still active (its id as 0x%04X without a name).
QString active_status_text(const findings::snapshot::StatusEntry& entry,
                           client::TemperatureUnit temperature);

class SummaryView final : public QDialog {
  Q_OBJECT

 public:
  // The load run's section, given the run and the session's start (Unix ms).
  using LoadSection =
      std::function<QWidget*(const tasks::load::LoadReport&, std::uint64_t, QWidget*)>;

  SummaryView(tasks::monitor::SessionSummary summary,
              std::shared_ptr<appmodel::MonitorState> monitor, client::TemperatureUnit temperature,
              QWidget* parent = nullptr, LoadSection load_section = {});

 private:
  tasks::monitor::SessionSummary summary_;
  std::shared_ptr<appmodel::MonitorState> monitor_;
};

}  // namespace veltrix::ui
