// The backup scheduler on the engine's real backups with shrunk timings and
// the test's clock: what each check records and keeps, when the loop wakes,
// and backing up now from the menu with its notice.

#include <gtest/gtest.h>

#include "backup_fixture.hpp"
#include "veltrix/appmodel/backup/backup_model.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/settings.hpp"
#include "veltrix/testing/qt/settle.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel::backup_test {
namespace backup_scheduler_test {

using namespace std::chrono_literals;
using Recorded = ScheduledBackupResult;

class BackupScheduler : public BackupFixture {
 protected:
  void SetUp() override {
    BackupFixture::SetUp();
    put(data() / "gdtf/Spot.gdtf", "gdtf bytes");
    folder = home.path() / "nas";
  }
  // The shrunk hour the loop waits at most.
  std::chrono::milliseconds hour() const { return model->services().timings.backup_check_most; }

  fs::path folder;
};

TEST_F(BackupScheduler, RecordsAnUnreachableFolderThenWritesOnceItIsThere) {
  env.settings->set("backupFrequency", "daily");
  env.settings->set("backupFolder", folder.string());
  env.settings->set("backupKeep", 0);

  model->backup_model().start_backup_scheduler();
  ASSERT_TRUE(model->backup_model().backup_scheduler());
  ASSERT_TRUE(wait_until([&] { return model->backup_model().backup_last_result().has_value(); }));
  EXPECT_EQ(model->backup_model().backup_last_result()->outcome,
            Recorded::Outcome(Recorded::Unreachable{folder.string()}));
  EXPECT_EQ(model->backup_model().backup_last_result()->at, env.clock->now());
  EXPECT_EQ(model->backup_model().backup_notice(), model->backup_model().backup_last_result());
  EXPECT_FALSE(model->backup_model().backup_last_success());
  EXPECT_EQ(env.settings->value("backupLastResult"),
            model->backup_model().backup_last_result()->stored());
  // Due now and not written: the loop looks again after the longest wait.
  ASSERT_TRUE(wait_until([&] { return model->backup_model().next_backup_check().has_value(); }));
  EXPECT_EQ(*model->backup_model().next_backup_check(), env.clock->now() + hour());
  EXPECT_FALSE(model->backup_model().scheduled_backup_running());

  fs::create_directories(folder);
  env.clock->advance(hour());
  ASSERT_TRUE(wait_until([&] {
    return model->backup_model().backup_last_result() &&
           std::holds_alternative<Recorded::Written>(
               model->backup_model().backup_last_result()->outcome);
  }));
  const auto& written =
      std::get<Recorded::Written>(model->backup_model().backup_last_result()->outcome);
  EXPECT_EQ(fs::path(written.path).parent_path(), folder);
  EXPECT_TRUE(fs::exists(written.path));
  EXPECT_EQ(written.pruned, 0);
  EXPECT_EQ(written.prune_failed, std::nullopt);
  EXPECT_FALSE(model->backup_model().backup_notice());
  // The last success is the archive's own time, kept in seconds.
  ASSERT_TRUE(model->backup_model().backup_last_success());
  const auto seconds = env.settings->number("backupLastSuccess");
  ASSERT_TRUE(seconds);
  EXPECT_EQ(std::chrono::round<std::chrono::milliseconds>(std::chrono::duration<double>(*seconds)),
            std::chrono::duration_cast<std::chrono::milliseconds>(
                model->backup_model().backup_last_success()->time_since_epoch()));
  EXPECT_LT(std::abs(*seconds - std::chrono::duration<double>(
                                    std::chrono::system_clock::now().time_since_epoch())
                                    .count()),
            60.0);
  // Kept for the next start of the program, on the clock of then (the
  // archive's time is the system's: on the test's clock it lies ahead,
  // and a stored time still to come reads as none).
  ModelServices later = env.services();
  later.clock = std::make_shared<testing::SettableClock>(std::chrono::system_clock::now());
  AppModel next(later);
  EXPECT_EQ(next.backup_model().backup_last_result(), model->backup_model().backup_last_result());
  EXPECT_EQ(next.backup_model().backup_last_success(), model->backup_model().backup_last_success());
}

TEST_F(BackupScheduler, OffRecordsNothingAndWarnsOfNothing) {
  const Recorded failed{std::chrono::system_clock::time_point(5s), Recorded::Failed{"disk full"}};
  TestAccess::set_backup_last_result(model->backup_model(), failed);
  env.settings->set("backupFolder", folder.string());
  model->backup_model().start_backup_scheduler();
  ASSERT_TRUE(wait_until([&] { return model->backup_model().next_backup_check().has_value(); }));
  EXPECT_EQ(*model->backup_model().next_backup_check(), env.clock->now() + hour());
  EXPECT_EQ(model->backup_model().backup_last_result(), failed);
  EXPECT_FALSE(model->backup_model().backup_notice());
  // Switched on, the same result warns.
  env.settings->set("backupFrequency", "weekly");
  EXPECT_EQ(model->backup_model().backup_notice(), failed);
  // A second start leaves the one loop.
  const auto loop = model->backup_model().backup_scheduler();
  model->backup_model().start_backup_scheduler();
  EXPECT_EQ(model->backup_model().backup_scheduler(), loop);
}

TEST_F(BackupScheduler, NoFolderIsRecordedButNeverWarned) {
  env.settings->set("backupFrequency", "daily");
  model->backup_model().start_backup_scheduler();
  ASSERT_TRUE(wait_until([&] { return model->backup_model().backup_last_result().has_value(); }));
  EXPECT_EQ(model->backup_model().backup_last_result()->outcome,
            Recorded::Outcome(Recorded::NoFolder{}));
  EXPECT_FALSE(model->backup_model().backup_notice());
}

TEST_F(BackupScheduler, TheOpenSheetKeepsChecksIdleAndClosingItRestartsTheLoop) {
  env.settings->set("backupFrequency", "daily");
  env.settings->set("backupFolder", folder.string());
  TestAccess::set_backup(model->backup_model(), BackupState{});
  model->backup_model().start_backup_scheduler();
  ASSERT_TRUE(wait_until([&] { return model->backup_model().next_backup_check().has_value(); }));
  model->backup_model().back_up_now_from_menu();
  ASSERT_TRUE(testing::settled());
  EXPECT_FALSE(model->backup_model().backup_last_result());
  EXPECT_FALSE(model->backup_model().backup_from_menu());

  const auto first = model->backup_model().backup_scheduler();
  model->backup_model().close_backup();
  EXPECT_FALSE(model->backup_model().backup());
  ASSERT_TRUE(model->backup_model().backup_scheduler());
  EXPECT_NE(model->backup_model().backup_scheduler(), first);
  EXPECT_TRUE(first->cancelled());
  ASSERT_TRUE(wait_until([&] { return model->backup_model().backup_last_result().has_value(); }));
  EXPECT_EQ(model->backup_model().backup_last_result()->outcome,
            Recorded::Outcome(Recorded::Unreachable{folder.string()}));
}

TEST_F(BackupScheduler, BackUpNowFromTheMenuShowsItsNoticeForEightSeconds) {
  // Off and written a moment ago: backing up now still writes at once.
  env.settings->set("backupFolder", folder.string());
  fs::create_directories(folder);
  TestAccess::set_backup_last_success(model->backup_model(), std::chrono::system_clock::now());
  model->backup_model().back_up_now_from_menu();
  ASSERT_TRUE(wait_until([&] { return model->backup_model().backup_from_menu().has_value(); }));
  EXPECT_EQ(model->backup_model().backup_from_menu(), model->backup_model().backup_last_result());
  EXPECT_TRUE(
      std::holds_alternative<Recorded::Written>(model->backup_model().backup_from_menu()->outcome));
  EXPECT_TRUE(platform->asked.empty());

  env.clock->advance(model->services().timings.backup_notice - 1ms);
  ASSERT_TRUE(testing::settled());
  EXPECT_TRUE(model->backup_model().backup_from_menu());
  env.clock->advance(1ms);
  ASSERT_TRUE(wait_until([&] { return !model->backup_model().backup_from_menu().has_value(); }));

  // From the settings view: no notice; without a folder, nothing at all.
  env.clock->advance(1s);
  env.settings->set("backupFolder", (home.path() / "elsewhere").string());
  model->backup_model().back_up_now();
  ASSERT_TRUE(wait_until([&] {
    return std::holds_alternative<Recorded::Unreachable>(
        model->backup_model().backup_last_result()->outcome);
  }));
  EXPECT_FALSE(model->backup_model().backup_from_menu());
  const auto last = model->backup_model().backup_last_result();
  env.settings->remove("backupFolder");
  model->backup_model().back_up_now();
  ASSERT_TRUE(testing::settled());
  EXPECT_EQ(model->backup_model().backup_last_result(), last);
  // And from the menu without a folder, the folder chooser (cancelled here).
  model->backup_model().back_up_now_from_menu();
  EXPECT_EQ(platform->asked, std::vector<QString>{"Back Up Bench Data"});
  EXPECT_FALSE(model->backup_model().backup());
}

// Backing up now, from the settings view or the menu, writes into the folder
// at once whatever the schedule says: no frequency stored, off, one that
// does not read, or a schedule that is not due (it backed up a moment ago).
TEST_F(BackupScheduler, BackUpNowWritesWhateverTheFrequency) {
  env.settings->set("backupFolder", folder.string());
  fs::create_directories(folder);
  const std::optional<std::string> frequencies[] = {std::nullopt, "off", "hourly", "daily", "weekly"};
  std::size_t archives = 0;
  for (const auto& frequency : frequencies) {
    SCOPED_TRACE(frequency.value_or("(none)"));
    if (frequency)
      env.settings->set("backupFrequency", *frequency);
    else
      env.settings->remove("backupFrequency");
    TestAccess::set_backup_last_success(model->backup_model(), std::chrono::system_clock::now());
    env.clock->advance(1s);
    const auto before = model->backup_model().backup_last_result();
    model->backup_model().back_up_now();
    ASSERT_TRUE(wait_until([&] {
      return model->backup_model().backup_last_result() != before &&
             !model->backup_model().scheduled_backup_running();
    }));
    const auto* written =
        std::get_if<Recorded::Written>(&model->backup_model().backup_last_result()->outcome);
    ASSERT_TRUE(written);
    EXPECT_EQ(fs::path(written->path).parent_path(), folder);
    ++archives;
    EXPECT_EQ(static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator{})),
              archives);
  }
}

}  // namespace backup_scheduler_test
}  // namespace veltrix::appmodel::backup_test
