#pragma once
// LineSummaryView: the sheet of an ended whole-line watch: "Line summary"
// with the worst severity's badge, the totals ("30 rounds over 61.5 s · 12
// fixtures"), the units silent at the end, one row per unit (polls,
// unanswered polls, events) and the line's events; "Close" ends it. Units are
// named through the live line record. A summary taller than the screen keeps
// to the screen's height and its table scrolls.

#include <QtWidgets/QDialog>
#include <memory>

#include "veltrix/client/format/temperature_unit.hpp"
#include "veltrix/tasks/monitor/line_summary.hpp"

namespace veltrix::appmodel {
class LineMonitorState;
}

namespace veltrix::ui {

QString line_totals_line(const tasks::monitor::LineSummary& summary);

class LineSummaryView final : public QDialog {
  Q_OBJECT

 public:
  LineSummaryView(tasks::monitor::LineSummary summary,
                  std::shared_ptr<appmodel::LineMonitorState> line, client::TemperatureUnit temperature,
                  QWidget* parent = nullptr);

 private:
  tasks::monitor::LineSummary summary_;
  std::shared_ptr<appmodel::LineMonitorState> line_;
};

}  // namespace veltrix::ui
