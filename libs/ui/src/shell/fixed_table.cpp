/*
 * Pins a table's rows at 26 pixels and its height to the row count at the call, 0 without a model.
 */
#include "veltrix/ui/shell/fixed_table.hpp"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableView>

namespace veltrix::ui {

void fix_table_height(QTableView* table) {
  const int rows = table->model() ? table->model()->rowCount() : 0;
  table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table->verticalHeader()->setDefaultSectionSize(26);
  table->setFixedHeight(fixed_table_height(rows));
}

}  // namespace veltrix::ui
