// The sensor table block.

#include "veltrix/ui/report/sensor_table.hpp"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QHeaderView>
#include <algorithm>
#include <cmath>
#include <string>

#include "report_table.hpp"
#include "veltrix/ui/report/finding_row.hpp"
#include "veltrix/ui/toolbox/clear_layout.hpp"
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
  header->setMinimumSectionSize(kStatusWidth);
  header->setSectionResizeMode(QHeaderView::ResizeToContents);
  header->setSectionResizeMode(SensorTableModel::Sensor, QHeaderView::Interactive);
  header->setSectionResizeMode(SensorTableModel::Status, QHeaderView::Fixed);
  header->resizeSection(SensorTableModel::Status, kStatusWidth);
  header->setStretchLastSection(true);
  column->addWidget(table_);
  // "Sensor" is at least 170 wide at scale 1, and grows with the text, as do the rows.
  follow_text_scale(this, [this](double scale) {
    sensor_least_ = static_cast<int>(std::lround(kSensorWidth * scale));
    fit_height(scale);
    fit_sensor_column();
  });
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

void SensorTable::fit_sensor_column() {
  table_->resizeColumnToContents(SensorTableModel::Sensor);
  if (table_->columnWidth(SensorTableModel::Sensor) < sensor_least_)
    table_->setColumnWidth(SensorTableModel::Sensor, sensor_least_);
  sensor_fitted_ = table_->columnWidth(SensorTableModel::Sensor);
}

void SensorTable::set_readings(const std::vector<findings::snapshot::SensorReading>& readings,
                               const SensorLocale& where) {
  // The names before: the name column is measured again only when they change.
  std::vector<std::string> names;
  names.reserve(readings.size());
  for (const auto& reading : readings) names.push_back(reading.name);
  const auto& before = rows_->readings();
  const bool same_notes =
      notes_shown_ && std::equal(readings.begin(), readings.end(), before.begin(), before.end(),
                                 [](const auto& a, const auto& b) { return a.name == b.name && a.notes == b.notes; });
  if (!rows_->set_readings(readings, where)) return;
  fit_height(text_scale_of(this));
  if (names != names_ || sensor_fitted_ < 0) {
    names_ = std::move(names);
    fit_sensor_column();
  } else {
    // The same names in the same fonts measure as before.
    table_->setColumnWidth(SensorTableModel::Sensor, sensor_fitted_);
  }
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
