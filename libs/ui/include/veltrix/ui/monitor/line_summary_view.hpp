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

class EventListModel;

// A long line's events are laid into the sheet a batch at a time: the first
// batch as the sheet opens, the next one each turn of the event loop after,
// so that the window goes on answering while a line of many units ends.
class LineSummaryView final : public QDialog {
  Q_OBJECT

 public:
  static constexpr std::size_t kEventsPerTurn = 64;

  LineSummaryView(tasks::monitor::LineSummary summary,
                  std::shared_ptr<appmodel::LineMonitorState> line, client::TemperatureUnit temperature,
                  QWidget* parent = nullptr);

  // Whether every event is in the sheet.
  bool settled() const;

 private:
  void add_events();

  tasks::monitor::LineSummary summary_;
  std::shared_ptr<appmodel::LineMonitorState> line_;
  client::TemperatureUnit temperature_;
  EventListModel* events_ = nullptr;
  std::size_t added_ = 0;  // the summary's events in the sheet
};

}  // namespace veltrix::ui
