// The backup sheet on the engine's real backups, in a temporary home: a
// backup written into a chosen folder, read, and restored with the settings
// it carries; the order the engine insists on; a sheet closed mid-way.

#include <gtest/gtest.h>

#include "backup_fixture.hpp"
#include "monitor/monitor_records.hpp"
#include "veltrix/appmodel/backup/backup_model.hpp"
#include "veltrix/appmodel/backup/backups.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/knowledge/knowledge_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/settings.hpp"
#include "veltrix/testing/command_output.hpp"
#include "veltrix/testing/qt/settle.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel::backup_test {
namespace backup_sheet_test {

constexpr const char* kUnit = "7FF0:00000002";

class BackupSheet : public BackupFixture {
 protected:
  void SetUp() override {
    BackupFixture::SetUp();
    put(data() / "captures" / kUnit / "20240102T030405Z.json", "{\"a\":1}");
    put(data() / "gdtf/Spot.gdtf", "gdtf bytes");
    fs::create_directories(home.path() / "backups");
    platform->folder = QString::fromStdString((home.path() / "backups").string());
  }

  // Writes a backup through the menu's folder chooser; its path.
  std::string backed_up() {
    model->backup_model().back_up_bench_data();
    auto* written = await_phase<BackupState::Written>();
    if (!written) return {};
    return written->written.path;
  }
};

TEST_F(BackupSheet, BackUpInspectAndRestoreWithTheSettingsItCarries) {
  env.settings->set("temperatureUnit", "fahrenheit");
  env.settings->set("backupKeep", 4);
  env.settings->set("repairSheetShop", "Bench 4\tLeeds");
  env.settings->set("allowRemoteAssistants", true);

  const std::string archive = backed_up();
  ASSERT_FALSE(archive.empty());
  EXPECT_EQ(platform->asked, std::vector<QString>{"Back Up Bench Data"});
  EXPECT_FALSE(model->busy());
  EXPECT_EQ(fs::path(archive).parent_path(), home.path() / "backups");
  const auto& manifest = phase<BackupState::Written>()->written.manifest;
  EXPECT_EQ(
      manifest.settings,
      nlohmann::json::parse(
          R"({"temperatureUnit":"fahrenheit","backupKeep":4.0,"repairSheetShop":"Bench 4\tLeeds"})"));
  EXPECT_EQ(manifest.counts.captures, 1u);
  EXPECT_EQ(manifest.counts.gdtf, 1u);
  const auto listing = testing::command_output("unzip -l '" + archive + "'");
  ASSERT_TRUE(listing);
  for (std::string name : {"backup.json", "gdtf/Spot.gdtf"})
    EXPECT_NE(listing->find(name), std::string::npos) << *listing;
  EXPECT_NE(listing->find(std::string("captures/") + kUnit + "/20240102T030405Z.json"),
            std::string::npos)
      << *listing;

  // This bench moves on: another unit, a file lost, a unit read.
  env.settings->set("temperatureUnit", "celsius");
  env.settings->remove("repairSheetShop");
  fs::remove(data() / "gdtf/Spot.gdtf");
  TestAccess::set_client(*model, line);
  TestAccess::set_snapshots(model->readings(), 
      {{kUnit, std::make_shared<const findings::snapshot::DiagnosticSnapshot>(
                   monitor_test::snapshot(kUnit))}});
  TestAccess::set_complaints(model->knowledge_model(), {{kUnit, {findings::symptom::Symptom::Flickers}}});
  std::vector<std::optional<std::string>> unit_when_tagged;
  line->hooks["set_locale"] = [&](testing::FakeLineClient::Asked& call) {
    unit_when_tagged.push_back(env.settings->text("temperatureUnit"));
    call.pending<void>().complete();
  };

  platform->archive = QString::fromStdString(archive);
  model->backup_model().restore_from_backup();
  auto* confirm = await_phase<BackupState::Confirm>();
  ASSERT_TRUE(confirm);
  EXPECT_EQ(model->backup_model().backup()->archive, archive);
  EXPECT_EQ(confirm->plan.added, std::vector<std::string>{"gdtf/Spot.gdtf"});
  using Value = BackupSettingValue;
  EXPECT_EQ(model->backup_model().backup()->settings,
            (std::vector<BackupSettingChange>{
                {"temperatureUnit", Value::text("celsius"), Value::text("fahrenheit")},
                {"repairSheetShop", std::nullopt, Value::text("Bench 4\tLeeds")}}));
  EXPECT_EQ(Value::shown(*model->backup_model().backup()->settings[1].to.as_text()),
            "Bench 4\\u{9}Leeds");
  EXPECT_TRUE(unit_when_tagged.empty());

  model->backup_model().confirm_restore();
  EXPECT_TRUE(phase<BackupState::Restoring>());
  EXPECT_TRUE(model->busy());
  auto* restored = await_phase<BackupState::Restored>();
  ASSERT_TRUE(restored);
  EXPECT_FALSE(model->busy());
  EXPECT_EQ(restored->plan.added, std::vector<std::string>{"gdtf/Spot.gdtf"});
  EXPECT_TRUE(fs::exists(data() / "gdtf/Spot.gdtf"));
  EXPECT_EQ(env.settings->text("temperatureUnit"), "fahrenheit");
  EXPECT_EQ(env.settings->text("repairSheetShop"), "Bench 4\tLeeds");
  // The engine was given the restored unit, after it was written.
  ASSERT_TRUE(wait_until([&] { return !unit_when_tagged.empty(); }));
  EXPECT_EQ(unit_when_tagged, (std::vector<std::optional<std::string>>{"fahrenheit"}));
  // The unit's complaint was asked again; unreadable, it is empty.
  ASSERT_TRUE(line->last("complaint"));
  EXPECT_EQ(std::get<0>(line->last("complaint")->arguments<std::string>()), kUnit);
  EXPECT_EQ(model->knowledge_model().complaints().at(kUnit),
            std::vector<findings::symptom::Symptom>{});

  // The inspection was used up: the engine refuses a second restore.
  try {
    backups::restore(archive, false);
    ADD_FAILURE() << "restored twice";
  } catch (const client::ClientError& e) {
    EXPECT_EQ(e.message(), archive + ": read what the backup holds before restoring it");
  }
  model->backup_model().close_backup();
  EXPECT_FALSE(model->backup_model().backup());
}

TEST_F(BackupSheet, WithNoLineTheSettingsAreWrittenAndNothingReloaded) {
  env.settings->set("backupFrequency", "weekly");
  const std::string archive = backed_up();
  ASSERT_FALSE(archive.empty());
  env.settings->set("backupFrequency", "daily");
  model->backup_model().inspect_backup(archive);
  ASSERT_TRUE(await_phase<BackupState::Confirm>());
  model->backup_model().confirm_restore();
  ASSERT_TRUE(await_phase<BackupState::Restored>());
  EXPECT_EQ(env.settings->text("backupFrequency"), "weekly");
  EXPECT_TRUE(line->calls.empty());
  EXPECT_TRUE(line->asked.empty());
}

TEST_F(BackupSheet, FailuresShowInTheSheetOnly) {
  // An archive that is not one: the inspection fails in the sheet.
  put(home.path() / "notes.zip", "not a zip");
  model->backup_model().inspect_backup((home.path() / "notes.zip").string());
  auto* failed = await_phase<BackupState::Failed>();
  ASSERT_TRUE(failed);
  EXPECT_NE(failed->text.find("not a readable zip"), std::string::npos) << failed->text;
  EXPECT_EQ(model->backup_model().backup()->archive, (home.path() / "notes.zip").string());
  EXPECT_FALSE(model->busy());
  EXPECT_EQ(model->error_message(), std::nullopt);
  // Confirming a failed sheet does nothing.
  const auto shown = model->backup_model().backup();
  model->backup_model().confirm_restore();
  EXPECT_EQ(model->backup_model().backup(), shown);

  // A folder that cannot be one: a file stands in its place.
  model->backup_model().back_up_to((home.path() / "notes.zip" / "backups").string());
  failed = await_phase<BackupState::Failed>();
  ASSERT_TRUE(failed);
  EXPECT_FALSE(failed->text.empty());
  EXPECT_EQ(model->error_message(), std::nullopt);
}

TEST_F(BackupSheet, CancelledPanelsChangeNothing) {
  platform->folder.reset();
  model->backup_model().back_up_bench_data();
  model->backup_model().restore_from_backup();
  EXPECT_EQ(platform->asked, (std::vector<QString>{"Back Up Bench Data", "Restore from Backup"}));
  using Said = std::pair<QString, QString>;
  EXPECT_EQ(
      platform->said,
      (std::vector<Said>{
          {"Choose a folder for the backup — another disk, a NAS or a synced folder is best. "
           "The file is named for today.",
           "Back Up Here"},
          {"Choose a veltrix-backup file. Nothing is restored until you have seen what it holds.",
           "Choose"}}));
  EXPECT_FALSE(model->backup_model().backup());
  EXPECT_FALSE(model->busy());
}

TEST_F(BackupSheet, ASheetClosedWhileWritingStaysClosed) {
  model->backup_model().back_up_to((home.path() / "backups").string());
  EXPECT_TRUE(phase<BackupState::Writing>());
  // confirm_restore while writing does nothing.
  model->backup_model().confirm_restore();
  EXPECT_TRUE(phase<BackupState::Writing>());
  model->backup_model().close_backup();
  EXPECT_FALSE(model->backup_model().backup());
  ASSERT_TRUE(wait_until([&] { return !model->busy(); }));
  EXPECT_FALSE(model->backup_model().backup());
  // The write itself went ahead.
  EXPECT_FALSE(fs::is_empty(home.path() / "backups"));
}

// A restore whose refreshes of the units wait on a line that goes and never
// answers them: the restore ends with the line, the sheet leaves
// "Restoring" for what was restored, and busy comes back.
TEST_F(BackupSheet, ARestoreWaitingOnItsRefreshesEndsAsTheLineGoes) {
  const std::string archive = backed_up();
  ASSERT_FALSE(archive.empty());
  for (const char* waits : {"load_pid_library", "complaint"}) {
    SCOPED_TRACE(std::string("the line never answers ") + waits);
    line = std::make_shared<testing::FakeLineClient>();
    line->answer("load_pid_library", std::uint32_t{0});
    line->hooks.erase(waits);
    TestAccess::set_client(*model, line);
    TestAccess::set_snapshots(model->readings(),
        {{kUnit, std::make_shared<const findings::snapshot::DiagnosticSnapshot>(
                     monitor_test::snapshot(kUnit))}});
    model->backup_model().inspect_backup(archive);
    ASSERT_TRUE(await_phase<BackupState::Confirm>());
    model->backup_model().confirm_restore();
    // Every refresh before the one left waiting fails, as on a bench that
    // knows nothing of the unit.
    ASSERT_TRUE(wait_until([&] {
      for (auto& call : line->asked)
        if (call.name != waits && !line->hooks.contains(call.name))
          call.fail(client::ClientError("not on this bench"));
      return line->last(waits) != nullptr;
    }));
    ASSERT_TRUE(testing::settled());
    ASSERT_TRUE(phase<BackupState::Restoring>());
    model->connect_model().disconnect();
    EXPECT_TRUE(wait_until([&] { return phase<BackupState::Restored>() != nullptr; }))
        << "the sheet stays on Restoring";
    EXPECT_TRUE(wait_until([&] { return !model->busy(); }));
    EXPECT_FALSE(model->error_message());
    line->fail_open();  // the line let go ends its calls at last, unseen
    ASSERT_TRUE(testing::settled());
  }
}

TEST_F(BackupSheet, ARestoreEndingOnceTheQuitBeganAsksNothingOfTheLine) {
  env.settings->set("temperatureUnit", "fahrenheit");
  const std::string archive = backed_up();
  ASSERT_FALSE(archive.empty());
  env.settings->set("temperatureUnit", "celsius");
  line = std::make_shared<testing::FakeLineClient>();
  line->answer("load_pid_library", std::uint32_t{0});
  line->answer("set_locale");
  TestAccess::set_client(*model, line);
  model->backup_model().inspect_backup(archive);
  ASSERT_TRUE(await_phase<BackupState::Confirm>());
  model->backup_model().confirm_restore();
  // The restore runs on its thread; the quit begins before it ends.
  bool released = false;
  auto quit = [](AppModel* model, bool* done) -> QCoro::Task<> {
    auto releasing = model->connect_model().release_line_for_quit();
    co_await releasing;
    *done = true;
  };
  quit(model.get(), &released);
  ASSERT_TRUE(wait_until([&] { return released && phase<BackupState::Restored>() != nullptr; }));
  ASSERT_TRUE(testing::settled());
  EXPECT_EQ(env.settings->text("temperatureUnit"), "fahrenheit") << "what it restored is written";
  for (const auto& call : line->asked)
    ADD_FAILURE() << "asked of the line being released: " << call.name;
}

}  // namespace backup_sheet_test
}  // namespace veltrix::appmodel::backup_test
