// The time zone around a moment as the engine is given it, checked against
// the system's own tz database as zdump reads it.

#include "veltrix/appmodel/backup/backup_zone.hpp"

#include <gtest/gtest.h>

#include <QtCore/QDateTime>
#include <regex>
#include <sstream>

#include "veltrix/testing/command_output.hpp"

namespace veltrix::appmodel {
namespace backup_zone_test {

using namespace std::chrono_literals;
using Clock = std::chrono::system_clock;

// 2024-03-28T12:00:00Z, three days before Berlin moves its clocks forward.
const Clock::time_point kAround = Clock::time_point(1711627200s);

// The changes zdump lists for the zone within [from, to), as Unix ms with
// the offset after each.
std::vector<stores::backup::OffsetChange> zdump_changes(const std::string& zone,
                                                             std::int64_t from_ms,
                                                             std::int64_t to_ms) {
  auto out = testing::command_output("zdump -v -c 2023,2026 " + zone);
  if (!out) return {};
  // "Europe/Berlin  Sun Mar 31 01:00:00 2024 UT = ... isdst=1 gmtoff=7200": the
  // second line of each pair is the first moment of the new offset.
  const std::regex line(
      R"(^\S+\s+\w+ (\w+)\s+(\d+) (\d\d:\d\d:\d\d) (\d+) UT = .* gmtoff=(-?\d+)$)");
  std::vector<stores::backup::OffsetChange> changes;
  std::optional<std::int32_t> previous;
  std::istringstream lines(*out);
  for (std::string text; std::getline(lines, text);) {
    std::smatch m;
    if (!std::regex_match(text, m, line)) continue;
    const QDateTime at = QDateTime::fromString(
        QString::fromStdString(m[1].str() + " " + m[2].str() + " " + m[4].str() + " " + m[3].str()),
        "MMM d yyyy HH:mm:ss");
    QDateTime utc(at.date(), at.time(), Qt::UTC);
    const std::int32_t offset = std::stoi(m[5].str());
    const std::int64_t ms = utc.toMSecsSinceEpoch();
    if (previous && *previous != offset && ms >= from_ms && ms < to_ms)
      changes.push_back({ms, offset});
    previous = offset;
  }
  return changes;
}

TEST(BackupZone, BerlinAroundTheSpringChange) {
  const BackupZone zone = backup_zone(QTimeZone("Europe/Berlin"), kAround);
  EXPECT_EQ(zone.utc_offset_s, 3600);
  // 2024-03-31T01:00:00Z, from then on two hours east.
  EXPECT_EQ(zone.changes, (std::vector<stores::backup::OffsetChange>{{1711846800000, 7200}}));

  const std::int64_t now_ms = 1711627200000;
  const auto listed = zdump_changes("Europe/Berlin", now_ms - 691200000, now_ms + 691200000);
  if (listed.empty()) GTEST_SKIP() << "zdump lists no change in the window";
  EXPECT_EQ(zone.changes, listed);
}

TEST(BackupZone, AChangeOutsideTheWindowIsNotCarried) {
  // Eight and a half days before the change: the window ends short of it.
  const BackupZone zone = backup_zone(QTimeZone("Europe/Berlin"), kAround - 6 * 24h);
  EXPECT_EQ(zone.utc_offset_s, 3600);
  EXPECT_TRUE(zone.changes.empty());
  // Well after it: the summer offset from the window's start.
  const BackupZone later = backup_zone(QTimeZone("Europe/Berlin"), kAround + 12 * 24h);
  EXPECT_EQ(later.utc_offset_s, 7200);
  EXPECT_TRUE(later.changes.empty());
}

TEST(BackupZone, UtcHasNoChanges) {
  for (const QTimeZone& utc : {QTimeZone::utc(), QTimeZone("UTC")}) {
    const BackupZone zone = backup_zone(utc, kAround);
    EXPECT_EQ(zone.utc_offset_s, 0);
    EXPECT_TRUE(zone.changes.empty());
  }
}

}  // namespace backup_zone_test
}  // namespace veltrix::appmodel
