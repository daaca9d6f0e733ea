// The interrupted-work and backup steps on the model's clock: each acts a
// second after it starts (the backup step later while the connection
// dialog shows, at most about ten seconds more), discard asks and then
// confirms a second later, and a restore waits for its inspection and
// does nothing after a failed one.

#include "veltrix/ui/startup/backup_steps.hpp"

#include <gtest/gtest.h>

#include "backup/backup_fixture.hpp"
#include "recovery/dead_run.hpp"
#include "veltrix/appmodel/backup/backup_model.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/recovery/recovery_model.hpp"
#include "veltrix/testing/qt/test_access.hpp"
#include "veltrix/ui/mainwindow/content_view.hpp"
#include "virtual_time.hpp"

namespace veltrix::ui {
namespace backup_steps_test {

using namespace std::chrono_literals;
using appmodel::BackupState;
using state::running::TaskKind;

// Runs single steps from add_backup_steps against a model whose clock the tests move by hand.
// start() splits a value into verb and argument and launches the step, which then acts as the
// clock passes its delays. The tests stop just short of a delay, see that nothing has happened,
// then step just over it. Work that ends at no fixed time, such as a discard, a written archive or
// a failed inspection, is waited for instead.
void start(appmodel::AppModel& model, const QString& variable, const QString& value, std::uint64_t task = 0) {
  // Gone when this function returns, before any delay has run out, so what a step leaves scheduled
  // must not refer to it.
  ScriptSteps steps;
  add_backup_steps(steps);
  StepContext context;
  context.value = value;
  context.task = task;
  // Only the first colon splits, so a path may hold more of them: "write:/a:b" gives "write" and
  // "/a:b". Without a colon the index is -1, and left(-1) and mid(0) both return the whole value,
  // so "discard" is verb and argument alike.
  const int colon = value.indexOf(QLatin1Char(':'));
  context.verb = value.left(colon);
  context.argument = value.mid(colon + 1);
  (*steps.find(variable))(StepHost{&model, nullptr}, std::move(context));
}

class RecoverStepTest : public ::testing::Test {
 protected:
  // Members are built in this order and destroyed in reverse: the dead run is there before the
  // model reads it, and the model goes before the services it was made from.
  appmodel::DeadRun dead{{appmodel::task_of(1, TaskKind::Monitor), appmodel::task_of(2, TaskKind::Walk)}};
  appmodel::ModelServicesForTest env;
  std::unique_ptr<appmodel::AppModel> model = std::make_unique<appmodel::AppModel>(env.services());
  // The form in which the recovery state names a task: the run's path, "#" and the number, so task
  // 2 ends in "#2".
  std::string key(std::uint64_t id) const { return dead.path() + "#" + std::to_string(id); }

  void SetUp() override {
    model->recovery_model().read_interrupted();
    ASSERT_TRUE(model->recovery_model().show_recovery());
  }
};

TEST_F(RecoverStepTest, DiscardAsksAtOneSecondAndConfirmsASecondLater) {
  start(*model, "VELTRIX_AUTO_RECOVER", "discard", 2);
  pass(*env.clock, 990ms);
  EXPECT_FALSE(model->recovery_model().recovery().confirming_discard);
  pass(*env.clock, 20ms);
  EXPECT_EQ(model->recovery_model().recovery().confirming_discard, key(2));
  pass(*env.clock, 950ms);
  // The clock stands at 990 + 20 + 950 = 1960 ms, short of the confirmation due a second after the
  // question, so no outcome may exist yet.
  EXPECT_FALSE(model->recovery_model().recovery().outcomes.contains(key(2)));
  ASSERT_TRUE(run_line_until(
      *env.clock, [&] { return model->recovery_model().recovery().outcomes.contains(key(2)); }));
  EXPECT_TRUE(std::holds_alternative<appmodel::RecoveryDiscarded>(
      model->recovery_model().recovery().outcomes.at(key(2))));
  EXPECT_FALSE(dead.lists(2));
  EXPECT_TRUE(dead.lists(1)) << "the other task is left alone";
}

TEST_F(RecoverStepTest, DoneClosesTheSheetAtOneSecond) {
  start(*model, "VELTRIX_AUTO_RECOVER", "done", 1);
  pass(*env.clock, 990ms);
  EXPECT_TRUE(model->recovery_model().show_recovery());
  pass(*env.clock, 20ms);
  EXPECT_FALSE(model->recovery_model().show_recovery());
}

TEST_F(RecoverStepTest, AValueNamingNoActionDoesNothing) {
  start(*model, "VELTRIX_AUTO_RECOVER", " ", 2);
  // Long enough for both the action at one second and a confirmation at two, had the blank value
  // started either.
  pass(*env.clock, 3s);
  EXPECT_TRUE(model->recovery_model().show_recovery());
  EXPECT_FALSE(model->recovery_model().recovery().confirming_discard);
  EXPECT_TRUE(model->recovery_model().recovery().outcomes.empty());
  EXPECT_TRUE(dead.lists(2));
}

class BackupStepTest : public appmodel::backup_test::BackupFixture {};

TEST_F(BackupStepTest, WriteWaitsForTheConnectionDialogAtMostAboutTenSeconds) {
  appmodel::TestAccess::set_show_connect(model->connect_model(), true);
  const auto folder = home.path() / "backups";
  std::filesystem::create_directories(folder);
  start(*model, "VELTRIX_AUTO_BACKUP", QString::fromStdString("write:" + folder.string()));
  // One second to start and about ten of waiting: the backup has to begin between 10,850 and
  // 10,950 ms.
  pass(*env.clock, 10'850ms);
  EXPECT_FALSE(model->backup_model().backup());
  pass(*env.clock, 100ms);
  ASSERT_TRUE(model->backup_model().backup());
  // With the dialog still up, it was the time limit that let the backup start, not the dialog
  // closing.
  EXPECT_TRUE(model->connect_model().show_connect()) << "the dialog stays";
  const auto* written = await_phase<BackupState::Written>();
  ASSERT_TRUE(written);
  EXPECT_EQ(std::filesystem::path(written->written.path).parent_path(), folder);
}

TEST_F(BackupStepTest, RestoreOfAMissingArchiveStopsAtTheFailedInspection) {
  const std::string archive = (home.path() / "nowhere.zip").string();
  start(*model, "VELTRIX_AUTO_BACKUP", QString::fromStdString("restore-all:" + archive));
  pass(*env.clock, 1'050ms);
  ASSERT_TRUE(model->backup_model().backup());
  EXPECT_EQ(model->backup_model().backup()->archive, archive);
  // The failure has to be in before the clock moves on, so that the time passed next comes after
  // the inspection has ended.
  ASSERT_TRUE(await_phase<BackupState::Failed>());
  // More than the second a confirmation would take; a restore going ahead regardless would have
  // left the Failed phase by then.
  pass(*env.clock, 1'500ms);
  EXPECT_TRUE(phase<BackupState::Failed>()) << "nothing waited to be confirmed";
  EXPECT_TRUE(model->backup_model().backup()->include_unsigned)
      << "the switch is set on the sheet that shows";
}

}  // namespace backup_steps_test
}  // namespace veltrix::ui
