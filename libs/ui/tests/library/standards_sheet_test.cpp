// The filed standards sheet offscreen: loading, nothing filed, the table's
// height, "On the line" against the line's units (disabled while busy),
// the folder and its reveal, and the forget question: cancelled, dismissed,
// and confirmed, after which the model forgets the file and reads the list
// again.

#include "veltrix/testing/qt/test_access.hpp"
#include "veltrix/ui/library/standards_sheet.hpp"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>

#include "../toolbox/question_keys.hpp"
#include "library/library_fixture.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"
#include "veltrix/testing/qt/test_access.hpp"
#include "toolbox/marks_in_look.hpp"

namespace veltrix::ui {
namespace standards_sheet_test {

using tasks::template_::SavedTemplate;

// The path is built from the name, so the forget test can tell by it which file was deleted. The
// three settings are what the table's count column shows, and model and manufacturer agree with
// those of unit(), so firmware alone decides whether a unit matches.
SavedTemplate filed(const std::string& name, std::uint32_t firmware = 0x0100) {
  SavedTemplate s;
  s.path = "/data/captures/templates/" + name + ".json";
  s.name = name;
  s.template_.manufacturer_id = 0x4D50;
  s.template_.model_id = 0x0101;
  s.template_.software_version_id = firmware;
  s.template_.manufacturer = "Acme";
  s.template_.model = "Spot";
  s.template_.source = *rdm::Uid::parse("4D50:0A1B2C3D");
  s.template_.settings.resize(3);
  return s;
}

// The manufacturer is carried by the uid's 4D50 prefix. The uid must be text that parses, since
// the result is dereferenced directly.
appmodel::Fixture unit(const char* uid, std::uint32_t firmware) {
  rdm::DeviceIdentity identity;
  identity.uid = *rdm::Uid::parse(uid);
  identity.info.model_id = 0x0101;
  identity.info.software_version_id = firmware;
  return {uid, identity, std::nullopt};
}

// The sheet is built on the bench's model and is declared last, so it is destroyed before the
// model and the bench.
class StandardsSheetTest : public ::testing::Test {
 protected:
  LibraryBench bench;
  appmodel::AppModel& model = *bench.model;
  std::unique_ptr<StandardsSheet> sheet;

  // Replaces the whole standards state under a new id. The first call sets the state and then
  // builds the sheet on it; later calls leave the sheet standing, so they test that it follows the
  // model. A test that needs a newly built sheet must reset the pointer first.
  void open(bool loading, std::vector<SavedTemplate> standards = {}, std::optional<std::string> dir = std::nullopt) {
    appmodel::StandardsState state;
    state.id = QUuid::createUuid();
    state.loading = loading;
    state.filed = std::move(standards);
    state.dir = std::move(dir);
    appmodel::TestAccess::set_standards(model.repair_model(), state);
    if (!sheet) {
      sheet = std::make_unique<StandardsSheet>(model.facts(), model.repair_model());
      sheet->show();
    }
  }
  // Gives null when no child has that name and type, and most callers use the result unchecked, so
  // a renamed widget crashes the test rather than failing a check.
  template <class W>
  W* named(const char* name) const {
    return sheet->findChild<W*>(QLatin1String(name));
  }
  // Asks whether the widget would show within the sheet, whatever the state of the sheet's own
  // window.
  bool shown(const char* name) const { return named<QWidget>(name)->isVisibleTo(sheet.get()); }
  // The Forget button is a cell widget in column 6, not a table item.
  QToolButton* trash(int row) const {
    return qobject_cast<QToolButton*>(named<QTableWidget>("standardsTable")->cellWidget(row, 6));
  }
};

TEST_F(StandardsSheetTest, LoadingThenNothingFiledWithTheFolderToReveal) {
  open(true);
  EXPECT_EQ(sheet->width(), 1000);
  EXPECT_TRUE(shown("standardsLoading"));
  EXPECT_FALSE(shown("standardsEmpty"));
  EXPECT_EQ(named<QLabel>("standardsFolder")->text(), "no folder");
  EXPECT_FALSE(named<QPushButton>("standardsReveal")->isEnabled());
  // The sheet is already open here, so this checks the change from loading to an empty list in
  // place.
  open(false, {}, "/data/captures");
  EXPECT_FALSE(shown("standardsLoading"));
  EXPECT_TRUE(shown("standardsEmpty"));
  EXPECT_FALSE(shown("standardsTable"));
  EXPECT_EQ(named<QLabel>("standardsFolder")->text(), "/data/captures");
  QTest::mouseClick(named<QPushButton>("standardsReveal"), Qt::LeftButton);
  // The bench's platform records the folder asked for, so no file manager is opened.
  EXPECT_EQ(bench.platform->revealed, std::vector<QString>{"/data/captures"});
  QTest::mouseClick(named<QPushButton>("standardsDone"), Qt::LeftButton);
  // Done clears the standards state in the model, which is what is checked, not the window.
  EXPECT_FALSE(model.repair_model().standards());
}

// Its marks (the folder's, each standard's Forget, the caution of a unit on
// other firmware) and its secondary and caution texts read in the look
// taken on while it is open, as in the one it opened in.
TEST_F(StandardsSheetTest, ItsMarksReadInEitherLookTakenOnWhileOpen) {
  // Firmware 0x0300 differs from the 0x0100 the standard is filed with, which brings up the
  // caution mark and text.
  appmodel::TestAccess::set_fixtures(model, {unit("4D50:00000001", 0x0300)});
  for (const bool dark_first : {false, true}) {
    SCOPED_TRACE(dark_first ? "dark, then light" : "light, then dark");
    // Without the reset, open() would keep the sheet of the round before, and it would not have
    // been built in this round's first look.
    sheet.reset();
    marks_in_look::take_on(dark_first);
    open(false, {filed("acme-spot")}, "/data/captures");
    // Makes sure the caution is really there, since the checks below would pass without looking at
    // it if it were missing.
    ASSERT_EQ(named<QTableWidget>("standardsTable")->item(0, 5)->text(), "On the line on 0x00000300");
    EXPECT_EQ(marks_in_look::unreadable_marks_and_texts(*sheet), std::vector<std::string>{}) << "as it opened";
    marks_in_look::take_on(!dark_first);
    EXPECT_EQ(marks_in_look::unreadable_marks_and_texts(*sheet), std::vector<std::string>{}) << "in the other look";
  }
  // The palette belongs to the whole application, so it is put back for the tests that follow.
  QApplication::setPalette(QApplication::style()->standardPalette());
}

TEST_F(StandardsSheetTest, TableHeightAndOnTheLine) {
  // Each row adds 24 to a base of 31: one row gives 55 and eleven give 295. Twelve would need 319,
  // so the height stops at 300.
  for (auto [count, height] : {std::pair{1, 55}, {11, 295}, {12, 300}}) {
    open(false, std::vector<SavedTemplate>(static_cast<std::size_t>(count), filed("acme-spot")));
    EXPECT_EQ(named<QTableWidget>("standardsTable")->height(), height) << count;
  }
  open(false, {filed("acme-spot"), filed("acme-spot-v2", 0x0200)});
  auto* table = named<QTableWidget>("standardsTable");
  EXPECT_EQ(table->item(0, 1)->text(), "Acme Spot");
  EXPECT_EQ(table->item(0, 2)->text(), "0x00000100");
  EXPECT_EQ(table->item(0, 3)->text(), "3");
  // No units are on the line yet, hence the dash.
  EXPECT_EQ(table->item(0, 5)->text(), "—");
  // No folder was given to open(), so it is taken from the path of the first standard.
  EXPECT_EQ(named<QLabel>("standardsFolder")->text(), "/data/captures/templates") << "the first standard's folder";

  // The unit on the same firmware stands after one on other firmware.
  appmodel::TestAccess::set_fixtures(model, {unit("4D50:00000001", 0x0300), unit("4D50:00000002", 0x0100)});
  // A match puts a button in the cell where other outcomes put text. One unit on 0x0100 is enough
  // for row 0, although the unit listed before it is on 0x0300.
  auto* match = qobject_cast<QPushButton*>(table->cellWidget(0, 5));
  ASSERT_TRUE(match);
  EXPECT_EQ(match->text(), "Match units…");
  EXPECT_TRUE(match->isEnabled());
  // No unit runs 0x0200, so the row names a firmware that is on the line, here that of the first
  // unit.
  EXPECT_EQ(table->item(1, 5)->text(), "On the line on 0x00000300");
  appmodel::TestAccess::set_busy(model, true);
  // The same pointer is read before and after the busy changes, so the button has to be updated in
  // place; rebuilding the row would leave it dangling.
  EXPECT_FALSE(match->isEnabled());
  appmodel::TestAccess::set_busy(model, false);
  EXPECT_TRUE(match->isEnabled());
}

TEST_F(StandardsSheetTest, ForgettingAsksFirstAndCancelOrDismissalClearsTheQuestion) {
  open(false, {filed("acme-spot"), filed("acme-spot-v2", 0x0200)}, "/data/captures");
  EXPECT_FALSE(sheet->confirmation());
  QTest::mouseClick(trash(1), Qt::LeftButton);
  ASSERT_TRUE(model.repair_model().standards()->deleting);
  // The second row is used so that a sheet always asking about the first one would fail.
  EXPECT_EQ(model.repair_model().standards()->deleting->name, "acme-spot-v2");
  QMessageBox* box = sheet->confirmation();
  ASSERT_TRUE(box);
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(box->text(), "Forget this standard?");
  auto* forget = box->findChild<QPushButton*>("standardsConfirmForget");
  EXPECT_EQ(forget->text(), "Forget acme-spot-v2");
  QTest::mouseClick(box->findChild<QPushButton*>("standardsConfirmCancel"), Qt::LeftButton);
  // Cancelling has to clear the pending name in the model as well as close the box, or the
  // question would still stand.
  EXPECT_FALSE(model.repair_model().standards()->deleting);
  EXPECT_FALSE(sheet->confirmation());

  QTest::mouseClick(trash(0), Qt::LeftButton);
  ASSERT_TRUE(sheet->confirmation());
  // Closes the box without pressing either button, which must count as Cancel.
  sheet->confirmation()->reject();  // Escape or any other dismissal
  EXPECT_FALSE(model.repair_model().standards()->deleting);

  // Confirmed: the file goes through the line, and the list is read again.
  appmodel::TestAccess::set_client(model, bench.line);
  // The three answers are laid in before the click, because confirming starts the deletion, then
  // the reading of the folder and of the list.
  bench.line->answer("delete_template");
  bench.line->answer("captures_dir", std::optional<std::string>("/data/captures"));
  bench.line->answer("saved_templates", std::vector<SavedTemplate>{filed("acme-spot")});
  QTest::mouseClick(trash(1), Qt::LeftButton);
  QTest::mouseClick(sheet->confirmation()->findChild<QPushButton*>("standardsConfirmForget"), Qt::LeftButton);
  ASSERT_TRUE(bench.settled());
  ASSERT_TRUE(model.repair_model().standards()) << "the sheet stays open";
  EXPECT_FALSE(model.repair_model().standards()->deleting);
  // The line is given the file's full path, not the standard's name.
  EXPECT_EQ(std::get<0>(bench.line->last("delete_template")->arguments<std::string>()),
            "/data/captures/templates/acme-spot-v2.json");
  // Only one standard is in the list as read again, so a single row shows the table was refilled
  // from it.
  EXPECT_EQ(named<QTableWidget>("standardsTable")->rowCount(), 1);
}

// The question before forgetting is used from the keyboard as every window:
// access keys, Ctrl+W as Escape (Cancel: the standard stays), and Cancel's
// symbol as much larger as the text.
TEST_F(StandardsSheetTest, TheQuestionBeforeForgettingTakesTheKeysAndTheTextSize) {
  open(false, {filed("acme-spot"), filed("acme-spot-v2", 0x0200)}, "/data/captures");
  // Set before the question opens, so the box is built at this scale; the 2.0 passed to the check
  // below has to be the same.
  sheet->setProperty("textScale", 2.0);
  QTest::mouseClick(trash(1), Qt::LeftButton);
  ASSERT_TRUE(sheet->confirmation());
  EXPECT_EQ(testing_questions::question_faults(sheet->confirmation(), 2.0), "");
  // The check above ends by pressing Ctrl+W in the box, so by now the question must be gone and
  // the standard kept.
  EXPECT_FALSE(model.repair_model().standards()->deleting) << "Ctrl+W did not cancel";
  EXPECT_FALSE(sheet->confirmation());
}

}  // namespace standards_sheet_test
}  // namespace veltrix::ui
