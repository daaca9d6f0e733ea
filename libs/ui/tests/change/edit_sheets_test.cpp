// The edit sheets in the main window on a fake line: the keys each step
// answers, the running guard, the repair sheet that follows a finish on the
// model's clock, and a template sheet closed while its settings are read.

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "change/change_fixture.hpp"
#include "veltrix/appmodel/change/change_model.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"
#include "veltrix/appmodel/setting_keys.hpp"
#include "veltrix/appmodel/settings.hpp"
#include "veltrix/ui/change/config_edit_sheet.hpp"
#include "veltrix/ui/change/label_sheet.hpp"
#include "veltrix/ui/mainwindow/content_view.hpp"
#include "veltrix/ui/repair/finish_sheet.hpp"
#include "veltrix/ui/repair/template_sheet.hpp"
#include "veltrix/ui/shell/sheet_presenter.hpp"
#include "veltrix/ui/toolbox/sheet_placement.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/window_fit.hpp"
#include "veltrix/testing/qt/settle.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::ui {
namespace edit_sheets_test {

using appmodel::change_test::kUnit;
using appmodel::change_test::reading;
using veltrix::testing::wait_until;

// Puts a ContentView on the change fixture's model and works its sheets with key and mouse events.
// A test opens a sheet through the model, or by placing a state in it, fetches it with sheet(),
// finds controls by object name and then checks the model and the calls recorded on the fake line.
// Writes and reads stay pending until the test answers them, which lets the steps in between be
// checked. The view depends on the fixture's model, so it is made after it and dropped before it.
class EditSheetsTest : public appmodel::change_test::ChangeFixture {
 protected:
  void SetUp() override {
    ChangeFixture::SetUp();
    // The base SetUp has to run first, because the model dereferenced here comes from it.
    view = std::make_unique<ContentView>(*model, quit, ContentView::Services{});
    view->show();
  }
  void TearDown() override {
    // Dropped ahead of the base TearDown, so that the view never outlives the model it was built
    // on.
    view.reset();
    ChangeFixture::TearDown();
  }
  // The sheet up once it is `id`; null when it does not come.
  template <class Sheet>
  Sheet* sheet(const char* id) {
    // Polled because a sheet follows the model's state through the event loop and need not be up
    // when the model call returns.
    if (!wait_until([&] { return view->sheets()->current_id() == QLatin1String(id); })) return nullptr;
    // A sheet with the right id but another class gives null as well, so one ASSERT_NE at the call
    // covers both cases.
    return qobject_cast<Sheet*>(view->sheets()->current());
  }
  template <class W>
  static W* named(QWidget* sheet, const char* name) {
    // Searches the whole tree below the sheet and gives null when nothing has that name; some
    // tests rely on the null to show that a row or line was not built.
    return sheet->findChild<W*>(QLatin1String(name));
  }
  // Keys sent where the keyboard is, as the technician's keyboard sends them.
  static QWidget* keys() { return QApplication::focusWidget(); }
  // The target is looked up at the time of the call, so these follow the focus as it moves.
  // focusWidget() is null while none of the application's windows is active, hence the
  // qWaitForWindowActive before their first use in a test.
  static void type(const QString& text) { QTest::keyClicks(keys(), text); }
  static void press(Qt::Key key) { QTest::keyClick(keys(), key); }
  bool closed() {
    return wait_until([&] { return view->sheets()->current() == nullptr; });
  }

  QuitHandshake quit{[](appmodel::ConnectModel&) { return QtFuture::makeReadyFuture(); }, std::chrono::milliseconds(100)};
  std::unique_ptr<ContentView> view;
};

TEST_F(EditSheetsTest, ReturnInTheLabelFieldSavesWhatWasTypedOnce) {
  model->change_model().edit_label();
  // The local variable hides the fixture's method of the same name even inside its own
  // initializer, so the call needs this->.
  auto* sheet = this->sheet<LabelSheet>("labelSheet");
  ASSERT_NE(sheet, nullptr);
  auto* field = named<QLineEdit>(sheet, "labelField");
  EXPECT_EQ(field->text(), QStringLiteral("Truss 1"));
  EXPECT_FALSE(named<QWidget>(sheet, "labelNote")->isVisibleTo(sheet));
  field->selectAll();
  // Longer than the unit keeps: passed on as typed.
  const QString typed = QStringLiteral("Truss 2 #4, stage left, second from the wall");
  EXPECT_FALSE(named<QLabel>(sheet, "labelTooLong")->isVisibleTo(sheet));
  QTest::keyClicks(field, typed);
  // The model follows the field while it is being typed in; Return only sends what the model
  // already holds.
  EXPECT_EQ(model->change_model().label_edit()->label, typed.toStdString());
  // Said as it is typed: the unit keeps 32 characters.
  EXPECT_TRUE(named<QLabel>(sheet, "labelTooLong")->isVisibleTo(sheet));
  // The 32nd character is the f of "from", so the quoted part breaks off in the middle of a word.
  EXPECT_EQ(named<QLabel>(sheet, "labelTooLong")->text(),
            QString::fromUtf8("44 characters: the fixture keeps the first 32, “Truss 2 #4, stage left, second f”."));
  QTest::keyClick(field, Qt::Key_Return);
  // The edit is gone from the model as soon as Return is handled, while the sheet's closing and
  // the call on the line come later and are waited for.
  EXPECT_FALSE(model->change_model().label_edit());
  ASSERT_TRUE(closed());
  ASSERT_TRUE(wait_until([&] { return count("set_device_label") == 1; }));
  // The call carries the full 44 characters: the sheet warns about the length but does not cut the
  // label.
  EXPECT_EQ((last("set_device_label").arguments<std::string, std::string>()),
            std::make_tuple(std::string(kUnit), typed.toStdString()));
}

TEST_F(EditSheetsTest, TheLabelSheetOpensWithTheKeyboardInItsFieldAndAnswersReturnAndEscape) {
  model->change_model().edit_label();
  auto* sheet = this->sheet<LabelSheet>("labelSheet");
  ASSERT_NE(sheet, nullptr);
  // Keyboard focus counts only in an active window; without this wait the focus check could run
  // before the sheet has it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
  auto* field = named<QLineEdit>(sheet, "labelField");
  ASSERT_EQ(keys(), field) << "typing goes to the label at once";
  field->selectAll();
  type(QStringLiteral("Truss 3"));
  EXPECT_EQ(model->change_model().label_edit()->label, "Truss 3");
  press(Qt::Key_Escape);
  ASSERT_TRUE(closed());
  EXPECT_FALSE(model->change_model().label_edit());
  EXPECT_EQ(count("set_device_label"), 0) << "Escape cancels";

  // Opened a second time to show that the focus is set at each opening, not just the first. The
  // earlier pointer belongs to a closed sheet and is replaced.
  model->change_model().edit_label();
  sheet = this->sheet<LabelSheet>("labelSheet");
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
  ASSERT_EQ(keys(), named<QLineEdit>(sheet, "labelField")) << "again at the next opening";
  // Sent to the field that has the focus, not to the sheet, so the shortcut has to work from
  // inside the line edit.
  QTest::keyClick(keys(), Qt::Key_W, Qt::ControlModifier);
  ASSERT_TRUE(closed()) << "Ctrl+W closes the sheet as Escape does";
  EXPECT_FALSE(model->change_model().label_edit());
}

TEST_F(EditSheetsTest, EveryAddressStepHasTheKeyboardOnAControlItShows) {
  read_as(reading(10));
  model->change_model().edit_config();
  auto* sheet = this->sheet<ConfigEditSheet>("configEditSheet");
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
  ASSERT_EQ(keys(), named<QLineEdit>(sheet, "addressField"));
  named<QLineEdit>(sheet, "addressField")->selectAll();
  type(QStringLiteral("100"));
  press(Qt::Key_Return);
  ASSERT_EQ(sheet->step(), ConfigEditSheet::Step::Confirm);
  // The field that had the keyboard is hidden: the step's Change takes it.
  EXPECT_EQ(keys(), named<QPushButton>(sheet, "configChange"));
  auto* back = named<QPushButton>(sheet, "configBack");
  // Six tabs is only a bound, so that a Back button that cannot be reached ends in the assertion
  // below instead of an endless loop. Stopping on a hidden control would mean that keys go where
  // the technician cannot see them.
  for (int tab = 0; tab < 6 && keys() != back; ++tab) {
    press(Qt::Key_Tab);
    ASSERT_NE(keys(), nullptr);
    EXPECT_TRUE(keys()->isVisible()) << "Tab goes round the step's own controls";
  }
  ASSERT_EQ(keys(), back);
  // Space presses the button that has the focus, whereas Return would stand for the step's Change;
  // reaching Back by keyboard therefore needs Space.
  press(Qt::Key_Space);  // Back
  ASSERT_EQ(sheet->step(), ConfigEditSheet::Step::Form);
  EXPECT_EQ(keys(), named<QLineEdit>(sheet, "addressField")) << "the form gets its field back";
  // The typed 100 is still in the form, so Return can go on straight away without another edit.
  press(Qt::Key_Return);
  ASSERT_EQ(sheet->step(), ConfigEditSheet::Step::Confirm);
  press(Qt::Key_Return);  // Change, wherever the keyboard is in the step
  ASSERT_TRUE(model->change_model().config_edit()->running);
  tasks::edit::EditReport took;
  took.uid = *rdm::Uid::parse(kUnit);
  took.wanted = 100;
  took.outcome = tasks::edit::EditOutcome::Changed;
  took.sentence = text::Sentence("edit-changed", {}, "The start address is now 100.");
  // The write reaches the line after the key press has returned, and answer_last needs a recorded
  // call to answer.
  ASSERT_TRUE(wait_until([&] { return line->last("set_address") != nullptr; }));
  answer_last("set_address", took);
  // The unit is read again only after the write is answered, so this wait comes second; completing
  // that read is what lets Done be pressed.
  ASSERT_TRUE(wait_until([&] { return !line->snapshots_asked.empty(); }));
  line->snapshots_asked.back().complete(reading(100));
  auto* done = named<QPushButton>(sheet, "configDone");
  // A disabled widget cannot take the focus in Qt, so the keyboard can reach Done only once the
  // read has enabled it.
  ASSERT_TRUE(wait_until([&] { return done->isEnabled(); }));
  EXPECT_EQ(keys(), done) << "the results step's Done has the keyboard once it can be pressed";
  press(Qt::Key_Return);
  EXPECT_TRUE(closed());
}

TEST_F(EditSheetsTest, TheAddressFormGoesOnOnlyWithAValidChangeAndEscapeWaitsForTheWrite) {
  read_as(reading(10));
  model->change_model().edit_config();
  auto* sheet = this->sheet<ConfigEditSheet>("configEditSheet");
  ASSERT_NE(sheet, nullptr);
  auto* field = named<QLineEdit>(sheet, "addressField");
  auto* go_on = named<QPushButton>(sheet, "configContinue");
  EXPECT_EQ(field->text(), QStringLiteral("10"));
  EXPECT_FALSE(go_on->isEnabled()) << "nothing changes yet";
  EXPECT_TRUE(named<QWidget>(sheet, "personalityPicker")->isHidden()) << "one personality: no row";
  // Return in the field has to obey the same rule as the button, or the keyboard would get past a
  // disabled Continue.
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_FALSE(model->change_model().config_edit()->confirming);

  field->selectAll();
  QTest::keyClicks(field, QStringLiteral("600"));
  EXPECT_EQ(model->change_model().config_edit()->new_address, "600");
  // The fixture's unit has 16 channels, so its last start address is 512 - 16 + 1 = 497.
  EXPECT_EQ(named<QLabel>(sheet, "addressHint")->text(),
            QStringLiteral("Not an address this unit can take: its 16 channels need a start address of 1–497."));
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_FALSE(model->change_model().config_edit()->confirming);

  field->selectAll();
  QTest::keyClicks(field, QStringLiteral("100"));
  ASSERT_TRUE(go_on->isEnabled());
  QTest::keyClick(field, Qt::Key_Return);
  ASSERT_TRUE(model->change_model().config_edit()->confirming);
  EXPECT_EQ(sheet->step(), ConfigEditSheet::Step::Confirm);
  // The accessible name holds the row as plain text, which can be compared without any markup.
  EXPECT_EQ(named<QLabel>(sheet, "confirmAddress")->accessibleName(), QStringLiteral("10  →  100"));
  // A row is built only for a setting that changes, so the personality has no label at all, not a
  // hidden one.
  EXPECT_EQ(named<QLabel>(sheet, "confirmPersonality"), nullptr);
  // The confirmation has no cancel action.
  QTest::keyClick(sheet, Qt::Key_Escape);
  EXPECT_EQ(view->sheets()->current(), sheet);

  QTest::keyClick(sheet, Qt::Key_Return);  // Change
  // The write has not been answered yet, so the running state holds still for the checks that
  // follow.
  ASSERT_TRUE(model->change_model().config_edit()->running);
  EXPECT_FALSE(named<QPushButton>(sheet, "configBack")->isEnabled());
  EXPECT_FALSE(named<QPushButton>(sheet, "configChange")->isEnabled());
  EXPECT_TRUE(sheet->running());
  QTest::keyClick(sheet, Qt::Key_Escape);
  EXPECT_EQ(view->sheets()->current(), sheet) << "Escape does nothing while the write runs";
  EXPECT_TRUE(model->change_model().config_edit());

  tasks::edit::EditReport took;
  took.uid = *rdm::Uid::parse(kUnit);
  took.wanted = 100;
  took.outcome = tasks::edit::EditOutcome::Changed;
  took.sentence = text::Sentence("edit-changed", {}, "The start address is now 100.");
  // Answering is held back until here, after the guards for a running write have been checked.
  ASSERT_TRUE(wait_until([&] { return line->last("set_address") != nullptr; }));
  answer_last("set_address", took);
  // The results show while the unit is read again; Done waits for the read.
  ASSERT_TRUE(wait_until([&] { return sheet->step() == ConfigEditSheet::Step::Results; }));
  auto* done = named<QPushButton>(sheet, "configDone");
  // The write is reported, but the new snapshot is still owed, so Done stays off until
  // reading(100) is completed below.
  EXPECT_FALSE(done->isEnabled());
  EXPECT_EQ(named<QLabel>(sheet, "reportTook")->text(), QStringLiteral("The start address is now 100."));
  ASSERT_TRUE(wait_until([&] { return !line->snapshots_asked.empty(); }));
  line->snapshots_asked.back().complete(reading(100));
  ASSERT_TRUE(wait_until([&] { return done->isEnabled(); }));
  QTest::keyClick(sheet, Qt::Key_Return);
  EXPECT_FALSE(model->change_model().config_edit());
  EXPECT_TRUE(closed());
}

TEST_F(EditSheetsTest, RepairSheetClosesTheFinishAndOpensTheRepairSheetOnTheModelsClock) {
  // The report is prepared now but held back until line by line checks of the form are done;
  // setting it later moves the open sheet to its result.
  findings::finish::FinishReport report;
  report.reset = {{rdm::pid::config::Counter::LampHours, std::nullopt, 0}};
  report.recorded = findings::finish::Recorded{4, 0};
  report.note = "notes/finish.txt";
  report.snapshot.rollup = findings::assess::Severity::Warning;
  appmodel::FinishState state{0, kUnit, "Spot", false, true, false, true, "replaced fan", false, std::nullopt};
  appmodel::TestAccess::set_finish(model->repair_model(), state);
  auto* sheet = this->sheet<FinishSheet>("finishSheet");
  ASSERT_NE(sheet, nullptr);
  auto* lamp = named<QCheckBox>(sheet, "newLamp");
  // A unit without a lamp gets the box disabled and unticked, with the noLamp text shown in its
  // place.
  EXPECT_FALSE(lamp->isEnabled());
  EXPECT_FALSE(lamp->isChecked());
  EXPECT_FALSE(named<QLabel>(sheet, "noLamp")->isHidden());
  EXPECT_EQ(named<QLineEdit>(sheet, "finishNote")->text(), QStringLiteral("replaced fan"));

  // The same state is set again with a result. The sheet is kept and rebuilt in place, and the
  // checks follow without a wait, so the change has to reach it at once.
  state.result = report;
  appmodel::TestAccess::set_finish(model->repair_model(), state);
  ASSERT_NE(named<QWidget>(sheet, "finishResult"), nullptr);
  EXPECT_EQ(named<QLabel>(sheet, "counterReset")->text(), QStringLiteral("Lamp hours: 0"));
  EXPECT_EQ(named<QLabel>(sheet, "sensorsRecorded")->text(), QStringLiteral("4 sensors recorded"));
  // The report's note field is filled in, yet that alone does not bring up a reportSaved line.
  EXPECT_EQ(named<QLabel>(sheet, "reportSaved"), nullptr);
  EXPECT_EQ(named<QLabel>(sheet, "finishRating")->text(), QStringLiteral("Leaves the bench rated WARNING."));
  QTest::keyClick(sheet, Qt::Key_Escape);
  EXPECT_EQ(view->sheets()->current(), sheet) << "the result has no cancel action";

  QTest::mouseClick(named<QPushButton>(sheet, "openRepairSheet"), Qt::LeftButton);
  // The finish is cleared within the click itself; the repair sheet comes later, on the model's
  // clock.
  EXPECT_FALSE(model->repair_model().finish());
  ASSERT_TRUE(closed());
  // The delay is 300 ms: at 299 nothing may have opened, and one more millisecond opens it.
  // settled() lets queued work run first, so that a sheet opening too early would be seen.
  env.clock->advance(std::chrono::milliseconds(299));
  ASSERT_TRUE(testing::settled());
  EXPECT_FALSE(model->repair_model().repair_sheet());
  env.clock->advance(std::chrono::milliseconds(1));
  ASSERT_TRUE(wait_until([&] { return model->repair_model().repair_sheet().has_value(); }));
  EXPECT_EQ(model->repair_model().repair_sheet()->uid, kUnit);
  EXPECT_TRUE(wait_until([&] { return view->sheets()->current_id() == QStringLiteral("repairSheet"); }));
}

TEST_F(EditSheetsTest, EscapeClosesTheTemplateSheetWhileItReadsAndTheReadDoesNotReopenIt) {
  // The fake line leaves the template read unanswered, which keeps the sheet in its reading step
  // for as long as the test needs.
  model->repair_model().match_others(kUnit);
  auto* sheet = this->sheet<TemplateSheet>("templateSheet");
  ASSERT_NE(sheet, nullptr);
  EXPECT_FALSE(named<QWidget>(sheet, "templateReading")->isHidden());
  EXPECT_EQ(named<QLabel>(sheet, "templateSubtitle")->text(), QString::fromLatin1(kUnit));
  QTest::keyClick(sheet, Qt::Key_Escape);
  EXPECT_FALSE(model->repair_model().template_sheet());
  ASSERT_TRUE(closed());
  // Closing the sheet does not take back the read: it is still on the line and gets its answer
  // after the sheet has gone.
  ASSERT_TRUE(wait_until([&] { return line->last("read_template") != nullptr; }));
  answer_last("read_template", tasks::template_::SettingsTemplate{});
  // Checking that nothing happens needs the events worked off first; without this the checks would
  // pass before the late answer had been handled.
  ASSERT_TRUE(testing::settled());
  EXPECT_FALSE(model->repair_model().template_sheet());
  EXPECT_EQ(view->sheets()->current(), nullptr);
}

TEST_F(EditSheetsTest, TemplateTogglesWriteTheirCandidateAndApplyUnderAPreviewTakesTheSameUnits) {
  appmodel::TemplateState state;
  state.uid = kUnit;
  state.title = "Spot 1";
  state.template_ = tasks::template_::SettingsTemplate{};
  tasks::template_::TemplateSetting personality;
  personality.pid = 0x00E0;
  personality.name = "DMX_PERSONALITY";
  personality.reading = text::Sentence("", {}, "2 (Extended)");
  state.template_->settings.push_back(personality);
  // The first candidate can be chosen and starts chosen; the second carries a reason against it,
  // which leaves its box disabled.
  state.candidates = {{"7FF0:00000003", "Spot 3", std::nullopt, std::nullopt, true},
                      {"7FF0:00000004", "Wash", std::nullopt, "Other model", false}};
  // The state is placed directly, without the model reading a template, so the client that Preview
  // and Apply go through has to be placed as well.
  appmodel::TestAccess::set_template_client(model->repair_model(), line);
  appmodel::TestAccess::set_template_sheet(model->repair_model(), state);
  auto* sheet = this->sheet<TemplateSheet>("templateSheet");
  ASSERT_NE(sheet, nullptr);
  EXPECT_TRUE(named<QWidget>(sheet, "templateSources")->isHidden()) << "nothing filed: no picker";
  auto toggles = sheet->findChildren<QCheckBox*>(QStringLiteral("candidate"));
  ASSERT_EQ(toggles.size(), 2);
  EXPECT_TRUE(toggles[0]->isChecked());
  EXPECT_FALSE(toggles[1]->isEnabled());
  auto* apply = named<QPushButton>(sheet, "templateApply");
  auto* preview = named<QPushButton>(sheet, "templatePreview");
  // This was the only chosen candidate, so taking it out leaves no unit to write to and both
  // buttons go off.
  toggles[0]->click();
  EXPECT_FALSE(model->repair_model().template_sheet()->candidates[0].chosen);
  EXPECT_FALSE(apply->isEnabled());
  EXPECT_FALSE(preview->isEnabled());
  toggles[0]->click();
  ASSERT_TRUE(preview->isEnabled());

  // A preview's result, then Apply under it: the same units, for real.
  QTest::mouseClick(preview, Qt::LeftButton);
  ASSERT_TRUE(wait_until([&] { return line->last("apply_template") != nullptr; }));
  tasks::template_::ApplyReport tried;
  // The answer is marked as a dry run with one setting that would change, which gives the counts 1
  // and 0 in the summary and the "nothing sent" wording in the totals.
  tried.dry_run = true;
  tasks::template_::UnitResult spot;
  spot.uid = *rdm::Uid::parse("7FF0:00000003");
  spot.changes.push_back({});
  spot.changes.back().outcome = tasks::template_::SettingOutcome::WouldChange;
  tried.units = {spot};
  answer_last("apply_template", tried);
  // The answer is handled through the event loop; the result is looked at only once the model has
  // stopped running.
  ASSERT_TRUE(wait_until([&] { return !model->repair_model().template_sheet()->running; }));
  EXPECT_FALSE(named<QWidget>(sheet, "templateResult")->isHidden());
  EXPECT_EQ(named<QLabel>(sheet, "resultName")->text(), QStringLiteral("Spot 3"));
  EXPECT_EQ(named<QLabel>(sheet, "resultSummary")->text(), QStringLiteral("1 would change; 0 already matching"));
  EXPECT_EQ(named<QLabel>(sheet, "resultTotals")->text(), QStringLiteral("Preview: nothing sent. Units skipped: 0."));
  QTest::keyClick(sheet, Qt::Key_Return);
  // The preview was the first apply_template call, so the real one is the second.
  ASSERT_TRUE(wait_until([&] { return count("apply_template") == 2; }));
  const auto [key, uids, dry_run] = last("apply_template").arguments<std::string, std::vector<std::string>, bool>();
  EXPECT_EQ(uids, std::vector<std::string>{"7FF0:00000003"});
  // The same call serves both buttons, and this flag alone tells a real write from a preview.
  EXPECT_FALSE(dry_run);
  // The second call is left unanswered, so the sheet is still applying here.
  EXPECT_FALSE(named<QPushButton>(sheet, "templateApply")->isEnabled()) << "disabled while applying";
}

// The form reaches an open sheet after it has shown (its settings read, the
// units that can take them listed): the sheet grows to hold it at every
// text size, as far as a laptop's screen lets it, its buttons in view.
TEST_F(EditSheetsTest, TheTemplateSheetGrowsToTheFormThatArrivesAfterItShows) {
  // The room runs from y 32 to y 768, so a sheet as tall as the full 768 would not fit.
  const QRect laptop(0, 32, 1366, 736);
  const ScreenRoomForTests room(laptop);
  for (const double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    // The scale is stored before the TextSizeRoot is made, so the root starts out with it. The
    // root lives for one turn of the loop and is gone before the next scale is set.
    env.settings->set(appmodel::setting_keys::kTextScale, scale);
    const TextSizeRoot root(model->facts());
    appmodel::TemplateState state;
    state.uid = kUnit;
    state.title = "Martin Professional MAC Aura";
    // Running with no template yet is the reading step, the short form in which the sheet is first
    // shown.
    state.running = true;
    appmodel::TestAccess::set_template_client(model->repair_model(), line);
    appmodel::TestAccess::set_template_sheet(model->repair_model(), state);
    auto* sheet = this->sheet<TemplateSheet>("templateSheet");
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(wait_until([&] { return sheet->isVisible(); }));
    // The height is taken only once the layout has come to rest; a size caught midway would make
    // the comparison below meaningless.
    ASSERT_TRUE(testing::settled());
    const int reading_height = sheet->height();

    state.template_ = tasks::template_::SettingsTemplate{};
    for (const char* name : {"DMX_PERSONALITY", "PAN_INVERT", "TILT_INVERT", "DIMMER_CURVE", "DISPLAY_LEVEL"}) {
      tasks::template_::TemplateSetting setting;
      setting.name = name;
      setting.reading = text::Sentence("", {}, "Standard (16-bit) (2)");
      state.template_->settings.push_back(setting);
    }
    state.candidates = {{"4D50:0A1B2C3E", "Martin Professional MAC Aura", std::nullopt, std::nullopt, true},
                        {"4D50:0A1B2C3F", "Martin Professional MAC Aura", std::nullopt, std::nullopt, true},
                        {"7FF0:00000004", "Wash", std::nullopt, "Other model", false}};
    state.running = false;
    appmodel::TestAccess::set_template_sheet(model->repair_model(), state);
    auto* apply = named<QPushButton>(sheet, "templateApply");
    ASSERT_TRUE(wait_until([&] { return apply->isVisible(); }));
    // Apply can be visible before the sheet has taken its new size, so the pending layout and
    // resize events get a few turns.
    for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
    // Wrapped text makes the height depend on the width, so the need is worked out for the width
    // the sheet has now.
    const int needed = sheet->layout()->totalHeightForWidth(sheet->width());
    // Keeps the test meaningful: if the form needed no more room than the reading step, a sheet
    // that never grew would pass.
    EXPECT_GT(needed, reading_height) << "the form is no taller than the reading step";
    // The content's need counts until the screen is the limit, less the window frame. With frame
    // margins of 28 above and 4 below, the cap would be 736 - 32 = 704.
    EXPECT_EQ(sheet->height(), std::min(needed, laptop.height() - window_frame_margins(sheet).top() -
                                                   window_frame_margins(sheet).bottom()));
    EXPECT_TRUE(laptop.contains(sheet->frameGeometry()));
    // The handle is null until a native window exists. Where there is one, its size must agree,
    // since a widget can hold a size that its window has not taken over.
    if (QWindow* handle = sheet->windowHandle()) {
      EXPECT_EQ(handle->geometry().size(), sheet->size()) << "the window system was never asked for the size";
    }
    // The button may sit inside nested containers, so its corner is mapped into the sheet's
    // coordinates before the two are compared.
    const QRect button(apply->mapTo(sheet, QPoint(0, 0)), apply->size());
    EXPECT_TRUE(sheet->rect().contains(button)) << "Apply lies outside the sheet";
    // Emptying the state closes the sheet. It has to be gone before the next scale, or sheet()
    // would find the old one under the same id.
    appmodel::TestAccess::set_template_sheet(model->repair_model(), std::nullopt);
    ASSERT_TRUE(closed());
  }
}

}  // namespace edit_sheets_test
}  // namespace veltrix::ui
