// The sheet frame's keys and running indicator, its height following content
// that arrives or goes once it shows (never past the screen), the presenter's order, write-back and
// re-creation, and the symbol drawings.

#include "veltrix/ui/shell/sheet_presenter.hpp"

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <cstdlib>

#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/testing/qt/settle.hpp"
#include "veltrix/ui/toolbox/first_focus.hpp"
#include "veltrix/ui/toolbox/sheet_frame.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/window_fit.hpp"

namespace veltrix::ui {
namespace sheet_presenter_test {

using veltrix::testing::wait_until;

TEST(SheetFrame, EscapeRespectsADisabledCancelAndReturnPressesTheDefault) {
  QWidget host;
  host.show();
  SheetFrame sheet(QStringLiteral("Set Label"), QStringLiteral("7FF1:00000001"), &host);
  QPushButton* save = sheet.add_default_button(QStringLiteral("Save"));
  int saved = 0;
  QObject::connect(save, &QPushButton::clicked, [&] { ++saved; });
  EXPECT_TRUE(save->isDefault());
  sheet.open();
  sheet.cancel_button()->setEnabled(false);
  QTest::keyClick(&sheet, Qt::Key_Escape);
  EXPECT_TRUE(sheet.isVisible());
  QTest::keyClick(&sheet, Qt::Key_Return);
  EXPECT_EQ(saved, 1);
  EXPECT_FALSE(sheet.running());
  sheet.set_running(true);
  EXPECT_TRUE(sheet.running());
  sheet.cancel_button()->setEnabled(true);
  QTest::keyClick(&sheet, Qt::Key_Escape);
  EXPECT_FALSE(sheet.isVisible());
  EXPECT_EQ(sheet.result(), QDialog::Rejected);
}

struct State {
  std::optional<QString> first, second;
  int first_writes = 0, second_writes = 0;
};

// A sheet opened small (a waiting line) whose content then arrives, with
// lines that wrap at its width: it grows until nothing overlaps.
TEST(SheetFrame, GrowsToContentThatArrivesAfterItShows) {
  QWidget host;
  host.show();
  SheetFrame sheet(QStringLiteral("Behavior Check"), std::nullopt, &host, 320);
  sheet.set_symbol(QStringLiteral("checklist"), [](const QPalette&) { return QColor(Qt::blue); },
                   QStringLiteral("A caption long enough to wrap under the heading."));
  sheet.open();
  ASSERT_TRUE(wait_until([&] { return sheet.isVisible(); }));
  const int before = sheet.height();
  QLabel* last = nullptr;
  for (int row = 0; row < 6; ++row) {
    last = new QLabel(QStringLiteral("Rule %1: a note long enough to wrap over two or three lines at this width.").arg(row));
    last->setWordWrap(true);
    sheet.body()->addWidget(last);
  }
  ASSERT_TRUE(wait_until([&] { return last->isVisible(); }));
  ASSERT_TRUE(testing::settled());
  EXPECT_GT(sheet.height(), before);
  EXPECT_GE(sheet.height(), sheet.layout()->totalHeightForWidth(sheet.width()));
  const int bottom = last->mapTo(&sheet, QPoint(0, last->height())).y();
  EXPECT_LE(bottom, sheet.cancel_button()->mapTo(&sheet, QPoint(0, 0)).y()) << "the last line runs over the buttons";

  // The rules go again (a page replacing its waiting line): the sheet
  // shrinks to what is left, not keeping the room it once needed.
  const int grown = sheet.height();
  for (QLabel* rule : sheet.findChildren<QLabel*>())
    if (rule->text().startsWith(QStringLiteral("Rule "))) delete rule;
  ASSERT_TRUE(wait_until([&] { return sheet.height() < grown; }));
  ASSERT_TRUE(testing::settled());
  EXPECT_EQ(sheet.height(), before);
}

// Content taller than the screen: the sheet keeps to the screen's available height.
TEST(SheetFrame, NeverTallerThanTheScreen) {
  // The screen the platform reports, where the dialog places itself too.
  const ScreenRoomForTests real(QGuiApplication::primaryScreen()->availableGeometry());
  QWidget host;
  host.show();
  SheetFrame sheet(QStringLiteral("Repair Sheet"), std::nullopt, &host, 320);
  sheet.open();
  ASSERT_TRUE(wait_until([&] { return sheet.isVisible(); }));
  QString words;
  for (int line = 0; line < 400; ++line)
    words += QStringLiteral("A line of the unit's history that wraps. ");
  auto* history = new QLabel(words);
  history->setWordWrap(true);
  sheet.body()->addWidget(history);
  ASSERT_TRUE(wait_until([&] { return history->isVisible(); }));
  ASSERT_TRUE(testing::settled());
  const int room = sheet.screen()->availableGeometry().height();
  EXPECT_GT(sheet.layout()->totalHeightForWidth(sheet.width()), room);
  EXPECT_LE(sheet.height(), room);

  // The content scrolls between the heading and the buttons, which stay whole.
  const QRect buttons(sheet.cancel_button()->mapTo(&sheet, QPoint(0, 0)),
                      sheet.cancel_button()->size());
  EXPECT_TRUE(sheet.rect().contains(buttons)) << "Cancel is cut off at the sheet's foot";
  auto* scroll = sheet.findChild<QScrollArea*>(QStringLiteral("sheetScroll"));
  ASSERT_NE(scroll, nullptr);
  EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
  scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
  const int history_end = history->mapTo(scroll->viewport(), QPoint(0, history->height())).y();
  EXPECT_LE(history_end, scroll->viewport()->height() + 1)
      << "the history's last line scrolls into view";
}

// A body of `lines` wrapping lines, for a sheet of some height.
QLabel* sheet_placement_lines(int lines) {
  QString words;
  for (int line = 0; line < lines; ++line) words += QStringLiteral("A rule of the behaviour check that wraps at the sheet's width. ");
  auto* body = new QLabel(words);
  body->setWordWrap(true);
  return body;
}

// Where a sheet opens: centred over its window where the screen has room
// for that, and always whole on the screen, its frame (the title bar)
// included, also over a window at the screen's corner or edge and with
// content taller than the screen.
TEST(SheetFrame, OpensCentredOverItsWindowAndWholeOnTheScreen) {
  // The screen the platform reports, where the dialog places itself too.
  const ScreenRoomForTests real(QGuiApplication::primaryScreen()->availableGeometry());
  const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
  struct Case {
    const char* name;
    QRect window;  // the window it is a sheet of, from the room's top-left
    int lines;
    bool centred;  // room for it centred over its window
  };
  const Case cases[] = {
      {"a window placed mid-screen", {120, 100, 560, 400}, 4, true},
      {"a window at the screen's corner", {0, 0, 240, 160}, 12, false},
      {"a window against the right edge", {room.width() - 200, 120, 400, 300}, 6, false},
      {"a window at the screen's foot", {150, room.height() - 120, 500, 300}, 6, false},
      {"content taller than the screen", {120, 100, 560, 400}, 400, false},
      {"content taller than the screen over a low window", {100, room.height() - 200, 400, 300}, 400, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget host;
    host.setGeometry(c.window.translated(room.topLeft()));
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    SheetFrame sheet(QStringLiteral("Behavior Check"), std::nullopt, &host, 320);
    sheet.body()->addWidget(sheet_placement_lines(c.lines));
    sheet.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    ASSERT_TRUE(testing::settled());  // the window system's report of its place taken in
    const QRect frame = sheet.frameGeometry();
    EXPECT_TRUE(room.contains(frame)) << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                      << frame.height() << " beyond the room " << room.width() << "x"
                                      << room.height();
    EXPECT_TRUE(room.contains(QRect(sheet.cancel_button()->mapToGlobal(QPoint(0, 0)), sheet.cancel_button()->size())))
        << "Cancel below the screen";
    if (c.centred) {
      EXPECT_LE(std::abs(frame.center().x() - host.frameGeometry().center().x()), 4);
      EXPECT_LE(std::abs(frame.center().y() - host.frameGeometry().center().y()), 4);
    }
    if (c.lines > 100) {
      EXPECT_EQ(frame.top(), room.top()) << "a sheet as tall as the screen starts at its top";
    }
  }
}

// A sheet that stands low on the screen and grows stays whole on it,
// moved up no more than it must and not sideways; grown past the screen's
// height it is held to it, its title bar at the screen's top.
TEST(SheetFrame, GrowingAfterItShowsKeepsItOnTheScreen) {
  // The screen the platform reports, where the dialog places itself too.
  const ScreenRoomForTests real(QGuiApplication::primaryScreen()->availableGeometry());
  const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
  QWidget host;
  host.setGeometry(room.adjusted(40, 40, -40, -40));
  host.show();
  SheetFrame sheet(QStringLiteral("Behavior Check"), std::nullopt, &host, 320);
  sheet.open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
  ASSERT_TRUE(testing::settled());
  sheet.move(room.left() + 40, room.bottom() - sheet.frameGeometry().height() - 10);
  ASSERT_TRUE(wait_until([&] { return sheet.frameGeometry().left() == room.left() + 40; }));
  const int before = sheet.height();
  QLabel* rules = sheet_placement_lines(12);
  sheet.body()->addWidget(rules);
  ASSERT_TRUE(wait_until([&] { return rules->isVisible() && sheet.height() > before; }));
  ASSERT_TRUE(testing::settled());
  EXPECT_TRUE(room.contains(sheet.frameGeometry())) << "the grown sheet runs past the screen's foot";
  EXPECT_EQ(sheet.frameGeometry().bottom(), room.bottom()) << "moved up further than it had to";
  EXPECT_EQ(sheet.frameGeometry().left(), room.left() + 40) << "moved sideways though it fitted";

  sheet.body()->addWidget(sheet_placement_lines(400));
  ASSERT_TRUE(wait_until([&] { return sheet.frameGeometry().height() >= room.height() - 2; }));
  ASSERT_TRUE(testing::settled());
  EXPECT_TRUE(room.contains(sheet.frameGeometry()));
  EXPECT_EQ(sheet.frameGeometry().top(), room.top()) << "the title bar out of reach";
}

TEST(SheetPresenter, OneAtATimeInTableOrderWithWriteBackAndNewIdentity) {
  QWidget host;
  host.show();
  State state;
  SheetPresenter presenter(&host);
  const auto make = [](QWidget* h) { return new SheetFrame(QStringLiteral("Sheet"), std::nullopt, h); };
  presenter.add({QStringLiteral("first"), [&] { return state.first; }, make, [&] {
                   ++state.first_writes;
                   state.first.reset();
                 }});
  presenter.add({QStringLiteral("second"), [&] { return state.second; }, make, [&] {
                   ++state.second_writes;
                   state.second.reset();
                 }});
  state.second = QStringLiteral("B");
  state.first = QStringLiteral("A");
  presenter.refresh();
  ASSERT_EQ(presenter.current_id(), QStringLiteral("first"));
  EXPECT_EQ(presenter.current()->windowModality(), Qt::WindowModal);

  // Another identity builds the sheet anew, with no write-back for the old one.
  QDialog* before = presenter.current();
  state.first = QStringLiteral("A2");
  presenter.refresh();
  EXPECT_NE(presenter.current(), before);
  EXPECT_EQ(state.first_writes, 0);

  // Any close writes back; the waiting sheet follows.
  presenter.current()->reject();
  EXPECT_EQ(state.first_writes, 1);
  ASSERT_TRUE(wait_until([&] { return presenter.current_id() == QStringLiteral("second"); }));

  // The state cleared elsewhere: the sheet goes without a write-back.
  state.second.reset();
  presenter.refresh();
  EXPECT_EQ(presenter.current(), nullptr);
  EXPECT_EQ(state.second_writes, 0);
}

TEST(SheetPresenter, SheetsAreDialogsOfTheHostTitledByWhatTheyAre) {
  QWidget host;
  host.show();
  std::optional<QString> up;
  QString heading = QStringLiteral("Repair Sheet");
  SheetPresenter presenter(&host);
  presenter.set_unit_title([](const QString& uid) {
    return uid == QLatin1String("7FF1:00000001") ? QStringLiteral("AURA-07") : QString();
  });
  presenter.add({QStringLiteral("sheet"), [&] { return up; },
                 [&](QWidget* h) { return new SheetFrame(heading, std::nullopt, h); }, [&] { up.reset(); }});
  up = QStringLiteral("7FF1:00000001");
  presenter.refresh();
  QDialog* sheet = presenter.current();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->windowTitle(), QString::fromUtf8("Repair Sheet — AURA-07 — Veltrix"));
  EXPECT_EQ(sheet->parentWidget(), &host);
  EXPECT_EQ(sheet->windowType(), Qt::Dialog);
  EXPECT_FALSE(sheet->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(sheet->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(sheet->windowFlags().testFlag(Qt::WindowCloseButtonHint));
  // A heading that changes with the state retitles the window.
  sheet->findChild<QLabel*>(QStringLiteral("sheetHeading"))->setText(QStringLiteral("Label for AURA-07"));
  presenter.refresh();
  EXPECT_EQ(sheet->windowTitle(), QString::fromUtf8("Label for AURA-07 — Veltrix"));

  struct Row {
    const char* what;
    const char* unit;
    const char* title;
  };
  const Row rows[] = {
      {"Repair Sheet", "AURA-07", "Repair Sheet — AURA-07 — Veltrix"},
      {"Label for AURA-07", "AURA-07", "Label for AURA-07 — Veltrix"},
      {"GDTF Library", "", "GDTF Library — Veltrix"},
      {"", "", "Veltrix"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(sheet_window_title(QString::fromUtf8(row.what), QString::fromUtf8(row.unit)),
              QString::fromUtf8(row.title));
}

TEST(SheetFrame, OpensWithTheKeyboardWhereTheTechnicianTypesFirst) {
  QWidget host;
  host.show();
  {
    // The default button is made first and the field after: the field still takes the keys.
    SheetFrame sheet(QStringLiteral("Set Label"), std::nullopt, &host);
    QPushButton* save = sheet.add_default_button(QStringLiteral("Save"));
    auto* hidden = new QLineEdit(&sheet);
    hidden->hide();
    sheet.body()->addWidget(hidden);
    auto* field = new QLineEdit(&sheet);
    sheet.body()->addWidget(field);
    sheet.open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    EXPECT_EQ(QApplication::focusWidget(), field) << "the first shown field, never a hidden one";
    EXPECT_EQ(first_focus(&sheet, save), save) << "a sheet may name its own";
    sheet.reject();
  }
  {
    // No field: Return's button has the keyboard; Ctrl+W closes as Escape does.
    SheetFrame sheet(QStringLiteral("Repair Sheet"), std::nullopt, &host);
    QPushButton* done = sheet.add_default_button(QStringLiteral("Done"));
    sheet.open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    EXPECT_EQ(QApplication::focusWidget(), done);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(sheet.isVisible());
  }
}

TEST(SymbolIcons, EveryMainWindowSymbolIsDrawnInItsColour) {
  for (const char* name : {"cable.connector", "arrow.clockwise", "camera", "light.beacon.max", "light.beacon.max.fill",
                           "xmark.circle", "checkmark.circle", "externaldrive.badge.exclamationmark",
                           "lightbulb.slash", "sparkles", "waveform.path.ecg", "exclamationmark.triangle.fill",
                           "hand.raised", "doc.text.magnifyingglass", "rectangle.split.3x1", "questionmark.circle"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(has_symbol(QString::fromLatin1(name)));
    const QImage image = symbol_pixmap(QString::fromLatin1(name), QColor(0xD8, 0x35, 0x2A), 24).toImage();
    bool coloured = false;
    for (int y = 0; y < image.height() && !coloured; ++y)
      for (int x = 0; x < image.width() && !coloured; ++x) {
        const QColor pixel = image.pixelColor(x, y);
        coloured = pixel.alpha() == 255 && pixel.red() == 0xD8 && pixel.green() == 0x35;
      }
    EXPECT_TRUE(coloured);
  }
  EXPECT_FALSE(has_symbol(QStringLiteral("no.such.symbol")));
  EXPECT_TRUE(symbol_pixmap(QStringLiteral("no.such.symbol"), Qt::black, 16).isNull());
  SymbolImage image(QStringLiteral("hand.raised"), std::nullopt, 14);
  EXPECT_EQ(image.property("symbol").toString(), QStringLiteral("hand.raised"));
}

}  // namespace sheet_presenter_test
}  // namespace veltrix::ui
