// The strip of a detail-column banner.

#include "library/banner_strip.hpp"

#include "veltrix/ui/shell/symbol_icon.hpp"

namespace veltrix::ui {

QHBoxLayout* banner_strip(QWidget* strip, QColor ground, const QString& symbol, const QColor& symbol_colour) {
  strip->setAttribute(Qt::WA_StyledBackground, true);
  strip->setStyleSheet(QStringLiteral("#%1 { background: %2; }")
                           .arg(strip->objectName(), ground.name(QColor::HexArgb)));
  auto* row = new QHBoxLayout(strip);
  row->setContentsMargins(16, 10, 16, 10);
  row->setSpacing(12);
  auto* mark = new SymbolImage(symbol, symbol_colour, 16, strip);
  mark->setAccessibleName(QString());
  row->addWidget(mark, 0, Qt::AlignTop);
  return row;
}

}  // namespace veltrix::ui
