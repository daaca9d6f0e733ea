// The sheet frame from the keyboard: Tab goes in reading order, the body's
// controls (those made while the sheet shows too), the button row from
// left to right, the heading's help, and round to the body again.

#include <gtest/gtest.h>

#include <QtCore/QStringList>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "veltrix/ui/toolbox/sheet_frame.hpp"

namespace veltrix::ui {
namespace sheet_frame_test {

QLineEdit* field(SheetFrame& sheet, const char* name) {
  auto* edit = new QLineEdit(&sheet);
  edit->setObjectName(QString::fromLatin1(name));
  sheet.body()->addWidget(edit);
  return edit;
}

// The names Tab passes from `start` round to it, at most 20.
QStringList tab_round(SheetFrame& sheet, QWidget* start) {
  sheet.activateWindow();
  (void)QTest::qWaitFor([&] { return sheet.isActiveWindow(); }, 2000);
  start->setFocus(Qt::TabFocusReason);
  QStringList passed;
  for (int step = 0; step < 20; ++step) {
    QTest::keyClick(sheet.focusWidget(), Qt::Key_Tab);
    passed << sheet.focusWidget()->objectName();
    if (sheet.focusWidget() == start) break;
  }
  return passed;
}

TEST(SheetFrameKeys, TabGoesInReadingOrder) {
  struct Row {
    const char* what;
    bool leading, extra;
    const char* from_first;  // what Tab passes from the first field round to it
  };
  const Row rows[] = {
      {"Cancel and the default", false, false, "second > late > sheetCancel > work > sheetHelp > first"},
      {"a leading button and another", true, true,
       "second > late > leading > sheetCancel > work > extra > sheetHelp > first"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    SheetFrame sheet(QStringLiteral("Set Label"), QStringLiteral("4D50:0A1B2C3D"));
    QLineEdit* first = field(sheet, "first");
    field(sheet, "second");
    sheet.add_default_button(QStringLiteral("Set Label"))->setObjectName(QStringLiteral("work"));
    if (row.extra) sheet.add_button(QStringLiteral("Preview"))->setObjectName(QStringLiteral("extra"));
    if (row.leading) sheet.add_leading_button(QStringLiteral("File"))->setObjectName(QStringLiteral("leading"));
    sheet.set_help(QStringLiteral("label"), {});
    sheet.show();
    // A control the body gains while it shows (a step's, a row's).
    field(sheet, "late");
    QCoreApplication::processEvents();
    EXPECT_EQ(tab_round(sheet, first).join(QStringLiteral(" > ")).toStdString(), row.from_first);
  }
}

}  // namespace sheet_frame_test
}  // namespace veltrix::ui
