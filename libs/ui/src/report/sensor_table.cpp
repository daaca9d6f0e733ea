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
  table_->setTabKeyNavigation(false);  // Tab goes on to the next control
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
    sensor_least_ = static_cast<int>(std::lround(kSensorWidth * text_ratio(scale)));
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
  constexpr auto kSensor = static_cast<std::size_t>(SensorTableModel::Sensor);
  const std::size_t type = count - 1;  // the last: the sensor's kind
  std::vector<SharedColumn> columns;
  for (std::size_t column = 0; column < count; ++column) {
    if (column == static_cast<std::size_t>(SensorTableModel::Status)) {
      columns.push_back({kStatusWidth, kStatusWidth});
    } else if (column == kSensor) {
      // Its names whole where there is room, and never under its least.
      const int whole = std::max(sensor_least, texts[column]);
      columns.push_back({whole, whole});
    } else {
      // Each as wide as its head and cells; the last takes what is left.
      columns.push_back({texts[column], texts[column], column == type});
    }
  }
  std::vector<int> widths = share_widths(columns, room);
  // Short of every column whole, they give way a step at a time, each step
  // only where the one before left the table wider than its room, and each
  // column in proportion to what it has over that step's floor.
  const auto give_way = [&](const auto& floor_of) {
    int total = 0;
    for (const int width : widths) total += width;
    if (total <= room) return;
    std::vector<SharedColumn> giving;
    for (std::size_t column = 0; column < count; ++column)
      giving.push_back({widths[column], std::min(widths[column], floor_of(column))});
    widths = share_widths(giving, room);
  };
  // The names' column gives up what its least holds over its names.
  give_way([&](std::size_t column) { return column == kSensor ? texts[column] : widths[column]; });
  // The names and the sensor's kind are cut, the names down to their least
  // (their texts where narrower) and their head, the kind to its head.
  give_way([&](std::size_t column) {
    if (column == kSensor) return std::max(heads[column], std::min(sensor_least, texts[column]));
    return column == type && column > kSensor ? heads[column] : widths[column];
  });
  // The readings are cut too, down to their heads.
  give_way([&](std::size_t column) { return column > kSensor ? heads[column] : widths[column]; });
  // And the heads, each down to its first letter and "…".
  give_way([&](std::size_t column) { return column > kSensor ? floors[column] : widths[column]; });
  // Short still (a large desktop font beside a large text size on a small
  // screen), the names give up their least too, down to their head, before
  // the table scrolls.
  give_way([&](std::size_t column) { return column == kSensor ? std::min(widths[column], heads[column]) : widths[column]; });
  return widths;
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
