// The schedule as the settings hold it, its hand-over to the engine's own
// reader, and the values that cross to the engine's backup calls.

#include "veltrix/appmodel/backup/backup_schedule.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "veltrix/appmodel/backup/backups.hpp"
#include "veltrix/appmodel/backup/scheduler_wait.hpp"
#include "veltrix/appmodel/settings.hpp"
#include "veltrix/client/line/client_error.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::appmodel {
namespace backup_schedule_test {

using namespace std::chrono_literals;
using Clock = std::chrono::system_clock;

// Each case stores just the keys it names and compares the whole schedule, so a key left out must
// come back as its default: off, no folder, 10 kept, 17:00, Friday.
TEST(BackupSchedule, ReadFromTheSettings) {
  struct Case {
    nlohmann::json stored;  // the keys set
    BackupSchedule want;
  };
  // The number to keep is cut to a whole number and raised to at least 1: 2.9 gives 2, while 0 and
  // -3 give 1. A value of another kind, such as the text "5" or true, gives the default 10. Names
  // match by exact case, so "Sunday" falls back to Friday, and an empty folder reads as none.
  const Case cases[] = {
      {nlohmann::json::object(),
       {BackupFrequency::Off, std::nullopt, 10, "17:00", BackupWeekday::Friday}},
      {{{"backupFrequency", "weekly"},
        {"backupFolder", "/media/usb"},
        {"backupKeep", 5},
        {"backupTime", "9:30"},
        {"backupWeekday", "sunday"}},
       {BackupFrequency::Weekly, "/media/usb", 5, "9:30", BackupWeekday::Sunday}},
      // Junk reads as the defaults; the time is kept as set.
      {{{"backupFrequency", "hourly"},
        {"backupFolder", ""},
        {"backupKeep", "5"},
        {"backupTime", "25:00"},
        {"backupWeekday", "Sunday"}},
       {BackupFrequency::Off, std::nullopt, 10, "25:00", BackupWeekday::Friday}},
      {{{"backupFrequency", "daily"}, {"backupKeep", 0}},
       {BackupFrequency::Daily, std::nullopt, 1, "17:00", BackupWeekday::Friday}},
      {{{"backupKeep", -3}},
       {BackupFrequency::Off, std::nullopt, 1, "17:00", BackupWeekday::Friday}},
      {{{"backupKeep", 2.9}},
       {BackupFrequency::Off, std::nullopt, 2, "17:00", BackupWeekday::Friday}},
      {{{"backupKeep", true}},
       {BackupFrequency::Off, std::nullopt, 10, "17:00", BackupWeekday::Friday}},
  };
  for (const Case& c : cases) {
    // A new folder for each case keeps the keys of one case from reaching the next through the
    // settings file.
    testing::TempDir dir;
    Settings settings(dir.path() / "settings.json");
    for (const auto& [key, value] : c.stored.items()) settings.set(key, value);
    EXPECT_EQ(BackupSchedule::from_settings(settings), c.want) << c.stored.dump();
  }
}

TEST(BackupSchedule, WrittenForTheEngine) {
  BackupSchedule weekly{BackupFrequency::Weekly, "/media/usb", 5, "9:30", BackupWeekday::Sunday};
  EXPECT_EQ(
      json::write(weekly),
      R"({"frequency":"weekly","folder":"/media/usb","keep":5,"time":"9:30","weekday":"sunday"})");
  // With no folder set, the key is left out of the JSON altogether, not written as null.
  BackupSchedule daily{BackupFrequency::Daily, std::nullopt, 10, "17:00", BackupWeekday::Friday};
  EXPECT_EQ(json::write(daily),
            R"({"frequency":"daily","keep":10,"time":"17:00","weekday":"friday"})");
  auto back = json::read<BackupSchedule>(json::write(weekly));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, weekly);

  // The engine's form holds the time as minutes after midnight, so "9:30" becomes 9 * 60 + 30 =
  // 570 and "17:00" becomes 1020.
  const stores::backup::Schedule engine = weekly.for_engine();
  EXPECT_EQ(engine.frequency, stores::backup::Frequency::Weekly);
  EXPECT_EQ(engine.folder, "/media/usb");
  EXPECT_EQ(engine.keep, 5u);
  EXPECT_EQ(engine.time.minutes, 9 * 60 + 30);
  EXPECT_EQ(engine.weekday, stores::backup::Weekday::Sunday);
  EXPECT_EQ(daily.for_engine().time.minutes, 17 * 60);
  EXPECT_EQ(daily.for_engine().folder, std::nullopt);
}

// Reading from the settings keeps a time like "25:00" as it is; the refusal comes from
// for_engine(), as a ClientError whose text names the bad value. 4294967296 is one more than an
// unsigned 32-bit number can hold.
TEST(BackupSchedule, TheEnginesReaderRefusesWhatItCannotKeep) {
  const std::pair<BackupSchedule, std::string> cases[] = {
      {{BackupFrequency::Daily, "/b", -1, "17:00", BackupWeekday::Friday}, "-1"},
      {{BackupFrequency::Daily, "/b", 4294967296, "17:00", BackupWeekday::Friday}, "4294967296"},
      {{BackupFrequency::Daily, "/b", 10, "25:00", BackupWeekday::Friday},
       "not a time of day (HH:MM): \"25:00\""},
  };
  for (const auto& [schedule, named] : cases) {
    try {
      // Only the throw matters here. Getting past this call means the schedule was accepted, which
      // the next line reports as a failure.
      schedule.for_engine();
      ADD_FAILURE() << "read: " << json::write(schedule);
    } catch (const client::ClientError& e) {
      EXPECT_NE(e.message().find(named), std::string::npos) << e.message();
    }
    // A schedule the engine refuses has no due moment.
    EXPECT_EQ(backups::due_at(schedule, std::nullopt, QTimeZone::utc()), std::nullopt);
  }
}

TEST(BackupSchedule, DueMoments) {
  BackupSchedule off{BackupFrequency::Off, "/b", 10, "17:00", BackupWeekday::Friday};
  EXPECT_EQ(backups::due_at(off, std::nullopt, QTimeZone::utc()), std::nullopt);
  // Daily and never written: due now.
  BackupSchedule daily = off;
  daily.frequency = BackupFrequency::Daily;
  // The moment before the call and the one after it bracket the "due now" answer. The lower bound
  // is floored to milliseconds because an answer in whole milliseconds may lie a fraction before
  // `before`.
  const auto before = Clock::now();
  auto due = backups::due_at(daily, std::nullopt, QTimeZone::utc());
  ASSERT_TRUE(due);
  EXPECT_GE(*due, std::chrono::floor<std::chrono::milliseconds>(before));
  EXPECT_LE(*due, Clock::now());
  // Written a moment ago: the next one is within two days, at 17:00 UTC.
  auto next = backups::due_at(daily, Clock::now(), QTimeZone::utc());
  ASSERT_TRUE(next);
  EXPECT_GT(*next, Clock::now());
  EXPECT_LE(*next, Clock::now() + 48h);
  // The system clock counts from midnight UTC, so whole minutes since its epoch modulo 1440 give
  // the minute of the day, and 17:00 is 1020.
  EXPECT_EQ(std::chrono::floor<std::chrono::minutes>(next->time_since_epoch()).count() % (24 * 60),
            17 * 60);
}

TEST(BackupCalls, MomentsCrossAsWholeMilliseconds) {
  // Fractions are cut, not rounded: 1999900 microseconds are 1999.9 ms and cross as 1999. The
  // result is unsigned, so a moment before the epoch crosses as 0, while no moment at all stays
  // none and is not mistaken for 0.
  const std::pair<backups::OptionalTime, std::optional<std::uint64_t>> cases[] = {
      {std::nullopt, std::nullopt},
      {Clock::time_point(1999900us), 1999},
      {Clock::time_point(0ms), 0},
      {Clock::time_point(-1500ms), 0},
      {Clock::time_point(1700000000123ms), 1700000000123},
  };
  for (const auto& [moment, sent] : cases) EXPECT_EQ(backups::unix_ms(moment), sent);
}

TEST(BackupCalls, SettingsCrossAsOneObject) {
  EXPECT_EQ(backups::settings_json({}), nlohmann::json::object());
  // A value of the kind other keeps its key and crosses as null; it is not dropped from the
  // object.
  EXPECT_EQ(backups::settings_json({{"a", BackupSettingValue::other()},
                                    {"b", BackupSettingValue::number(3)},
                                    {"c", BackupSettingValue::flag(false)}}),
            nlohmann::json::parse(R"({"a":null,"b":3.0,"c":false})"));
  // JSON cannot spell NaN or infinity, so such a number is refused, with an error that quotes the
  // key it was stored under.
  for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
    try {
      backups::settings_json({{"backupKeep", BackupSettingValue::number(bad)}});
      ADD_FAILURE() << "written: " << bad;
    } catch (const client::ClientError& e) {
      EXPECT_NE(e.message().find("\"backupKeep\""), std::string::npos) << e.message();
    }
  }
}

// The wait is the time left plus one second, capped by the last argument: ten minutes ahead gives
// 601 s, 3598 s gives 3599 s, and from 3599 s on the cap of 3600 s holds. A due moment that is
// missing, past or exactly now gives the full cap, not one second, so a backup that stays due does
// not make the loop spin.
TEST(BackupSchedulerWait, OneSecondPastTheDueMomentAtMostAnHour) {
  const Clock::time_point now = Clock::time_point(1700000000s);
  const struct {
    std::optional<Clock::time_point> due;
    std::chrono::milliseconds wait;
  } cases[] = {
      {std::nullopt, 3600s},  {now, 3600s},         {now - 5s, 3600s},    {now + 10min, 601s},
      {now + 1500ms, 2500ms}, {now + 3598s, 3599s}, {now + 3599s, 3600s}, {now + 3h, 3600s},
  };
  for (const auto& c : cases) EXPECT_EQ(scheduler_wait(c.due, now, 3600s), c.wait);
}

// These numbers run from Sunday as 1 to Saturday as 7. Qt's QDate::dayOfWeek() starts at Monday as
// 1, so the two must not be mixed without converting.
TEST(BackupWeekday, CalendarNumbers) {
  EXPECT_EQ(calendar_weekday(BackupWeekday::Sunday), 1);
  EXPECT_EQ(calendar_weekday(BackupWeekday::Monday), 2);
  EXPECT_EQ(calendar_weekday(BackupWeekday::Friday), 6);
  EXPECT_EQ(calendar_weekday(BackupWeekday::Saturday), 7);
}

}  // namespace backup_schedule_test
}  // namespace veltrix::appmodel
