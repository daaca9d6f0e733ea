#pragma once
// A read-only cell of the library sheets' tables: its text, help tag,
// colour and font, selectable only where the table selects rows.

#include <optional>

#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtWidgets/QTableWidgetItem>

namespace veltrix::ui {

inline QTableWidgetItem* table_cell(const QString& text, const QString& help = {},
                                    std::optional<QColor> colour = std::nullopt,
                                    std::optional<QFont> font = std::nullopt, bool selectable = true) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(selectable ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::ItemIsEnabled);
  if (!help.isEmpty()) item->setToolTip(help);
  if (colour) item->setForeground(*colour);
  if (font) item->setFont(*font);
  return item;
}

}  // namespace veltrix::ui
