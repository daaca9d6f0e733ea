/*
 * Shows a monitored fixture's sensors as a live table, with a trend chart of one of them below.
 * Signals of the monitor state, the setters and a change of text scale all go through
 * refresh_later_ to refresh(). That rebuilds the rows from the baseline and the history, lets the
 * model work out what changed, restores the chosen row and fills the chart from the same rows.
 * Column widths are worked out again after each refresh and whenever the table is resized. While
 * refresh() selects a row itself, selecting_ keeps that from passing for a choice made in the
 * table.
 */
#include "veltrix/ui/monitor/live_sensors.hpp"

#include <QtCore/QAbstractTableModel>
#include <QtCore/QEvent>
#include <QtCore/QItemSelectionModel>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "veltrix/appmodel/states/monitor_state.hpp"
#include "veltrix/client/format/format.hpp"
#include "veltrix/client/records/sensor_reading.hpp"
#include "veltrix/client/tasks/monitor_history.hpp"
#include "veltrix/ui/monitor/monitor_cells.hpp"
#include "veltrix/ui/monitor/monitor_rules.hpp"
#include "veltrix/ui/monitor/sensor_trend_chart.hpp"
#include "veltrix/ui/shell/refresh_later.hpp"
#include "veltrix/ui/toolbox/fault_line.hpp"
#include "veltrix/ui/toolbox/fixed_table.hpp"
#include "veltrix/ui/toolbox/locale_lists.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/view_font.hpp"
#include "veltrix/ui/toolbox/view_parts.hpp"

namespace veltrix::ui {

using appmodel::MonitorState;
using findings::assess::Severity;

namespace {

// One row per sensor of the baseline, with its newest reading.
struct LiveRow {
  // Its reading is the baseline's and also supplies the unit and the sensor number; `now` and
  // `severity` below hold the newest reading's values.
  MonitorState::MonitoredSensor sensor;
  double now = 0;
  Severity severity = Severity::Ok;
  SparklineInputs trend;

  friend bool operator==(const LiveRow&, const LiveRow&) = default;

  // Whether the row shows `column` as `other` does.
  bool same_cell(const LiveRow& other, int column) const {
    // The cases have to follow what the model's data() draws in each column. Baseline and Normal
    // both come from the baseline reading, so they compare the whole sensor, which may report a
    // change too many but misses none. Unit system and language are not looked at, since a change
    // of either resets the model.
    switch (column) {
      case 0:
        return severity == other.severity;
      case 1:
        return sensor.display_name() == other.sensor.display_name();
      case 2:
        return now == other.now && sensor.reading.unit == other.sensor.reading.unit;
      case 3:
      case 4:
        return sensor == other.sensor;
      case 5:
        return trend == other.trend;
      default:
        return true;
    }
  }
};

// Without a baseline there are no rows, whatever the history holds. Each row starts with the
// baseline's value and severity and takes the newest reading's where the history has one: a
// baseline of 40 and a last reading of 55 give 55 under Now and 40 under Baseline.
std::vector<LiveRow> live_rows(const MonitorState& state, client::TemperatureUnit temperature) {
  std::vector<LiveRow> rows;
  if (!state.baseline()) return rows;
  for (const auto& sensor : MonitorState::sensors(*state.baseline())) {
    LiveRow row{sensor, sensor.reading.value, sensor.reading.severity, {}};
    if (auto last = client::last_reading(state.history(), sensor.sub_device, sensor.reading.number)) {
      row.now = last->value;
      row.severity = last->severity;
    }
    // Built after the newest reading is taken over, because the trend carries the row's severity
    // too.
    row.trend = SparklineInputs{state.trend_of(sensor.sub_device, sensor.reading.number, sensor.reading.value),
                                client::normal_band(sensor.reading), sensor.reading.unit, row.severity, temperature};
    rows.push_back(std::move(row));
  }
  return rows;
}

// Owns the rows and, beside them by row index, their written texts. Rows come in through set()
// alone, which does nothing, announces single cells or resets the whole model.
class LiveSensorsModel final : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  // Rows the table shows already reset nothing (a reset redraws and lays out
  // the whole table, and loses its selection). The same sensors in the same
  // unit and language (each poll asks) keep the rows and tell the view only
  // the cells that changed.
  void set(std::vector<LiveRow> rows, bool responding, client::TemperatureUnit temperature) {
    std::string locale = current_locale_tag();
    if (rows == rows_ && responding == responding_ && temperature == temperature_ && locale == locale_) return;
    if (temperature == temperature_ && locale == locale_ && same_sensors(rows)) {
      // Worked out before responding_ is overwritten, or the difference would be lost.
      const bool answer_changed = responding != responding_;
      responding_ = responding;
      // After the swap `rows` holds the old rows, which tell_changed() compares with the new ones.
      // A view that reads a cell on being told already finds the new values.
      std::swap(rows, rows_);
      // texts_ is sized on first use and can be shorter than rows_, hence the second bound. The
      // stale texts have to go before tell_changed(), since a view may ask for them straight away.
      for (std::size_t row = 0; row < rows_.size() && row < texts_.size(); ++row)
        if (!(rows_[row] == rows[row])) texts_[row] = {};
      tell_changed(rows, answer_changed);
      return;
    }
    ++resets_;
    beginResetModel();
    locale_ = std::move(locale);
    rows_ = std::move(rows);
    texts_.clear();
    responding_ = responding;
    temperature_ = temperature;
    endResetModel();
  }
  // The reference is to the model's own rows, so pointers into it hold only until the next set().
  const std::vector<LiveRow>& rows() const { return rows_; }
  int resets() const { return resets_; }

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 6; }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal) return {};
    static const char* const heads[] = {"", "Sensor", "Now", "Baseline", "Normal", "Trend"};
    if (role == Qt::DisplayRole && section >= 0 && section < 6) return LiveSensors::tr(heads[section]);
    if (role == Qt::AccessibleTextRole && section == 0) return LiveSensors::tr("Status");
    return {};
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const LiveRow& row = rows_[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
      case 0:
        if (role == SeverityCellRole) return static_cast<int>(row.severity);
        if (role == Qt::AccessibleTextRole) return spoken(row.severity);
        return {};
      case 1:
        if (role == Qt::DisplayRole) return QString::fromStdString(row.sensor.display_name());
        return {};
      case 2:
        if (role == Qt::DisplayRole) return texts_of(index.row()).now;
        // While the fixture does not answer, the last value stays in place but is dimmed, with the
        // reason in the tooltip and for assistive tools. Otherwise these roles return nothing and
        // the view uses its defaults.
        if (role == Qt::ForegroundRole && !responding_) return secondary_text(QPalette());
        if (role == Qt::ToolTipRole && !responding_) return LiveSensors::tr("Last reading — the fixture is not responding");
        if (role == Qt::AccessibleTextRole && !responding_)
          return LiveSensors::tr("last reading, the fixture is not responding");
        return {};
      case 3:
        if (role == Qt::DisplayRole) return texts_of(index.row()).baseline;
        if (role == Qt::ForegroundRole) return secondary_text(QPalette());
        return {};
      case 4: {
        // Turns the other roles away first, so that they do not cause the texts to be written.
        if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole && role != Qt::ForegroundRole) return {};
        const NormalText& normal = texts_of(index.row()).normal;
        if (role == Qt::DisplayRole) return normal.text;
        if (role == Qt::AccessibleTextRole) return normal.spoken;
        if (role == Qt::ForegroundRole) return secondary_text(QPalette());
        return {};
      }
      case 5:
        if (role == SparklineCellRole) return QVariant::fromValue(row.trend);
        if (role == Qt::AccessibleTextRole) return sparkline_label(row.trend);
        return {};
      default:
        return {};
    }
  }

 private:
  // A row's values as written, once for each value and locale: the delegate
  // asks a cell for several roles on every paint and every size.
  struct RowTexts {
    std::string locale;  // empty: not written yet
    QString now;
    QString baseline;
    NormalText normal;
  };
  // Writes a row's texts on the first request and again when the locale differs from the one they
  // were written in. The temperature unit is not checked here: set() clears all texts when it
  // changes. The reference holds until texts_ is resized or cleared.
  const RowTexts& texts_of(int row) const {
    texts_.resize(rows_.size());
    RowTexts& texts = texts_[static_cast<std::size_t>(row)];
    std::string locale = current_locale_tag();
    if (texts.locale != locale) {
      const LiveRow& values = rows_[static_cast<std::size_t>(row)];
      const auto& reading = values.sensor.reading;
      texts.now = QString::fromStdString(client::Format::reading(values.now, reading.unit, temperature_, locale));
      texts.baseline =
          QString::fromStdString(client::Format::reading(reading.value, reading.unit, temperature_, locale));
      texts.normal = normal_text(reading, temperature_);
      texts.locale = std::move(locale);
    }
    return texts;
  }

  // Compares ids in order, and a different number of rows counts as different. The same sensors in
  // another order therefore lead to a reset, while a new display name under the same id is only a
  // changed cell.
  bool same_sensors(const std::vector<LiveRow>& rows) const {
    return std::equal(rows.begin(), rows.end(), rows_.begin(), rows_.end(),
                      [](const LiveRow& a, const LiveRow& b) { return a.sensor.id() == b.sensor.id(); });
  }

  // Each changed cell on its own; the "Now" column whole when the fixture
  // stopped or started answering (its colour and tooltip say so). A view
  // draws a range's whole bounding box again and the cells below and beside
  // it, a cell alone only itself.
  void tell_changed(const std::vector<LiveRow>& before, bool answer_changed) {
    // Needs `before` to match rows_ row by row, which same_sensors() has established. If a fixture
    // with three sensors stops answering and no value changes, this sends three signals, one for
    // each cell under Now.
    for (int row = 0; row < rowCount(); ++row) {
      const LiveRow& now = rows_[static_cast<std::size_t>(row)];
      const LiveRow& was = before[static_cast<std::size_t>(row)];
      for (int column = 0; column < columnCount(); ++column) {
        if (now.same_cell(was, column) && !(answer_changed && column == 2)) continue;
        const QModelIndex cell = index(row, column);
        Q_EMIT dataChanged(cell, cell);
      }
    }
  }

  std::vector<LiveRow> rows_;
  mutable std::vector<RowTexts> texts_;  // by row, dropped as the rows change
  bool responding_ = true;
  client::TemperatureUnit temperature_;
  std::string locale_ = current_locale_tag();
  int resets_ = 0;
};

}  // namespace

LiveSensors::LiveSensors(QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  auto* title = new QLabel(tr("Sensors"), this);
  scale_font(title, ScaledFont{TextStyle::Headline});
  title->setContentsMargins(10, 10, 10, 0);
  column->addWidget(title);
  table_ = new QTableView(this);
  table_->setTabKeyNavigation(false);  // Tab goes on to the next control
  table_->setModel(new LiveSensorsModel(table_));
  // Every cell in the body font at the window's scale, its digits of equal width.
  scale_font(table_, ScaledFont{TextStyle::Body, std::nullopt, false, true});
  make_monitor_table(table_);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // With no row chosen the style marks nothing when Tab lands here.
  show_keyboard_focus(table_);
  column->addWidget(table_);
  table_->installEventFilter(this);
  chart_divider_ = divider(this);
  column->addWidget(chart_divider_);
  chart_ = new SensorTrendChart(this);
  column->addWidget(chart_, 1);
  // Takes the chart's place while no sensor is charted. Both have the same stretch and refresh()
  // shows just one of them, so the table stays at the top either way.
  space_ = new QWidget(this);
  column->addWidget(space_, 1);
  not_responding_ = new FaultLine(tr("Fixture not responding"), this);
  not_responding_->setObjectName(QStringLiteral("notResponding"));
  not_responding_->setContentsMargins(10, 10, 10, 10);
  column->addWidget(not_responding_);
  // Has to come after setModel(), which gives the table a new selection model; a connection to an
  // earlier one would hear nothing.
  connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (selecting_) return;
    const auto* model = static_cast<LiveSensorsModel*>(table_->model());
    const QModelIndexList picked = table_->selectionModel()->selectedRows();
    // Stays empty when the selection was cleared, which is passed on as no sensor chosen.
    std::optional<std::int64_t> chosen;
    if (!picked.isEmpty())
      chosen = model->rows()[static_cast<std::size_t>(picked.front().row())].sensor.id();
    // Stored before the signal goes out, so a listener that hands the same choice back to
    // set_chosen() causes no further work.
    set_chosen(chosen);
    Q_EMIT chosen_changed(chosen);
  });
  // Made after the table, chart, spacer and fault line, because refresh() uses them all.
  refresh_later_ = new RefreshLater(this, [this] { refresh(); });
  refresh_later_->now();
  follow_text_scale(this, [this](double) { refresh_later_->now(); });  // the columns' widths follow the text
}

// The values as wide as they are written, the name and the trend from what
// they leave of the table's width (sensor_columns); where even their least
// widths do not fit, the table scrolls sideways instead of cutting a column.
void LiveSensors::lay_out_columns() {
  auto* header = table_->horizontalHeader();
  // QTableView makes sizeHintForColumn() protected, while the base class has it public, so the
  // call goes through a base pointer.
  auto* view = static_cast<QAbstractItemView*>(table_);
  const int dot = severity_dot_column(table_->font());
  header->setMinimumSectionSize(dot);
  header->setStretchLastSection(false);
  header->setSectionResizeMode(QHeaderView::Fixed);
  header->resizeSection(0, dot);
  int values = 0;
  for (int c = 2; c <= 4; ++c) {
    // The wider of heading and contents: a heading of 60 over values of 72 gives 72.
    const int width = std::max(header->sectionSizeHint(c), view->sizeHintForColumn(c));
    header->resizeSection(c, width);
    values += width;
  }
  const int names = std::max(header->sectionSizeHint(1), view->sizeHintForColumn(1));
  const int frame = 2 * table_->frameWidth();
  const double scale = text_scale_of(this);
  const SensorColumns columns = sensor_columns(table_->width() - frame, scale, names, values, dot);
  header->resizeSection(1, columns.name);
  header->resizeSection(5, columns.trend);
  // The column asks its split for the table at its ideal widths, so that
  // the events beside it take the room it leaves rather than half of it.
  const SensorColumns ideal = sensor_columns(0, scale, names, values, dot);
  // The two widths differ only in the room for the trend. At a text ratio of 1.25 that is 150
  // pixels here and 100 in `whole`.
  const int wanted = dot + ideal.name + values + static_cast<int>(std::lround(120 * text_ratio(scale))) + frame;
  const int whole = dot + ideal.name + values + static_cast<int>(std::lround(80 * text_ratio(scale))) + frame;
  // Asking for a new layout can resize the table, and that brings control back here through
  // eventFilter(). Asking only when a width has changed lets the exchange come to rest.
  if (wanted != wanted_width_ || whole != whole_width_) {
    wanted_width_ = wanted;
    whole_width_ = whole;
    updateGeometry();
  }
}

// Widens the hint to what the columns want and never narrows it: 400 from the base and 520 wanted
// give 520.
QSize LiveSensors::sizeHint() const {
  QSize hint = QWidget::sizeHint();
  hint.setWidth(std::max(hint.width(), wanted_width_));
  return hint;
}

// The table already has its new width when the event arrives. The event is passed on, so the table
// still handles the resize itself.
bool LiveSensors::eventFilter(QObject* watched, QEvent* event) {
  if (watched == table_ && event->type() == QEvent::Resize) lay_out_columns();
  return QWidget::eventFilter(watched, event);
}

void LiveSensors::set_state(std::shared_ptr<MonitorState> state) {
  // Must come before state_ is replaced, while the old state can still be reached. Otherwise an
  // old state that others keep alive would go on asking for refreshes. Only the connections to
  // refresh_later_ are cut.
  if (state_) disconnect(state_.get(), nullptr, refresh_later_, nullptr);
  state_ = std::move(state);
  if (state_) {
    for (auto signal : {&MonitorState::history_changed, &MonitorState::latest_changed, &MonitorState::events_changed,
                        &MonitorState::loads_changed, &MonitorState::load_changed})
      connect(state_.get(), signal, refresh_later_, &RefreshLater::ask);
  }
  refresh_later_->now();
}

void LiveSensors::set_temperature(client::TemperatureUnit temperature) {
  if (temperature == temperature_) return;
  temperature_ = temperature;
  refresh_later_->now();
}

// Does not emit chosen_changed, which is kept for selections made in the table, so an owner can
// set the choice from outside without hearing it back.
void LiveSensors::set_chosen(std::optional<std::int64_t> chosen) {
  if (chosen == chosen_) return;
  chosen_ = chosen;
  refresh_later_->now();
}

// Counts whole resets only; updates told cell by cell leave it as it is.
int LiveSensors::table_resets() const {
  return static_cast<const LiveSensorsModel*>(table_->model())->resets();
}

void LiveSensors::refresh() {
  auto* model = static_cast<LiveSensorsModel*>(table_->model());
  // Counts as responding until a latest result says otherwise: with no state, or no result yet,
  // the fault line stays hidden.
  const bool responding = !(state_ && state_->latest() && !state_->latest()->responded);
  std::vector<LiveRow> rows = state_ ? live_rows(*state_, temperature_) : std::vector<LiveRow>{};
  // Collected here because `rows` is moved into the model further down.
  std::vector<SensorRow> keys;
  for (const LiveRow& row : rows) keys.push_back({row.sensor.id(), row.severity});
  charted_ = charted_sensor(keys, chosen_);

  selecting_ = true;
  model->set(std::move(rows), responding, temperature_);
  // Comes after set(), since a reset drops the selection. A chosen sensor that is not among the
  // rows selects nothing, but chosen_ keeps it for a later refresh.
  if (chosen_) {
    for (int i = 0; i < model->rowCount(); ++i)
      if (model->rows()[static_cast<std::size_t>(i)].sensor.id() == *chosen_) table_->selectRow(i);
  }
  selecting_ = false;
  fit_monitor_table_height(table_);
  lay_out_columns();

  not_responding_->setVisible(!responding);
  // Points into the model's rows, which stay put for the rest of this method because set() has
  // already run.
  const LiveRow* row = nullptr;
  for (const LiveRow& each : model->rows())
    if (charted_ && each.sensor.id() == *charted_) row = &each;
  chart_divider_->setVisible(row != nullptr);
  chart_->setVisible(row != nullptr);
  space_->setVisible(row == nullptr);
  if (!row) return;
  // A row here means that state_ and its baseline are there too, as live_rows() gives none without
  // them. That is why neither is checked below.
  const std::uint64_t started = state_->baseline()->taken_at_unix_ms;
  TrendChartInputs in;
  in.name = QString::fromStdString(row->sensor.display_name());
  // Taken from the row instead of being worked out again, so the chart and the table's small trend
  // show the same data.
  in.trend = row->trend.trend;
  in.normal = row->trend.normal;
  in.unit = row->trend.unit;
  in.severity = row->severity;
  in.temperature = temperature_;
  in.marks = TrendMark::from(state_->events(), started, row->sensor.sub_device, row->sensor.reading.number);
  in.bands = state_->load_bands();
  // The times are subtracted as unsigned numbers, so a last entry older than the baseline would
  // wrap to a huge value; the comparison keeps that out. An entry 61500 ms after the baseline
  // gives 61.5.
  if (!state_->history().empty() && state_->history().back().at_ms > started)
    in.end_seconds = static_cast<double>(state_->history().back().at_ms - started) / 1000.0;
  chart_->set_inputs(std::move(in));
}

}  // namespace veltrix::ui
