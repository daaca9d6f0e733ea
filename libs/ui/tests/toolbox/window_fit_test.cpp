// Windows on a laptop's screen (1366 × 768 with a 32 px panel: a room
// 736 high): a window whose default is taller opens within the room, its
// least size held there and its content scrolling; one opened over another
// opens centred over it; one that grows after it shows stays whole, and
// centred over its window until the technician moves it; a sheet
// of a set width widens with the text up to the screen; and the access keys
// chosen for a window's buttons and a menu's items.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include <memory>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

#include "veltrix/ui/toolbox/access_keys.hpp"
#include "veltrix/ui/toolbox/coming_frame.hpp"
#include "veltrix/ui/toolbox/sheet_frame.hpp"
#include "veltrix/ui/toolbox/window_fit.hpp"

namespace veltrix::ui {
namespace window_fit_test {

const QRect kLaptop(0, 32, 1366, 736);

// Shown, and placed once the window system has said where it stands.
void settled(QWidget* window) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
}

// The frame the window system gives a plain window once it stands.
QMargins frame_of_a_window() {
  QWidget probe;
  probe.show();
  settled(&probe);
  return probe.windowHandle()->frameMargins();
}

std::string size_text(QSize size) { return std::to_string(size.width()) + "x" + std::to_string(size.height()); }

// The sizes a window was painted at, in order, each once.
class PaintedSizes final : public QObject {
 public:
  explicit PaintedSizes(QWidget* window) : window_(window) { window->installEventFilter(this); }
  std::vector<std::string> sizes;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const std::string size = size_text(window_->size());
    if (watched == window_ && event->type() == QEvent::Paint && (sizes.empty() || sizes.back() != size))
      sizes.push_back(size);
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget* window_;
};

// A window manager that frames a window only as it maps (X11): the main
// window, taller than the room, is painted once, at the size it keeps,
// where the window manager says beforehand which frame it will get, or a
// window framed earlier in the run tells; with neither it is fitted again
// once framed.
TEST(WindowFit, TheFirstWindowIsPaintedOnceAtTheSizeItKeepsOnceFramed) {
  ScreenRoomForTests room(kLaptop);
  const QMargins frame = frame_of_a_window();
  ASSERT_FALSE(frame.isNull()) << "the window system frames its windows";
  const QSize kept = QSize(1100, 760).boundedTo(kLaptop.size().shrunkBy(frame));
  const std::string kept_text = size_text(kept);
  struct Case {
    const char* what;
    std::optional<QMargins> answer;
    bool framed_before;
    std::vector<std::string> painted;
  };
  for (const Case& c : {Case{"the window manager answers", frame, false, {kept_text}},
                        Case{"a window framed before", std::nullopt, true, {kept_text}},
                        Case{"nothing known", std::nullopt, false, {"1100x736", kept_text}}}) {
    SCOPED_TRACE(c.what);
    const ComingFrameForTests coming(c.answer);
    if (c.framed_before) {
      QWidget before;
      keep_on_screen(&before);
      before.show();
      settled(&before);
      ASSERT_TRUE(QTest::qWaitFor([&] { return coming_frame_margins(&before) == frame; }, 2000))
          << "its frame noted once it stands";
    }
    QWidget window;
    window.resize(1100, 760);
    keep_on_screen(&window);
    PaintedSizes painted(&window);
    window.show();
    settled(&window);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.size() == kept; }, 2000));
    for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
    EXPECT_EQ(painted.sizes, c.painted);
  }
}

// The window manager is asked as the window gets its native window, and
// answers while the window is laid out: the window shows without waiting
// for the answer (asked only as it shows, it waited for the whole of it),
// and where the answer is late it waits only what is left of the wait from
// the asking. Painted once, at the size it keeps, wherever an answer came.
TEST(WindowFit, TheWindowManagerAskedAsTheWindowIsMadeAnswersBeforeItShows) {
  using std::chrono::microseconds;
  ScreenRoomForTests room(kLaptop);
  const QMargins frame = frame_of_a_window();
  ASSERT_FALSE(frame.isNull()) << "the window system frames its windows";
  const std::string kept = size_text(QSize(1100, 760).boundedTo(kLaptop.size().shrunkBy(frame)));
  struct Case {
    const char* what;
    std::optional<QMargins> answer;
    microseconds answered_after;
    bool made_before_shown;
    microseconds waited;
    std::vector<std::string> painted;
  };
  const microseconds laid_out{3000};  // from the native window made to the window shown
  for (const Case& c : {
           Case{"answered while it is laid out", frame, microseconds{2000}, true, microseconds{0}, {kept}},
           Case{"answered after it is laid out", frame, microseconds{5000}, true, microseconds{2000}, {kept}},
           Case{"made as it shows", frame, microseconds{2000}, false, microseconds{2000}, {kept}},
           Case{"never answered", std::nullopt, microseconds{0}, true, microseconds{5000}, {"1100x736", kept}},
       }) {
    SCOPED_TRACE(c.what);
    ComingFrameWaitsForTests manager(c.answer, c.answered_after);
    QWidget window;
    window.resize(1100, 760);
    keep_on_screen(&window);
    PaintedSizes painted(&window);
    if (c.made_before_shown) {
      window.winId();
      EXPECT_EQ(manager.asked, 1) << "asked as its native window is made";
      manager.pass(laid_out);
    }
    window.show();
    EXPECT_EQ(manager.asked, 1);
    EXPECT_EQ(manager.waited.count(), c.waited.count());
    settled(&window);
    EXPECT_TRUE(QTest::qWaitFor([&] { return size_text(window.size()) == kept; }, 2000));
    for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
    EXPECT_EQ(painted.sizes, c.painted);
  }
}

TEST(WindowFit, ATallWindowOpensWithinTheRoomAndScrollsWhatItCannotShow) {
  ScreenRoomForTests room(kLaptop);
  struct Case {
    const char* what;
    QSize opens_at;
    QSize least;
  };
  for (const Case& c : {Case{"the line plan's default", {1100, 900}, {1020, 800}},
                        Case{"a window wider than the screen", {1520, 763}, {1400, 600}},
                        Case{"one that fits", {640, 440}, {520, 320}}}) {
    QWidget window;
    QWidget* content = scrolling_content(&window);
    content->setMinimumSize(c.least);
    auto* column = new QVBoxLayout(content);
    auto* foot = new QPushButton(QStringLiteral("Continue…"));
    column->addStretch(1);
    column->addWidget(foot);
    window.resize(c.opens_at);
    keep_on_screen(&window);
    window.show();
    settled(&window);
    EXPECT_TRUE(kLaptop.contains(window.frameGeometry()))
        << c.what << ": " << window.frameGeometry().width() << "×" << window.frameGeometry().height() << " at "
        << window.frameGeometry().x() << "," << window.frameGeometry().y();
    const QSize frame = window.frameGeometry().size() - window.size();
    EXPECT_EQ(window.size(), c.opens_at.boundedTo(kLaptop.size() - frame)) << c.what;
    auto* scroll = window.findChild<QScrollArea*>(QStringLiteral("windowScroll"));
    ASSERT_NE(scroll, nullptr);
    const bool cut = c.least.height() > kLaptop.height() || c.least.width() > kLaptop.width();
    EXPECT_EQ(scroll->verticalScrollBar()->maximum() > 0 || scroll->horizontalScrollBar()->maximum() > 0, cut)
        << c.what << ": the content scrolls just where the window is smaller than it";
  }
}

TEST(WindowFit, AWindowOpensCentredOverTheOneItOpensOverAndStaysWholeAsItGrows) {
  ScreenRoomForTests room(kLaptop);
  QWidget main;
  main.setGeometry(100, 80, 1100, 600);
  main.show();
  settled(&main);
  struct Case {
    const char* what;
    QSize size;
  };
  for (const Case& c : {Case{"the wire log", {980, 760}}, Case{"Settings", {560, 500}}}) {
    QWidget window;
    window.resize(c.size);
    keep_on_screen(&window, &main);
    window.show();
    settled(&window);
    const QRect frame = window.frameGeometry();
    EXPECT_TRUE(kLaptop.contains(frame)) << c.what;
    EXPECT_LE(std::abs(frame.center().x() - main.frameGeometry().center().x()), 1) << c.what << " opens over the main window";
    if (frame.height() < kLaptop.height()) {
      EXPECT_LE(std::abs(frame.center().y() - main.frameGeometry().center().y()), 1) << c.what;
    }

    // Grown past the screen's foot after it showed (a text size, a step): moved up, held to the room.
    window.setMinimumHeight(std::min(window.height() + 300, kLaptop.height() - (frame.height() - window.height())));
    EXPECT_TRUE(QTest::qWaitFor([&] { return kLaptop.contains(window.frameGeometry()); }, 2000))
        << c.what << " runs past the screen's foot after growing";
  }
}

// Content that arrives after the window showed (a library's list, the load
// test's results, the walk's channels) leaves it centred over its window at
// its new size, as long as it stands where it was placed; a window made for
// a window (About) opens over it as well. Once the technician has moved it,
// it grows from where they put it.
TEST(WindowFit, AWindowWhoseContentArrivesLateStaysCentredOverItsWindowUntilMoved) {
  ScreenRoomForTests room(kLaptop);
  QWidget main;
  main.setGeometry(100, 80, 1100, 600);
  main.show();
  settled(&main);
  struct Made {
    std::unique_ptr<QWidget> window;
    QWidget* content;  // what grows
  };
  struct Case {
    const char* what;
    std::function<Made(QWidget* main)> make;
  };
  const auto grows_in = [](QWidget* window, QVBoxLayout* column) {
    auto* content = new QLabel(QStringLiteral("Reading…"), window);
    content->setMinimumHeight(120);
    column->addWidget(content);
    return content;
  };
  const Case cases[] = {
      {"a sheet",
       [&](QWidget* over) {
         auto sheet = std::make_unique<SheetFrame>(QStringLiteral("PID Library"), std::nullopt, over, 560);
         QWidget* content = grows_in(sheet.get(), sheet->body());
         return Made{std::move(sheet), content};
       }},
      {"a window of its own",
       [&](QWidget* over) {
         auto window = std::make_unique<QWidget>();
         QWidget* content = grows_in(window.get(), new QVBoxLayout(window.get()));
         keep_on_screen(window.get(), over, FitSize::Content);
         return Made{std::move(window), content};
       }},
      {"a window made for the main window",
       [&](QWidget* over) {
         auto about = std::make_unique<QDialog>(over, Qt::Window);
         QWidget* content = grows_in(about.get(), new QVBoxLayout(about.get()));
         keep_on_screen(about.get(), nullptr, FitSize::Content);
         return Made{std::move(about), content};
       }},
  };
  const auto offset_from_over = [&main](const QWidget* window) {
    return window->frameGeometry().center() - main.frameGeometry().center();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Made made = c.make(&main);
    QWidget* window = made.window.get();
    window->show();
    settled(window);
    EXPECT_LE(offset_from_over(window).manhattanLength(), 1) << "opens over the main window";

    const int before = window->height();
    made.content->setMinimumHeight(420);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->height() >= before + 300; }, 2000)) << "grows with its content";
    for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
    EXPECT_LE(offset_from_over(window).manhattanLength(), 1)
        << "grown from " << before << " to " << window->height() << ", it stands off by "
        << offset_from_over(window).x() << "," << offset_from_over(window).y();
    EXPECT_TRUE(kLaptop.contains(window->frameGeometry()));

    // Moved by the technician: it stays where they put it as it grows.
    window->move(window->x() - 200, kLaptop.top() + 10);
    for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
    const QPoint put = window->frameGeometry().topLeft();
    const int moved_height = window->height();
    made.content->setMinimumHeight(480);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->height() >= moved_height + 60; }, 2000));
    EXPECT_EQ(window->frameGeometry().topLeft(), put) << "moved by hand, it grows from where it was put";
  }
}

// A sheet of a set width (Finish Repair's 460, Match Other Units' 560, a
// library's 1000) widens with the text size, never past the screen's room.
TEST(WindowFit, ASetWidthSheetWidensWithTheTextUpToTheScreen) {
  ScreenRoomForTests room(kLaptop);
  struct Case {
    int points;
    double scale;
    int wide;
  };
  for (const Case& c : {Case{460, 1.0, 460}, Case{460, 2.0, 920}, Case{560, 2.0, 1120}, Case{1000, 2.0, 1366}}) {
    QWidget window;
    window.setProperty("textScale", c.scale);
    SheetFrame sheet(QStringLiteral("Finish Repair"), std::nullopt, &window, c.points);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    const int frame = sheet.frameGeometry().width() - sheet.width();
    EXPECT_EQ(sheet.width(), std::min(c.wide, kLaptop.width() - frame)) << c.points << " at " << c.scale;
  }
}

// A sheet of a set width shown before its frame is known (the window
// manager's answer late, no window framed before it) counts its frame once
// it stands: whole within the room, not a frame's width past it, whether
// the text size came before the sheet was made or after.
TEST(WindowFit, ASetWidthSheetShownBeforeItsFrameIsKnownTakesTheRoomItsFrameLeaves) {
  ScreenRoomForTests room(kLaptop);
  const QMargins frame = frame_of_a_window();
  ASSERT_FALSE(frame.isNull()) << "the window system frames its windows";
  const int wide = kLaptop.width() - frame.left() - frame.right();
  struct Case {
    const char* what;
    std::optional<QMargins> answer;
    int points;
    bool scale_later;
  };
  for (const Case& c : {Case{"the window manager answers", frame, 720, false},
                        Case{"no answer, nothing framed before", std::nullopt, 720, false},
                        Case{"no answer, the text size set after it was made", std::nullopt, 720, true},
                        Case{"no answer, a wider set width", std::nullopt, 760, false}}) {
    SCOPED_TRACE(c.what);
    const ComingFrameForTests coming(c.answer);
    QWidget window;
    if (!c.scale_later) window.setProperty("textScale", 2.0);
    SheetFrame sheet(QStringLiteral("Sweep Modes"), std::nullopt, &window, c.points);
    if (c.scale_later) window.setProperty("textScale", 2.0);
    sheet.show();
    settled(&sheet);
    EXPECT_TRUE(QTest::qWaitFor([&] { return sheet.width() == wide; }, 2000))
        << sheet.width() << " wide, " << wide << " leaves the frame within the room";
    EXPECT_LE(sheet.frameGeometry().width(), kLaptop.width());
  }
}

TEST(AccessKeys, EachTextGetsAFreeLetterWordStartsFirst) {
  struct Case {
    std::vector<const char*> texts;
    std::vector<const char*> keyed;
  };
  const Case cases[] = {
      {{"Cancel", "Continue…"}, {"&Cancel", "C&ontinue…"}},
      {{"Skip", "Fail", "Pass"}, {"&Skip", "&Fail", "&Pass"}},
      {{"Take Snapshot", "Scan All Fixtures", "Set Label…"}, {"&Take Snapshot", "&Scan All Fixtures", "Set &Label…"}},
      {{"&Save", "Stop"}, {"&Save", "S&top"}},  // a key of its own is kept and taken
      {{"R&D notes", "Rd"}, {"R&D notes", "&Rd"}},
      {{"A", "a"}, {"&A", "a"}},  // no letter left: left as it is
  };
  for (const Case& c : cases) {
    QSet<QChar> taken;
    for (const char* own : c.texts)
      if (const QChar key = access_key_of(QString::fromUtf8(own)); !key.isNull()) taken.insert(key);
    for (std::size_t i = 0; i < c.texts.size(); ++i)
      EXPECT_EQ(with_access_key(QString::fromUtf8(c.texts[i]), taken), QString::fromUtf8(c.keyed[i])) << c.texts[i];
  }
  EXPECT_EQ(access_key_of(QStringLiteral("Tom && Jerry")), QChar());
}

// A menu's items each get a key where the letters allow: an earlier item
// moves to another of its letters where a later one has none other left
// (the first-come choice had left it out), the first-come choice stands
// where it leaves none out, and only where the items have fewer letters
// than there are items does one share its first letter.
TEST(AccessKeys, EveryItemOfAMenuGetsOneWhereTheLettersAllow) {
  struct Case {
    const char* what;
    std::vector<const char*> texts;
    std::vector<const char*> keyed;
  };
  const Case cases[] = {
      {"as the toolkits choose", {"Cancel", "Continue…", "Close"}, {"&Cancel", "C&ontinue…", "C&lose"}},
      {"the first moves over for the last", {"Ab", "A"}, {"A&b", "&A"}},
      {"a chain of moves", {"Ab", "Bc", "B"}, {"&Ab", "B&c", "&B"}},
      {"a key of its own is kept", {"&Save", "Sa", "S"}, {"&Save", "S&a", "&S"}},
      {"fewer letters than items", {"Ab", "Ba", "AB"}, {"&Ab", "&Ba", "&AB"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QMenu menu;
    for (const char* text : c.texts) menu.addAction(QString::fromUtf8(text));
    give_access_keys(&menu);
    QStringList keyed;
    for (QAction* item : menu.actions()) keyed << item->text();
    QStringList expected;
    for (const char* text : c.keyed) expected << QString::fromUtf8(text);
    EXPECT_EQ(keyed, expected);
  }
}

TEST(AccessKeys, AMenusItemsAndAWindowsButtonsEachHaveTheirOwn) {
  QMenu menu;
  for (const char* title : {"Connect…", "Disconnect", "Rediscover", "Take Snapshot", "Stop Reading"})
    menu.addAction(QString::fromUtf8(title));
  menu.addSeparator();
  give_access_keys(&menu);
  QSet<QChar> keys;
  for (QAction* item : menu.actions()) {
    if (item->isSeparator()) continue;
    const QChar key = access_key_of(item->text());
    EXPECT_FALSE(key.isNull()) << item->text().toStdString();
    EXPECT_FALSE(keys.contains(key)) << item->text().toStdString();
    keys.insert(key);
  }

  QWidget window;
  auto* row = new QVBoxLayout(&window);
  for (const char* title : {"Cancel", "Save", "Repair Sheet…"}) row->addWidget(new QPushButton(QString::fromUtf8(title)));
  window.show();
  give_access_keys(&window);
  QStringList texts;
  for (auto* button : window.findChildren<QPushButton*>()) texts << button->text();
  EXPECT_EQ(texts, (QStringList{"&Cancel", "&Save", "&Repair Sheet…"}));
}

}  // namespace window_fit_test
}  // namespace veltrix::ui
