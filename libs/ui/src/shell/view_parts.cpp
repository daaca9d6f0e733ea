// Small parts every view is built from.

#include "veltrix/ui/shell/view_parts.hpp"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QPushButton>

#include "veltrix/ui/shell/severity_palette.hpp"

namespace veltrix::ui {

QFrame* divider(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

void add_close_row(QDialog* sheet, QBoxLayout* layout) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  auto* close = new QPushButton(QCoreApplication::translate("Sheets", "Close"), sheet);
  close->setDefault(true);
  QObject::connect(close, &QPushButton::clicked, sheet, &QDialog::accept);
  row->addWidget(close);
  layout->addLayout(row);
}

void use_secondary_text(QWidget* widget) {
  QPalette p = widget->palette();
  p.setColor(QPalette::WindowText, secondary_text(p));
  widget->setPalette(p);
}

}  // namespace veltrix::ui
