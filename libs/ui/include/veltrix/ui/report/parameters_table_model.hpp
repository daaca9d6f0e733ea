#pragma once
// ParametersTableModel: the rows of the report's parameters table, one per
// supported parameter in the snapshot's order: the PID, who named it, its
// name, type, value and metadata. The value and metadata columns are drawn
// by widgets of their own (ParametersTable), so the model gives them no
// display text, only what a screen reader says. No selection, no sorting.
// GUI thread.

#include <QtCore/QAbstractTableModel>
#include <vector>

#include "veltrix/findings/snapshot/param_info.hpp"

namespace veltrix::ui {

class ParametersTableModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { Pid, NamedBy, Name, Type, Value, Metadata, ColumnCount };

  explicit ParametersTableModel(QObject* parent = nullptr);

  void set_parameters(std::vector<findings::snapshot::ParamInfo> parameters);
  const std::vector<findings::snapshot::ParamInfo>& parameters() const { return parameters_; }
  // The text scale the cells' fonts are given at (their table's).
  void set_text_scale(double scale);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::vector<findings::snapshot::ParamInfo> parameters_;
  double scale_ = 1.0;
};

}  // namespace veltrix::ui
