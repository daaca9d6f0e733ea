#pragma once
// For view tests of tables that share their pane: which cells are drawn
// narrower than their text, and which columns have room over their texts.
// A table holds the rule when no cell is cut while some column has room to
// give (`cut_beside_slack`). Also the desktop's font for one test.

#include <QtCore/QAbstractItemModel>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QFont>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableView>
#include <algorithm>
#include <set>

namespace veltrix::ui::testing_cells {

// The desktop's font for one test, as a desktop setting gives it; put back after.
struct DesktopFont {
  QFont before = QApplication::font();
  explicit DesktopFont(const QFont& font) { QApplication::setFont(font); }
  ~DesktopFont() { QApplication::setFont(before); }
};

struct CutCells {
  QStringList cut;    // the first cell of each column drawn narrower than its text
  QStringList slack;  // "column: n px" of each column wider than its texts by more than a pixel
};

// The cells and heads of the table's columns (but those in `skip`), by the
// view's own measure of what each needs whole.
inline CutCells cut_cells(const QTableView* table, const std::set<int>& skip = {}) {
  CutCells found;
  const auto* view = static_cast<const QAbstractItemView*>(table);
  const QAbstractItemModel* model = table->model();
  for (int column = 0; column < model->columnCount(); ++column) {
    if (skip.count(column) || table->isColumnHidden(column)) continue;
    const int width = table->columnWidth(column);
    int need = table->horizontalHeader()->sectionSizeHint(column);
    if (need > width)
      found.cut << QStringLiteral("head of column %1: %2").arg(column).arg(model->headerData(column, Qt::Horizontal).toString());
    for (int row = 0; row < model->rowCount(); ++row) {
      const QModelIndex index = model->index(row, column);
      const int cell = view->sizeHintForIndex(index).width();
      need = std::max(need, cell);
      if (cell > width && (found.cut.isEmpty() || !found.cut.back().startsWith(QStringLiteral("column %1,").arg(column))))
        found.cut << QStringLiteral("column %1, row %2 and maybe more: %3").arg(column).arg(row).arg(index.data().toString());
    }
    if (width > need + 1) found.slack << QStringLiteral("%1: %2 px").arg(column).arg(width - need);
  }
  return found;
}

// A cut cell while another column has room to spare: the fault these tests catch.
inline QString cut_beside_slack(const QTableView* table, const std::set<int>& skip = {}) {
  const CutCells found = cut_cells(table, skip);
  if (found.cut.isEmpty() || found.slack.isEmpty()) return {};
  return QStringLiteral("cut: ") + found.cut.join(QStringLiteral("; ")) + QStringLiteral(" — room over their texts: ") +
         found.slack.join(QStringLiteral("; "));
}

}  // namespace veltrix::ui::testing_cells
