// The repair sheet window offscreen on a model whose state the test sets:
// the progress line and the disabled buttons while the record is read, the
// page once it is in, the shop hint's rule, saving through the Linux
// desktop's services (the file written, shown, or the failure reported),
// the paper staying white on a dark desktop, and the main window's sheet.

#include "veltrix/appmodel/settings.hpp"
#include "veltrix/ui/repair/repair_sheet_view.hpp"

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextBrowser>

#include "mainwindow/view_fixture.hpp"
#include "model_fixture.hpp"
#include "repair/fake_bench.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"
#include "veltrix/testing/command_output.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/ui/app/desktop_services.hpp"
#include "veltrix/ui/shell/sheet_presenter.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::ui {
namespace repair_sheet_view_test {

namespace rs = tasks::repair_sheet;
using veltrix::testing::wait_until;

// Doubles as a title in one test, the case where the window's title is nothing but the UID.
constexpr const char* kUnit = "7FF0:00000002";

// Just enough for the page and the file name: the closing time gives the 2026-06-17 in the name,
// and the note's text is what the tests look for on the page and in the PDF.
rs::RepairSheet sheet_of_unit() {
  rs::RepairSheet sheet;
  sheet.uid = *rdm::Uid::parse(kUnit);
  sheet.closed.taken_at_unix_ms = 1'781'704'800'000;  // 2026-06-17 14:00 UTC
  sheet.written_at_unix_ms = sheet.closed.taken_at_unix_ms;
  sheet.unit.manufacturer = "Acme";
  sheet.unit.model = "Spot 2";
  sheet.notes.push_back({sheet.uid, std::nullopt, 0, "Replaced the fan.", std::nullopt});
  return sheet;
}

// SetUp() builds the model, and a test then calls open() to choose a state and build the window on
// it. Members are destroyed in reverse order, so the window goes before the model it refers to,
// and the model before its services. Keep the declarations in this order.
class RepairSheetViewTest : public ::testing::Test {
 protected:
  appmodel::ModelServicesForTest env;
  // The save panel answered by the test, printing and the file manager only
  // noted, and PDFs written by the Linux desktop's services.
  std::shared_ptr<appmodel::repair_test::SheetPlatform> desktop =
      std::make_shared<appmodel::repair_test::SheetPlatform>();
  // No connections by these names were opened, so both are disconnected and the tests do not reach
  // the desktop of the machine they run on.
  DesktopServices linux_desktop{QDBusConnection(QStringLiteral("none-session")),
                                QDBusConnection(QStringLiteral("none-system"))};
  std::unique_ptr<appmodel::AppModel> model;
  QStringList help;
  std::unique_ptr<RepairSheetView> view;

  void SetUp() override {
    appmodel::ModelServices services = env.services();
    services.platform = desktop;
    // The fake platform passes PDF writing on to the real services, so a save in these tests
    // leaves a real file, or fails for a real reason.
    desktop->writer = [this](const rs::RepairSheet& sheet, const QString& path) {
      return linux_desktop.write_repair_sheet_pdf(sheet, path);
    };
    // Built last, because it takes the services as they are at this point, with the fake platform
    // already in place.
    model = std::make_unique<appmodel::AppModel>(services);
  }
  // Without a sheet the state is the one shown while the record is still being read. The state is
  // set before the window is built, so the window starts out in it.
  void open(const std::string& title, std::optional<rs::RepairSheet> sheet = std::nullopt) {
    appmodel::TestAccess::set_repair_sheet(model->repair_model(),
        appmodel::RepairSheetState{kUnit, title, std::move(sheet), {}});
    view = std::make_unique<RepairSheetView>(model->repair_model(), [this](const QString& topic) { help << topic; });
    view->show();
  }
  // Gives null when no child has both this object name and the type W. Most callers use the result
  // directly, so renaming a widget in the window means renaming it here too.
  template <class W>
  W* named(const char* name) const {
    return view->findChild<W*>(QLatin1String(name));
  }
  // isVisibleTo() asks whether the label would show if the window did, so the answer does not
  // depend on the window itself being on screen.
  bool hint_shown() const { return named<QLabel>("repairSheetHint")->isVisibleTo(view.get()); }
};

// Blank means nothing but spaces, tabs and line ends, the same as unset. One real line among blank
// ones is enough to drop the hint, and while the sheet is not yet shown the shop does not matter.
TEST(RepairSheetHint, ShowsOnceTheSheetIsInWhileTheShopIsBlank) {
  struct Case {
    bool shown;
    std::optional<std::string> shop;
    bool hint;
  } cases[] = {
      {false, std::nullopt, false}, {false, " ", false},          {true, std::nullopt, true},
      {true, "", true},             {true, " \n\t \r\n", true},   {true, "Lampworks", false},
      {true, "\n  Lampworks\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shop.value_or("(unset)") + (c.shown ? " shown" : " reading"));
    EXPECT_EQ(shows_shop_hint(c.shown, c.shop), c.hint);
  }
}

TEST_F(RepairSheetViewTest, WhileReadingOnlyDoneActsThenThePageComesWithTheButtons) {
  open("Acme Spot 2");
  EXPECT_EQ(named<QLabel>("repairSheetCaption")->text(), QStringLiteral("Acme Spot 2 \u00B7 7FF0:00000002"));
  auto* print = named<QPushButton>("repairSheetPrint");
  auto* save = named<QPushButton>("repairSheetSave");
  EXPECT_TRUE(named<QWidget>("repairSheetReading")->isVisibleTo(view.get()));
  EXPECT_FALSE(named<QWidget>("repairSheetPage")->isVisibleTo(view.get()));
  EXPECT_FALSE(print->isEnabled());
  EXPECT_FALSE(save->isEnabled());
  EXPECT_FALSE(hint_shown()) << "never while the record is read";
  // Clicks sent to disabled buttons, to show that no job and no save panel comes of them.
  QTest::mouseClick(print, Qt::LeftButton);
  QTest::mouseClick(save, Qt::LeftButton);
  EXPECT_TRUE(desktop->printed.empty());
  EXPECT_TRUE(desktop->panels.empty());

  // The same window is kept and just the model's state changes, so this tests that the window
  // follows the model. The checks come right after it without a wait, so the change has to be
  // shown at once.
  appmodel::TestAccess::set_repair_sheet(model->repair_model(),
      appmodel::RepairSheetState{kUnit, "Acme Spot 2", sheet_of_unit(), {}});
  auto* page = named<QTextBrowser>("repairSheetPage");
  EXPECT_TRUE(page->isVisibleTo(view.get()));
  EXPECT_FALSE(named<QWidget>("repairSheetReading")->isVisibleTo(view.get()));
  EXPECT_TRUE(page->toPlainText().contains(QStringLiteral("Replaced the fan.")));
  // In pixels, as a point of the sheet is one pixel on screen.
  EXPECT_EQ(page->document()->documentMargin(), 36);
  EXPECT_TRUE(hint_shown());
  QTest::mouseClick(print, Qt::LeftButton);
  EXPECT_EQ(desktop->printed.size(), 1u);

  // The help button and Return, which presses Done.
  QTest::mouseClick(view->findChild<QWidget*>(QStringLiteral("sheetHelp")), Qt::LeftButton);
  EXPECT_EQ(help, QStringList{QStringLiteral("repair-sheet")});
  // Focus is put on the page first, since a text browser handles keys of its own. Return has to
  // reach Done from there too.
  page->setFocus();
  QTest::keyClick(page, Qt::Key_Return);
  // Done shows as the state being gone from the model.
  EXPECT_FALSE(model->repair_model().repair_sheet());
}

TEST_F(RepairSheetViewTest, TheHintFollowsTheShopSettingWhenTheSheetComesBackToTheFront) {
  open(kUnit, sheet_of_unit());
  // The title is not compared with the UID, so a unit titled by its UID is named twice.
  EXPECT_EQ(named<QLabel>("repairSheetCaption")->text(), QStringLiteral("7FF0:00000002 \u00B7 7FF0:00000002"));
  EXPECT_TRUE(hint_shown());
  env.settings->set("repairSheetShop", "Lampworks\n01234 567");
  // Sent by hand, so the test need not wait for a window system to bring the window to the front.
  // sendEvent() returns after the event is handled, and the hint can be checked on the next line.
  QEvent activated(QEvent::WindowActivate);
  QCoreApplication::sendEvent(view.get(), &activated);
  EXPECT_FALSE(hint_shown());
  env.settings->set("repairSheetShop", "  \n ");
  QCoreApplication::sendEvent(view.get(), &activated);
  EXPECT_TRUE(hint_shown());
}

TEST_F(RepairSheetViewTest, SaveWritesThePdfAndShowsItOrReportsThePath) {
  // The slash in the title is there for the proposed name, where it must turn into a dash: "2-3".
  open("Acme Spot 2/3", sheet_of_unit());
  auto* saved = named<QLabel>("repairSheetSaved");
  ASSERT_NE(saved, nullptr);
  EXPECT_FALSE(saved->isVisibleTo(saved->window()));
  const QString path = QString::fromStdString((env.dir.path() / "sheet.pdf").string());
  // What the fake save panel returns as the user's choice, which need not be the name it was
  // offered.
  desktop->answer = path;
  QTest::mouseClick(named<QPushButton>("repairSheetSave"), Qt::LeftButton);
  // The window says where the file went, whether or not a file manager shows it.
  EXPECT_TRUE(saved->isVisibleTo(saved->window()));
  EXPECT_EQ(saved->text(), QStringLiteral("Saved as ") + path);
  ASSERT_EQ(desktop->panels.size(), 1u);
  EXPECT_EQ(desktop->panels[0].title, QStringLiteral("Save Repair Sheet"));
  EXPECT_EQ(desktop->panels[0].name, QStringLiteral("Repair sheet Acme Spot 2-3 2026-06-17.pdf"));
  EXPECT_EQ(desktop->revealed, std::vector<QString>{path});
  const std::string text = testing::command_output("pdftotext '" + path.toStdString() + "' -").value_or("");
  EXPECT_NE(text.find("Acme Spot 2"), std::string::npos) << text;
  EXPECT_NE(text.find("Replaced the fan."), std::string::npos) << text;
  EXPECT_FALSE(model->error_message());

  // The folder "gone" does not exist, so the real writer fails.
  const QString nowhere = QString::fromStdString((env.dir.path() / "gone" / "sheet.pdf").string());
  desktop->answer = nowhere;
  QTest::mouseClick(named<QPushButton>("repairSheetSave"), Qt::LeftButton);
  EXPECT_EQ(model->error_message(), "The repair sheet could not be written to " + nowhere.toStdString() + ".");
  // Still the one from the first save: a file that was not written is not shown in the file
  // manager.
  EXPECT_EQ(desktop->revealed.size(), 1u);
  EXPECT_EQ(saved->text(), QStringLiteral("Saved as ") + path) << "the file that was written";
}

// A print the print system refuses is said under the buttons, below where
// the sheet was saved, until a print goes through.
TEST_F(RepairSheetViewTest, APrintThatFailsIsSaidInTheWindow) {
  open("Acme Spot 2", sheet_of_unit());
  auto* saved = named<QLabel>("repairSheetSaved");
  const QString path = QString::fromStdString((env.dir.path() / "sheet.pdf").string());
  desktop->answer = path;
  QTest::mouseClick(named<QPushButton>("repairSheetSave"), Qt::LeftButton);
  // The fake platform still notes the job, so the count below is 1 although the print is refused.
  // The text has no full stop; the window adds it.
  desktop->print_fails = QStringLiteral("the printer Office did not take the job");
  QTest::mouseClick(named<QPushButton>("repairSheetPrint"), Qt::LeftButton);
  ASSERT_EQ(desktop->printed.size(), 1u);
  EXPECT_TRUE(saved->isVisibleTo(saved->window()));
  // One label carries both messages, the saved path first and the failure on a line of its own, so
  // a failed print must not push out the path.
  EXPECT_EQ(saved->text(), QStringLiteral("Saved as ") + path +
                               QStringLiteral("\nThe repair sheet could not be printed: the "
                                              "printer Office did not take the job."));
  desktop->print_fails.reset();
  QTest::mouseClick(named<QPushButton>("repairSheetPrint"), Qt::LeftButton);
  // A print that goes through takes away just the failure line.
  EXPECT_EQ(saved->text(), QStringLiteral("Saved as ") + path);
}

TEST_F(RepairSheetViewTest, ThePaperStaysWhiteOnADarkDesktop) {
  QPalette dark;
  dark.setColor(QPalette::Window, QColor(30, 30, 30));
  dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
  dark.setColor(QPalette::Base, QColor(20, 20, 20));
  dark.setColor(QPalette::Text, QColor(230, 230, 230));
  open("Acme Spot 2", sheet_of_unit());
  // Set on the window, whose palette its children inherit, so the page would turn dark unless it
  // keeps colours of its own.
  view->setPalette(dark);
  auto* page = named<QTextBrowser>("repairSheetPage");
  // Paints the widget into an image directly, which works offscreen. The two points checked lie
  // near opposite corners, within the 36-pixel margin where no text can cover the paper.
  const QImage shot = page->grab().toImage();
  // Inside the edge, in the top margin of the page.
  EXPECT_EQ(shot.pixelColor(20, 12), QColor(Qt::white));
  EXPECT_EQ(shot.pixelColor(shot.width() - 20, shot.height() - 12), QColor(Qt::white));
}

class RepairSheetWindowTest : public MainWindowTest {};

TEST_F(RepairSheetWindowTest, TheRepairSheetStateBringsUpTheRepairSheetWindow) {
  appmodel::TestAccess::set_repair_sheet(model.repair_model(),
      appmodel::RepairSheetState{kUnit, "Acme Spot 2", std::nullopt, {}});
  // Waited for, as the main window need not bring the sheet up within the call that sets the
  // state.
  ASSERT_TRUE(wait_until([&] { return view->sheets()->current_id() == QLatin1String("repairSheet"); }));
  // The cast gives null for any other kind of sheet, so the check below also proves the type.
  auto* sheet = qobject_cast<RepairSheetView*>(view->sheets()->current());
  ASSERT_NE(sheet, nullptr);
  QTest::keyClick(sheet, Qt::Key_Return);
  // The model's state is gone at once, while the window's own closing is waited for in the next
  // line.
  EXPECT_FALSE(model.repair_model().repair_sheet());
  EXPECT_TRUE(wait_until([&] { return view->sheets()->current() == nullptr; }));
}

}  // namespace repair_sheet_view_test
}  // namespace veltrix::ui
