#pragma once
// The colours of a list's or a table's items that follow the look: an
// item's text colour or symbol icon worked out from the view's palette when
// given, and again at each change of it (the desktop going dark while the
// view is open). Set once, a table cell's star or caution kept the light
// look's colour on the dark ground. GUI thread.
//
//   table->setItem(r, 0, cell);
//   follow_item_icon(table, table->model()->index(r, 0), "star.fill", palette_role(QPalette::Highlight));

#include <QtCore/QModelIndex>
#include <QtCore/QString>

#include "veltrix/ui/toolbox/symbol_icon.hpp"

class QAbstractItemView;

namespace veltrix::ui {

// The item at `index` of `view`'s model drawn with `symbol` in `colour`.
void follow_item_icon(QAbstractItemView* view, const QModelIndex& index, const QString& symbol, PaletteColour colour);
// The item's text in `colour`.
void follow_item_text(QAbstractItemView* view, const QModelIndex& index, PaletteColour colour);

}  // namespace veltrix::ui
