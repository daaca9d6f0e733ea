#pragma once
// LiveSensors: the left column of a watched unit: "Sensors", a table of the
// sensors its baseline reported (status, name, the value now, the baseline
// value, the normal range, a sparkline), the chart of the chosen sensor (or,
// with none chosen, the worst one) and "Fixture not responding" while the
// latest poll went unanswered. Selecting a row charts it; clearing the
// selection returns the chart to the worst sensor. Every row and column shows
// whole: a column narrower than the table's columns scrolls it sideways. A
// poll's several changes of the record redraw it once, in the next turn of the
// event loop; what it is told directly redraws it at once.

#include <QtWidgets/QWidget>
#include <memory>
#include <optional>

#include "veltrix/client/format/temperature_unit.hpp"

class QFrame;
class QTableView;

namespace veltrix::appmodel {
class MonitorState;
}

namespace veltrix::ui {

class FaultLine;
class RefreshLater;
class SensorTrendChart;

class LiveSensors final : public QWidget {
  Q_OBJECT

 public:
  explicit LiveSensors(QWidget* parent = nullptr);
  void set_state(std::shared_ptr<appmodel::MonitorState> state);
  void set_temperature(client::TemperatureUnit temperature);
  // The row the pane keeps chosen (sub-device × 256 + number).
  void set_chosen(std::optional<std::int64_t> chosen);
  std::optional<std::int64_t> chosen() const { return chosen_; }
  std::optional<std::int64_t> charted() const { return charted_; }

  // As wide as the table at its columns' ideal widths.
  QSize sizeHint() const override;
  // As wide as the table at its columns' least widths: narrower, it scrolls sideways.
  int whole_width() const { return whole_width_; }

  QTableView* table() const { return table_; }
  SensorTrendChart* chart() const { return chart_; }
  // The line between the table and the chart, shown with the chart.
  QFrame* chart_divider() const { return chart_divider_; }
  FaultLine* not_responding() const { return not_responding_; }
  // How many times the table took new rows (a reset), since it was made;
  // rows it shows already take none.
  int table_resets() const;

 Q_SIGNALS:
  void chosen_changed(std::optional<std::int64_t> chosen);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void refresh();
  void lay_out_columns();

  std::shared_ptr<appmodel::MonitorState> state_;
  client::TemperatureUnit temperature_;
  std::optional<std::int64_t> chosen_;
  std::optional<std::int64_t> charted_;
  QTableView* table_;
  QFrame* chart_divider_;
  SensorTrendChart* chart_;
  QWidget* space_;
  FaultLine* not_responding_;
  RefreshLater* refresh_later_;
  bool selecting_ = false;
  int wanted_width_ = 0;
  int whole_width_ = 0;
};

}  // namespace veltrix::ui
