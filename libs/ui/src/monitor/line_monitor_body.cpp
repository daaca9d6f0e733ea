#include "veltrix/ui/monitor/line_monitor_body.hpp"

#include <QtCore/QAbstractTableModel>
#include <QtCore/QEvent>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "veltrix/appmodel/output/dmx_address.hpp"
#include "veltrix/appmodel/states/line_monitor_state.hpp"
#include "veltrix/client/records/sensor_reading.hpp"
#include "veltrix/ui/monitor/event_list.hpp"
#include "veltrix/ui/monitor/monitor_cells.hpp"
#include "veltrix/ui/shell/refresh_later.hpp"
#include "veltrix/ui/toolbox/fixed_table.hpp"
#include "veltrix/ui/toolbox/locale_lists.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/fault_line.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/view_font.hpp"
#include "veltrix/ui/toolbox/view_parts.hpp"
#include "veltrix/ui/toolbox/wrapped_label.hpp"

namespace veltrix::ui {

using appmodel::LineMonitorState;

QString not_answering_text(const QStringList& names) {
  return LineMonitorBody::tr("Not answering: %1").arg(locale_list(names));
}

namespace {

// The worst sensor's least and ideal widths at actual size.
constexpr double kWorstSensorLeast = 120;
constexpr double kWorstSensorIdeal = 180;
// The worst sensor's cell where it gives way: its sparkline and the start of its name.
constexpr int kSparklineFloor = 4 + 70 + 6 + 24;

}  // namespace

namespace {

QString em_dash() { return QString(QChar(0x2014)); }

// What one unit's row shows, read from the record once per refresh: the
// delegate asks a cell for several roles on every paint, and the worst sensor
// (its trend built from the unit's samples) is far too dear to find again
// for each of them.
struct UnitCells {
  int worst = 0;  // a Severity
  QString spoken_worst;
  QString name;
  QString address;
  QString address_spoken;  // empty: the address as shown
  bool answering = true;
  int events = 0;
  QString sensor;  // empty: no worst sensor
  std::optional<SparklineInputs> sparkline;

  // Whether the cell in `column` shows the same in both rows.
  bool same_cell(const UnitCells& other, int column) const {
    switch (column) {
      case 0:
        return worst == other.worst;
      case 1:
        return name == other.name;
      case 2:
        return address == other.address && address_spoken == other.address_spoken;
      case 3:
        return answering == other.answering;
      case 4:
        return events == other.events;
      case 5:
        return sensor == other.sensor && sparkline == other.sparkline;
      default:
        return true;
    }
  }
};

UnitCells cells_of(const LineMonitorState& line, const std::string& uid, client::TemperatureUnit temperature) {
  UnitCells cells;
  const auto worst = line.worst(uid);
  cells.worst = static_cast<int>(worst);
  cells.spoken_worst = spoken(worst);
  cells.name = QString::fromStdString(line.name(uid));
  const auto baseline = line.baselines.find(uid);
  if (baseline == line.baselines.end()) {
    cells.address = em_dash();
    cells.address_spoken = LineMonitorBody::tr("Not read");
  } else if (!appmodel::has_dmx_address(baseline->second->config)) {
    cells.address = LineMonitorBody::tr("no DMX");
    cells.address_spoken = LineMonitorBody::tr("No DMX address");
  } else {
    cells.address = QString::number(baseline->second->config.start_address);
  }
  cells.answering = line.answering(uid);
  cells.events = line.events_of(uid);
  if (line.sensors) {
    if (auto sensor = line.worst_sensor(uid)) {
      cells.sensor = QString::fromStdString(sensor->sensor.display_name());
      cells.sparkline = SparklineInputs{std::move(sensor->trend), client::normal_band(sensor->sensor.reading),
                                        sensor->sensor.reading.unit, sensor->severity, temperature};
    }
  }
  return cells;
}

class LineUnitsModel final : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  // Reads every unit's cells again. The same session (each round asks) keeps
  // the rows and tells the view only the cells that changed, one by one: a
  // reset lays the whole table out anew and draws every cell again.
  void set(std::shared_ptr<LineMonitorState> line, client::TemperatureUnit temperature) {
    std::vector<UnitCells> rows;
    if (line) {
      rows.reserve(line->uids.size());
      for (const auto& uid : line->uids) rows.push_back(cells_of(*line, uid, temperature));
    }
    const int columns = line_unit_columns(line && line->sensors);
    if (line && line == line_ && temperature == temperature_ && rows.size() == rows_.size() &&
        columns == columns_) {
      std::swap(rows, rows_);
      tell_changed(rows);
      return;
    }
    ++resets_;
    beginResetModel();
    line_ = std::move(line);
    temperature_ = temperature;
    rows_ = std::move(rows);
    columns_ = columns;
    endResetModel();
  }
  int resets() const { return resets_; }
  // The head of `section`, whole.
  static QString head(int section) {
    static const char* const heads[] = {"", "Fixture", "Address", "Now", "Events", "Worst sensor"};
    return section >= 0 && section < 6 ? LineMonitorBody::tr(heads[section]) : QString();
  }
  // A head shown cut to `text` (its ellipsis drawn, the header draws none); the whole head where it is the same.
  void show_head(int section, const QString& text) {
    const bool whole = text == head(section);
    const auto at = shown_heads_.find(section);
    if (whole ? at == shown_heads_.end() : (at != shown_heads_.end() && at->second == text)) return;
    if (whole)
      shown_heads_.erase(at);
    else
      shown_heads_[section] = text;
    Q_EMIT headerDataChanged(Qt::Horizontal, section, section);
  }
  // The first row that answers and the first that does not, of those there are.
  std::vector<int> first_of_each_answer() const {
    std::vector<int> rows;
    for (const bool answering : {true, false}) {
      const auto at = std::find_if(rows_.begin(), rows_.end(),
                                   [&](const UnitCells& cells) { return cells.answering == answering; });
      if (at != rows_.end()) rows.push_back(static_cast<int>(at - rows_.begin()));
    }
    return rows;
  }

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : columns_; }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::DisplayRole && section >= 0 && section < 6) {
      const auto shown = shown_heads_.find(section);
      return shown != shown_heads_.end() ? shown->second : head(section);
    }
    // A head cut where the table gives way reads whole in its tooltip.
    if (role == Qt::ToolTipRole && section > 0 && section < 6) return head(section);
    if (role == Qt::AccessibleTextRole && section == 0) return LineMonitorBody::tr("Status");
    return {};
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const UnitCells& cells = rows_[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
      case 0:
        if (role == SeverityCellRole) return cells.worst;
        if (role == Qt::AccessibleTextRole) return cells.spoken_worst;
        return {};
      case 1:
        if (role == Qt::DisplayRole) return cells.name;
        return {};
      case 2:
        if (role == Qt::DisplayRole) return cells.address;
        if (role == Qt::AccessibleTextRole && !cells.address_spoken.isEmpty()) return cells.address_spoken;
        return {};
      case 3:
        // Cut to its symbol where the table gives way, whole in its tooltip.
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
          return cells.answering ? LineMonitorBody::tr("answering") : LineMonitorBody::tr("not answering");
        if (role == Qt::ForegroundRole)
          return cells.answering ? secondary_text(QPalette()) : severity_colour(SeverityColour::Fault);
        if (role == Qt::DecorationRole && !cells.answering)
          return symbol_icon(QStringLiteral("exclamationmark.triangle.fill"), severity_colour(SeverityColour::Fault));
        return {};
      case 4:
        if (role == Qt::DisplayRole) return cells.events;
        return {};
      case 5:
        if (role == Qt::DisplayRole) return cells.sensor.isEmpty() ? em_dash() : cells.sensor;
        if (role == Qt::ToolTipRole && !cells.sensor.isEmpty()) return cells.sensor;
        if (role == Qt::AccessibleTextRole && cells.sensor.isEmpty()) return LineMonitorBody::tr("None");
        if (role == Qt::ForegroundRole) return secondary_text(QPalette());
        if (role == SparklineCellRole && cells.sparkline) return QVariant::fromValue(*cells.sparkline);
        return {};
      default:
        return {};
    }
  }

 private:
  // The cells that differ from `before`, each on its own: a view draws a
  // range's whole bounding box again and the cells below and beside it, a
  // cell alone only itself.
  void tell_changed(const std::vector<UnitCells>& before) {
    for (int row = 0; row < rowCount(); ++row) {
      const UnitCells& now = rows_[static_cast<std::size_t>(row)];
      const UnitCells& was = before[static_cast<std::size_t>(row)];
      for (int column = 0; column < columns_; ++column) {
        if (now.same_cell(was, column)) continue;
        const QModelIndex cell = index(row, column);
        Q_EMIT dataChanged(cell, cell);
      }
    }
  }

  std::shared_ptr<LineMonitorState> line_;
  std::map<int, QString> shown_heads_;
  client::TemperatureUnit temperature_;
  std::vector<UnitCells> rows_;
  int columns_ = line_unit_columns(false);
  int resets_ = 0;
};

FaultLine* warning_label(const QString& text, QWidget* parent) {
  auto* label = new FaultLine(text, parent);
  label->setContentsMargins(10, 0, 10, 0);
  return label;
}

}  // namespace

LineMonitorBody::LineMonitorBody(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* split = new QSplitter(Qt::Horizontal, this);
  split_ = split;
  layout->addWidget(split);

  // The table never scrolls inside itself, so a long line scrolls the column,
  // and so does a table wider than the column (the worst sensor beside the
  // rest at a large text size): the column keeps its least width of 380.
  auto* scroll = units_column_ = new QScrollArea(split);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setMinimumWidth(380);
  auto* left = new QWidget(scroll);
  auto* column = new QVBoxLayout(left);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  auto* title = new QLabel(tr("Fixtures"), left);
  scale_font(title, ScaledFont{TextStyle::Headline});
  title->setContentsMargins(10, 10, 10, 0);
  column->addWidget(title);
  units_ = new QTableView(left);
  units_->setTabKeyNavigation(false);  // Tab goes on to the next control
  units_->setModel(new LineUnitsModel(units_));
  // A reset makes the columns anew, at the header's own widths.
  connect(units_->model(), &QAbstractItemModel::modelReset, this, [this] { last_given_ = -1; });
  units_->setTextElideMode(Qt::ElideRight);  // a name cut where the column gives way, whole in its tooltip
  // Every cell in the body font at the window's scale, its digits of equal width.
  scale_font(units_, ScaledFont{TextStyle::Body, std::nullopt, false, true});
  make_monitor_table(units_);
  // "Now" is as wide as its widest cell and its head; refresh sets it.
  units_->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Fixed);
  column->addWidget(units_);
  failed_ = new QVBoxLayout;
  column->addLayout(failed_);
  not_answering_ = warning_label(QString(), left);
  not_answering_->setContentsMargins(10, 10, 10, 10);
  not_answering_->hide();
  column->addWidget(not_answering_);
  column->addStretch();
  scroll->setWidget(left);
  scroll->viewport()->installEventFilter(this);  // the table's columns follow the column's width

  events_ = new EventsColumn(split);
  events_->setMinimumWidth(320);
  split->addWidget(scroll);
  split->addWidget(events_);
  split->setChildrenCollapsible(false);
  // A round sets the record's fields one after another: the body follows
  // them once, in the turn after.
  refresh_later_ = new RefreshLater(this, [this] { refresh(); });
  follow_text_scale(this, [this](double) { refresh_later_->now(); });  // the columns' widths follow the text
}

void LineMonitorBody::set_line(std::shared_ptr<LineMonitorState> line) {
  for (const auto& connection : connections_) disconnect(connection);
  connections_.clear();
  line_ = std::move(line);
  if (line_) {
    for (auto signal : {&LineMonitorState::latest_changed, &LineMonitorState::history_changed,
                        &LineMonitorState::events_changed, &LineMonitorState::polls_changed,
                        &LineMonitorState::ended_changed}) {
      connections_.push_back(connect(line_.get(), signal, refresh_later_, &RefreshLater::ask));
    }
  }
  refresh_later_->now();
}

void LineMonitorBody::set_temperature(client::TemperatureUnit temperature) {
  if (temperature == temperature_) return;
  temperature_ = temperature;
  refresh_later_->now();
}

QStringList LineMonitorBody::failed_texts() const {
  QStringList texts;
  for (int i = 0; i < failed_->count(); ++i) {
    if (auto* label = qobject_cast<FaultLine*>(failed_->itemAt(i)->widget())) texts << label->text();
  }
  return texts;
}

int LineMonitorBody::table_resets() const {
  return static_cast<const LineUnitsModel*>(units_->model())->resets();
}

void LineMonitorBody::give_the_units_their_room() {
  // The events column gives up what it has beyond its least width before the
  // units' column scrolls sideways (its worst sensor out of sight). Done as
  // the table's width or the body's changes, so a divider the technician
  // moves stays where it was put.
  if (stacked()) return;  // one above the other: each as wide as the body
  const QList<int> sizes = split_->sizes();
  if (sizes.size() != 2) return;
  const int total = sizes[0] + sizes[1];
  auto* scroll = static_cast<QScrollArea*>(split_->widget(0));
  const int wanted = std::max(units_->minimumWidth(), ideal_width_) + 2 * scroll->frameWidth() +
                     (scroll->verticalScrollBar()->isVisible() ? scroll->verticalScrollBar()->width() : 0);
  if (total <= 0 || (wanted == balanced_want_ && total == balanced_total_)) return;
  balanced_want_ = wanted;
  balanced_total_ = total;
  const int spare = sizes[1] - std::max(events_->minimumWidth(), events_->minimumSizeHint().width());
  if (sizes[0] >= wanted || spare <= 0) return;
  const int given = std::min(wanted - sizes[0], spare);
  split_->setSizes({sizes[0] + given, sizes[1] - given});
}

void LineMonitorBody::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  give_the_units_their_room();
}

int LineMonitorBody::state_column_width() const {
  // The column shows one of two cells, whichever the unit's answer: one row
  // of each kind shown is measured, rather than every row.
  const auto* model = static_cast<const LineUnitsModel*>(units_->model());
  int widest = 0;
  for (const int row : model->first_of_each_answer())
    widest = std::max(widest, units_->sizeHintForIndex(model->index(row, 3)).width());
  const auto* header = units_->horizontalHeader();
  return std::clamp(std::max(widest, header->sectionSizeHint(3)), header->minimumSectionSize(),
                    header->maximumSectionSize());
}

int LineMonitorBody::beside_width() const {
  return std::max(units_column_->minimumWidth(), least_width_ + 2 * units_column_->frameWidth()) +
         split_->handleWidth() + std::max(events_->minimumWidth(), events_->minimumSizeHint().width());
}

void LineMonitorBody::set_stacked(bool stacked) {
  const Qt::Orientation wanted = stacked ? Qt::Vertical : Qt::Horizontal;
  if (split_->orientation() == wanted) return;
  split_->setOrientation(wanted);
  // Stacked, the units stand whole above the events and the pane scrolls
  // down to them; side by side, each column scrolls on its own.
  units_column_->setMinimumHeight(stacked ? units_column_->widget()->sizeHint().height() : 0);
  units_column_->setVerticalScrollBarPolicy(stacked ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  balanced_want_ = balanced_total_ = -1;
  if (!stacked) give_the_units_their_room();
}

bool LineMonitorBody::stacked() const { return split_->orientation() == Qt::Vertical; }

void LineMonitorBody::fit_table() {
  auto* header = units_->horizontalHeader();
  int over = least_width_ - units_column_->viewport()->width();
  int fixture = least_fixture_;
  int address = least_address_;
  int events = least_events_;
  int sensor = least_sensor_;
  int state = least_state_;
  const auto give = [&over](int& width, int floor) {
    const int given = std::clamp(over, 0, std::max(0, width - floor));
    width -= given;
    over -= given;
  };
  give(fixture, fixture_names_);
  give(address, address_floor_);
  give(events, events_floor_);
  give(sensor, sensor_floor_);
  give(fixture, fixture_head_);
  // Then the address's and the events' heads down to their cells (cut,
  // whole in their tooltip), the worst sensor down to its sparkline, and
  // last "Now" down to a silent unit's symbol (whole in its tooltip, and
  // the silent units named under the table).
  give(address, address_cells_);
  give(events, events_cells_);
  if (least_sensor_ > 0) give(sensor, kSparklineFloor);
  // The names and their head down to a first letter (whole in their
  // tooltips) before "Now" is cut: a unit's state reads whole.
  give(fixture, fixture_letter_);
  give(state, state_floor_);
  // Each column resized only where its width changes: a table draws every
  // cell again on any column's resize. The last column stretches, so it is
  // given its width (its floor under the stretch) only as that changes.
  const std::pair<int, int> columns[] = {{1, fixture}, {2, address}, {3, state}, {4, events}, {5, sensor}};
  const int last = header->count() - 1;
  for (const auto& [column, width] : columns) {
    if (column > last || (column == 5 && least_sensor_ <= 0)) continue;
    if (column == last && header->stretchLastSection()) {
      if (last_given_ == width && last_given_count_ == header->count()) continue;
      last_given_ = width;
      last_given_count_ = header->count();
    } else if (header->sectionSize(column) == width) {
      continue;
    }
    header->resizeSection(column, width);
  }
  // A head narrower than its word shows it cut with an ellipsis.
  auto* model = static_cast<LineUnitsModel*>(units_->model());
  const QFontMetrics metrics(header->font());
  for (int section = 1; section < header->count(); ++section) {
    const QString whole = LineUnitsModel::head(section);
    const int padding = std::max(0, head_hints_[static_cast<std::size_t>(section)] - metrics.horizontalAdvance(whole));
    model->show_head(section, metrics.elidedText(whole, Qt::ElideRight, header->sectionSize(section) - padding));
  }
  const int width = least_width_ - (least_fixture_ - fixture) - (least_address_ - address) -
                    (least_events_ - events) - (least_sensor_ - sensor) - (least_state_ - state);
  if (units_->minimumWidth() != width) units_->setMinimumWidth(width);
  if (stacked()) units_column_->setMinimumHeight(units_column_->widget()->sizeHint().height());
}

bool LineMonitorBody::eventFilter(QObject* watched, QEvent* event) {
  if (watched == units_column_->viewport() && event->type() == QEvent::Resize) fit_table();
  return QWidget::eventFilter(watched, event);
}

void LineMonitorBody::refresh() {
  auto* model = static_cast<LineUnitsModel*>(units_->model());
  model->set(line_, temperature_);
  fit_monitor_table_height(units_);
  const double scale = text_scale_of(this);
  auto* header = units_->horizontalHeader();
  // The status dot's column as wide as its dot beside the rows' text, 14 at
  // the least: below the header's own least section, which would otherwise
  // hold it wider.
  const int status = severity_dot_column(units_->font());
  if (header->minimumSectionSize() != status) header->setMinimumSectionSize(status);
  const bool sensors = model->columnCount() == 6;
  const int worst_least = static_cast<int>(std::lround(kWorstSensorLeast * text_ratio(scale)));
  // The heads whole and the cells' widths, measured before the columns are
  // laid out: an address or a count column starts no narrower than its
  // head and its cells.
  const auto* cells = static_cast<const QAbstractItemView*>(units_);
  for (int section = 0; section < 6; ++section) model->show_head(section, LineUnitsModel::head(section));
  for (int section = 0; section < 6; ++section)
    head_hints_[static_cast<std::size_t>(section)] = section < header->count() ? header->sectionSizeHint(section) : 0;
  fixture_head_ = header->sectionSizeHint(1);
  fixture_names_ = std::max(fixture_head_, cells->sizeHintForColumn(1));
  address_floor_ = std::max(header->sectionSizeHint(2), cells->sizeHintForColumn(2));
  events_floor_ = std::max(header->sectionSizeHint(4), cells->sizeHintForColumn(4));
  least_fixture_ = static_cast<int>(160 * text_ratio(scale));
  least_address_ = std::max(static_cast<int>(60 * text_ratio(scale)), address_floor_);
  least_events_ = std::max(static_cast<int>(50 * text_ratio(scale)), events_floor_);
  least_sensor_ = sensors ? worst_least : 0;
  least_state_ = state_column_width();
  const std::array<int, 6> widths = {status, least_fixture_, least_address_,
                                     least_state_, least_events_, least_sensor_};
  // The dot's column here, the others as fit_table gives them out: a column
  // sized to its least and back again in the same turn has the table draw
  // every cell right of it again for nothing.
  int columns = 0;
  for (int c = 0; c < model->columnCount(); ++c) columns += widths[static_cast<std::size_t>(c)];
  if (header->count() > 0 && header->sectionSize(0) != status) header->resizeSection(0, status);
  // The last column stretches over what the others leave: the worst sensor
  // takes its ideal width where the column has it, and gives way down to
  // its least before the column scrolls sideways.
  if (!header->stretchLastSection()) header->setStretchLastSection(true);
  const int frame = 2 * units_->frameWidth();
  const int ideal = sensors ? columns - worst_least + static_cast<int>(std::lround(kWorstSensorIdeal * text_ratio(scale))) : columns;
  ideal_width_ = ideal + frame;
  const int least = columns + frame;
  // Where the column is narrower still, the names, the addresses and the
  // counts give up what they have over the widest of them, then the worst
  // sensor down to its head, then the names down to their head (cut, whole
  // in their tooltip), the address's and the events' heads down to their
  // cells, the worst sensor down to its sparkline, the names to a letter,
  // and last "Now" down to a silent unit's symbol.
  // A cut head keeps its first letter and the ellipsis, in the header's font.
  const auto cut_head = [header](int section) {
    const QString head = header->model()->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
    const QFontMetrics metrics(header->font());
    return header->sectionSizeHint(section) - metrics.horizontalAdvance(head) +
           metrics.horizontalAdvance(head.left(1) + QChar(0x2026));
  };
  address_cells_ = std::min(address_floor_, std::max(cut_head(2), cells->sizeHintForColumn(2)));
  fixture_letter_ = std::min(fixture_head_, cut_head(1));
  events_cells_ = std::min(events_floor_, std::max(cut_head(4), cells->sizeHintForColumn(4)));
  // "Now" cut keeps the symbol of a silent unit and an ellipsis.
  const QFontMetrics metrics(units_->font());
  const QString silent_text = tr("not answering");
  state_floor_ = std::min(least_state_, std::max(cut_head(3), least_state_ - metrics.horizontalAdvance(silent_text) +
                                                                  metrics.horizontalAdvance(QString(QChar(0x2026)))));
  sensor_floor_ = sensors ? std::max(header->sectionSizeHint(5), kSparklineFloor) : 0;
  const bool changed = least != least_width_;
  least_width_ = least;
  fit_table();
  give_the_units_their_room();
  if (changed) Q_EMIT least_width_changed();

  // The units that could not be read stay as they were from round to round.
  QStringList failed;
  if (line_)
    for (const auto& sentence : line_->failed) failed << QString::fromStdString(sentence.text());
  if (failed != failed_texts()) {
    while (QLayoutItem* item = failed_->takeAt(0)) {
      delete item->widget();
      delete item;
    }
    for (const QString& text : failed) failed_->addWidget(warning_label(text, this));
  }
  QStringList silent;
  std::vector<EventRowData> rows;
  if (line_) {
    for (const auto& uid : line_->silent_now()) silent << QString::fromStdString(line_->name(uid));
    const double since =
        std::chrono::duration<double>(line_->started_at.time_since_epoch()).count();
    for (const auto& event : line_->events())
      rows.push_back(line_event_row(event, QString::fromStdString(line_->name(event.uid.to_string())), since,
                                    temperature_));
  }
  not_answering_->setVisible(!silent.isEmpty());
  if (!silent.isEmpty()) not_answering_->set_text(not_answering_text(silent));
  events_->set_rows(std::move(rows), line_ ? std::optional<std::size_t>(line_->event_count()) : std::nullopt);
}

}  // namespace veltrix::ui
