// The Backups tab offscreen over the test's settings: which rows each
// frequency shows, the keep stepper's bounds, a stored time read and
// written back, the scheduler restarted once per change (never for the
// number kept), the folder chosen through the platform's panel, and the
// status rows for the model's backup fields.

#include "veltrix/appmodel/settings.hpp"
#include "veltrix/ui/backup/backup_settings_view.hpp"

#include <gtest/gtest.h>
#include <functional>

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTimeEdit>

#include "backup/backup_fixture.hpp"
#include "veltrix/appmodel/backup/backup_model.hpp"
#include "veltrix/testing/env_var.hpp"
#include "veltrix/ui/backup/backup_path_list.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "../toolbox/marks_in_look.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::ui {
namespace backup_settings_view_test {

using appmodel::ScheduledBackupResult;
using veltrix::testing::wait_until;
using namespace std::chrono_literals;

// Each test stores its settings first and then calls show(), because the view is built there from
// the model. What a test does to the widgets is read back from env.settings, from platform and
// from the started counter, so it sees what was stored as well as what is drawn.
class BackupSettingsViewTest : public ::testing::Test {
 protected:
  // home has to stay declared ahead of home_var, which takes its path while being constructed.
  // HOME then points at the temporary folder before env and the model are made, which is what lets
  // a folder below it be shown as "~/backups".
  testing::TempDir home;
  testing::EnvVar home_var{"HOME", home.path().c_str()};
  appmodel::ModelServicesForTest env;
  // Kept as its own pointer next to the services, so that a test can set the folder the panel will
  // return and read the titles it was asked with.
  std::shared_ptr<appmodel::backup_test::ChoosingPlatform> platform =
      std::make_shared<appmodel::backup_test::ChoosingPlatform>();
  std::unique_ptr<appmodel::AppModel> model;
  std::unique_ptr<BackupSettingsView> view;
  int started = 0;  // scheduler loops started

  void SetUp() override {
    appmodel::ModelServices services = env.services();
    services.platform = platform;
    model = std::make_unique<appmodel::AppModel>(services);
    // Connected after the model's constructor has run, so nothing it emitted while being built is
    // counted. The model is also the context object, so the connection ends with it.
    QObject::connect(&model.get()->backup_model(), &appmodel::BackupModel::backup_scheduler_changed,
                     model.get(), [this] {
                       // A signal counts only if a scheduler is there once it arrives. Choosing
                       // Off still counts: the schedule test goes from 3 to 4 on it.
                       if (model->backup_model().backup_scheduler()) ++started;
                     });
  }
  void TearDown() override {
    // The view refers to the model's parts and so goes first. The loop is cancelled next, and only
    // then is a check already under way waited for.
    view.reset();
    if (auto loop = model->backup_model().backup_scheduler()) loop->cancel();
    wait_until([&] { return !model->backup_model().scheduled_backup_running(); });
  }
  void show() {
    // A second call builds the new view before the assignment destroys the old one, so a loop over
    // cases leaves one view at a time. Help topics are dropped here.
    view = std::make_unique<BackupSettingsView>(model->backup_model(), model->services(), [](const QString&) {});
    view->show();
  }
  template <class W>
  W* named(const char* name) const {
    // Gives null when no child has both this type and this name. Callers dereference it directly,
    // so an object name changed in the view must be changed here too.
    return view->findChild<W*>(QLatin1String(name));
  }
  // Asks whether the widget would show if the view did, so a hidden row around it counts as hidden
  // as well.
  bool shown(const char* name) const { return named<QWidget>(name)->isVisibleTo(view.get()); }
  // Writes to the store itself rather than through a widget. That alone starts no scheduler:
  // RowsByFrequency calls it four times and still ends with started at 0.
  void set(std::string_view key, nlohmann::json value) { env.settings->set(key, std::move(value)); }
};

TEST_F(BackupSettingsViewTest, RowsByFrequency) {
  // The two flags are the weekday row and the time row. "hourly" is not a frequency the tab offers
  // and gives the same rows as "off".
  const std::tuple<const char*, bool, bool> rows[] = {{"weekly", true, true}, {"daily", false, true}, {"off", false, false},
                                                      {"hourly", false, false}};
  for (const auto& [frequency, day, time] : rows) {
    set("backupFrequency", frequency);
    show();
    // The parent is checked because it is the row: the caption beside the combo box has to go with
    // it. For "daily" this row is hidden while the time row stays.
    EXPECT_EQ(named<QComboBox>("backupWeekday")->parentWidget()->isVisibleTo(view.get()), day) << frequency;
    EXPECT_EQ(named<QTimeEdit>("backupTime")->parentWidget()->isVisibleTo(view.get()), time) << frequency;
    EXPECT_TRUE(shown("backupChooseFolder"));
    EXPECT_TRUE(shown("backupKeep"));
  }
  // Read from the last view built, the one for "hourly", so the bounds hold even with the schedule
  // rows hidden.
  EXPECT_EQ(named<QSpinBox>("backupKeep")->minimum(), 1);
  EXPECT_EQ(named<QSpinBox>("backupKeep")->maximum(), 999);
  EXPECT_EQ(started, 0) << "showing the tab restarts nothing";
}

// Nothing is stored before show(), so each value here is a fallback. setting_text() gives the same
// ones for a setting never stored, and the two tests have to change together.
TEST_F(BackupSettingsViewTest, NeverStoredReadsAsTheDefaults) {
  show();
  EXPECT_EQ(named<QComboBox>("backupFrequency")->currentText(), "Off");
  EXPECT_EQ(named<QComboBox>("backupWeekday")->currentText(), "Friday");
  EXPECT_EQ(named<QTimeEdit>("backupTime")->time(), QTime(17, 0));
  EXPECT_EQ(named<QSpinBox>("backupKeep")->value(), 10);
  EXPECT_EQ(named<QLabel>("backupKeepTitle")->text(), "Keep the last 10");
  EXPECT_EQ(named<QPushButton>("backupChooseFolder")->text(), QString::fromUtf8("Choose…"));
  EXPECT_EQ(named<QLabel>("backupNext")->text(), "off");
  EXPECT_EQ(named<QLabel>("backupLastSuccess")->text(), "none yet");
  EXPECT_FALSE(named<QPushButton>("backupNow")->isEnabled());
  // The order of the days matters beyond the words: the schedule test picks index 6 and expects
  // "sunday" to be stored.
  EXPECT_EQ(named<QComboBox>("backupWeekday")->itemText(0), "Monday");
  EXPECT_EQ(named<QComboBox>("backupWeekday")->itemText(6), "Sunday");
}

TEST_F(BackupSettingsViewTest, StoredTimeShowsTwoDigitsAndIsRewrittenOnlyWhenPicked) {
  set("backupFrequency", "daily");
  set("backupTime", "7:5");
  show();
  EXPECT_EQ(named<QTimeEdit>("backupTime")->text(), "07:05");
  // Building the view sets the time edit to 07:05, and that must not be written back: the store
  // still holds the text as it was.
  EXPECT_EQ(env.settings->text("backupTime"), "7:5");
  // The new time has to differ from the one shown, since QTimeEdit reports no change when it is
  // set to the time it already has.
  named<QTimeEdit>("backupTime")->setTime(QTime(7, 6));
  EXPECT_EQ(env.settings->text("backupTime"), "07:06");
}

TEST_F(BackupSettingsViewTest, EachScheduleChangeRestartsTheSchedulerOnceButKeepDoesNot) {
  show();
  // The number and its title follow at once, yet started stays 0: the count of archives to keep
  // has no bearing on when a backup runs.
  named<QSpinBox>("backupKeep")->setValue(25);
  EXPECT_EQ(env.settings->number("backupKeep"), 25);
  EXPECT_EQ(named<QLabel>("backupKeepTitle")->text(), "Keep the last 25");
  EXPECT_EQ(started, 0);
  // Index 0 is Off and index 2 is weekly. The weekday and time rows come into use with this step,
  // so it precedes the changes made to them.
  named<QComboBox>("backupFrequency")->setCurrentIndex(2);
  EXPECT_EQ(env.settings->text("backupFrequency"), "weekly");
  EXPECT_EQ(started, 1);
  // The combo box stands on Friday, index 4, as nothing is stored, so index 6 is a real change and
  // brings one restart.
  named<QComboBox>("backupWeekday")->setCurrentIndex(6);
  EXPECT_EQ(env.settings->text("backupWeekday"), "sunday");
  EXPECT_EQ(started, 2);
  named<QTimeEdit>("backupTime")->setTime(QTime(9, 30));
  EXPECT_EQ(started, 3);
  // A frequency is set but no folder, so there is no time to show and Back up now has nowhere to
  // write.
  EXPECT_EQ(named<QLabel>("backupNext")->text(), "choose a folder to start");
  EXPECT_FALSE(named<QPushButton>("backupNow")->isEnabled());

  // The folder comes from the platform's panel; a cancelled panel changes nothing.
  named<QComboBox>("backupFrequency")->setCurrentIndex(0);
  // An assertion, since the counts below build on it. With the frequency now Off, a further start
  // can only come from the folder.
  ASSERT_EQ(started, 4);
  // platform->folder has not been set yet, which makes this click the cancelled panel: the count
  // stays at 4.
  named<QPushButton>("backupChooseFolder")->click();
  EXPECT_EQ(started, 4);
  // Tests that nothing is stored under the key at all, as opposed to a stored value.
  EXPECT_FALSE(env.settings->text("backupFolder"));
  // Placed below the temporary HOME so that the path label can shorten it to "~/backups", while
  // the store keeps the full path.
  const QString folder = QString::fromStdString((home.path() / "backups").string());
  platform->folder = folder;
  named<QPushButton>("backupChooseFolder")->click();
  EXPECT_EQ(env.settings->text("backupFolder"), folder.toStdString());
  EXPECT_EQ(started, 5);
  EXPECT_EQ(platform->asked.back(), "Folder for Scheduled Backups");
  EXPECT_EQ(named<QPushButton>("backupChooseFolder")->text(), QString::fromUtf8("Change…"));
  EXPECT_EQ(named<ElidedPathLabel>("backupFolderPath")->full_text(), "~/backups");
  // The check the weekly schedule began runs on; the button waits for it.
  ASSERT_TRUE(wait_until([&] { return !model->backup_model().scheduled_backup_running(); }));
  // Enabled although the frequency is Off: a manual backup needs a folder and no check in
  // progress, not a schedule.
  EXPECT_TRUE(named<QPushButton>("backupNow")->isEnabled());
}

TEST_F(BackupSettingsViewTest, StatusOfTheLastAttempts) {
  const auto success = std::chrono::system_clock::time_point(1'781'704'800'000ms);
  // The date of the last success and the last result are separate fields in the model, so both are
  // set, and before show() so that the view is built from them.
  appmodel::TestAccess::set_backup_last_success(model->backup_model(), success);
  // No file exists at this path, which is what hides the Show button. The 3 is the number of older
  // archives deleted and gives the sentence below.
  appmodel::TestAccess::set_backup_last_result(model->backup_model(), 
      ScheduledBackupResult{success, ScheduledBackupResult::Written{"/gone.zip", 3, {}}});
  show();
  EXPECT_NE(named<QLabel>("backupLastSuccess")->text(), "none yet");
  EXPECT_FALSE(shown("backupShowLast")) << "the archive is not there";
  EXPECT_EQ(named<QWidget>("backupLastResult")->findChild<QLabel*>("text")->text(),
            "Deleted 3 older backup(s) from the folder.");
  EXPECT_EQ(named<QWidget>("backupLastResult")->findChild<SymbolImage*>("mark")->symbol(), "checkmark.circle");

  const auto archive = home.path() / "veltrix-backup.zip";
  // The file is created before the result naming it is set, so that it exists when the view,
  // already shown, takes the new result in.
  appmodel::backup_test::put(archive, "zip");
  appmodel::TestAccess::set_backup_last_result(model->backup_model(), 
      ScheduledBackupResult{success, ScheduledBackupResult::Written{archive.string(), 0, {}}});
  // The view was not rebuilt between the two results, so these rows show that it follows the
  // model's changes by itself.
  EXPECT_TRUE(shown("backupShowLast"));
  EXPECT_FALSE(shown("backupLastResult")) << "nothing to say of a plain success";

  // A failure after the success keeps the success's date.
  const QString last = named<QLabel>("backupLastSuccess")->text();
  // Only the result moves on, by 24 hours; the date of the last success is left alone. The archive
  // is still on disk, but the last attempt is no longer a written one, so its Show button goes.
  appmodel::TestAccess::set_backup_last_result(model->backup_model(), 
      ScheduledBackupResult{success + 24h, ScheduledBackupResult::Failed{"disk full"}});
  EXPECT_EQ(named<QLabel>("backupLastSuccess")->text(), last);
  EXPECT_FALSE(shown("backupShowLast"));
  // Looks for the reason only, because the sentence opens with a date and time in local form.
  EXPECT_TRUE(named<QWidget>("backupLastResult")->findChild<QLabel*>("text")->text().contains("disk full"));
  EXPECT_EQ(named<QWidget>("backupLastResult")->findChild<SymbolImage*>("mark")->symbol(),
            "exclamationmark.triangle.fill");

  appmodel::TestAccess::set_scheduled_backup_running(model->backup_model(), true);
  EXPECT_TRUE(shown("backupRunning"));
  // Put back before the end because TearDown() waits for this flag to clear, and no real check is
  // running that would clear it.
  appmodel::TestAccess::set_scheduled_backup_running(model->backup_model(), false);
}

// The status's texts and marks, the help's symbol and the path box's ground,
// made in the light look and shown while the desktop goes dark and light
// again, each in a state of the last attempts: they take on each look (the
// marks drawn once, the date's palette and the box's style sheet had kept
// the light's).
TEST_F(BackupSettingsViewTest, ItsMarksTextsAndTheBoxFollowALookTakenOnWhileShown) {
  using marks_in_look::InLook;
  // Held for the whole test, so that its destructor runs after the path box's host and the cases
  // are gone.
  const marks_in_look::LookRestored restored;
  const auto success = std::chrono::system_clock::time_point(1'781'704'800'000ms);
  struct Case {
    const char* what;
    std::function<void()> set_up;
    // The parts expected to change with the look in this state, each with the colour it has to
    // take.
    std::vector<InLook> parts;
  };
  // The cases share one model and their order counts: the first needs a model with no success yet,
  // and the last still carries the success set by the second.
  const std::vector<Case> cases = {
      {"never backed up", [] {},
       {{InLook::Part::Text, QStringLiteral("backupLastSuccess"), PaletteColour(secondary_text)},
        {InLook::Part::Icon, QStringLiteral("backupHelp"), palette_role(QPalette::WindowText)}}},
      {"backed up, older ones deleted",
       [&] {
         appmodel::TestAccess::set_backup_last_success(model->backup_model(), success);
         appmodel::TestAccess::set_backup_last_result(
             model->backup_model(), ScheduledBackupResult{success, ScheduledBackupResult::Written{"/gone.zip", 3, {}}});
       },
       {{InLook::Part::Text, QStringLiteral("backupLastSuccess"), palette_role(QPalette::WindowText)},
        {InLook::Part::Symbol, QStringLiteral("checkmark.circle"), PaletteColour(secondary_text)}}},
      {"failed",
       [&] {
         appmodel::TestAccess::set_backup_last_result(
             model->backup_model(), ScheduledBackupResult{success, ScheduledBackupResult::Failed{"disk full"}});
       },
       {{InLook::Part::Symbol, QStringLiteral("exclamationmark.triangle.fill"),
         severity_mark(SeverityColour::CautionMark)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Back to light before the view is made, so that each case starts from the look the sequence
    // false, true, false begins with.
    marks_in_look::take_on(false);
    c.set_up();
    show();
    // The result lists the parts that kept a wrong colour, so an empty list means that all of them
    // followed each change.
    EXPECT_EQ(marks_in_look::out_of_looks(*view, c.parts, {false, true, false}), std::vector<std::string>{});
  }
  marks_in_look::take_on(false);
  QWidget host;
  // The returned list is not kept: host owns it as its parent, and the check below finds it by
  // object name.
  backup_path_list({{"captures/a.json", {}}, {"captures/b.json", "note"}}, &host);
  host.show();
  EXPECT_EQ(marks_in_look::out_of_looks(
                host, {{InLook::Part::Ground, QStringLiteral("backupPathList"), palette_role(QPalette::Mid), 0.4}},
                {false, true, false}),
            std::vector<std::string>{})
      << "the path box";
}

}  // namespace backup_settings_view_test
}  // namespace veltrix::ui
