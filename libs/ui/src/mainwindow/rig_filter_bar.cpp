// RigFilterBar: the filter field and "Problems only".

#include "veltrix/ui/mainwindow/rig_filter_bar.hpp"

#include <QtWidgets/QVBoxLayout>

#include "veltrix/ui/toolbox/view_font.hpp"

namespace veltrix::ui {

// Stacks a text field over a checkbox and routes a change in either to filter_changed; filter()
// then reads both widgets afresh, so no second copy of the state can fall out of step.
RigFilterBar::RigFilterBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("rigFilterBar"));
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Button);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(10, 6, 10, 6);
  column->setSpacing(6);
  field_ = new QLineEdit(this);
  field_->setObjectName(QStringLiteral("rigFilter"));
  field_->setAccessibleName(tr("Filter"));
  field_->setPlaceholderText(tr("Name, label, UID or address"));
  field_->setClearButtonEnabled(true);
  column->addWidget(field_);
  problems_only_ = new QCheckBox(tr("Problems only"), this);
  problems_only_->setObjectName(QStringLiteral("rigProblemsOnly"));
  scale_font(problems_only_, ScaledFont{TextStyle::Footnote});
  column->addWidget(problems_only_, 0, Qt::AlignLeft);
  // textChanged also fires for the clear button and for text set from code, which textEdited would
  // miss.
  connect(field_, &QLineEdit::textChanged, this, &RigFilterBar::filter_changed);
  connect(problems_only_, &QCheckBox::toggled, this, &RigFilterBar::filter_changed);
}

// The braces fill RigFilter by position: the parsed query first, the flag second.
RigFilter RigFilterBar::filter() const { return {query_of(field_->text()), problems_only_->isChecked()}; }

}  // namespace veltrix::ui
