#pragma once
// How the report's tables behave: their text and headers in the body font
// at the window's text size, no selection, no sorting, no editing, no
// wrapping, no row numbers, headers that neither highlight nor take clicks,
// cells drawn from their kept lines (a page laid out anew paints its tables
// again without shaping their texts again: KeptTextDelegate), and a height of their own (26 per row plus 32 at scale 1, rows as tall as
// the text needs at a larger size: fixed_table.hpp).

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableView>

#include "veltrix/ui/toolbox/kept_text_delegate.hpp"
#include "veltrix/ui/toolbox/text_size.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"

namespace veltrix::ui {

inline void set_up_report_table(QTableView* table) {
  table->setItemDelegate(new KeptTextDelegate(table));
  scale_font(table, ScaledFont{TextStyle::Body});
  scale_font(table->horizontalHeader(), ScaledFont{TextStyle::Body});
  table->setSelectionMode(QAbstractItemView::NoSelection);
  table->setSortingEnabled(false);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setWordWrap(false);
  table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  table->verticalHeader()->hide();
  table->horizontalHeader()->setHighlightSections(false);
  table->horizontalHeader()->setSectionsClickable(false);
  table->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

}  // namespace veltrix::ui
