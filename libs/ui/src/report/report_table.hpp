#pragma once
// How the report's tables behave: pixel fonts at scale 1 (the fixed row
// height of 26 holds them at every text size), no selection, no sorting, no
// editing, no wrapping, no row numbers, headers that neither highlight nor
// take clicks, and a height of their own (26 per row plus 32).

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableView>

#include "veltrix/ui/shell/text_size.hpp"

namespace veltrix::ui {

inline void set_up_report_table(QTableView* table) {
  table->setFont(ScaledFont{TextStyle::Body}.font(1.0));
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
