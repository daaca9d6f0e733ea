// The interrupted-work sheet offscreen on a model whose recovery state the
// test sets: a row per task with the choices of its kind, buttons off
// without a journal or while the task's action runs, the armed discard,
// outcomes in place of choices, the footer's note, held output on the
// simulated line left unsaid, the list's cap, and Done closing through the
// model.

#include "veltrix/ui/recovery/recovery_sheet.hpp"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include "model_fixture.hpp"
#include "toolbox/marks_in_look.hpp"
#include "veltrix/appmodel/backup/backup_model.hpp"
#include "veltrix/appmodel/recovery/recovery_model.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::ui {
namespace recovery_sheet_test {

using state::running::Task;
using state::running::TaskKind;

Task task_of(std::uint64_t id, TaskKind kind, std::optional<std::string> file = std::nullopt) {
  Task task;
  task.id = id;
  task.kind = kind;
  task.uid = *rdm::Uid::parse("7FF1:00000042");
  task.port = "/dev/ttyUSB0";
  task.file = std::move(file);
  return task;
}

session::InterruptedRun run_of(std::vector<Task> tasks) {
  session::InterruptedRun run;
  run.path = "/run/veltrix/bench-4242.json";
  run.pid = 4242;
  run.program = "app";
  run.tasks = std::move(tasks);
  return run;
}

class RecoverySheetTest : public ::testing::Test {
 protected:
  appmodel::ModelServicesForTest env;
  std::unique_ptr<appmodel::AppModel> model = std::make_unique<appmodel::AppModel>(env.services());
  std::unique_ptr<RecoverySheet> sheet;

  void open(std::vector<session::InterruptedRun> runs) {
    appmodel::RecoveryState state;
    state.runs = std::move(runs);
    appmodel::TestAccess::set_recovery(model->recovery_model(), state);
    appmodel::TestAccess::set_show_recovery(model->recovery_model(), true);
    sheet = std::make_unique<RecoverySheet>(model->facts(), model->recovery_model());
    sheet->show();
  }
  void edit(const std::function<void(appmodel::RecoveryState&)>& change) {
    appmodel::RecoveryState state = model->recovery_model().recovery();
    change(state);
    appmodel::TestAccess::set_recovery(model->recovery_model(), state);
  }
  // The row of the task with `id`.
  QWidget* row(std::uint64_t id) const {
    const QString key = QStringLiteral("/run/veltrix/bench-4242.json#%1").arg(id);
    for (auto* one : sheet->findChildren<QWidget*>(QStringLiteral("recoveryRow")))
      if (one->property("taskKey").toString() == key && one->window() == sheet.get()) return one;
    return nullptr;
  }
  QPushButton* button(std::uint64_t id, const char* name) const {
    return row(id) ? row(id)->findChild<QPushButton*>(QLatin1String(name)) : nullptr;
  }
  QString said(std::uint64_t id, const char* name) const {
    auto* part = row(id)->findChild<QWidget*>(QLatin1String(name));
    if (!part) return {};
    if (auto* label = qobject_cast<QLabel*>(part)) return label->text();
    return part->findChild<QLabel*>(QStringLiteral("text"))->text();
  }
  static std::string key(std::uint64_t id) { return "/run/veltrix/bench-4242.json#" + std::to_string(id); }
};

TEST_F(RecoverySheetTest, ChoicesByKindAndWhatTheyNeed) {
  Task sweep = task_of(5, TaskKind::Sweep);
  sweep.sweep = state::running::SweepState{2, 101, 3};
  open({run_of({task_of(1, TaskKind::Monitor, "/c/a-monitor.jsonl"), task_of(2, TaskKind::Monitor),
                task_of(3, TaskKind::Walk, "/c/a-walk.jsonl"), task_of(4, TaskKind::Load), sweep})});
  EXPECT_EQ(sheet->width(), 620);
  EXPECT_EQ(sheet->findChild<QLabel*>("recoveryCaption")->text(), "Veltrix quit while these were running.");
  EXPECT_EQ(said(1, "recoveryTitle"), "Monitoring 7FF1:00000042");

  // A monitor with its journal: close and keep; without: only discard.
  EXPECT_TRUE(button(1, "recoverClose")->isEnabled());
  EXPECT_TRUE(button(1, "recoverKeep")->isEnabled());
  EXPECT_EQ(said(1, "recoveryNote"), "Closing writes the summary from the readings it saved, marked as ended by a crash.");
  EXPECT_FALSE(button(2, "recoverClose")->isEnabled());
  EXPECT_FALSE(button(2, "recoverKeep")->isEnabled());
  EXPECT_TRUE(button(2, "recoverDiscard")->isEnabled());
  EXPECT_EQ(said(2, "recoveryNote"), "It quit before its first reading was saved, so there is nothing to keep.");

  // A walk with no line to resume on: resume off with the reason, filing on.
  EXPECT_FALSE(button(3, "recoverResume")->isEnabled());
  EXPECT_TRUE(button(3, "recoverFile")->isEnabled());
  EXPECT_EQ(said(3, "recoveryNote"), "Connect to the line this fixture is on to resume.");

  // A load is only told; a sweep that moved the unit offers put back and leave.
  EXPECT_FALSE(row(4)->findChild<QWidget*>("recoveryChoices"));
  EXPECT_TRUE(said(4, "recoveryLoad").startsWith("A load on 7FF1:00000042 was interrupted."));
  EXPECT_FALSE(button(5, "recoverPutBack")->isEnabled());
  EXPECT_TRUE(button(5, "recoverLeave")->isEnabled());
  EXPECT_EQ(said(5, "recoveryNote"), "Connect to the line this fixture is on to put it back.");
  EXPECT_TRUE(sheet->findChild<QLabel*>("recoveryPending")->isVisibleTo(sheet.get()));

  // While an action runs every button of its task is off.
  edit([](appmodel::RecoveryState& state) { state.working.insert(key(1)); });
  for (auto* pressed : row(1)->findChildren<QPushButton*>()) EXPECT_FALSE(pressed->isEnabled()) << pressed->text().toStdString();
  EXPECT_TRUE(button(3, "recoverFile")->isEnabled());
}

// A restore the last run cut short is said with its archive, and "Restore
// Again…" closes the sheet (the said task goes) and inspects that archive.
// The heading's caution, a task's symbol and a caution under it, made in
// the light look and shown while the desktop goes dark and light again:
// each takes on the look (their colours taken once had kept the light's).
TEST_F(RecoverySheetTest, ItsMarksAndCautionsFollowALookTakenOnWhileOpen) {
  using marks_in_look::InLook;
  const marks_in_look::LookRestored restored;
  marks_in_look::take_on(false);
  Task sweep = task_of(5, TaskKind::Sweep);
  sweep.sweep = state::running::SweepState{2, 101, 3};
  open({run_of({sweep})});
  ASSERT_TRUE(row(5)->findChild<QWidget*>("recoverySweep"));
  EXPECT_EQ(marks_in_look::out_of_looks(
                *sheet,
                {{InLook::Part::Symbol, QStringLiteral("sheetSymbol"), severity_mark(SeverityColour::CautionMark)},
                 {InLook::Part::Symbol, QStringLiteral("recoveryKind"), PaletteColour(secondary_text)},
                 {InLook::Part::Text, QStringLiteral("text"), severity_mark(SeverityColour::Caution)}},
                {false, true, false}),
            std::vector<std::string>{});
}

TEST_F(RecoverySheetTest, ARestoreCutShortOffersToRestoreAgain) {
  Task restore = task_of(1, TaskKind::Restore, "/media/usb/veltrix-backup.zip");
  restore.uid.reset();
  open({run_of({restore})});
  EXPECT_EQ(said(1, "recoveryTitle"), "Restore from a backup");
  EXPECT_EQ(said(1, "recoveryRestore"),
            "It quit before every file of /media/usb/veltrix-backup.zip was restored, so some of the backup is not "
            "on the bench. A restore only adds files: restoring from the same backup again adds what is missing.");
  ASSERT_TRUE(button(1, "recoverLeave"));
  EXPECT_TRUE(button(1, "recoverLeave")->isEnabled());
  ASSERT_TRUE(button(1, "recoverRestore"));
  ASSERT_TRUE(button(1, "recoverRestore")->isEnabled());
  button(1, "recoverRestore")->click();
  EXPECT_FALSE(model->recovery_model().show_recovery());
  EXPECT_TRUE(model->recovery_model().recovery().runs.empty());
  ASSERT_TRUE(model->backup_model().backup());
  EXPECT_EQ(model->backup_model().backup()->archive, "/media/usb/veltrix-backup.zip");
}

TEST_F(RecoverySheetTest, DiscardAsksForASecondPress) {
  open({run_of({task_of(1, TaskKind::Monitor, "/c/a-monitor.jsonl"), task_of(2, TaskKind::Walk)})});
  EXPECT_EQ(button(1, "recoverDiscard")->text().remove('&'), QString::fromUtf8("Discard…"));
  QTest::mouseClick(button(1, "recoverDiscard"), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(model->recovery_model().recovery().confirming_discard, key(1));
  EXPECT_EQ(button(1, "recoverDiscard")->text().remove('&'), "Delete It");
  EXPECT_EQ(button(2, "recoverDiscard")->text().remove('&'), QString::fromUtf8("Discard…"));
  edit([](appmodel::RecoveryState& state) { state.confirming_discard.reset(); });
  EXPECT_EQ(button(1, "recoverDiscard")->text().remove('&'), QString::fromUtf8("Discard…"));
}

TEST_F(RecoverySheetTest, OutcomesStandInPlaceOfChoices) {
  Task still = task_of(2, TaskKind::Sweep);
  still.sweep = state::running::SweepState{2, 101, 2};
  Task held = task_of(3, TaskKind::Output);
  held.holds_output = true;
  held.simulated = true;
  open({run_of({task_of(1, TaskKind::Monitor, "/c/a-monitor.jsonl"), still, held})});
  tasks::monitor::SessionSummary summary;
  summary.polls = 12;
  summary.duration_ms = 90'500;
  edit([&](appmodel::RecoveryState& state) { state.outcomes[key(1)] = appmodel::RecoveryClosed{summary}; });
  EXPECT_FALSE(row(1)->findChild<QWidget*>("recoveryChoices"));
  EXPECT_EQ(said(1, "recoveryOutcome"), "Closed: 12 polls over 90.5 s, 0 unanswered. Marked as ended by a crash.");
  EXPECT_FALSE(row(2)->findChild<QWidget*>("recoveryChoices")) << "a sweep that moved nothing is only told";
  EXPECT_FALSE(row(3)->findChild<QWidget*>("recoveryOutput")) << "held output on the simulated line is not told";
  EXPECT_FALSE(sheet->findChild<QLabel*>("recoveryPending")->isVisibleTo(sheet.get()));

  // Held output on a real line, never reopened, warns.
  edit([](appmodel::RecoveryState& state) { state.runs.front().tasks.back().simulated = false; });
  EXPECT_TRUE(said(3, "recoveryOutput").endsWith("connect to that widget, or unplug it."));
  EXPECT_EQ(row(3)->findChild<QWidget*>("recoveryOutput")->property("symbol").toString(), "lightbulb.max");
}

TEST_F(RecoverySheetTest, TheListScrollsBeyond440AndDoneClosesThroughTheModel) {
  std::vector<Task> tasks;
  for (std::uint64_t id = 1; id <= 14; ++id) tasks.push_back(task_of(id, TaskKind::Walk, "/c/w.jsonl"));
  open({run_of(tasks)});
  EXPECT_EQ(sheet->findChild<QScrollArea*>("recoveryList")->height(), kRecoveryListMostHeight);
  QTest::keyClick(sheet.get(), Qt::Key_Escape);
  EXPECT_FALSE(model->recovery_model().show_recovery());
  EXPECT_EQ(model->recovery_model().recovery().runs.size(), 1u)
      << "tasks with choices stay offered";
}

// The rows stand as wide as the sheet at every text size, the sheet growing
// with the text (within the screen), also when the size changes while it
// is open: they had stayed 580 px wide inside a sheet twice that.
TEST_F(RecoverySheetTest, TheRowsAreAsWideAsTheSheetAtEveryTextSize) {
  open({run_of({task_of(1, TaskKind::Walk, "/c/w.jsonl"), task_of(2, TaskKind::Load)})});
  auto* list = sheet->findChild<QScrollArea*>("recoveryList");
  ASSERT_NE(list, nullptr);
  for (const double scale : {1.0, 1.5, 1.0}) {
    SCOPED_TRACE(scale);
    // As the window root gives an open window a new scale.
    sheet->hide();
    sheet->setProperty("textScale", scale);
    sheet->show();
    QCoreApplication::processEvents();
    const QMargins margins = sheet->layout()->contentsMargins();
    EXPECT_EQ(list->widget()->width(), sheet->width() - margins.left() - margins.right());
    // No blank under the rows: the list is as tall as they are at that width.
    EXPECT_EQ(list->height(), list->widget()->layout()->totalHeightForWidth(list->widget()->width()));
    EXPECT_GE(sheet->width(), std::min(static_cast<int>(620 * scale), sheet->screen()->availableGeometry().width() - 2));
  }
}

}  // namespace recovery_sheet_test
}  // namespace veltrix::ui
