// A label-and-value cell.

#include "veltrix/ui/report/field_cell.hpp"

#include <QtWidgets/QVBoxLayout>

#include "veltrix/ui/toolbox/kept_label.hpp"
#include "veltrix/ui/toolbox/plain_label.hpp"

namespace veltrix::ui {

// Stacks a caption over a value line in one widget and names the pair for screen readers as label,
// comma, then the value's spoken form, which may differ from the text on screen.
FieldCell::FieldCell(const QString& label, const CellText& value, QWidget* parent)
    : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(1);
  label_ = plain_label(label, ScaledFont{TextStyle::Caption}, this, true);
  value_ = new KeptLabel(this);
  value_->setTextFormat(Qt::PlainText);
  value_->setText(value.text);
  if (value.secondary) use_secondary_text(value_);
  column->addWidget(label_);
  column->addWidget(value_);
  setAccessibleName(label + QStringLiteral(", ") + value.spoken());
}

void FieldCell::set_value(const CellText& value) {
  // The accessible name carries the value as well, so both change together.
  value_->setText(value.text);
  setAccessibleName(label_->text() + QStringLiteral(", ") + value.spoken());
}

}  // namespace veltrix::ui
