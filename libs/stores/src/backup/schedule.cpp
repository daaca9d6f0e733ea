/*
 * Works out when a backup falls due from a schedule in local time, and defines the JSON forms of
 * the types involved. is_due walks back from the current local day and due_at walks forward; both
 * ask moment_on about each day, which builds the local time and has Zone::to_utc turn it into a
 * UTC moment. The current time, the last success and the zone are passed in, so equal arguments
 * give equal answers. Moments are milliseconds since 1970, offsets are seconds, and a zone's
 * changes must be in ascending order.
 */
#include "veltrix/stores/backup/schedule.hpp"

#include <nlohmann/json.hpp>

#include "veltrix/json/converted.hpp"
#include "veltrix/json/enumeration.hpp"
#include "veltrix/json/record.hpp"

namespace veltrix::stores::backup {
namespace {

constexpr std::int64_t kDayMs = 86'400'000;

// Rounds toward minus infinity, where `/` rounds toward zero. One millisecond before 1970 thus
// falls on day -1, not on day 0.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// One or two ASCII digits, a "+" allowed before a single one.
std::optional<unsigned> hours_part(std::string_view s) {
  // "+7" is read as 7. "+12" has three characters, keeps its sign and fails the length check; a
  // lone "+" fails the digit check. The result can reach 99, so the caller checks the range.
  if (s.size() == 2 && s[0] == '+') s.remove_prefix(1);
  if (s.empty() || s.size() > 2) return std::nullopt;
  unsigned v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + static_cast<unsigned>(c - '0');
  }
  return v;
}

// Minutes need two characters: "05" and "+5" give 5, while "5" is refused.
std::optional<unsigned> minutes_part(std::string_view s) {
  if (s.size() == 2 && s[0] == '+') return hours_part(s);
  if (s.size() != 2) return std::nullopt;
  return hours_part(s);
}

}  // namespace

std::optional<TimeOfDay> parse_time_of_day(std::string_view text) {
  const auto colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const auto h = hours_part(text.substr(0, colon));
  const auto m = minutes_part(text.substr(colon + 1));
  // "7:30" gives 7 * 60 + 30 = 450 and "24:00" is refused. The largest result, 1439, fits the
  // 16-bit field.
  if (!h || !m || *h > 23 || *m > 59) return std::nullopt;
  return TimeOfDay{static_cast<std::uint16_t>(*h * 60 + *m)};
}

std::int32_t Zone::offset_at(std::int64_t t) const {
  std::int32_t offset = utc_offset_s;
  for (const OffsetChange& c : changes) {
    // A change counts from its own millisecond on. Stopping at the first later one relies on the
    // ascending order; before the first change `utc_offset_s` stays in force.
    if (c.at_unix_ms > t) break;
    offset = c.utc_offset_s;
  }
  return offset;
}

// Day 0 is 1970-01-01 on the local calendar. 23:00 UTC on day 0 with an offset of 7200 is 01:00
// local time, so the result is 1.
std::int64_t Zone::local_day(std::int64_t t) const {
  return floor_div(t + static_cast<std::int64_t>(offset_at(t)) * 1000, kDayMs);
}

// A local time that occurs twice gives the earlier moment; one that the clock skips is converted
// with the offset from before the jump.
std::int64_t Zone::to_utc(std::int64_t local) const {
  const std::int64_t first = local - static_cast<std::int64_t>(utc_offset_s) * 1000;
  // When the offset falls from 7200 to 3600 at 01:00 UTC, local 02:30 occurs twice. `first` is
  // 00:30 UTC, still before the change, and wins.
  if (changes.empty() || first < changes.front().at_unix_ms) return first;
  // The first period's candidate lies past its end: a jump unless the first
  // change's own candidate still falls before it.
  const std::int64_t first_change = local - static_cast<std::int64_t>(changes.front().utc_offset_s) * 1000;
  // When the offset rises from 3600 to 7200 at 01:00 UTC, local 02:30 is skipped. `first` is 01:30
  // UTC and `first_change` 00:30 UTC, so neither lies in its own period; the result is 01:30 UTC,
  // which local clocks show as 03:30.
  if (first_change < changes.front().at_unix_ms) return first;
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const std::int64_t candidate = local - static_cast<std::int64_t>(changes[i].utc_offset_s) * 1000;
    const bool last = i + 1 == changes.size();
    if (candidate >= changes[i].at_unix_ms && (last || candidate < changes[i + 1].at_unix_ms)) return candidate;
    // The same jump test between two later periods. If it does not hold, the next candidate is at
    // or past the start of its period, so with ascending changes the loop returns in the last
    // period at the latest.
    if (!last && candidate >= changes[i + 1].at_unix_ms) {
      const std::int64_t next = local - static_cast<std::int64_t>(changes[i + 1].utc_offset_s) * 1000;
      if (next < changes[i + 1].at_unix_ms) return candidate;
    }
  }
  return first;
}

std::optional<std::int64_t> Schedule::moment_on(std::int64_t day, const Zone& zone) const {
  if (frequency == Frequency::Off) return std::nullopt;
  if (frequency == Frequency::Weekly) {
    // Day 0 was a Thursday and gives 3, so the comparison needs Monday to be 0 in Weekday. The
    // added 7 serves days before 1970: day -4 gives -1, then 6, a Sunday.
    const std::int64_t wd = ((day + 3) % 7 + 7) % 7;
    if (wd != static_cast<std::int64_t>(weekday)) return std::nullopt;
  }
  return zone.to_utc(day * kDayMs + static_cast<std::int64_t>(time.minutes) * 60000);
}

bool Schedule::is_due(std::optional<std::uint64_t> last_success, std::uint64_t now, const Zone& zone) const {
  const auto n = static_cast<std::int64_t>(now);
  const std::int64_t d = zone.local_day(n);
  // Finds the latest scheduled moment that is not after `now`. If a weekly moment is still to come
  // today, the one before lies seven days back, within the range. With Off no day has a moment and
  // the result is false.
  for (std::int64_t k = 0; k <= 8; ++k) {
    const auto m = moment_on(d - k, zone);
    if (!m || *m > n) continue;
    // A success dated after `now`, as when the clock was set back, counts as no success.
    if (!last_success || *last_success > now) return true;
    const std::uint64_t latest = *m < 0 ? 0 : static_cast<std::uint64_t>(*m);
    // Only the latest moment is compared, so several missed days lead to one backup. A success at
    // exactly that moment counts as done.
    return *last_success < latest;
  }
  return false;
}

std::optional<std::uint64_t> Schedule::due_at(std::optional<std::uint64_t> last_success, std::uint64_t now,
                                              const Zone& zone) const {
  if (is_due(last_success, now, zone)) return now;
  const auto n = static_cast<std::int64_t>(now);
  const std::int64_t d = zone.local_day(n);
  // Past moments are filtered by the comparison with `n`. If this week's moment has gone by, the
  // next lies at most seven days on; Off finds none and gives nullopt.
  for (std::int64_t day = d - 1; day <= d + 8; ++day) {
    const auto m = moment_on(day, zone);
    if (m && *m > n) return static_cast<std::uint64_t>(*m);
  }
  return std::nullopt;
}

const json::Codec& json_codec(const Frequency*) {
  static const json::Enumeration<Frequency> e("Frequency", "How often the bench backs itself up.",
                                              {
                                                  {Frequency::Off, "off", "Never."},
                                                  {Frequency::Daily, "daily", "Every day at the time."},
                                                  {Frequency::Weekly, "weekly", "Once a week, on the weekday."},
                                              });
  return e;
}

const json::Codec& json_codec(const Weekday*) {
  static const json::Enumeration<Weekday> e("Weekday", "A day of the week.",
                                            {
                                                {Weekday::Monday, "monday", "Monday."},
                                                {Weekday::Tuesday, "tuesday", "Tuesday."},
                                                {Weekday::Wednesday, "wednesday", "Wednesday."},
                                                {Weekday::Thursday, "thursday", "Thursday."},
                                                {Weekday::Friday, "friday", "Friday."},
                                                {Weekday::Saturday, "saturday", "Saturday."},
                                                {Weekday::Sunday, "sunday", "Sunday."},
                                            });
  return e;
}

const json::Codec& json_codec(const TimeOfDay*) {
  static const json::Converted<TimeOfDay, std::string> codec(
      "TimeOfDay", nullptr,
      [](const TimeOfDay& t) {
        // 450 becomes "07:30", so a time read as "7:30" is written back with two digits in each
        // part.
        const unsigned h = t.minutes / 60;
        const unsigned m = t.minutes % 60;
        return std::string{static_cast<char>('0' + h / 10), static_cast<char>('0' + h % 10), ':',
                           static_cast<char>('0' + m / 10), static_cast<char>('0' + m % 10)};
      },
      [](std::string&& s, TimeOfDay& out) -> std::optional<std::string> {
        const auto t = parse_time_of_day(s);
        if (!t) return "not a time of day (HH:MM): " + nlohmann::json(s).dump();
        out = *t;
        return std::nullopt;
      });
  return codec;
}

const json::Codec& json_codec(const OffsetChange*) {
  static const auto record =
      json::Record<OffsetChange>("OffsetChange", "A change of the local offset from UTC.")
          .field("at_unix_ms", &OffsetChange::at_unix_ms, "The moment of the change.")
          .field("utc_offset_s", &OffsetChange::utc_offset_s, "The offset in force from then on, in seconds.");
  return record;
}

// `changes` may be left out, which describes a zone with one fixed offset; offset_at and to_utc
// then use `utc_offset_s` alone.
const json::Codec& json_codec(const Zone*) {
  static const auto record =
      json::Record<Zone>("Zone", "The local time zone around the present moment.")
          .field("utc_offset_s", &Zone::utc_offset_s, "The offset from UTC before the first change, in seconds.")
          .field("changes", &Zone::changes, "The offset changes in ascending order.")
          .defaulted();
  return record;
}

// Each fallback call belongs to the field just before it. Without `keep` and `weekday` the
// schedule keeps 10 archives and a weekly backup falls on Friday.
const json::Codec& json_codec(const Schedule*) {
  static const auto record =
      json::Record<Schedule>("Schedule", "When and where the bench backs itself up.")
          .field("frequency", &Schedule::frequency, "How often.")
          .defaulted()
          .field("folder", &Schedule::folder, "The folder archives are written to.")
          .defaulted()
          .field("keep", &Schedule::keep, "How many archives of this bench the folder keeps, the new one included.")
          .defaults(std::uint32_t{10})
          .field("time", &Schedule::time, "Local time of day of the backup.")
          .defaulted()
          .field("weekday", &Schedule::weekday, "The day of a weekly backup.")
          .defaults(Weekday::Friday);
  return record;
}

}  // namespace veltrix::stores::backup
