#pragma once
// LoadReportSection: the report of one finished load run, as the load's
// result sheet and a monitor session's summary show it: "Under load" with
// when output went up and came down (elapsed from the presenter's reference
// time) and the level; a warning in the fault colour when output could not
// be ended; the engine's summary; a table of every sensor before and after
// with how far it moved, in the chosen temperature unit (28 a row plus 36
// high); the status messages that appeared under output; then the run's
// problems and notes. Read-only. GUI thread.
//
//   column->addWidget(new LoadReportSection(report, summary.started_ms, model.temperature_unit(), this));

#include <QtWidgets/QWidget>
#include <cstdint>

#include "veltrix/client/format/temperature_unit.hpp"
#include "veltrix/tasks/load/load_report.hpp"

class QLabel;
class QTableView;

namespace veltrix::ui {

class LoadReportSection final : public QWidget {
  Q_OBJECT

 public:
  // `since_ms`: the Unix milliseconds the run's times count from.
  LoadReportSection(tasks::load::LoadReport report, std::int64_t since_ms, client::TemperatureUnit temperature,
                    QWidget* parent = nullptr);

  QLabel* time_line() const { return time_line_; }
  // None when output ended.
  QWidget* not_ended() const { return not_ended_; }
  QTableView* movements() const { return table_; }
  // The status labels' texts, then the problems' and notes' lines, in order.
  QStringList status_lines() const;
  QStringList closing_lines() const;

 private:
  tasks::load::LoadReport report_;
  QLabel* time_line_;
  QWidget* not_ended_ = nullptr;
  QTableView* table_;
};

}  // namespace veltrix::ui
