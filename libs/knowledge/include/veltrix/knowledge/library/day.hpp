#pragma once
// A calendar day in UTC, counted from 1970-01-01, written "YYYY-MM-DD".
//
//   Day{0}.to_string() == "1970-01-01";   Day::parse("2028-02-29") -> Day{21244}
//
// Reading takes exactly ten bytes, digits with "-" at 4 and 7, a year from
// 2000 and a date that exists. In JSON a day is its text; a refusal reads
// "\"{text}\" is not a day (YYYY-MM-DD)".

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veltrix::json {
class Codec;
}

namespace veltrix::knowledge::library {

struct Day {
  std::int64_t days = 0;

  // Today by the system clock; a clock before 1970 gives day 0.
  static Day today();
  static std::optional<Day> parse(std::string_view text);
  static Day from_civil(std::int64_t year, unsigned month, unsigned day);
  std::string to_string() const;

  friend auto operator<=>(const Day&, const Day&) = default;
};

const json::Codec& json_codec(const Day*);

}  // namespace veltrix::knowledge::library
