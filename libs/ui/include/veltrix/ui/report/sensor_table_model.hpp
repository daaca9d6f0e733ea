#pragma once
// SensorTableModel: the rows of the report's sensor table, one per reading
// in the engine's order: the severity (drawn as its dot, read as its word),
// name, value, normal band, range, what was seen and the type. Cells give
// their text, a secondary foreground for the dashes that stand for nothing,
// and what a screen reader says where that differs. Set anew with each
// snapshot and on every change of the temperature setting; the cells are
// written once per setting, and the same readings set again change nothing
// (no reset). GUI thread.

#include <QtCore/QAbstractTableModel>
#include <array>
#include <vector>

#include "veltrix/findings/snapshot/sensor_reading.hpp"
#include "veltrix/ui/report/sensor_cells.hpp"

namespace veltrix::ui {

class SensorTableModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { Status, Sensor, Value, Normal, Range, Seen, Type, ColumnCount };

  explicit SensorTableModel(QObject* parent = nullptr);

  // Replaces every row: the readings written as `where` says. False (and
  // nothing done) when the table shows exactly these already.
  bool set_readings(std::vector<findings::snapshot::SensorReading> readings, SensorLocale where);
  const std::vector<findings::snapshot::SensorReading>& readings() const { return readings_; }
  const SensorLocale& where() const { return where_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  CellText cell(const findings::snapshot::SensorReading& reading, int column) const;

  std::vector<findings::snapshot::SensorReading> readings_;
  SensorLocale where_;
  bool set_ = false;
  // Each row's cells, written when the rows were set.
  std::vector<std::array<CellText, ColumnCount>> cells_;
};

}  // namespace veltrix::ui
