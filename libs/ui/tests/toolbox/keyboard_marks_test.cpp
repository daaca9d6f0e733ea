// The keyboard's mark on the stops that draw none of their own, as the
// tour's keyboard walk sees it: without the marks a box of text, a label of
// links, an empty list and a table one only reads take the keyboard unseen;
// with them every stop shows it.

#include "veltrix/ui/toolbox/keyboard_marks.hpp"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtGui/QPainter>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>
#include <memory>

#include "veltrix/ui/startup/tour_checks.hpp"

namespace veltrix::ui {
namespace keyboard_marks_test {

// Cells drawn as text alone, as the report's tables draw theirs.
class PlainCells final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    painter->drawText(option.rect, Qt::AlignVCenter, index.data().toString());
  }
};

std::unique_ptr<QWidget> stops_window() {
  auto window = std::make_unique<QWidget>();
  auto* column = new QVBoxLayout(window.get());
  column->setContentsMargins(20, 20, 20, 20);
  column->setSpacing(12);
  column->addWidget(new QLineEdit(window.get()));
  auto* changes = new QScrollArea(window.get());
  changes->setObjectName(QStringLiteral("changes"));
  changes->setFrameShape(QFrame::NoFrame);
  changes->setFocusPolicy(Qt::StrongFocus);
  auto* words = new QLabel(QStringLiteral("Start address 1 → 17\nMode 3 → 5\nLabel \"Stage left\""));
  changes->setWidget(words);
  column->addWidget(changes);
  auto* links = new QLabel(QStringLiteral("Tables come from <a href=\"https://example.org/pids\">the PID library</a>."),
                           window.get());
  links->setObjectName(QStringLiteral("links"));
  links->setTextInteractionFlags(Qt::TextBrowserInteraction);
  column->addWidget(links);
  auto* empty = new QListWidget(window.get());
  empty->setObjectName(QStringLiteral("empty"));
  column->addWidget(empty);
  // Read only, its rows drawn by a delegate that marks no cell.
  auto* sensors = new QTableWidget(2, 2, window.get());
  sensors->setObjectName(QStringLiteral("sensors"));
  sensors->setSelectionMode(QAbstractItemView::NoSelection);
  sensors->setTabKeyNavigation(false);
  sensors->setItemDelegate(new PlainCells(sensors));
  sensors->horizontalHeader()->setHighlightSections(false);
  sensors->verticalHeader()->hide();
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 2; ++column) sensors->setItem(row, column, new QTableWidgetItem(QStringLiteral("64 °C")));
  column->addWidget(sensors);
  column->addWidget(new QPushButton(QStringLiteral("&Done"), window.get()));
  window->resize(420, 480);
  return window;
}

QStringList walked(QWidget* window) {
  window->show();
  window->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(window));
  window->findChild<QLineEdit*>()->setFocus(Qt::TabFocusReason);
  QCoreApplication::processEvents();
  return keyboard_faults(window);
}

TEST(KeyboardMarks, EveryStopShowsTheKeyboardWhereItDrawsNoMarkOfItsOwn) {
  {
    auto window = stops_window();
    const QString without = walked(window.get()).join(QStringLiteral("\n"));
    for (const char* unseen : {"QScrollArea#changes", "QLabel#links", "QListWidget#empty", "QTableWidget#sensors"})
      EXPECT_TRUE(without.contains(QLatin1String(unseen))) << unseen << " is seen without the marks:\n"
                                                          << without.toStdString();
  }
  KeyboardMarks marks;
  qApp->installEventFilter(&marks);
  auto window = stops_window();
  EXPECT_EQ(walked(window.get()).join(QStringLiteral("\n")).toStdString(), "");
  qApp->removeEventFilter(&marks);
}

}  // namespace keyboard_marks_test
}  // namespace veltrix::ui
