/*
 * Gives a table rows of one fixed height and fixes its own height from the number of rows, either
 * at the plain size or at the text scale in use. The scaled way also follows later changes of
 * scale. Rows are counted when a height is set, so call again after adding or removing some.
 */
#include "veltrix/ui/toolbox/fixed_table.hpp"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableView>
#include <algorithm>

#include "veltrix/ui/toolbox/text_size.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"

namespace veltrix::ui {
namespace {

void fix_table_height_at(QTableView* table, double scale) {
  const int rows = table->model() ? table->model()->rowCount() : 0;
  const int row = fixed_row_height(scale);
  table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table->verticalHeader()->setMinimumSectionSize(std::min(row, table->verticalHeader()->minimumSectionSize()));
  table->verticalHeader()->setDefaultSectionSize(row);
  table->setFixedHeight(fixed_table_height(rows, scale));
}

}  // namespace

// A text height of 14 gives 22 and is raised to 26, while 24 gives 32.
int fixed_row_height(double scale) {
  // At 1.0 too: a desktop's font of 14 or 16 points wants more than 26.
  return std::max(26, QFontMetrics(ScaledFont{TextStyle::Body}.font(scale)).height() + 8);
}

void fix_table_height(QTableView* table) {
  const int rows = table->model() ? table->model()->rowCount() : 0;
  table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table->verticalHeader()->setDefaultSectionSize(26);
  table->setFixedHeight(fixed_table_height(rows));
}

void fix_scaled_table_height(QTableView* table) {
  fix_table_height_at(table, text_scale_of(table));
  // The property marks a table already followed, so a repeated call refreshes its height without
  // registering a second callback.
  if (table->property("fixedHeightFollows").toBool()) return;
  table->setProperty("fixedHeightFollows", true);
  follow_text_scale(table, [table](double scale) { fix_table_height_at(table, scale); });
}

}  // namespace veltrix::ui
