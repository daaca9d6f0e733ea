// Item views kept through their window's activation: a sheet opening over
// the window, and closing, draws none of them again where the palette shows
// an active and an inactive window alike, and what they would draw then is
// what they show; a palette that tells the two apart draws them again.

#include "veltrix/ui/toolbox/steady_on_activation.hpp"

#include <gtest/gtest.h>

#include <QtGui/QPaintEvent>
#include <QtGui/QScreen>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QListView>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTreeView>
#include <map>

namespace veltrix::ui {
namespace steady_on_activation_test {

// How often each watched widget was painted.
struct Paints final : QObject {
  std::map<QObject*, int> counts;
  void watch(QWidget* widget) {
    widget->installEventFilter(this);
    counts[widget] = 0;
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++counts[watched];
    return false;
  }
};

struct Window {
  QWidget window;
  QStandardItemModel rows{40, 3};
  QTableView* table = new QTableView(&window);
  QListView* list = new QListView(&window);
  QTreeView* tree = new QTreeView(&window);
  QTableView* plain = new QTableView(&window);  // left as Qt makes it

  Window() {
    for (int row = 0; row < rows.rowCount(); ++row)
      for (int column = 0; column < rows.columnCount(); ++column)
        rows.setItem(row, column, new QStandardItem(QStringLiteral("cell %1.%2").arg(row).arg(column)));
    auto* layout = new QHBoxLayout(&window);
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(table), static_cast<QAbstractItemView*>(list),
                                    static_cast<QAbstractItemView*>(tree), static_cast<QAbstractItemView*>(plain)}) {
      view->setModel(&rows);
      view->setFocusPolicy(Qt::NoFocus);
      layout->addWidget(view);
    }
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(table), static_cast<QAbstractItemView*>(list),
                                    static_cast<QAbstractItemView*>(tree)})
      keep_through_activation(view);
    keep_through_activation(table);  // twice changes nothing
    window.resize(900, 400);
    window.show();
    window.activateWindow();
    QCoreApplication::processEvents();
  }
};

TEST(SteadyOnActivation, ASheetOverTheWindowDrawsNoKeptViewAgain) {
  Window shown;
  ASSERT_TRUE(shown.window.isActiveWindow());
  const QImage table_before = shown.table->grab().toImage();
  const QImage tree_before = shown.tree->grab().toImage();
  Paints paints;
  for (QWidget* part : {shown.table->viewport(), shown.table->horizontalHeader()->viewport(), shown.list->viewport(),
                        shown.tree->viewport(), shown.tree->header()->viewport(), shown.plain->viewport()})
    paints.watch(part);

  QDialog sheet(&shown.window);
  sheet.resize(200, 100);
  sheet.open();
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();  // and the paints it asked for
  ASSERT_FALSE(shown.window.isActiveWindow());
  sheet.close();
  shown.window.activateWindow();
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  ASSERT_TRUE(shown.window.isActiveWindow());

  EXPECT_GT(paints.counts[shown.plain->viewport()], 0) << "Qt draws a view again on each change";
  for (auto [part, count] : paints.counts)
    if (part != shown.plain->viewport()) {
      EXPECT_EQ(count, 0) << part->parent()->metaObject()->className();
    }
  shown.window.activateWindow();
  sheet.open();
  QCoreApplication::processEvents();
  EXPECT_EQ(shown.table->grab().toImage(), table_before) << "drawn inactive, the same picture";
  EXPECT_EQ(shown.tree->grab().toImage(), tree_before);
  sheet.close();
}

// The focused view as its window loses activation to a sheet and regains it:
// only the current cell's focus mark is drawn again, neither the view's
// frame nor its scroll bars nor the rest of its cells, and the window shows
// what the view would draw anew, without the mark and then with it.
TEST(SteadyOnActivation, AFocusedViewDrawsOnlyItsFocusMarkAgain) {
  Window shown;
  shown.table->setFocusPolicy(Qt::StrongFocus);
  shown.table->setFocus();
  shown.table->setCurrentIndex(shown.rows.index(1, 1));
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  ASSERT_TRUE(shown.table->hasFocus());
  ASSERT_TRUE(shown.table->horizontalScrollBar()->isVisible() || shown.table->verticalScrollBar()->isVisible());
  struct Regions final : QObject {
    std::map<QObject*, QRegion> painted;
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Paint) painted[watched] += static_cast<QPaintEvent*>(event)->region();
      return false;
    }
  } regions;
  QWidget* parts[] = {shown.table, shown.table->viewport(), shown.table->horizontalScrollBar(),
                      shown.table->verticalScrollBar(), shown.table->horizontalHeader()->viewport()};
  for (QWidget* part : parts) part->installEventFilter(&regions);
  // The table as the window shows it, against the table drawn anew.
  auto on_screen = [&] {
    const QImage window = shown.window.screen()->grabWindow(shown.window.winId()).toImage();
    return window.copy(QRect(shown.table->mapTo(&shown.window, QPoint()), shown.table->size()))
        .convertToFormat(QImage::Format_RGB32);
  };
  auto drawn_anew = [&] { return shown.table->grab().toImage().convertToFormat(QImage::Format_RGB32); };
  const QRect mark = shown.table->visualRect(shown.table->currentIndex());

  QDialog sheet(&shown.window);
  sheet.resize(200, 100);
  sheet.open();
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  ASSERT_FALSE(shown.table->hasFocus());
  for (QWidget* part : parts)
    if (part != shown.table->viewport()) {
      EXPECT_TRUE(regions.painted[part].isEmpty()) << part->metaObject()->className();
    }
  EXPECT_EQ(regions.painted[shown.table->viewport()], QRegion(mark)) << "the focus mark alone";
  EXPECT_EQ(on_screen(), drawn_anew()) << "without the mark";

  regions.painted.clear();
  sheet.close();
  shown.window.activateWindow();
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  ASSERT_TRUE(shown.table->hasFocus()) << "the focus came back";
  for (QWidget* part : parts)
    if (part != shown.table->viewport()) {
      EXPECT_TRUE(regions.painted[part].isEmpty()) << part->metaObject()->className();
    }
  EXPECT_EQ(regions.painted[shown.table->viewport()], QRegion(mark));
  EXPECT_EQ(on_screen(), drawn_anew()) << "with the mark again";
  for (QWidget* part : parts) part->removeEventFilter(&regions);
}

TEST(SteadyOnActivation, APaletteThatTellsThemApartDrawsTheViewAgain) {
  Window shown;
  ASSERT_TRUE(shown.window.isActiveWindow());
  QPalette palette = shown.table->palette();
  palette.setColor(QPalette::Inactive, QPalette::Base, QColor(0xEE, 0xEE, 0xEE));
  shown.table->setPalette(palette);
  QCoreApplication::processEvents();
  Paints paints;
  paints.watch(shown.table->viewport());
  paints.watch(shown.list->viewport());
  QDialog sheet(&shown.window);
  sheet.open();
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();  // and the paint it asked for
  ASSERT_FALSE(shown.window.isActiveWindow());
  EXPECT_GT(paints.counts[shown.table->viewport()], 0);
  EXPECT_EQ(paints.counts[shown.list->viewport()], 0);
  sheet.close();
}

}  // namespace steady_on_activation_test
}  // namespace veltrix::ui
