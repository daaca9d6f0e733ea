// The tour's checks, each shown able to fail: a window with one planted
// fault per row is looked at (or walked by Tab), and the check names it; a
// window without any is found clean by all of them.

#include "veltrix/ui/startup/tour_checks.hpp"

#include <gtest/gtest.h>

#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>
#include <functional>
#include <memory>

namespace veltrix::ui {
namespace tour_checks_test {

// About a hundred characters, too long for one line in the windows below, so how it is wrapped
// decides whether it fits.
const QString kLong = QStringLiteral(
    "Download the fixture's file from the share and keep it in your local library, where the bench finds it");

// The application's font at a size in pixels, so that the planted heights do not change with the
// screen's resolution.
QFont pixels(int size) {
  QFont font = QApplication::font();
  font.setPixelSize(size);
  return font;
}

// A window of `width` × `height` holding what `fill` puts in its column.
std::unique_ptr<QWidget> window_of(int width, int height, const std::function<void(QWidget*, QVBoxLayout*)>& fill) {
  // The layout and the widgets that fill adds belong to the window, and deleting it deletes them.
  // The size is set last, when the content is in place; a minimum size in the content can still
  // make the shown window larger.
  auto window = std::make_unique<QWidget>();
  auto* column = new QVBoxLayout(window.get());
  fill(window.get(), column);
  window->resize(width, height);
  return window;
}

// A control that takes the keyboard and draws the same with it as without.
class Unmarked final : public QWidget {
 public:
  explicit Unmarked(QWidget* parent) : QWidget(parent) {
    // The class has no Q_OBJECT, so Qt reports its class name as QWidget. That is why the expected
    // faults read "QWidget#unmarked" and "QWidget#proposed".
    setObjectName(QStringLiteral("unmarked"));
    setFocusPolicy(Qt::StrongFocus);
    // A plain widget has no size hint; without a minimum the layout could leave it next to no room
    // to be seen in.
    setMinimumSize(60, 24);
  }

 protected:
  // Never asks whether it has the focus, so the pixels are the same either way.
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::darkGray); }
};

// One row of the table. The window is made by a function, so each is built only when its turn
// comes and no two are open together.
struct Planted {
  const char* check;
  // True sends the window through the Tab walk, which needs an active window; false has it looked
  // at as it stands.
  bool by_keys;
  std::function<std::unique_ptr<QWidget>()> make;
  const char* fault;  // what the fault line says; empty: no fault at all
};

TEST(TourChecks, EachCheckNamesItsPlantedFaultAndACleanWindowHasNone) {
  const std::vector<Planted> rows{
      {"a clean window", false,
       [] {
         return window_of(420, 300, [](QWidget* w, QVBoxLayout* column) {
           auto* words = new QLabel(kLong, w);
           words->setWordWrap(true);
           column->addWidget(words);
           column->addWidget(new QLineEdit(w));
           auto* list = new QListWidget(w);
           list->addItems({QStringLiteral("one"), QStringLiteral("two")});
           column->addWidget(list);
           column->addWidget(new QPushButton(QStringLiteral("&Done"), w));
         });
       },
       ""},
      {"a clean window by the keys", true,
       [] {
         return window_of(420, 300, [](QWidget* w, QVBoxLayout* column) {
           column->addWidget(new QLineEdit(w));
           auto* note = new QPlainTextEdit(w);
           // By default a plain text edit takes Tab as text. Without this line the row would show
           // the very fault that the last row plants.
           note->setTabChangesFocus(true);
           column->addWidget(note);
           column->addWidget(new QPushButton(QStringLiteral("&Done"), w));
         });
       },
       ""},
      {"a row lower than its text's line", false,
       [] {
         return window_of(420, 300, [](QWidget* w, QVBoxLayout* column) {
           auto* table = new QTableWidget(3, 1, w);
           table->setObjectName(QStringLiteral("rows"));
           for (int row = 0; row < 3; ++row) {
             auto* item = new QTableWidgetItem(QStringLiteral("GET SLOT_DESCRIPTION"));
             // Text 30 px high goes into rows of 18 px, so the line cannot fit.
             item->setFont(pixels(30));
             table->setItem(row, 0, item);
           }
           // The style's own minimum may be more than 18 px and would hold the rows higher, so it
           // is lowered first. The 17 px in the fault are the 18 less one pixel for the grid line.
           table->verticalHeader()->setMinimumSectionSize(0);
           table->verticalHeader()->setDefaultSectionSize(18);
           table->setTabKeyNavigation(false);
           column->addWidget(table);
         });
       },
       "row 1 of QTableWidget#rows is 17 px high, lower than its text's"},
      {"a paragraph wider than its window", false,
       [] {
         // Built by hand without a layout, which would have squeezed the label to the window. It
         // runs from 10 to 710 in a window 300 wide: the text is wrapped, but at an edge nobody
         // sees.
         auto window = std::make_unique<QWidget>();
         window->resize(300, 200);
         auto* words = new QLabel(kLong, window.get());
         words->setObjectName(QStringLiteral("wide"));
         words->setWordWrap(true);
         words->setGeometry(10, 10, 700, 80);
         return window;
       },
       "past what its window shows, neither wrapped nor elided"},
      {"a paragraph wider than its box, which scrolls not sideways", false,
       [] {
         return window_of(300, 200, [](QWidget* w, QVBoxLayout* column) {
           auto* box = new QScrollArea(w);
           // With the sideways bar off, what lies beyond the box's width cannot be scrolled to.
           // The area is not told to resize its widget, so the label keeps its 700 px.
           box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
           auto* words = new QLabel(kLong);
           words->setWordWrap(true);
           words->setFixedWidth(700);
           box->setWidget(words);
           column->addWidget(box);
         });
       },
       "past what its window shows, neither wrapped nor elided"},
      {"a control outside its window", false,
       [] {
         auto window = std::make_unique<QWidget>();
         window->resize(300, 200);
         auto* sign_in = new QPushButton(QStringLiteral("&Sign In"), window.get());
         sign_in->setObjectName(QStringLiteral("signIn"));
         // Reaches from 260 to 380 in a window 300 wide, so 80 of its 120 px are outside.
         sign_in->setGeometry(260, 20, 120, 30);
         return window;
       },
       "QPushButton#signIn stands outside what its window shows"},
      {"a control shown only by scrolling while the window has room", false,
       [] {
         return window_of(300, 200, [](QWidget* w, QVBoxLayout* column) {
           auto* box = new QScrollArea(w);
           box->setObjectName(QStringLiteral("banner"));
           box->setWidgetResizable(true);
           auto* inside = new QWidget;
           auto* lines = new QVBoxLayout(inside);
           auto* tall = new QLabel(QStringLiteral("This fixture describes 3 parameters"), inside);
           // The area fits its content to itself, but not below the content's minimum. These 400
           // px in a window 200 high push the button under the visible part.
           tall->setMinimumHeight(400);
           lines->addWidget(tall);
           auto* capture = new QPushButton(QStringLiteral("&Capture"), inside);
           capture->setObjectName(QStringLiteral("capture"));
           lines->addWidget(capture);
           // Set once the inner layout is filled, since the scroll area shows its widget by the
           // size its layout asks for. The area then owns it, which is why it was made without a
           // parent.
           box->setWidget(inside);
           column->addWidget(box);
         });
       },
       "QPushButton#capture is shown only by scrolling QScrollArea#banner"},
      {"a drawn control shown only by scrolling while a step's page beside it has rows to spare", false,
       [] {
         return window_of(500, 400, [](QWidget* w, QVBoxLayout* column) {
           auto* box = new QScrollArea(w);
           box->setObjectName(QStringLiteral("maps"));
           box->setWidgetResizable(true);
           // The box stays at 120 px while its content is over 2,000 high, so the control at the
           // end is reached by scrolling alone.
           box->setFixedHeight(120);
           auto* inside = new QWidget;
           auto* maps = new QVBoxLayout(inside);
           auto* current = new QLabel(QStringLiteral("Current"), inside);
           current->setMinimumHeight(2000);
           maps->addWidget(current);
           // Drawn by its own paint code and not one of Qt's stock controls, so the check has to
           // recognise it without knowing its class.
           auto* proposed = new Unmarked(inside);
           proposed->setObjectName(QStringLiteral("proposed"));
           maps->addWidget(proposed);
           box->setWidget(inside);
           column->addWidget(box);
           auto* page = new QWidget(w);
           auto* rows = new QVBoxLayout(page);
           rows->addWidget(new QLineEdit(page));
           // The stretch takes up the height the page does not need. These are the spare rows the
           // box above could have been given.
           rows->addStretch(1);
           rows->addWidget(new QPushButton(QStringLiteral("C&ontinue"), page));
           column->addWidget(page, 1);
         });
       },
       "QWidget#proposed is shown only by scrolling QScrollArea#maps"},
      {"a pane narrower than a readable line beside one with room", false,
       [] {
         return window_of(900, 300, [](QWidget* w, QVBoxLayout* column) {
           auto* panes = new QSplitter(w);
           auto* topics = new QListWidget(panes);
           topics->setObjectName(QStringLiteral("topics"));
           auto* page = new QLabel(kLong, panes);
           page->setObjectName(QStringLiteral("page"));
           page->setWordWrap(true);
           // Both panes joined the splitter when they were made, the topics first. Adding them
           // again moves them, so the page comes first and gets the 60 of the sizes below; without
           // this the topics would be the narrow pane.
           panes->addWidget(page);
           panes->addWidget(topics);
           panes->setSizes({60, 800});
           column->addWidget(panes);
         });
       },
       "QLabel#page is"},
      {"a mark lower than the text's x-height", false,
       [] {
         return window_of(300, 200, [](QWidget* w, QVBoxLayout* column) {
           auto* dot = new QLabel(w);
           dot->setObjectName(QStringLiteral("statusDot"));
           dot->setFont(pixels(30));
           // 5 px beside text set at 30 px, whose small letters stand clearly higher than that.
           QPixmap five(5, 5);
           five.fill(Qt::green);
           dot->setPixmap(five);
           column->addWidget(dot);
           auto* status = new QLabel(QStringLiteral("Simulator"), w);
           status->setFont(pixels(30));
           column->addWidget(status);
         });
       },
       "the mark QLabel#statusDot is 5 px, lower than the x-height"},
      {"a stop that takes the keyboard unseen", true,
       [] {
         return window_of(300, 200, [](QWidget* w, QVBoxLayout* column) {
           // A field on either side lets the walk arrive at the unmarked control by Tab and leave
           // it again.
           column->addWidget(new QLineEdit(w));
           column->addWidget(new Unmarked(w));
           column->addWidget(new QLineEdit(w));
         });
       },
       "QWidget#unmarked takes the keyboard unseen"},
      {"a field a Tab changes", true,
       [] {
         return window_of(300, 200, [](QWidget* w, QVBoxLayout* column) {
           column->addWidget(new QLineEdit(w));
           // Left at its default, in which Tab is typed into the text and the focus stays.
           auto* shop = new QPlainTextEdit(w);
           shop->setObjectName(QStringLiteral("repairSheetShop"));
           column->addWidget(shop);
           column->addWidget(new QPushButton(QStringLiteral("&Done"), w));
         });
       },
       "Tab typed into QPlainTextEdit#repairSheetShop instead of moving on"},
  };
  for (const Planted& row : rows) {
    SCOPED_TRACE(row.check);
    std::unique_ptr<QWidget> window = row.make();
    window->show();
    // Sizes and positions are final only when the window is on the screen, and both kinds of check
    // depend on them.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QStringList faults;
    if (row.by_keys) {
      // Keyboard focus is given only within the active window, so the walk cannot begin before
      // this.
      window->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
      // Looks for the first widget that takes Tab. The focus chain is a ring that comes back to
      // the window, so the loop also ends when there is none.
      for (QWidget* first = window->nextInFocusChain(); first != window.get(); first = first->nextInFocusChain())
        if (first->focusPolicy() & Qt::TabFocus) {
          first->setFocus(Qt::TabFocusReason);
          break;
        }
      // Lets the pending layout, focus and paint events run before the window is judged.
      QCoreApplication::processEvents();
      faults = keyboard_faults(window.get());
    } else {
      QCoreApplication::processEvents();
      faults = look_faults(window.get(), nullptr);
    }
    // Joined into one text, so a row passes if its fault is among those found. The clean rows are
    // compared with nothing at all, and it is they that catch a false alarm.
    const std::string found = faults.join(QStringLiteral("\n")).toStdString();
    if (std::string(row.fault).empty())
      EXPECT_EQ(found, "");
    else
      EXPECT_NE(found.find(row.fault), std::string::npos) << found;
  }
}

// A field Tab typed into is put back as it was: the walk leaves no tab behind.
TEST(TourChecks, TheKeyboardWalkUndoesWhatATabTyped) {
  auto window = window_of(300, 200, [](QWidget* w, QVBoxLayout* column) {
    column->addWidget(new QLineEdit(w));
    auto* shop = new QPlainTextEdit(QStringLiteral("Bench 3"), w);
    shop->setObjectName(QStringLiteral("shop"));
    column->addWidget(shop);
  });
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  auto* shop = window->findChild<QPlainTextEdit*>(QStringLiteral("shop"));
  // The walk starts at the widget that has the focus, here the second field, so the swallowed Tab
  // is its very first step.
  shop->setFocus(Qt::TabFocusReason);
  std::vector<QWidget*> seen;
  const QStringList faults = keyboard_faults(window.get(), [&](int, QWidget* at) { seen.push_back(at); });
  EXPECT_EQ(faults.join(QStringLiteral("\n")).toStdString(), "Tab typed into QPlainTextEdit#shop instead of moving on");
  EXPECT_EQ(shop->toPlainText(), QStringLiteral("Bench 3"));
  // One stop is seen: the walk ends at the field that kept the Tab and does not go on to the
  // other.
  EXPECT_EQ(seen, std::vector<QWidget*>{shop});
}

}  // namespace tour_checks_test
}  // namespace veltrix::ui
