// The backup sheet offscreen on a model whose backup state the test sets:
// the working steps that cannot be closed, what a written backup shows,
// the restore preview before and after, the Restore button's rule and its
// switch, the failure shown whole, the path box's height, the folder
// shortened in its middle, and the main window's sheet keyed by the state.

#include "veltrix/ui/backup/backup_sheet.hpp"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include "mainwindow/view_fixture.hpp"
#include "model_fixture.hpp"
#include "veltrix/appmodel/backup/backup_model.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/ui/backup/backup_path_list.hpp"
#include "veltrix/ui/shell/sheet_presenter.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::ui {
namespace backup_sheet_test {

namespace backup = stores::backup;
using appmodel::BackupSettingValue;
using appmodel::BackupState;
using veltrix::testing::wait_until;

// Makes a plan that would add the given files and hold back the given unsigned ones. The other
// fields are the same for each caller, whatever the lists hold, so a test can rely on them or
// overwrite them afterwards.
backup::Plan plan_of(std::vector<std::string> added, std::vector<std::string> unsigned_names = {}) {
  backup::Plan plan;
  plan.manifest.app_version = "0.14.0";
  plan.manifest.platform = "linux";
  plan.manifest.created_unix_ms = 1'781'704'800'000;
  // An empty object means that the backup carries settings. A missing one means that it carries
  // none, and the sheet has a different sentence for each.
  plan.manifest.settings = nlohmann::json::object();
  plan.added = std::move(added);
  // Set even when added is empty, so a hidden size row comes from the empty list and not from a
  // zero. It reads as "2.4 MB", in units of a million bytes.
  plan.bytes = 2'400'000;
  plan.unsigned_names = std::move(unsigned_names);
  // One file in each plan, so "already here" shows 1, and it does not count as something to
  // restore.
  plan.already_here = {"captures/old.json"};
  return plan;
}

// The model holds the backup state and the sheet shows it. Tests start with open(), alter the
// state through change() while the sheet is up, and read the widgets or the model's state
// afterwards; a state gone from the model means that the sheet was closed.
class BackupSheetTest : public ::testing::Test {
 protected:
  appmodel::ModelServicesForTest env;
  std::unique_ptr<appmodel::AppModel> model = std::make_unique<appmodel::AppModel>(env.services());
  QStringList help;
  std::unique_ptr<BackupSheet> sheet;

  void TearDown() override {
    // The sheet refers to the model, so it has to go before anything of the model is shut down.
    sheet.reset();
    // Closing restarts the scheduler: end it, and any check it began.
    if (auto loop = model->backup_model().backup_scheduler()) loop->cancel();
    wait_until([&] { return !model->backup_model().scheduled_backup_running(); });
  }
  void open(BackupState::Phase phase, std::optional<std::string> archive = std::nullopt) {
    BackupState state;
    state.phase = std::move(phase);
    state.archive = std::move(archive);
    // The state goes into the model before the sheet is made, because the sheet is built from what
    // it finds there. Settings and the unsigned switch start at their defaults.
    appmodel::TestAccess::set_backup(model->backup_model(), state);
    sheet = std::make_unique<BackupSheet>(model->backup_model(), model->services(), [this](const QString& topic) { help << topic; });
    sheet->show();
  }
  void change(const std::function<void(BackupState&)>& edit) {
    // Works on a copy and hands it back whole, so the model sees one change however many fields
    // were edited. A state must be present: call open() first.
    auto state = model->backup_model().backup();
    edit(*state);
    appmodel::TestAccess::set_backup(model->backup_model(), state);
  }
  template <class W>
  W* named(const char* name) const {
    return sheet->findChild<W*>(QLatin1String(name));
  }
  bool shown(const char* name) const {
    auto* widget = named<QWidget>(name);
    // A widget that was never made counts as not shown. Where the difference matters, tests check
    // named() for null instead.
    return widget && widget->isVisibleTo(sheet.get());
  }
  QString text(const char* name) const {
    auto* widget = named<QWidget>(name);
    if (!widget) return {};
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
    // Some names belong to a label and others to a row holding a label named "text"; both read the
    // same to the caller. A missing widget gives an empty string.
    return widget->findChild<QLabel*>(QStringLiteral("text"))->text();
  }
};

TEST_F(BackupSheetTest, WorkingStepsCannotBeClosed) {
  const std::pair<BackupState::Phase, const char*> rows[] = {
      {BackupState::Writing{}, "Backing up…"},
      {BackupState::Inspecting{}, "Reading the backup…"},
      {BackupState::Restoring{plan_of({"captures/a.json"})}, "Restoring…"},
  };
  for (const auto& [phase, status] : rows) {
    // Writing is the one step here without an archive to read from; the other two name theirs.
    open(phase, std::holds_alternative<BackupState::Writing>(phase) ? std::nullopt
                                                                    : std::optional<std::string>("/b/x.zip"));
    EXPECT_EQ(text("backupWorking"), QString::fromUtf8(status));
    EXPECT_TRUE(shown("backupDone"));
    EXPECT_FALSE(named<QPushButton>("backupDone")->isEnabled());
    EXPECT_FALSE(shown("backupRestore"));
    // Return, Escape and close() are the three ways out, and in other steps they do end the sheet.
    // Here the state must outlast all three, as the work is still going on.
    QTest::keyClick(sheet.get(), Qt::Key_Return);
    QTest::keyClick(sheet.get(), Qt::Key_Escape);
    sheet->close();
    EXPECT_TRUE(model->backup_model().backup()) << status;
    EXPECT_TRUE(sheet->isVisible()) << status;
  }
}

TEST_F(BackupSheetTest, WrittenShowsCountsLeftOutAndTheFile) {
  backup::Written written;
  written.path = "/media/usb/veltrix-backup-2026-12-18.zip";
  // Captures, PIDs and GDTF files in that order: 3 + 2 + 0 gives the "5 files" of the line, and
  // each has its own row, the zero included.
  written.manifest.counts = {3, 2, 0};
  open(BackupState::Written{written});
  EXPECT_EQ(named<QLabel>("sheetHeading")->text(), "Back Up Bench Data");
  EXPECT_EQ(text("backupWrittenLine"), "Backed up 5 files.");
  // The path is shown in two pieces, the file name here and its folder below, while Reveal is
  // given the whole path.
  EXPECT_EQ(text("backupFile"), "veltrix-backup-2026-12-18.zip");
  EXPECT_EQ(named<ElidedPathLabel>("backupFolder")->full_text(), "/media/usb");
  EXPECT_EQ(text("backupCaptures"), "3");
  EXPECT_EQ(text("backupPids"), "2");
  EXPECT_EQ(text("backupGdtf"), "0");
  // With nothing skipped the section is not built at all, so the check is for null and not for a
  // hidden widget.
  EXPECT_FALSE(named<QWidget>("backupLeftOut"));
  EXPECT_TRUE(shown("backupReveal"));

  QTest::mouseClick(named<QPushButton>("backupReveal"), Qt::LeftButton);
  EXPECT_EQ(env.platform->revealed, std::vector<QString>{QString::fromStdString(written.path)});
  EXPECT_TRUE(model->backup_model().backup()) << "the sheet stays open";

  written.manifest.skipped = {{"credentials", backup::Reason::Credentials}, {"latest.zip", backup::Reason::Backup}};
  // Replaces the phase under the open sheet. Its contents are then looked up again by name instead
  // of through earlier pointers.
  change([&](BackupState& state) { state.phase = BackupState::Written{written}; });
  ASSERT_TRUE(named<QWidget>("backupLeftOut"));
  QStringList notes;
  for (auto* note : named<QWidget>("backupLeftOut")->findChildren<QLabel*>(QStringLiteral("backupPathNote")))
    notes << note->text();
  // In the order of the skipped entries, with the sentences that backup_why() gives for the two
  // reasons.
  EXPECT_EQ(notes, QStringList({"The GDTF Share password is never backed up. Sign in again.",
                                "A backup, or the folder backups go to."}));

  // The same key did nothing in the working steps; here Done is enabled and takes it.
  QTest::keyClick(sheet.get(), Qt::Key_Return);
  EXPECT_FALSE(model->backup_model().backup()) << "Done closes";
}

TEST_F(BackupSheetTest, ConfirmOffersRestoreOnlyWhenSomethingWouldBeRestored) {
  // Nothing to add and one unsigned file: Restore would do nothing until that file is included, so
  // the button waits for the switch.
  open(BackupState::Confirm{plan_of({}, {"manufacturer_pids/own.json"})}, "/b/x.zip");
  EXPECT_EQ(named<QLabel>("sheetHeading")->text(), "Restore from Backup");
  EXPECT_FALSE(shown("backupRestore"));
  EXPECT_TRUE(shown("backupCancel"));
  EXPECT_FALSE(shown("backupDone"));
  EXPECT_FALSE(shown("backupReveal"));
  EXPECT_FALSE(named<QWidget>("backupNothingNew")) << "the unsigned file is there to restore";
  EXPECT_FALSE(named<QWidget>("backupSize")) << "no size when nothing is added";
  EXPECT_EQ(text("backupSettingsNote"), "Its settings are the same as this computer's.");
  // Return must not fall through to Cancel either, so the state has to be there still.
  QTest::keyClick(sheet.get(), Qt::Key_Return);
  EXPECT_TRUE(model->backup_model().backup()) << "Return restores nothing without the button";

  named<QCheckBox>("backupIncludeUnsigned")->click();
  // Lets events queued by the click run before the sheet is read again.
  QCoreApplication::processEvents();
  ASSERT_TRUE(model->backup_model().backup());
  EXPECT_TRUE(model->backup_model().backup()->include_unsigned);
  // The switch changes only the flag. The restore itself still waits for its button, so the phase
  // stays at Confirm.
  EXPECT_TRUE(std::holds_alternative<BackupState::Confirm>(model->backup_model().backup()->phase));
  EXPECT_TRUE(shown("backupRestore"));
  EXPECT_TRUE(named<QCheckBox>("backupIncludeUnsigned")->isChecked());

  QTest::keyClick(sheet.get(), Qt::Key_Escape);
  EXPECT_FALSE(model->backup_model().backup()) << "Escape cancels";
}

TEST_F(BackupSheetTest, PreviewBeforeAndAfterTheRestore) {
  // One plan with something in each list, so that the rows can be told apart: two files to add,
  // and one each unsigned, conflicting, refused, failed and already here.
  backup::Plan plan = plan_of({"captures/a.json", "captures/b.json"}, {"standards/own.json"});
  plan.conflicts = {"settings/x.json"};
  plan.refused = {{"../escape", backup::Reason::UnsafePath}};
  plan.failed = {{"captures/c.json", "disk full"}};
  open(BackupState::Confirm{plan}, "/b/x.zip");
  // Changes of settings belong to the state and not to the plan, so they are added once the sheet
  // is open. Each holds the key, this computer's value and the backup's.
  change([](BackupState& state) {
    state.settings = {{"backupKeep", std::nullopt, BackupSettingValue::number(3)},
                      {"backupWeekday", BackupSettingValue::text("monday"), BackupSettingValue::text("sunday")}};
  });
  // Counts the two files to add; the unsigned one has a switch of its own and is left out.
  EXPECT_EQ(text("backupNew"), "2");
  EXPECT_EQ(text("backupSize"), "2.4 MB");
  EXPECT_EQ(text("backupAlreadyHere"), "1");
  EXPECT_EQ(text("backupConflicts"), "1");
  // Only the end is compared, as the line starts with a date in local form. "linux" from the
  // manifest reads "Linux".
  EXPECT_TRUE(text("backupOrigin").endsWith(" by Veltrix 0.14.0 on Linux."));
  EXPECT_TRUE(named<QCheckBox>("backupIncludeUnsigned"));
  EXPECT_TRUE(shown("backupRestore"));
  EXPECT_FALSE(named<QWidget>("backupNothingNew"));
  QStringList changes;
  for (auto* row : sheet->findChildren<QLabel*>(QStringLiteral("backupSettingChange"))) changes << row->text();
  // The first setting was never stored on this computer, so its old side shows the default of 10.
  EXPECT_EQ(changes, QStringList({QString::fromUtf8("10 → 3"), QString::fromUtf8("Monday → Sunday")}));
  // Collects the labels anew at each call, so it can be used again after the phase changes. Hidden
  // labels are included.
  const auto titles = [&] {
    QStringList all;
    for (auto* label : sheet->findChildren<QLabel*>()) all << label->text();
    return all;
  };
  EXPECT_TRUE(titles().contains("Settings to apply"));
  EXPECT_TRUE(titles().contains("Not restored"));
  EXPECT_TRUE(titles().contains("A name that points outside the bench's data folder."));
  EXPECT_TRUE(titles().contains("disk full"));

  // Same plan, other phase: the state's settings stay, and the headings turn from what would
  // happen to what did.
  change([&](BackupState& state) { state.phase = BackupState::Restored{plan}; });
  EXPECT_EQ(named<QLabel>("sheetHeading")->text(), "Restore from Backup");
  EXPECT_TRUE(titles().contains("Restored"));
  EXPECT_TRUE(titles().contains("Settings changed"));
  // The unsigned file was not switched on, so after the restore it is listed as held back.
  EXPECT_TRUE(titles().contains("Held back, not from the PID library"));
  EXPECT_FALSE(named<QCheckBox>("backupIncludeUnsigned")) << "no switch after the restore";
  EXPECT_TRUE(shown("backupDone"));
  EXPECT_TRUE(named<QPushButton>("backupDone")->isEnabled());
}

TEST_F(BackupSheetTest, NothingNewIsSaidBeforeTheRestoreOnly) {
  backup::Plan plan = plan_of({});
  // Takes the settings away altogether, in contrast to the empty object from plan_of(), and so
  // brings up the command line sentence.
  plan.manifest.settings.reset();
  open(BackupState::Confirm{plan}, "/b/x.zip");
  // No file to add, no setting to change and no unsigned file; the one already here does not
  // count.
  EXPECT_TRUE(shown("backupNothingNew"));
  EXPECT_EQ(text("backupSettingsNote"), "This backup carries no settings: it was made from the command line.");
  change([&](BackupState& state) { state.phase = BackupState::Restored{plan}; });
  EXPECT_FALSE(named<QWidget>("backupNothingNew"));
}

TEST_F(BackupSheetTest, AFailureShowsWholeAndSelectable) {
  const std::string message = "The archive could not be read: central directory not found (/b/x.zip)";
  open(BackupState::Failed{message}, "/b/x.zip");
  EXPECT_EQ(text("backupFailure"), QString::fromStdString(message));
  // The flags are a bit set, so the test asks for this one and leaves room for others.
  EXPECT_TRUE(named<QWidget>("backupFailure")->findChild<QLabel*>("text")->textInteractionFlags() &
              Qt::TextSelectableByMouse);
  EXPECT_FALSE(shown("backupRestore"));
  EXPECT_TRUE(named<QPushButton>("backupDone")->isEnabled());
}

TEST(BackupPathList, AsTallAsItsRowsUpTo130) {
  // Owns both lists as their parent. It is never shown, so their heights must be settled when they
  // are made.
  QWidget host;
  std::vector<PathRow> few{{"captures/a.json", {}}, {"captures/b.json", "note"}};
  std::vector<PathRow> many;
  for (int i = 0; i < 40; ++i) many.push_back({QStringLiteral("captures/%1.json").arg(i), {}});
  QScrollArea* small = backup_path_list(few, &host);
  QScrollArea* large = backup_path_list(many, &host);
  EXPECT_LT(small->height(), kPathListMostHeight);
  // Two rows fit without scrolling, so the box is at least as tall as its contents; forty rows
  // would not, and the box stops at the limit exactly.
  EXPECT_GE(small->height(), small->widget()->sizeHint().height());
  EXPECT_EQ(large->height(), kPathListMostHeight);
}

TEST(ElidedPath, ShortenedInTheMiddleNeverAtItsEnds) {
  const QString path = "/media/technician/very-long-volume-name/backups/of/the/bench/in/the/back/room";
  ElidedPathLabel label(path);
  // Far narrower than the path needs, so it has to be shortened. Events are processed after show()
  // so that the label has its final size.
  label.resize(160, 20);
  label.show();
  QCoreApplication::processEvents();
  const QString shown = label.text();
  // The character is the ellipsis. The path's first folder and its last one must both survive, and
  // the tooltip keeps the whole path.
  EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
  EXPECT_TRUE(shown.startsWith("/media")) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith("room")) << shown.toStdString();
  EXPECT_EQ(label.toolTip(), path);
}

TEST_F(MainWindowTest, BackupSheetComesUpForEachBackupState) {
  BackupState first;
  first.phase = BackupState::Writing{};
  appmodel::TestAccess::set_backup(model.backup_model(), first);
  ASSERT_TRUE(wait_until([&] { return view->findChild<BackupSheet*>() != nullptr; }));
  // A QPointer turns null when its sheet is deleted. The comparison below then still holds if the
  // next sheet happens to be created at the same address.
  QPointer<BackupSheet> shown = view->findChild<BackupSheet*>();
  EXPECT_EQ(shown->width(), 560);
  BackupState second;
  second.phase = BackupState::Inspecting{};
  second.archive = "/b/x.zip";
  appmodel::TestAccess::set_backup(model.backup_model(), second);
  ASSERT_TRUE(wait_until([&] {
    auto* now = view->findChild<BackupSheet*>();
    // A new object is required, not the old sheet with new contents: the window makes another
    // sheet for another state.
    return now && now != shown.data() && now->isVisible();
  }));
  appmodel::TestAccess::set_backup(model.backup_model(), std::nullopt);
  EXPECT_TRUE(wait_until([&] {
    auto* now = view->findChild<BackupSheet*>();
    // The sheet may be deleted or only hidden by then; either way it has gone from the screen.
    return !now || !now->isVisible();
  }));
}

}  // namespace backup_sheet_test
}  // namespace veltrix::ui
