// What a restore would change in the settings, listed before anything is
// restored, and how the changes are written back.

#include <gtest/gtest.h>

#include "veltrix/appmodel/backup/backup_setting_change.hpp"
#include "veltrix/appmodel/settings.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::appmodel {
namespace setting_changes_test {

using Value = BackupSettingValue;

// A change is listed when the backup carries one of the eight keys with a usable value that
// differs from the current one. The order is a fixed one of the code's own, neither the backup's
// nor alphabetical: temperatureUnit comes before backupFolder, and backupFolder before
// backupWeekday.
TEST(BackupSettingChanges, ListedInKeyOrderWhenTheyDiffer) {
  // repairSheetShop and backupWeekday are left unset on purpose, so that the cases restoring them
  // get a change with an empty from.
  const BackupSettings current = {
      {"backupFrequency", Value::text("weekly")},    {"backupKeep", Value::number(10)},
      {"backupTime", Value::text("17:00")},          {"temperatureUnit", Value::text("celsius")},
      {"checkPidLibraryUpdates", Value::flag(true)}, {"backupFolder", Value::text("/media/usb")},
  };
  struct Case {
    const char* what;
    BackupSettings restored;
    std::vector<BackupSettingChange> want;
  };
  // Each wanted change reads key, value now, value after the restore. In the first case the
  // current keys are missing from the backup and still give no change: a restore does not clear
  // what the backup lacks.
  const Case cases[] = {
      {"nothing carried", {}, {}},
      {"equal values are not listed",
       {{"backupFrequency", Value::text("weekly")},
        {"backupKeep", Value::number(10.0)},
        {"checkPidLibraryUpdates", Value::flag(true)}},
       {}},
      {"a text against a number is a change",
       {{"backupTime", Value::number(17)}},
       {{"backupTime", Value::text("17:00"), Value::number(17)}}},
      {"a flag against a number is a change",
       {{"checkPidLibraryUpdates", Value::number(1)}},
       {{"checkPidLibraryUpdates", Value::flag(true), Value::number(1)}}},
      {"a key not set here has no from",
       {{"repairSheetShop", Value::text("Bench 4, Leeds")}},
       {{"repairSheetShop", std::nullopt, Value::text("Bench 4, Leeds")}}},
      {"other values and keys beyond the eight are passed over",
       {{"backupWeekday", Value::other()},
        {"allowRemoteAssistants", Value::flag(true)},
        {"theme", Value::text("dark")}},
       {}},
      {"key order, not the backup's",
       {{"backupWeekday", Value::text("monday")},
        {"temperatureUnit", Value::text("fahrenheit")},
        {"backupFolder", Value::text("/mnt/nas")}},
       {{"temperatureUnit", Value::text("celsius"), Value::text("fahrenheit")},
        {"backupFolder", Value::text("/media/usb"), Value::text("/mnt/nas")},
        {"backupWeekday", std::nullopt, Value::text("monday")}}},
  };
  for (const Case& c : cases) EXPECT_EQ(setting_changes(current, c.restored), c.want) << c.what;
}

// A manifest without settings carries nothing. A null is kept under its key as other(), which
// setting_changes then passes over.
TEST(BackupSettingChanges, CarriedSettingsReadFromTheManifest) {
  EXPECT_TRUE(carried_settings(std::nullopt).empty());
  const auto carried = carried_settings(nlohmann::json::parse(
      R"({"backupKeep":3,"backupFolder":null,"checkPidLibraryUpdates":false})"));
  EXPECT_EQ(carried, (BackupSettings{{"backupKeep", Value::number(3)},
                                     {"backupFolder", Value::other()},
                                     {"checkPidLibraryUpdates", Value::flag(false)}}));
}

TEST(BackupSettingChanges, CurrentAndWrittenBackKeepKinds) {
  testing::TempDir dir;
  Settings settings(dir.path() / "settings.json");
  settings.set("backupKeep", 10);
  settings.set("checkPidLibraryUpdates", true);
  settings.set("backupTime", "17:00");
  // An array has no matching kind, so backup_settings leaves the key out of its result, whereas
  // carried_settings keeps a null as other().
  settings.set("backupFolder", nlohmann::json::array({"odd"}));
  // A flag is a kind that could be carried, but this key is not among the eight, so it is left out
  // too.
  settings.set("allowRemoteAssistants", true);
  EXPECT_EQ(backup_settings(settings),
            (BackupSettings{{"backupKeep", Value::number(10)},
                            {"checkPidLibraryUpdates", Value::flag(true)},
                            {"backupTime", Value::text("17:00")}}));

  // The return value tells whether there was anything to apply: false for an empty list, true for
  // the one below.
  EXPECT_FALSE(apply_setting_changes(settings, {}));
  // The four changes cover a replaced number, a replaced flag, a removal and a key not set before.
  // A change to other() removes the key, which is why backupTime reads as nullopt afterwards.
  EXPECT_TRUE(apply_setting_changes(
      settings, {{"backupKeep", Value::number(10), Value::number(4)},
                 {"checkPidLibraryUpdates", Value::flag(true), Value::flag(false)},
                 {"backupTime", Value::text("17:00"), Value::other()},
                 {"temperatureUnit", std::nullopt, Value::text("fahrenheit")}}));
  // The second Settings reads the file, so the values have to be written out before it is made.
  settings.flush();
  Settings read(dir.path() / "settings.json");
  // The JSON library compares numbers by value, so 4 and 4.0 are equal here whichever form the
  // file holds.
  EXPECT_EQ(read.value("backupKeep"), nlohmann::json(4.0));
  EXPECT_EQ(read.flag("checkPidLibraryUpdates"), false);
  EXPECT_EQ(read.value("backupTime"), std::nullopt);
  EXPECT_EQ(read.text("temperatureUnit"), "fahrenheit");
}

}  // namespace setting_changes_test
}  // namespace veltrix::appmodel
