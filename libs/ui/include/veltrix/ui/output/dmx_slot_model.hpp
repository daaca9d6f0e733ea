#pragma once
// DmxSlotModel: the DMX sheet's slot table as an item model, one row per
// channel of the open sheet, eight columns (channel, landing slot, name,
// slider, level, presets, reset, meaning). It keeps a copy of the sheet's
// rows; `set_rows` reports only the rows that changed, so a slider moved on
// a unit of 512 channels repaints one row. What a cell draws is the slot
// delegate's; the model gives its texts, tooltips and spoken labels.

#include <QtCore/QAbstractTableModel>
#include <vector>

#include "veltrix/appmodel/states/dmx_state.hpp"

namespace veltrix::ui {

class DmxSlotModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { Channel, Landing, Name, Slider, Level, Presets, Reset, Meaning, ColumnCount };

  explicit DmxSlotModel(QObject* parent = nullptr);

  // The sheet's rows now: the whole table anew when the channels differ,
  // else a change for each row whose values moved.
  void set_rows(const std::vector<appmodel::DmxRow>& rows);
  const std::vector<appmodel::DmxRow>& rows() const { return rows_; }
  const appmodel::DmxRow& row(int index) const { return rows_[static_cast<std::size_t>(index)]; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  std::vector<appmodel::DmxRow> rows_;
};

}  // namespace veltrix::ui
