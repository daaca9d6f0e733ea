// The keyboard's mark on the stops that draw none of their own, as the
// tour's keyboard walk sees it: without the marks a box of text, a label of
// links and an empty list take the keyboard unseen; with them every stop
// shows it. A list whose rows were replaced gets its first row as the
// current one when the keyboard comes, so the arrows start there.

#include "veltrix/ui/toolbox/keyboard_marks.hpp"

#include <gtest/gtest.h>

#include <QtCore/QStringListModel>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>
#include <memory>

#include "veltrix/ui/startup/tour_checks.hpp"

namespace veltrix::ui {
namespace keyboard_marks_test {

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
    for (const char* unseen : {"QScrollArea#changes", "QLabel#links", "QListWidget#empty"})
      EXPECT_TRUE(without.contains(QLatin1String(unseen))) << unseen << " is seen without the marks:\n"
                                                          << without.toStdString();
  }
  KeyboardMarks marks;
  qApp->installEventFilter(&marks);
  auto window = stops_window();
  EXPECT_EQ(walked(window.get()).join(QStringLiteral("\n")).toStdString(), "");
  qApp->removeEventFilter(&marks);
}

TEST(KeyboardMarks, AListWhoseRowsWereReplacedStartsTheArrowsAtItsFirstRow) {
  KeyboardMarks marks;
  qApp->installEventFilter(&marks);
  QWidget window;
  auto* column = new QVBoxLayout(&window);
  auto* before = new QLineEdit(&window);
  column->addWidget(before);
  auto* list = new QListView(&window);
  QStringListModel rows(QStringList{QStringLiteral("Dimmer"), QStringLiteral("Shutter")});
  list->setModel(&rows);
  column->addWidget(list);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  list->setFocus(Qt::TabFocusReason);
  before->setFocus(Qt::TabFocusReason);
  // The rows replaced: the toolkit gives the view no current row again.
  rows.setStringList({QStringLiteral("Pan"), QStringLiteral("Tilt"), QStringLiteral("Zoom")});
  ASSERT_FALSE(list->currentIndex().isValid());
  QTest::keyClick(before, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), list);
  EXPECT_EQ(list->currentIndex().row(), 0);
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(list->currentIndex().data().toString(), QStringLiteral("Tilt"));
  qApp->removeEventFilter(&marks);
}

}  // namespace keyboard_marks_test
}  // namespace veltrix::ui
