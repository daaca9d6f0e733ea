#pragma once
// FieldCell: one label-and-value cell of the report: the label in the
// caption font and the secondary colour over the value (secondary when the
// value says so), 1 pixel apart, read by a screen reader as one element
// ("Label, value", a dash read as why it is empty). GUI thread.

#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>
#include <optional>

#include "veltrix/ui/report/cell_text.hpp"

namespace veltrix::ui {

class FieldCell final : public QWidget {
  Q_OBJECT

 public:
  FieldCell(const QString& label, const CellText& value, QWidget* parent = nullptr);

  QString label() const { return label_->text(); }
  QString value() const { return value_->text(); }
  // A tooltip on the value line.
  void set_value_tooltip(const QString& tooltip) { value_->setToolTip(tooltip); }
  // Writes another value into the cell (its colour stays as made).
  void set_value(const CellText& value);

 private:
  QLabel* label_;
  QLabel* value_;
};

}  // namespace veltrix::ui
