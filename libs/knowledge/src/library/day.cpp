/*
 * Keeps a UTC calendar day as a count of days from 1970-01-01 and converts it to and from
 * YYYY-MM-DD text. JSON reading goes through parse and writing through to_string, so both share
 * one notation.
 */
#include "veltrix/knowledge/library/day.hpp"

#include <chrono>
#include <cstdio>

#include "veltrix/core/civil_time.hpp"
#include <nlohmann/json.hpp>

#include "veltrix/json/converted.hpp"
#include "veltrix/json/value_reader.hpp"

namespace veltrix::knowledge::library {

Day Day::today() {
  const auto secs = std::chrono::duration_cast<std::chrono::seconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
  // A clock set before 1970 gives day 0 rather than a negative count.
  return Day{secs < 0 ? 0 : secs / 86'400};
}

// Days since 1970-01-01 in 400-year eras counted from 0000-03-01; the
// inverse of core::civil_from_days.
Day Day::from_civil(std::int64_t year, unsigned month, unsigned day) {
  // Counting years from March puts the leap day at the end, so January and February belong to the
  // year before.
  const std::int64_t y = month <= 2 ? year - 1 : year;
  // Subtracting 399 makes the division round down for negative years too.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t mp = month > 2 ? month - 3 : month + 9;
  // Gives the days before each month from March: 0, 31, 61, 92 and so on. For 1970-01-01, y is
  // 1969, era 4, yoe 369, mp 10, doy 306 and doe 135080, and the sum comes to 0.
  const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return Day{era * 146'097 + doe - 719'468};
}

std::optional<Day> Day::parse(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  auto digits = [&](std::size_t at, std::size_t len) -> std::optional<unsigned> {
    unsigned v = 0;
    for (std::size_t i = at; i < at + len; ++i) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      v = v * 10 + unsigned(text[i] - '0');
    }
    return v;
  };
  const auto y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
  if (!y || !m || !d || *y < 2000 || *m < 1 || *m > 12 || *d < 1 || *d > 31) return std::nullopt;
  const Day day = from_civil(*y, *m, *d);
  // Converting back catches days a month lacks: 2023-02-30 becomes March 2, differs from the input
  // and is refused.
  const core::CivilDate back = core::civil_from_days(day.days);
  if (back.year != *y || back.month != *m || back.day != *d) return std::nullopt;
  return day;
}

std::string Day::to_string() const {
  const core::CivilDate c = core::civil_from_days(days);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u", static_cast<long long>(c.year), c.month,
                c.day);
  return buf;
}

// The pattern checks the shape only; month 13 fits it but fails in parse.
static nlohmann::json day_schema(json::SchemaBuilder&) {
  return {{"type", "string"},
          {"pattern", "^[0-9]{4}-[0-9]{2}-[0-9]{2}$"},
          {"description", "A calendar day in UTC, YYYY-MM-DD."}};
}

const json::Codec& json_codec(const Day*) {
  static const json::Converted<Day, std::string> codec(
      "Day", &day_schema, [](const Day& d) { return d.to_string(); },
      [](std::string&& s, Day& out) -> std::optional<std::string> {
        auto r = Day::parse(s);
        if (!r) return json::debug_quoted(s) + " is not a day (YYYY-MM-DD)";
        out = *r;
        return std::nullopt;
      });
  return codec;
}

}  // namespace veltrix::knowledge::library
