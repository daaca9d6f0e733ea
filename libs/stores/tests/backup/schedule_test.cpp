/*
 * Checks how a backup schedule is read and when it falls due. Text and JSON are first turned into
 * Schedule and Zone values; the later tests pass such values, with a last success and a present
 * moment, to is_due, due_at and moment_on. Moments are milliseconds since 1970 in UTC, while a
 * time of day is minutes of local time, so a Zone's offset and changes link the two. One test
 * compares the moments with what Python computes and needs python3 with time zone data.
 */
#include "veltrix/stores/backup/schedule.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "veltrix/stores/backup/zone_builder.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/testing/command_output.hpp"

namespace veltrix::stores::backup {
namespace schedule_test {

// Milliseconds, the unit of the schedule's moments; zone offsets are in seconds.
constexpr std::int64_t kDay = 86'400'000;
constexpr std::int64_t kHour = 3'600'000;
constexpr std::int64_t kMinute = 60'000;

TEST(BackupSchedule, TimesOfDay) {
  // Minutes since midnight, or -1 for a text that must be refused: 7:05 is 7 * 60 + 5 = 425. A
  // plus sign takes up one of the two places, so +7:05 and 7:+5 pass while +07:05 fails; the
  // minutes need both places, so 7:5 fails.
  const std::pair<std::string, int> cases[] = {
      {"7:05", 425}, {"07:05", 425}, {"+7:05", 425}, {"7:+5", 425}, {"0:00", 0}, {"23:59", 1439},
      {"24:00", -1}, {"7:5", -1},    {"007:05", -1}, {"-1:00", -1}, {"25:00", -1}, {"7:60", -1},
      {"+07:05", -1}, {"7", -1},     {"", -1},       {" 7:05", -1},
  };
  for (const auto& [text, minutes] : cases) {
    const auto t = parse_time_of_day(text);
    if (minutes < 0) {
      EXPECT_FALSE(t) << text;
    } else {
      ASSERT_TRUE(t) << text;
      EXPECT_EQ(t->minutes, minutes) << text;
    }
  }
  const auto bad = json::read<Schedule>(R"({"time":"25:00"})");
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.error().message().find(R"(not a time of day (HH:MM): "25:00")"), std::string::npos)
      << bad.error().message();
}

TEST(BackupSchedule, ReadsItsJsonForms) {
  const auto defaults = json::read<Schedule>("{}");
  ASSERT_TRUE(defaults);
  EXPECT_EQ(*defaults, Schedule{});
  EXPECT_EQ(json::write(*defaults),
            R"({"frequency":"off","folder":null,"keep":10,"time":"17:00","weekday":"friday"})");

  // An enum value may also come as an object whose key is the name, and the unknown key x is
  // ignored.
  const auto weekly = json::read<Schedule>(R"({"frequency":{"weekly":null},"weekday":"monday","x":1})");
  ASSERT_TRUE(weekly) << weekly.error().message();
  EXPECT_EQ(weekly->frequency, Frequency::Weekly);
  EXPECT_EQ(weekly->weekday, Weekday::Monday);

  // An array fills the fields in order, and the weekday it leaves out keeps its default, Friday.
  const auto positional = json::read<Schedule>(R"(["daily","/b",3,"7:05"])");
  ASSERT_TRUE(positional) << positional.error().message();
  EXPECT_EQ(*positional, (Schedule{Frequency::Daily, "/b", 3, TimeOfDay{425}, Weekday::Friday}));

  // A repeated key is an error; the last value does not win.
  EXPECT_FALSE(json::read<Schedule>(R"({"keep":1,"keep":2})"));
  EXPECT_FALSE(json::read<Schedule>(R"({"weekday":"funday"})"));

  // 3600 is the offset in seconds before the change; the pair says that from moment 1000 on it is
  // 7200.
  const auto zone = json::read<Zone>(R"([3600,[[1000,7200]]])");
  ASSERT_TRUE(zone) << zone.error().message();
  EXPECT_EQ(*zone, (Zone{3600, {{1000, 7200}}}));
  const auto missing = json::read<Zone>(R"({"changes":[]})");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().message().find("missing field `utc_offset_s`"), std::string::npos);
}

TEST(BackupSchedule, DueInUtc) {
  const Zone utc;
  const Schedule daily{Frequency::Daily, "/b", 10, TimeOfDay{17 * 60}, Weekday::Friday};
  const std::int64_t today = 19'724 * kDay;  // 2024-01-02, a Tuesday
  const auto five_pm = static_cast<std::uint64_t>(today + 17 * kHour);
  // 17:05 the day before, just after that day's moment, so only today's 17:00 can make the
  // schedule due.
  const auto yesterday_success = five_pm - kDay + 5 * kMinute;

  EXPECT_FALSE(daily.is_due(yesterday_success, five_pm - kMinute, utc));
  EXPECT_EQ(daily.due_at(yesterday_success, five_pm - kMinute, utc), five_pm);
  EXPECT_TRUE(daily.is_due(yesterday_success, five_pm, utc));
  // A moment that has come but has no success yet stays the answer; it does not move on to
  // tomorrow.
  EXPECT_EQ(daily.due_at(yesterday_success, five_pm, utc), five_pm);
  // No success yet: due once a moment of the last nine days has passed.
  EXPECT_TRUE(daily.is_due(std::nullopt, five_pm - kMinute, utc));
  // A success after the present moment (the clock was set back).
  EXPECT_TRUE(daily.is_due(five_pm + kDay, five_pm - kMinute, utc));

  const Schedule off{};
  EXPECT_FALSE(off.is_due(std::nullopt, five_pm, utc));
  EXPECT_FALSE(off.due_at(std::nullopt, five_pm, utc));

  // Weekly on Friday at 09:00, looked at on Sunday 2024-01-07.
  const Schedule weekly{Frequency::Weekly, "/b", 10, TimeOfDay{9 * 60}, Weekday::Friday};
  const std::int64_t friday = today + 3 * kDay;
  const auto sunday = static_cast<std::uint64_t>(friday + 2 * kDay + 12 * kHour);
  EXPECT_TRUE(weekly.is_due(std::nullopt, sunday, utc));
  // Half an hour after Friday's 09:00, which covers that week; the next moment is Friday
  // 2024-01-12 at 09:00.
  const auto friday_success = static_cast<std::uint64_t>(friday + 9 * kHour + 30 * kMinute);
  EXPECT_FALSE(weekly.is_due(friday_success, sunday, utc));
  EXPECT_EQ(weekly.due_at(friday_success, sunday, utc), static_cast<std::uint64_t>(friday + 7 * kDay + 9 * kHour));
}

TEST(BackupSchedule, LocalTimesAcrossOffsetChanges) {
  const std::int64_t day = 19'724;
  const std::int64_t change = day * kDay + kHour;  // 01:00 UTC
  // 150 minutes is 02:30. Going forward, the old offset of one hour gives 01:30 UTC, which local
  // clocks show as 03:30; going back, the old offset of two hours gives 00:30 UTC, before the
  // change.
  const Schedule at_230{Frequency::Daily, "/b", 10, TimeOfDay{150}, Weekday::Friday};
  // Forward: 02:30 local does not exist and lands after the jump.
  EXPECT_EQ(at_230.moment_on(day, Zone{3600, {{change, 7200}}}), day * kDay + kHour + 30 * kMinute);
  // Back: 02:30 local occurs twice; the earlier one counts.
  EXPECT_EQ(at_230.moment_on(day, Zone{7200, {{change, 3600}}}), day * kDay + 30 * kMinute);
}

// The moments of a daily schedule on the days around each change of two
// zones, against Python's zoneinfo (which takes the earlier reading of a
// repeated time and the pre-change offset for a skipped one, as we do).
TEST(BackupSchedule, MomentsMatchTheTzDatabase) {
  struct Case {
    std::string zone;
    std::int64_t day;  // days since 1970-01-01
    int minutes;
  };
  std::vector<Case> cases;
  // 2024-03-31 and 2024-10-27 (Berlin), 2024-03-10 and 2024-11-03 (New York).
  for (const auto& [zone, change_day] : std::vector<std::pair<std::string, std::int64_t>>{
           {"Europe/Berlin", 19'813}, {"Europe/Berlin", 20'023}, {"America/New_York", 19'792},
           {"America/New_York", 20'030}}) {
    for (std::int64_t d = change_day - 1; d <= change_day + 1; ++d) {
      // 00:00, 01:30, 02:30 and 17:00. The clock skips 02:30 on both spring days; in autumn 02:30
      // repeats in Berlin and 01:30 in New York.
      for (int minutes : {0, 90, 150, 17 * 60}) cases.push_back({zone, d, minutes});
    }
  }
  std::ostringstream script;
  script << "import datetime,zoneinfo\n";
  for (const Case& c : cases) {
    script << "d=datetime.date(1970,1,1)+datetime.timedelta(days=" << c.day << ")\n"
           << "print(int(datetime.datetime(d.year,d.month,d.day," << c.minutes / 60 << "," << c.minutes % 60
           << ",tzinfo=zoneinfo.ZoneInfo('" << c.zone << "')).timestamp()*1000))\n";
  }
  // The quoted PY keeps the shell from expanding the script, and 2>&1 puts a Python error into the
  // output that a failed check prints.
  const auto out = testing::command_output("python3 - 2>&1 <<'PY'\n" + script.str() + "PY\n");
  ASSERT_TRUE(out);
  const auto lines = testing::split(*out, '\n');
  // Line i belongs to case i, so both loops must keep the same order; an extra empty piece after
  // the last line feed does no harm.
  ASSERT_GE(lines.size(), cases.size()) << *out;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const auto zone = zone_around(c.zone, c.day * kDay + 12 * kHour);
    ASSERT_TRUE(zone) << c.zone;
    const Schedule s{Frequency::Daily, "/b", 10, TimeOfDay{static_cast<std::uint16_t>(c.minutes)}, Weekday::Friday};
    EXPECT_EQ(s.moment_on(c.day, *zone), std::stoll(lines[i])) << c.zone << " day " << c.day << " " << c.minutes;
  }
  EXPECT_FALSE(zone_around("Not/AZone", 0));
}

TEST(BackupSchedule, DueAcrossTheSpringChange) {
  // Berlin, 2024-03-31: the 02:30 backup falls into the jump and runs at 03:30 CEST (01:30 UTC).
  const std::int64_t day = 19'813;
  const std::int64_t now = day * kDay + kHour;  // 03:00 CEST
  const auto zone = zone_around("Europe/Berlin", now);
  ASSERT_TRUE(zone);
  ASSERT_EQ(zone->changes.size(), 1u);
  const Schedule s{Frequency::Daily, "/b", 10, TimeOfDay{150}, Weekday::Friday};
  // The success lies exactly on yesterday's moment, 01:30 UTC, and that is enough to cover it.
  const auto last = static_cast<std::uint64_t>(*s.moment_on(day - 1, *zone));
  // Clocks already read 03:00, past 02:30, yet nothing is due until 01:30 UTC.
  EXPECT_FALSE(s.is_due(last, static_cast<std::uint64_t>(now), *zone));
  EXPECT_EQ(s.due_at(last, static_cast<std::uint64_t>(now), *zone),
            static_cast<std::uint64_t>(day * kDay + kHour + 30 * kMinute));
  EXPECT_TRUE(s.is_due(last, static_cast<std::uint64_t>(day * kDay + kHour + 30 * kMinute), *zone));
}

}  // namespace schedule_test
}  // namespace veltrix::stores::backup
