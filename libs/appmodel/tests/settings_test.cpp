// The user defaults: kinds kept apart through the file, a file that does not
// read set aside, and the feature models' stored choices under the file's
// own keys.

#include "veltrix/appmodel/settings.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "model_fixture.hpp"
#include "veltrix/appmodel/agent/agent_model.hpp"
#include "veltrix/appmodel/backup/backup_model.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"
#include "veltrix/client/format/temperature_unit.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::appmodel {
namespace settings_test {

// Reads the whole file through its stream buffer. A file that does not open gives an empty string,
// so a missing file shows up as a failed comparison or parse.
std::string contents(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Settings, ARoundTripKeepsFlagsNumbersAndTextsApart) {
  testing::TempDir dir;
  // Neither folder above the file is made here, so the round trip also needs the store to create
  // them.
  const auto path = dir.path() / "config" / "Veltrix" / "settings.json";
  {
    // No flush is asked for: the store's end at the close of this block puts the changes in the
    // file, so the second store must be built after it.
    Settings settings(path);
    ASSERT_TRUE(settings.set("flag", true));
    ASSERT_TRUE(settings.set("number", 1));
    // A text that looks like a number, to show below that it is not converted on reading.
    ASSERT_TRUE(settings.set("text", "30"));
    ASSERT_TRUE(settings.set("list", {"a", "b"}));
    ASSERT_TRUE(settings.set("gone", 2));
    ASSERT_TRUE(settings.remove("gone"));
  }
  Settings read(path);
  EXPECT_FALSE(read.set_aside());
  EXPECT_EQ(read.flag("flag"), true);
  // A kind is never turned into another: a stored true is not the number 1, the number 1 is not a
  // flag, and "30" is not 30. Asking for the wrong kind gives nothing.
  EXPECT_EQ(read.number("flag"), std::nullopt);
  EXPECT_EQ(read.number("number"), 1.0);
  EXPECT_EQ(read.flag("number"), std::nullopt);
  EXPECT_EQ(read.text("text"), "30");
  EXPECT_EQ(read.number("text"), std::nullopt);
  EXPECT_EQ(read.texts("list"), (std::vector<std::string>{"a", "b"}));
  // A key set and then removed reads the same as one that was never set.
  EXPECT_EQ(read.value("gone"), std::nullopt);
  EXPECT_EQ(read.value("never"), std::nullopt);
}

TEST(Settings, AFileThatDoesNotReadIsSetAsideAndDefaultsUsed) {
  testing::TempDir dir;
  const auto path = dir.path() / "settings.json";
  // The first is JSON cut short. The other two parse as JSON but are not objects, so a successful
  // parse alone is not enough to accept a file.
  for (const char* bad : {"{\"flag\": tru", "[1, 2]", "\"text\""}) {
    SCOPED_TRACE(bad);
    std::ofstream(path) << bad;
    Settings settings(path);
    ASSERT_TRUE(settings.set_aside());
    EXPECT_EQ(contents(*settings.set_aside()), bad);
    // The file was moved, not copied: its name stays free until the next write makes a new file
    // there.
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(settings.flag("flag"), std::nullopt);
    ASSERT_TRUE(settings.set("flag", false));
    ASSERT_TRUE(settings.flush());
    // A second store reads the file itself, which is why the flush has to come first; the first
    // store would answer from its own values.
    EXPECT_EQ(Settings(path).flag("flag"), false);
    std::filesystem::remove(path);
  }
}

TEST(Settings, TheDefaultPathFollowsXdgConfigHome) {
  const char* before = std::getenv("XDG_CONFIG_HOME");
  // Copied into a string before the variable changes, since setenv may invalidate the pointer
  // getenv returned.
  std::optional<std::string> kept = before ? std::optional<std::string>(before) : std::nullopt;
  setenv("XDG_CONFIG_HOME", "/tmp/xdg-test", 1);
  // An EXPECT and not an ASSERT, so that a failure here still goes on to restore the variable for
  // later tests in this process.
  EXPECT_EQ(Settings::default_path(), std::filesystem::path("/tmp/xdg-test/Veltrix/settings.json"));
  if (kept) {
    setenv("XDG_CONFIG_HOME", kept->c_str(), 1);
  } else {
    // A variable that was absent is removed again, not left set to an empty text.
    unsetenv("XDG_CONFIG_HOME");
  }
}

// What the models write is what settings.json has always held: the same
// keys, each value of the same kind (a count stays an integer, the unit its
// raw text), and each reads back through the model.
TEST(Settings, TheModelsStoreTheirChoicesUnderTheFilesKeys) {
  // Declared before the model so that it is destroyed after it.
  ModelServicesForTest services;
  AppModel model(services.services());
  model.store_temperature_unit(client::TemperatureUnit::Fahrenheit);
  model.repair_model().set_repair_sheet_shop("Bench 3\nphone");
  model.connect_model().set_dialog_kind("artnet");
  model.connect_model().set_artnet_address("2.0.0.10");
  model.library_model().set_checks_pid_library(false);
  model.agent_model().set_allows_remote_assistants(true);
  model.backup_model().set_backup_frequency("weekly");
  model.backup_model().set_backup_weekday("monday");
  model.backup_model().set_backup_time("09:30");
  model.backup_model().set_backup_keep(7);
  model.backup_model().set_backup_folder("/backups");

  ASSERT_TRUE(services.settings->flush());
  const auto written = nlohmann::json::parse(contents(services.settings->path()));
  // Compared as dumped text because json values 7 and 7.0 are equal while their dumps differ, so a
  // count stored as a floating number would fail. Keys are dumped in sorted order, so the order of
  // the calls above does not matter, and an extra key fails too.
  EXPECT_EQ(written.dump(), nlohmann::json::parse(R"({
      "allowRemoteAssistants": true, "artnetAddress": "2.0.0.10", "backupFolder": "/backups",
      "backupFrequency": "weekly", "backupKeep": 7, "backupTime": "09:30", "backupWeekday": "monday",
      "checkPidLibraryUpdates": false, "connectKind": "artnet", "repairSheetShop": "Bench 3\nphone",
      "temperatureUnit": "fahrenheit"})").dump());

  EXPECT_EQ(model.temperature_unit(), client::TemperatureUnit::Fahrenheit);
  EXPECT_EQ(model.repair_model().repair_sheet_shop(), "Bench 3\nphone");
  EXPECT_EQ(model.connect_model().dialog_kind(), "artnet");
  EXPECT_EQ(model.connect_model().artnet_address(), "2.0.0.10");
  EXPECT_FALSE(model.library_model().checks_pid_library());
  EXPECT_TRUE(model.agent_model().allows_remote_assistants());
  // Frequency and weekday come back as enum values from the stored "weekly" and "monday", while
  // time and folder stay plain text.
  const BackupSchedule schedule = model.backup_model().backup_schedule();
  EXPECT_EQ(schedule.frequency, BackupFrequency::Weekly);
  EXPECT_EQ(schedule.weekday, BackupWeekday::Monday);
  EXPECT_EQ(schedule.time, "09:30");
  EXPECT_EQ(schedule.keep, 7);
  EXPECT_EQ(schedule.folder, "/backups");
}

// The shop's lines never hold a tab: one that reaches the model is stored as a space.
TEST(Settings, TheShopsLinesAreStoredWithoutTabs) {
  ModelServicesForTest services;
  AppModel model(services.services());
  model.repair_model().set_repair_sheet_shop("Bench 3\t\tphone\n\t1");
  // Each tab becomes one space, with runs not collapsed: two tabs give two spaces, and the line
  // break before the third tab stays.
  EXPECT_EQ(model.repair_model().repair_sheet_shop(), "Bench 3  phone\n 1");
}

TEST(Settings, WhatNothingStoredMeansToTheModels) {
  ModelServicesForTest services;
  AppModel model(services.services());
  EXPECT_EQ(model.temperature_unit(), client::TemperatureUnit::System);
  // No stored shop is distinct from an empty one, whereas the connect texts below read as empty
  // when nothing is stored.
  EXPECT_EQ(model.repair_model().repair_sheet_shop(), std::nullopt);
  EXPECT_EQ(model.connect_model().dialog_kind(), "");
  EXPECT_EQ(model.connect_model().artnet_address(), "");
  EXPECT_TRUE(model.library_model().checks_pid_library()) << "on unless turned off";
  EXPECT_EQ(model.library_model().pid_library_checked_at(), std::nullopt);
  EXPECT_FALSE(model.agent_model().allows_remote_assistants()) << "off unless turned on";
  // A value of another kind counts as nothing stored.
  services.settings->set("checkPidLibraryUpdates", "no");
  services.settings->set("allowRemoteAssistants", 1);
  // Each model falls back to its own default: "no" does not turn the library check off, and 1 does
  // not let remote assistants in. The model was built before these values were set, so it must
  // look at the store on each read.
  EXPECT_TRUE(model.library_model().checks_pid_library());
  EXPECT_FALSE(model.agent_model().allows_remote_assistants());
}

}  // namespace settings_test
}  // namespace veltrix::appmodel
