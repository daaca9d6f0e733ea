// The sensor table block.

#include "veltrix/ui/report/sensor_table.hpp"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QHeaderView>
#include <algorithm>
#include <cmath>
#include <string>

#include <QtCore/QEvent>
#include <QtGui/QFontMetrics>

#include "report_table.hpp"
#include "veltrix/ui/report/finding_row.hpp"
#include "veltrix/ui/toolbox/clear_layout.hpp"
#include "veltrix/ui/toolbox/column_share.hpp"
#include "veltrix/ui/toolbox/cut_cell_tips.hpp"
#include "veltrix/ui/toolbox/text_columns.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"

namespace veltrix::ui {

SensorTable::SensorTable(std::function<void(const QString&)> open_help, QWidget* parent)
    : QWidget(parent), open_help_(std::move(open_help)) {
  setObjectName(QStringLiteral("sensorTable"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  table_ = new QTableView(this);
  table_->setObjectName(QStringLiteral("sensorRows"));
  rows_ = new SensorTableModel(table_);
  table_->setModel(rows_);
  set_up_report_table(table_);
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  QHeaderView* header = table_->horizontalHeader();
  header->setMinimumSectionSize(1);
  header->setSectionResizeMode(QHeaderView::Fixed);
  header->setStretchLastSection(false);
  table_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  table_->setTextElideMode(Qt::ElideRight);
  show_cut_cells_whole(table_);
  column->addWidget(table_);
  // "Sensor" is at least 170 wide at scale 1, and grows with the text, as do the rows.
  follow_text_scale(this, [this](double scale) {
    sensor_least_ = static_cast<int>(std::lround(kSensorWidth * scale));
    fit_height(scale);
    measure_columns();
  });
  // The columns share the table's room as it changes (the pane, or its own
  // scroll bar going and coming).
  viewport_ = table_->viewport();
  viewport_->installEventFilter(this);
  notes_ = new QVBoxLayout;
  notes_->setContentsMargins(0, 0, 0, 0);
  notes_->setSpacing(4);
  column->addLayout(notes_);
}

void SensorTable::fit_height(double scale) {
  const int row = fixed_row_height(scale);
  table_->verticalHeader()->setMinimumSectionSize(row);
  table_->verticalHeader()->setDefaultSectionSize(row);
  table_->horizontalHeader()->setFixedHeight(fixed_header_height(scale) - 2 * table_->frameWidth());
  table_->setFixedHeight(table_height(rows_->rowCount(), scale));
}

void SensorTable::measure_columns() {
  const std::vector<int> texts = column_text_widths(table_);
  const QHeaderView* header = table_->horizontalHeader();
  texts_.assign(texts.begin(), texts.end());
  heads_.clear();
  for (int column = 0; column < static_cast<int>(texts_.size()); ++column)
    heads_.push_back(header->sectionSizeHint(column));
  share_columns();
}

std::vector<int> SensorTable::column_widths(int room, int sensor_least, const std::vector<int>& texts,
                                            const std::vector<int>& heads, const std::vector<int>& floors) {
  const std::size_t count = std::min({texts.size(), heads.size(), floors.size()});
  std::vector<SharedColumn> columns;
  std::vector<int> cuts;
  for (std::size_t column = 0; column < count; ++column) {
    const int text = texts[column];
    switch (static_cast<int>(column)) {
      case SensorTableModel::Status:
        columns.push_back({kStatusWidth, kStatusWidth});
        cuts.push_back(kStatusWidth);
        break;
      case SensorTableModel::Sensor: {
        // Its names whole where there is room, and never under its least.
        const int whole = std::max(sensor_least, text);
        columns.push_back({whole, whole});
        cuts.push_back(std::max(sensor_least, heads[column]));
        break;
      }
      default:
        // Each as wide as its head and cells; the last takes what is left.
        columns.push_back({text, text, column + 1 == count});
        cuts.push_back(heads[column]);
    }
  }
  std::vector<int> widths = share_widths(columns, room, cuts);
  int total = 0;
  for (const int width : widths) total += width;
  if (total <= room) return widths;
  // Short even of every head whole: the heads give way too, each down to
  // its first letter and "…", before the table scrolls.
  std::vector<SharedColumn> heads_cut;
  for (std::size_t column = 0; column < count; ++column) {
    const bool free = column > static_cast<std::size_t>(SensorTableModel::Sensor);
    heads_cut.push_back({widths[column], free ? std::min(floors[column], widths[column]) : widths[column]});
  }
  return share_widths(heads_cut, room);
}

void SensorTable::share_columns() {
  if (texts_.empty()) return;
  QHeaderView* header = table_->horizontalHeader();
  std::vector<int> floors;
  const QFontMetrics metrics(header->font());
  for (int column = 0; column < static_cast<int>(heads_.size()); ++column) {
    const QString head = table_->model()->headerData(column, Qt::Horizontal).toString();
    const int margins = heads_[static_cast<std::size_t>(column)] - metrics.horizontalAdvance(head);
    floors.push_back(metrics.horizontalAdvance(head.left(1) + QChar(0x2026)) + std::max(0, margins));
  }
  const std::vector<int> widths = column_widths(table_->viewport()->width(), sensor_least_, texts_, heads_, floors);
  for (std::size_t column = 0; column < widths.size(); ++column)
    if (header->sectionSize(static_cast<int>(column)) != widths[column])
      header->resizeSection(static_cast<int>(column), widths[column]);
}

bool SensorTable::eventFilter(QObject* watched, QEvent* event) {
  // The pane itself, not through the table, which may be going.
  if (event->type() == QEvent::Resize && watched == viewport_) share_columns();
  return QWidget::eventFilter(watched, event);
}

void SensorTable::set_readings(const std::vector<findings::snapshot::SensorReading>& readings,
                               const SensorLocale& where) {
  const auto& before = rows_->readings();
  const bool same_notes =
      notes_shown_ && std::equal(readings.begin(), readings.end(), before.begin(), before.end(),
                                 [](const auto& a, const auto& b) { return a.name == b.name && a.notes == b.notes; });
  if (!rows_->set_readings(readings, where)) return;
  fit_height(text_scale_of(this));
  // The cells' texts change with the readings: measured again.
  measure_columns();
  if (same_notes) return;
  notes_shown_ = true;
  clear_layout(notes_);
  for (const auto& reading : readings)
    for (const auto& note : reading.notes) {
      const QString title =
          QCoreApplication::translate("Report", "%1: %2")
              .arg(QString::fromStdString(reading.name), QString::fromStdString(note.text));
      notes_->addWidget(new FindingRow(note, open_help_, this, title));
    }
}

}  // namespace veltrix::ui
