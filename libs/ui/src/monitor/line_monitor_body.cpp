#include "veltrix/ui/monitor/line_monitor_body.hpp"

#include <QtCore/QAbstractTableModel>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

#include "veltrix/appmodel/output/dmx_address.hpp"
#include "veltrix/appmodel/states/line_monitor_state.hpp"
#include "veltrix/client/records/sensor_reading.hpp"
#include "veltrix/ui/monitor/event_list.hpp"
#include "veltrix/ui/monitor/monitor_cells.hpp"
#include "veltrix/ui/shell/refresh_later.hpp"
#include "veltrix/ui/toolbox/fixed_table.hpp"
#include "veltrix/ui/toolbox/locale_lists.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/view_font.hpp"
#include "veltrix/ui/toolbox/view_parts.hpp"

namespace veltrix::ui {

using appmodel::LineMonitorState;

QString not_answering_text(const QStringList& names) {
  return LineMonitorBody::tr("Not answering: %1").arg(locale_list(names));
}

namespace {

QString em_dash() { return QString(QChar(0x2014)); }

class LineUnitsModel final : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  // The same session again (each of a round's changes asks) keeps the rows
  // and says their cells changed: a reset lays the whole table out anew.
  void set(std::shared_ptr<LineMonitorState> line, client::TemperatureUnit temperature) {
    if (line && line == line_ && temperature == temperature_ && rows_ == rowCount() && columns_ == columnCount()) {
      if (rowCount() > 0) Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
      return;
    }
    ++resets_;
    beginResetModel();
    line_ = std::move(line);
    temperature_ = temperature;
    rows_ = rowCount();
    columns_ = columnCount();
    endResetModel();
  }
  int resets() const { return resets_; }

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() || !line_ ? 0 : static_cast<int>(line_->uids.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : line_unit_columns(line_ && line_->sensors);
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal) return {};
    static const char* const heads[] = {"", "Fixture", "Address", "Now", "Events", "Worst sensor"};
    if (role == Qt::DisplayRole && section >= 0 && section < 6) return LineMonitorBody::tr(heads[section]);
    if (role == Qt::AccessibleTextRole && section == 0) return LineMonitorBody::tr("Status");
    return {};
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const std::string& uid = line_->uids[static_cast<std::size_t>(index.row())];
    const auto baseline = line_->baselines.find(uid);
    const bool read = baseline != line_->baselines.end();
    const bool answering = line_->answering(uid);
    switch (index.column()) {
      case 0:
        if (role == SeverityCellRole) return static_cast<int>(line_->worst(uid));
        if (role == Qt::AccessibleTextRole) return spoken(line_->worst(uid));
        return {};
      case 1:
        if (role == Qt::DisplayRole) return QString::fromStdString(line_->name(uid));
        return {};
      case 2: {
        const bool addressed = read && appmodel::has_dmx_address(baseline->second->config);
        if (role == Qt::DisplayRole) {
          if (!read) return em_dash();
          return addressed ? QString::number(baseline->second->config.start_address) : LineMonitorBody::tr("no DMX");
        }
        if (role == Qt::AccessibleTextRole && !read) return LineMonitorBody::tr("Not read");
        if (role == Qt::AccessibleTextRole && !addressed) return LineMonitorBody::tr("No DMX address");
        return {};
      }
      case 3:
        if (role == Qt::DisplayRole)
          return answering ? LineMonitorBody::tr("answering") : LineMonitorBody::tr("not answering");
        if (role == Qt::ForegroundRole)
          return answering ? secondary_text(QPalette()) : severity_colour(SeverityColour::Fault);
        if (role == Qt::DecorationRole && !answering)
          return symbol_icon(QStringLiteral("exclamationmark.triangle.fill"), severity_colour(SeverityColour::Fault));
        return {};
      case 4:
        if (role == Qt::DisplayRole) return line_->events_of(uid);
        return {};
      case 5: {
        const auto worst = line_->worst_sensor(uid);
        if (role == Qt::DisplayRole)
          return worst ? QString::fromStdString(worst->sensor.display_name()) : em_dash();
        if (role == Qt::ToolTipRole && worst) return QString::fromStdString(worst->sensor.display_name());
        if (role == Qt::AccessibleTextRole && !worst) return LineMonitorBody::tr("None");
        if (role == Qt::ForegroundRole) return secondary_text(QPalette());
        if (role == SparklineCellRole && worst)
          return QVariant::fromValue(SparklineInputs{worst->trend, client::normal_band(worst->sensor.reading),
                                                     worst->sensor.reading.unit, worst->severity, temperature_});
        return {};
      }
      default:
        return {};
    }
  }

 private:
  std::shared_ptr<LineMonitorState> line_;
  client::TemperatureUnit temperature_;
  // The table's shape at the last reset.
  int rows_ = 0;
  int columns_ = 0;
  int resets_ = 0;
};

QLabel* warning_label(const QString& text, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setText(QStringLiteral("\u26A0 ") + text);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, severity_colour(SeverityColour::Fault, palette));
  label->setPalette(palette);
  label->setContentsMargins(10, 0, 10, 0);
  label->setProperty("symbol", QStringLiteral("exclamationmark.triangle.fill"));
  return label;
}

}  // namespace

LineMonitorBody::LineMonitorBody(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* split = new QSplitter(Qt::Horizontal, this);
  layout->addWidget(split);

  // The table never scrolls inside itself, so a long line scrolls the column,
  // and so does a table wider than the column (the worst sensor beside the
  // rest at a large text size): the column keeps its least width of 380.
  auto* scroll = new QScrollArea(split);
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
  units_->setModel(new LineUnitsModel(units_));
  // Every cell in the body font at the window's scale, its digits of equal width.
  scale_font(units_, ScaledFont{TextStyle::Body, std::nullopt, false, true});
  make_monitor_table(units_);
  units_->horizontalHeader()->setSectionResizeMode(3, QHeaderView::ResizeToContents);
  column->addWidget(units_);
  failed_ = new QVBoxLayout;
  column->addLayout(failed_);
  not_answering_ = warning_label(QString(), left);
  not_answering_->setContentsMargins(10, 10, 10, 10);
  not_answering_->hide();
  column->addWidget(not_answering_);
  column->addStretch();
  scroll->setWidget(left);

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
    if (auto* label = qobject_cast<QLabel*>(failed_->itemAt(i)->widget())) texts << label->text().mid(2);
  }
  return texts;
}

int LineMonitorBody::table_resets() const {
  return static_cast<const LineUnitsModel*>(units_->model())->resets();
}

void LineMonitorBody::refresh() {
  auto* model = static_cast<LineUnitsModel*>(units_->model());
  model->set(line_, temperature_);
  fit_monitor_table_height(units_);
  const double scale = text_scale_of(this);
  auto* header = units_->horizontalHeader();
  header->resizeSection(0, 14);
  header->resizeSection(1, static_cast<int>(160 * scale));
  header->resizeSection(2, static_cast<int>(60 * scale));
  header->resizeSection(4, static_cast<int>(50 * scale));
  if (model->columnCount() == 6) header->resizeSection(5, static_cast<int>(180 * scale));
  header->setStretchLastSection(true);
  // The column keeps room for every column at its width, the worst sensor
  // included, rather than pushing the last ones out of sight.
  int columns = 0;
  for (int c = 0; c < model->columnCount(); ++c)
    columns += c == 3 ? std::max(header->sectionSize(c),
                                 static_cast<QAbstractItemView*>(units_)->sizeHintForColumn(c))
                      : header->sectionSize(c);
  if (model->columnCount() == 6)
    columns = columns - header->sectionSize(5) + static_cast<int>(180 * scale);
  // Where the column is narrower than that, it scrolls sideways to them.
  units_->setMinimumWidth(columns + 2 * units_->frameWidth());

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
  if (!silent.isEmpty()) not_answering_->setText(QStringLiteral("\u26A0 ") + not_answering_text(silent));
  events_->set_rows(std::move(rows), line_ ? std::optional<std::size_t>(line_->event_count()) : std::nullopt);
}

}  // namespace veltrix::ui
