// EditSheet: no cancel action without a Cancel; a symbol line; a coloured text.

#include "veltrix/ui/toolbox/edit_sheet.hpp"

#include <QtGui/QFontMetrics>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>

#include "veltrix/ui/toolbox/plain_label.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"

namespace veltrix::ui {

void EditSheet::reject() {
  if (cancel_button()->isHidden()) return;
  SheetFrame::reject();
}

QVBoxLayout* stack_in(QWidget* widget, int spacing) {
  auto* column = new QVBoxLayout(widget);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(spacing);
  return column;
}

bool is_return_press(const QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<const QKeyEvent*>(event)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

void set_text_colour(QWidget* widget, const QColor& colour) {
  QPalette p = widget->palette();
  p.setColor(QPalette::WindowText, colour);
  widget->setPalette(p);
}

QWidget* symbol_line(const QString& symbol, const QString& text, ScaledFont font, std::optional<QColor> colour,
                     QWidget* parent, const QString& name, std::optional<int> side, bool colour_text) {
  auto* line = new QWidget(parent);
  auto* row = new QHBoxLayout(line);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  QLabel* words = plain_label(text, font, line, false, true);
  if (!name.isEmpty()) words->setObjectName(name);
  if (colour && colour_text) set_text_colour(words, *colour);
  auto* mark = new SymbolImage(symbol, colour, side.value_or(QFontMetrics(words->font()).height()), line);
  mark->setAccessibleName(QString());
  row->addWidget(mark, 0, Qt::AlignTop);
  row->addWidget(words, 1);
  return line;
}

}  // namespace veltrix::ui
