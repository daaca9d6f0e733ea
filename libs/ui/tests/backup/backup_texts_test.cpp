// The backup sheet's and the Backups tab's words as tables: reasons, the
// values of settings (stored or never stored), platforms, counts, when a
// restore is offered, the stored time of day, what a scheduled backup came
// to and when the next one is due.

#include <gtest/gtest.h>

#include <QtCore/QDateTime>
#include <QtCore/QLocale>

#include "veltrix/ui/backup/backup_schedule_texts.hpp"
#include "veltrix/ui/backup/backup_texts.hpp"
#include "veltrix/ui/toolbox/view_time.hpp"

namespace veltrix::ui {
namespace backup_texts_test {

namespace backup = stores::backup;
using appmodel::BackupSettingValue;
using appmodel::ScheduledBackupResult;
using namespace std::chrono_literals;

TEST(BackupTexts, EachReasonHasItsSentence) {
  // Two of these sentences, for credentials and for a backup, are also spelled out in the backup
  // sheet's test, so new wording has to be changed in both.
  const std::pair<backup::Reason, const char*> rows[] = {
      {backup::Reason::Link, "A link to somewhere else: back that up where it lives."},
      {backup::Reason::Unknown, "Not something Veltrix keeps."},
      {backup::Reason::Credentials, "The GDTF Share password is never backed up. Sign in again."},
      {backup::Reason::Backup, "A backup, or the folder backups go to."},
      {backup::Reason::UnsafePath, "A name that points outside the bench's data folder."},
      {backup::Reason::TooLarge, "Too large to be anything the bench keeps."},
      {backup::Reason::Duplicate, "More than one file under this name. Which is real is not knowable."},
  };
  for (const auto& [reason, sentence] : rows) EXPECT_EQ(backup_why(reason), QString::fromUtf8(sentence));
}

TEST(BackupTexts, SettingsNeverStoredReadAsTheirDefaults) {
  const std::pair<const char*, QString> rows[] = {
      {"temperatureUnit", "System"},   {"checkPidLibraryUpdates", "On"}, {"backupFrequency", "Off"},
      {"backupKeep", "10"},            {"backupTime", "17:00"},          {"backupWeekday", "Friday"},
      {"repairSheetShop", "none"},     {"backupFolder", "none"},
  };
  // No value stands for a setting never stored. setting_change_text() shows the same default as
  // the old side of a change.
  for (const auto& [key, text] : rows) EXPECT_EQ(setting_text(key, std::nullopt), text) << key;
}

TEST(BackupTexts, StoredSettingsByKeyThenByKindOfValue) {
  struct Row {
    const char* key;
    BackupSettingValue value;
    QString text;
  };
  // A known key decides how its value reads, and a value of the wrong kind or spelling gives the
  // default: number 0 for the update check is "On", not off, and "Monday" with a capital is
  // "Friday". An unknown key goes by the kind of value alone. In the shop's name a line break
  // becomes a dot, and a tab is written out as an escape.
  const Row rows[] = {
      {"temperatureUnit", BackupSettingValue::text("fahrenheit"), QString::fromUtf8("Fahrenheit (°F)")},
      {"temperatureUnit", BackupSettingValue::text("celsius"), QString::fromUtf8("Celsius (°C)")},
      {"temperatureUnit", BackupSettingValue::text("kelvin"), "System"},
      {"temperatureUnit", BackupSettingValue::flag(true), "System"},
      {"checkPidLibraryUpdates", BackupSettingValue::flag(false), "Off"},
      {"checkPidLibraryUpdates", BackupSettingValue::number(0), "On"},
      {"backupFrequency", BackupSettingValue::text("weekly"), "Weekly"},
      {"backupFrequency", BackupSettingValue::text("Daily"), "Off"},
      {"backupWeekday", BackupSettingValue::text("monday"), "Monday"},
      {"backupWeekday", BackupSettingValue::text("sunday"), "Sunday"},
      {"backupWeekday", BackupSettingValue::text("Monday"), "Friday"},
      {"backupKeep", BackupSettingValue::number(1500), "1,500"},
      {"backupKeep", BackupSettingValue::number(2.5), "2.5"},
      {"backupTime", BackupSettingValue::text("9:30"), "9:30"},
      {"backupFolder", BackupSettingValue::text(""), "none"},
      {"repairSheetShop", BackupSettingValue::text("Lamp Shop\nUnit 4\tRear"), QString::fromUtf8("Lamp Shop · Unit 4\\u{9}Rear")},
      {"repairSheetShop", BackupSettingValue::other(), "none"},
      {"someOtherKey", BackupSettingValue::flag(true), "On"},
  };
  for (const Row& row : rows) EXPECT_EQ(setting_text(row.key, row.value), row.text) << row.key;
  EXPECT_EQ(setting_label("backupKeep"), "Backups to keep");
  // A key without a label of its own is shown as it is, so a setting from another version can
  // still be listed.
  EXPECT_EQ(setting_label("someOtherKey"), "someOtherKey");
  EXPECT_EQ(setting_change_text({"backupKeep", std::nullopt, BackupSettingValue::number(3)}),
            QString::fromUtf8("10 → 3"));
}

TEST(BackupTexts, PlatformsAndCounts) {
  EXPECT_EQ(platform_name("macos"), "macOS");
  EXPECT_EQ(platform_name("windows"), "Windows");
  EXPECT_EQ(platform_name("linux"), "Linux");
  // A platform with no known name passes through unchanged.
  EXPECT_EQ(platform_name("haiku"), "haiku");
  EXPECT_EQ(backed_up_line({3, 2, 0}), "Backed up 5 files.");
  backup::Manifest manifest;
  manifest.app_version = "0.14.0";
  manifest.platform = "windows";
  manifest.created_unix_ms = 1'781'704'800'000;
  const QString origin = origin_line(manifest);
  // The two ends are checked and the date between them is not, since it depends on the local time
  // zone and format.
  EXPECT_TRUE(origin.startsWith("Made ")) << origin.toStdString();
  EXPECT_TRUE(origin.endsWith(" by Veltrix 0.14.0 on Windows.")) << origin.toStdString();
}

TEST(BackupTexts, RestoreIsOfferedOnlyWhenItWouldDoSomething) {
  struct Row {
    // What there is to restore: files to add, settings that differ, unsigned files, and whether
    // those are switched on.
    bool added, changes, unsigned_files, include;
    bool offered, nothing;
  };
  // Restore is offered for added files, for changed settings, or for unsigned files once included.
  // "Nothing" ignores the switch: with unsigned files alone and the switch off, neither is true,
  // because there is something to restore but it has not been chosen.
  const Row rows[] = {
      {false, false, false, false, false, true}, {true, false, false, false, true, false},
      {false, true, false, false, true, false},  {false, false, true, false, false, false},
      {false, false, true, true, true, false},
  };
  for (const Row& row : rows) {
    backup::Plan plan;
    if (row.added) plan.added = {"captures/a.json"};
    if (row.unsigned_files) plan.unsigned_names = {"manufacturer_pids/own.json"};
    appmodel::BackupState state;
    // Goes into the state while the files go into the plan, which is why both functions take the
    // two together.
    if (row.changes) state.settings.push_back({"backupKeep", std::nullopt, BackupSettingValue::number(3)});
    state.include_unsigned = row.include;
    EXPECT_EQ(offers_restore(plan, state), row.offered) << row.added << row.changes << row.unsigned_files << row.include;
    EXPECT_EQ(nothing_to_restore(plan, state), row.nothing);
  }
}

TEST(BackupScheduleTexts, TimeOfDayReadsTwoNumbersOrFallsBackTo1700) {
  // Pieces that are empty or not numbers are dropped, and exactly two numbers must remain:
  // "::7::30" gives 7 and 30, "9:x:30" gives 9 and 30, while "9" has one and "1:2:3" has three, so
  // both fall back.
  const std::pair<const char*, std::pair<int, int>> rows[] = {
      {"7:5", {7, 5}},   {"17:00", {17, 0}}, {"::7::30", {7, 30}}, {"", {17, 0}},
      {"9", {17, 0}},    {"9:", {17, 0}},    {"a:b", {17, 0}},     {"1:2:3", {17, 0}},
      {"9:x:30", {9, 30}},
  };
  for (const auto& [stored, parts] : rows) EXPECT_EQ(time_of_day_parts(stored), parts) << stored;
  // Writing pads to two digits where reading does not ask for them: "7:5" is read as 7 and 5 and
  // would be written as "07:05".
  EXPECT_EQ(stored_time(7, 5), "07:05");
  EXPECT_EQ(stored_time(23, 59), "23:59");
}

TEST(BackupScheduleTexts, DescribeEachOutcome) {
  const auto at = std::chrono::system_clock::time_point(1'781'704'800'000ms);
  // Made from the same milliseconds as the result's time, so the expected text is right in
  // whatever time zone the test runs.
  const QString when = date_and_time_ms(1'781'704'800'000);
  // Read from the environment, so that the folder below it comes out as "~/nas" for whoever runs
  // the test.
  const QString home = QString::fromLocal8Bit(qgetenv("HOME"));
  struct Row {
    ScheduledBackupResult::Outcome outcome;
    // No text means that the tab has nothing to say of this outcome and hides its row.
    std::optional<QString> text;
    bool trouble;
  };
  // A written backup is silent until something was deleted. When deleting failed, that sentence
  // takes the place of the count, even with 3 deleted, and it is trouble although the archive was
  // written.
  const Row rows[] = {
      {ScheduledBackupResult::Written{"/b/x.zip", 0, std::nullopt}, std::nullopt, false},
      {ScheduledBackupResult::Written{"/b/x.zip", 3, std::nullopt}, "Deleted 3 older backup(s) from the folder.", false},
      {ScheduledBackupResult::Written{"/b/x.zip", 3, "permission denied"},
       "Written, but older backups could not be deleted: permission denied", true},
      {ScheduledBackupResult::Unreachable{(home + "/nas").toStdString()},
       when + QString::fromUtf8(": ~/nas wasn't there. It is tried again within the hour while Veltrix is open."), true},
      {ScheduledBackupResult::Failed{"the disk is full"},
       when + QString::fromUtf8(": the backup failed — the disk is full. It is tried again within the hour while "
                                "Veltrix is open."),
       true},
      {ScheduledBackupResult::NoFolder{}, std::nullopt, false},
  };
  for (const Row& row : rows) {
    const ScheduledBackupResult result{at, row.outcome};
    EXPECT_EQ(describe(result), row.text) << row.outcome.index();
    EXPECT_EQ(describes_trouble(result), row.trouble) << row.outcome.index();
  }
  EXPECT_EQ(with_home_tilde("/home/ann", "/home/ann"), "~");
  // The shorter path is the start of this one's letters but not one of its folders, so no tilde is
  // put in: the match has to end at a separator or at the end.
  EXPECT_EQ(with_home_tilde("/home/anna/x", "/home/ann"), "/home/anna/x");
}

TEST(BackupScheduleTexts, NextBackup) {
  const auto now = std::chrono::system_clock::time_point(1'781'704'800'000ms);
  const auto check = now + 30min;
  using F = appmodel::BackupFrequency;
  // The parts of a schedule that decide the wording; due is empty when no time is known, and
  // next_check when no further check is planned.
  struct Row {
    F frequency;
    bool folder;
    std::optional<std::chrono::system_clock::time_point> due;
    bool notice;
    std::optional<std::chrono::system_clock::time_point> next_check;
    QString text;
  };
  // The cases are tried in this order: Off wins over all else, then a missing folder, then a
  // missing due time, which gives no text. A backup that is due reads "now", unless the notice is
  // set and a next check is known; then that check's time is named.
  const Row rows[] = {
      {F::Off, false, std::nullopt, false, std::nullopt, "off"},
      {F::Off, true, now, true, check, "off"},
      {F::Daily, false, now, false, std::nullopt, "choose a folder to start"},
      {F::Weekly, true, std::nullopt, false, std::nullopt, ""},
      {F::Daily, true, now, false, check, "now"},
      {F::Daily, true, now - 1h, true, std::nullopt, "now"},
      {F::Daily, true, now, true, check, "at the next check, " + time_of_day(check)},
  };
  for (const Row& row : rows)
    EXPECT_EQ(next_backup_text({row.frequency, row.folder, row.due, now, row.next_check, row.notice}), row.text)
        << row.text.toStdString();
  // 50 hours is two days and two hours ahead, so the text has to name a day.
  const auto later = now + 50h;
  const QString future = next_backup_text({F::Weekly, true, later, now, std::nullopt, false});
  // The weekday is taken from the local date, as 50 hours on can fall on a different day from one
  // time zone to another.
  const QDateTime local = QDateTime::fromMSecsSinceEpoch(1'781'704'800'000 + 50 * 3600'000LL).toLocalTime();
  EXPECT_TRUE(future.startsWith(QLocale().dayName(local.date().dayOfWeek(), QLocale::LongFormat))) << future.toStdString();
}

}  // namespace backup_texts_test
}  // namespace veltrix::ui
